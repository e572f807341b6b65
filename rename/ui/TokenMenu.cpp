#include "rename/ui/TokenMenu.h"

#include "browser/ui/QtString.h"

#include <QEvent>
#include <QLineEdit>
#include <QMenu>

QMenu* CreateTokenMenu(QWidget* pParent, const QString& strName,
                       std::span<const tagRENAMETOKEN> tokens)
{
    auto* pMenu = new QMenu(pParent);
    pMenu->setObjectName(strName);
    for (const tagRENAMETOKEN& token : tokens)
    {
        if (!token.pszText)
        {
            pMenu->addSeparator();
            continue;
        }
        QAction* pAction = pMenu->addAction(ToQString(CString(token.pszText)));
        pAction->setObjectName(QString::number(token.nID));
        pAction->setData(token.nID);
    }
    return pMenu;
}

CTokenSelection::CTokenSelection(QLineEdit* pEdit) : QObject(pEdit), m_pEdit(pEdit)
{
    // The focus events reach the control the edit hands its focus to first.
    QWidget* pHolder = pEdit;
    while (pHolder->focusProxy())
        pHolder = pHolder->focusProxy();
    pHolder->installEventFilter(this);
    // A change the program makes meanwhile (a preset chosen, a token put in) ends what was kept.
    const auto Forget = [this]
    {
        if (m_pEdit && !m_pEdit->hasFocus())
            m_bKept = false;
    };
    connect(pEdit, &QLineEdit::textChanged, this, Forget);
    connect(pEdit, &QLineEdit::cursorPositionChanged, this, Forget);
}

void CTokenSelection::GetLiveRange(const QLineEdit& edit, int& nStart, int& nEnd)
{
    if (edit.hasSelectedText())
    {
        nStart = edit.selectionStart();
        nEnd = edit.selectionEnd();
    }
    else
    {
        nStart = nEnd = edit.cursorPosition();
    }
}

void CTokenSelection::GetRange(int& nStart, int& nEnd) const
{
    nStart = nEnd = 0;
    if (!m_pEdit)
        return;
    if (m_bKept && !m_pEdit->hasFocus())
    {
        nStart = m_nStart;
        nEnd = m_nEnd;
        return;
    }
    GetLiveRange(*m_pEdit, nStart, nEnd);
}

bool CTokenSelection::eventFilter(QObject* pObject, QEvent* pEvent)
{
    // Seen before the edit handles the event, so the selection is still there.
    if (m_pEdit && pEvent->type() == QEvent::FocusOut)
    {
        GetLiveRange(*m_pEdit, m_nStart, m_nEnd);
        m_bKept = true;
    }
    else if (pEvent->type() == QEvent::FocusIn)
    {
        m_bKept = false;
    }
    return QObject::eventFilter(pObject, pEvent);
}
