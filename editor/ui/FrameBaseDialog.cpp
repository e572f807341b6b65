#include "editor/ui/FrameBaseDialog.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CFrameBaseDialog::CFrameBaseDialog(QWidget* pParent) : QDialog(pParent)
{
    setWindowTitle(QStringLiteral("Edit tag"));
    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pButtons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    m_pButtons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CFrameBaseDialog::SetBody(QLayout* pBody)
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pBody, 1);
    pLayout->addWidget(m_pButtons);
}

void CFrameBaseDialog::PutButtonsLast()
{
    // The buttons were made before the controls; Tab reaches them last, as they stand.
    QWidget* pLast = previousInFocusChain();
    while (pLast != this &&
           (pLast->focusPolicy() == Qt::NoFocus || m_pButtons->isAncestorOf(pLast)))
        pLast = pLast->previousInFocusChain();
    if (pLast == this)
        return;
    for (QAbstractButton* pButton : m_pButtons->buttons())
    {
        QWidget::setTabOrder(pLast, pButton);
        pLast = pButton;
    }
}

void CFrameBaseDialog::FocusFirstField()
{
    for (QWidget* pWidget = nextInFocusChain(); pWidget != this;
         pWidget = pWidget->nextInFocusChain())
    {
        if (m_pButtons->isAncestorOf(pWidget) || !pWidget->isEnabled() ||
            !pWidget->isVisibleTo(this) || !(pWidget->focusPolicy() & Qt::TabFocus))
            continue;
        pWidget->setFocus(Qt::OtherFocusReason);
        // As a dialog does for its first edit: what is typed replaces the whole value.
        if (auto* pEdit = qobject_cast<QLineEdit*>(pWidget))
            pEdit->selectAll();
        return;
    }
}

BOOL CFrameBaseDialog::EditFrame(Tags::ID3v2Tag::CFrame* pFrame)
{
    m_pFrame = pFrame;
    if (!m_pFrame)
        return FALSE;
    // OK is enabled whenever the dialog opens.
    m_pButtons->button(QDialogButtonBox::Ok)->setEnabled(true);
    OnInitDialog();
    // Typing goes into the first field, never to OK, where a key would close the dialog.
    PutButtonsLast();
    FocusFirstField();
    return exec() == QDialog::Accepted ? TRUE : FALSE;
}

void CFrameBaseDialog::OnOK()
{
    QDialog::accept();
}

void CFrameBaseDialog::accept()
{
    OnOK();
}
