/*
 * Asks two things before an export: which files (the selected ones or all listed ones) and which
 * columns (the shown ones or every field). Each question is a radio group with its own parent. The
 * public BOOL members carry the choices both ways. showEvent sets the buttons from them each time
 * the dialog appears, and done writes them back only on OK, so Cancel leaves the caller's values
 * as they were.
 */
#include "editor/ui/ExportDialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{

// Adding the buttons to the group's layout reparents them to the group box, which makes each pair
// exclusive.
QGroupBox* NewGroup(const QString& strTitle, QRadioButton* pFirst, QRadioButton* pSecond,
                    QWidget* pParent)
{
    auto* pGroup = new QGroupBox(strTitle, pParent);
    auto* pLayout = new QVBoxLayout(pGroup);
    pLayout->addWidget(pFirst);
    pLayout->addWidget(pSecond);
    return pGroup;
}

// The object name lets the button be found by name.
QRadioButton* NewRadio(const QString& strText, const char* pszName, QWidget* pParent)
{
    auto* pRadio = new QRadioButton(strText, pParent);
    pRadio->setObjectName(QString::fromLatin1(pszName));
    return pRadio;
}

} // namespace

CExportDialog::CExportDialog(int nSelected, int nListed, QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("Export"));
    setWindowTitle(QStringLiteral("Export"));
    // The selected files are preselected only when several are selected. For example, 3 selected
    // gives TRUE, while 1 or 0 gives FALSE, which means all listed files.
    m_bSelectedOnly = nSelected > 1 ? TRUE : FALSE;

    // The wording follows the count: "The selected file" for one, otherwise "The 3 selected
    // files".
    m_pSelected = NewRadio(nSelected == 1 ? QStringLiteral("The &selected file")
                                          : QStringLiteral("The %1 &selected files").arg(nSelected),
                           "SelectedFiles", this);
    // With nothing selected the choice cannot be taken.
    m_pSelected->setEnabled(nSelected > 0);
    m_pAll = NewRadio(nListed == 1 ? QStringLiteral("The &listed file")
                                   : QStringLiteral("&All %1 listed files").arg(nListed),
                      "AllFiles", this);
    m_pShown = NewRadio(QStringLiteral("The &columns shown"), "ShownColumns", this);
    m_pEvery = NewRadio(QStringLiteral("&Every field"), "EveryField", this);

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pButtons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("IDOK"));
    pButtons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("IDCANCEL"));
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* pLayout = new QVBoxLayout(this);
    // Each group its own set of choices: radio buttons are exclusive within their parent.
    pLayout->addWidget(NewGroup(QStringLiteral("Files"), m_pSelected, m_pAll, this));
    pLayout->addWidget(NewGroup(QStringLiteral("Columns"), m_pShown, m_pEvery, this));
    pLayout->addWidget(pButtons);
}

void CExportDialog::showEvent(QShowEvent* pEvent)
{
    // Even when the caller set m_bSelectedOnly, a disabled choice falls back to all listed files.
    const bool bSelected = m_bSelectedOnly && m_pSelected->isEnabled();
    m_pSelected->setChecked(bSelected);
    m_pAll->setChecked(!bSelected);
    // Exactly one button of each pair ends up checked.
    m_pEvery->setChecked(m_bEveryField != FALSE);
    m_pShown->setChecked(m_bEveryField == FALSE);
    QDialog::showEvent(pEvent);
}

void CExportDialog::done(int nResult)
{
    // Only OK copies the buttons into the members; Cancel and closing leave them unchanged.
    if (nResult == QDialog::Accepted)
    {
        m_bSelectedOnly = m_pSelected->isChecked() ? TRUE : FALSE;
        m_bEveryField = m_pEvery->isChecked() ? TRUE : FALSE;
    }
    QDialog::done(nResult);
}
