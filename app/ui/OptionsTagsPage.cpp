/*
 * Builds the Tags page's controls and moves values between them and CAppSettings. OnInitDialog
 * copies the settings into the controls and OnOK copies them back. UpdateControls runs after each
 * fill and whenever ID3v2 Write or the version changes, and it keeps the version list and
 * encodings usable only as those two allow.
 */
#include "app/ui/OptionsTagsPage.h"

#include "base/CodePageNames.h"
#include "browser/ui/QtString.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{

// The version list has two items, so index 0 is "Version 2.3"; OnOK stores the index plus 3, so
// 2.4 is stored as 4.
constexpr int VERSION_2_4 = 1; // list index of "Version 2.4"

// Every box starts as "Write"; the constructor renames the Remove boxes after creating them.
QCheckBox* NewCheckBox(const char* szId, QWidget* pParent)
{
    auto* pBox = new QCheckBox(QStringLiteral("Write"), pParent);
    pBox->setObjectName(QString::fromLatin1(szId));
    return pBox;
}

} // namespace

COptionsTagsPage::COptionsTagsPage(CAppSettings& settings, QWidget* pParent)
    : COptionsPage(settings, QStringLiteral("Tags"), pParent)
{
    setObjectName(QStringLiteral("106"));

    auto* pGroupV1 = new QGroupBox(QStringLiteral("ID3v&1"), this);
    m_pWriteID3v1 = NewCheckBox("1046", pGroupV1);
    m_pRemoveID3v1 = NewCheckBox("1048", pGroupV1);
    m_pRemoveID3v1->setText(QStringLiteral("Remove"));
    auto* pV1Layout = new QHBoxLayout(pGroupV1);
    pV1Layout->addWidget(m_pWriteID3v1);
    pV1Layout->addWidget(m_pRemoveID3v1);
    pV1Layout->addStretch();

    auto* pGroupV2 = new QGroupBox(QStringLiteral("ID3v&2"), this);
    m_pWriteID3v2 = NewCheckBox("1047", pGroupV2);
    m_pRemoveID3v2 = NewCheckBox("1049", pGroupV2);
    m_pRemoveID3v2->setText(QStringLiteral("Remove"));
    auto* pVersionLabel = new QLabel(QStringLiteral("Save Tag as:"), pGroupV2);
    m_pVersion = new QComboBox(pGroupV2);
    m_pVersion->setObjectName(QStringLiteral("1042"));
    m_pVersion->addItems({QStringLiteral("Version 2.3"), QStringLiteral("Version 2.4")});
    auto* pEncodingLabel = new QLabel(QStringLiteral("Text Encoding:"), pGroupV2);
    // The three radio buttons share pGroupV2 as parent, so Qt's auto-exclusivity makes them a
    // single choice.
    m_pLatin1 = new QRadioButton(QStringLiteral("ISO-8859-1 (Latin-1)"), pGroupV2);
    m_pLatin1->setObjectName(QStringLiteral("1043"));
    m_pUtf16 = new QRadioButton(QStringLiteral("UTF-16"), pGroupV2);
    m_pUtf16->setObjectName(QStringLiteral("1044"));
    m_pUtf8 = new QRadioButton(QStringLiteral("UTF-8"), pGroupV2);
    m_pUtf8->setObjectName(QStringLiteral("1045"));

    auto* pChecks = new QHBoxLayout;
    pChecks->addWidget(m_pWriteID3v2);
    pChecks->addWidget(m_pRemoveID3v2);
    pChecks->addStretch();
    auto* pGrid = new QGridLayout;
    pGrid->addWidget(pVersionLabel, 0, 0);
    pGrid->addWidget(m_pVersion, 0, 1);
    pGrid->addWidget(pEncodingLabel, 1, 0, Qt::AlignTop);
    auto* pEncodings = new QVBoxLayout;
    pEncodings->addWidget(m_pLatin1);
    pEncodings->addWidget(m_pUtf16);
    pEncodings->addWidget(m_pUtf8);
    pGrid->addLayout(pEncodings, 1, 1);
    pGrid->setColumnStretch(2, 1);
    auto* pV2Layout = new QVBoxLayout(pGroupV2);
    pV2Layout->addLayout(pChecks);
    pV2Layout->addLayout(pGrid);

    auto* pCodePageLabel = new QLabel(QStringLiteral("&8-bit text:"), this);
    m_pCodePage = new QComboBox(this);
    m_pCodePage->setObjectName(QStringLiteral("TagCodePage"));
    // The item data holds the code page number, so OnInitDialog finds the setting with findData
    // and OnOK stores it back without a second table.
    for (const CodePage::tagCODEPAGENAME& page : CodePage::GetTagCodePages())
        m_pCodePage->addItem(ToQString(CString(page.pszName)), page.nCodePage);
    // The buddy lets the "&8" mnemonic move focus to the combo box.
    pCodePageLabel->setBuddy(m_pCodePage);
    auto* pCodePageRow = new QHBoxLayout;
    pCodePageRow->addWidget(pCodePageLabel);
    pCodePageRow->addWidget(m_pCodePage);
    pCodePageRow->addStretch();

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pGroupV1);
    pLayout->addWidget(pGroupV2);
    pLayout->addLayout(pCodePageRow);
    pLayout->addStretch();

    // Both signals rerun UpdateControls, so enablement and the UTF-8 fallback follow the user's
    // edits and not only the initial fill.
    connect(m_pWriteID3v2, &QCheckBox::toggled, this, [this] { UpdateControls(); });
    connect(m_pVersion, &QComboBox::currentIndexChanged, this, [this] { UpdateControls(); });
}

void COptionsTagsPage::OnInitDialog()
{
    m_pWriteID3v1->setChecked(m_settings.m_bWriteID3v1 != FALSE);
    m_pRemoveID3v1->setChecked(m_settings.m_bRemoveID3v1 != FALSE);
    m_pWriteID3v2->setChecked(m_settings.m_bWriteID3v2 != FALSE);
    m_pRemoveID3v2->setChecked(m_settings.m_bRemoveID3v2 != FALSE);
    // Values the settings never load (as before they are read) show as the defaults rather than
    // as an empty choice that OK would store as an invalid version.
    m_pVersion->setCurrentIndex(m_settings.m_nID3v2WriteVersion == 4 ? VERSION_2_4 : 0);
    // Only 0 and 3 pick Latin-1 and UTF-8; any other stored value shows as UTF-16, which OnOK then
    // stores as 1.
    if (m_settings.m_nID3v2TextEncoding == 0)
        m_pLatin1->setChecked(true);
    else if (m_settings.m_nID3v2TextEncoding == 3)
        m_pUtf8->setChecked(true);
    else
        m_pUtf16->setChecked(true);
    // A stored code page missing from the list selects the first item rather than leaving the box
    // empty, and OnOK then stores that item's number.
    const int nPage = m_pCodePage->findData(m_settings.m_nTagCodePage);
    m_pCodePage->setCurrentIndex(nPage >= 0 ? nPage : 0);
    // It runs last, so a stored UTF-8 encoding with version 2.3 has moved to UTF-16 before the
    // page shows.
    UpdateControls();
}

void COptionsTagsPage::OnOK()
{
    m_settings.m_bWriteID3v1 = m_pWriteID3v1->isChecked() ? TRUE : FALSE;
    m_settings.m_bRemoveID3v1 = m_pRemoveID3v1->isChecked() ? TRUE : FALSE;
    m_settings.m_bWriteID3v2 = m_pWriteID3v2->isChecked() ? TRUE : FALSE;
    m_settings.m_bRemoveID3v2 = m_pRemoveID3v2->isChecked() ? TRUE : FALSE;
    m_settings.m_nID3v2WriteVersion = m_pVersion->currentIndex() + 3;
    if (m_pLatin1->isChecked())
        m_settings.m_nID3v2TextEncoding = 0;
    else if (m_pUtf8->isChecked())
        m_settings.m_nID3v2TextEncoding = 3;
    else
        m_settings.m_nID3v2TextEncoding = 1;
    m_settings.m_nTagCodePage = m_pCodePage->currentData().toUInt();
}

void COptionsTagsPage::UpdateControls()
{
    const bool bWrite = m_pWriteID3v2->isChecked();
    const bool bVersion24 = m_pVersion->currentIndex() == VERSION_2_4;
    // Switching from 2.4 to 2.3 while UTF-8 is checked checks UTF-16, which unchecks UTF-8, so
    // OnOK does not store encoding 3 with version 3.
    if (!bVersion24 && m_pUtf8->isChecked())
        m_pUtf16->setChecked(true);
    m_pVersion->setEnabled(bWrite);
    m_pLatin1->setEnabled(bWrite);
    m_pUtf16->setEnabled(bWrite);
    // Disabled controls keep their values, so unchecking Write leaves the version and encoding for
    // OnOK to store.
    m_pUtf8->setEnabled(bWrite && bVersion24);
}
