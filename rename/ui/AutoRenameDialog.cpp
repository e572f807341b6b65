/*
 * Builds the "Auto Rename" dialog and keeps its buttons, preview and counters in step with what
 * the user types. The counter spin edits are built from COUNTER_CONTROLS, and ReadCounterValues
 * turns their text into tagCOUNTERVALUES. m_values holds the last values read or taken from a
 * preset, and a field that cannot be read keeps its value there. exec runs OnInitDialog first, so
 * the preset store and the preview record must be set before DoModal. OK and "Add to Presets" both
 * go through ReadPreset, which reports problems and keeps the dialog open; only OK stores its
 * result in m_preset and closes.
 */
#include "rename/ui/AutoRenameDialog.h"

#include "browser/FileAssocData.h"
#include "browser/ui/QtString.h"
#include "rename/AutoRename.h"
#include "rename/AutoRenamePreset.h"
#include "rename/ui/AutoRenamePresetListBox.h"
#include "rename/ui/DialogButtons.h"
#include "rename/ui/SpinEdit.h"
#include "rename/ui/TokenMenu.h"
#include "rename/ui/TypedLengthLimit.h"
#include "res/StringTable.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

// The counter controls: caption, edit and spin ids, range.
struct tagCOUNTERCONTROL
{
    const char* pszCaption;
    const char* pszEditId;
    const char* pszSpinId;
    int nMin;
    int nMax;
};

// One row per counter field. Row nField becomes grid row nField and m_arrCounters[nField], so the
// order here has to match the COUNTER_START, COUNTER_STEP and COUNTER_LEADING_ZEROS indexes used
// elsewhere; each range is handed to the spin edit's SetRange.
constexpr tagCOUNTERCONTROL COUNTER_CONTROLS[COUNTER_FIELDS] = {
    {"&Start:", "1074", "1075", PRESET_COUNTER_START_MIN, PRESET_COUNTER_START_MAX},
    {"S&tep:", "1076", "1077", PRESET_COUNTER_STEP_MIN, PRESET_COUNTER_STEP_MAX},
    {"&Leading Zeros: (1-no leading)", "1079", "1080", PRESET_LEADING_ZEROS_MIN,
     PRESET_LEADING_ZEROS_MAX},
};

} // namespace

CAutoRenameDialog::CAutoRenameDialog(QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("374"));
    setWindowTitle(QStringLiteral("Auto Rename"));

    auto* pPatternLabel = new QLabel(QStringLiteral("&Rename Format:"), this);
    m_pPattern = new QLineEdit(this);
    m_pPattern->setObjectName(QStringLiteral("1070"));
    // Pattern text set by code goes through this limiter, which holds PRESET_FORMAT_MAX for the
    // edit.
    m_pPatternLimit = new CTypedLengthLimit(m_pPattern, PRESET_FORMAT_MAX);
    // Keeps the edit's selection so a token chosen from the menu replaces what was selected before
    // the button took the focus.
    m_pTokenSelection = new CTokenSelection(m_pPattern);
    pPatternLabel->setBuddy(m_pPattern);
    m_pTokenButton = new QToolButton(this);
    m_pTokenButton->setObjectName(QStringLiteral("1068"));
    m_pTokenButton->setArrowType(Qt::RightArrow);
    m_pTokenButton->setToolTip(QStringLiteral("Insert a field"));
    m_pTokenButton->setAccessibleName(QStringLiteral("Insert a field"));
    m_pTokenButton->setFocusPolicy(Qt::StrongFocus);
    // A square beside the edit, as tall as it.
    const int nEditHeight = m_pPattern->sizeHint().height();
    m_pTokenButton->setFixedSize(nEditHeight, nEditHeight);
    // Each menu action carries a token id in its data, turned back into token text by
    // FindRenameToken in OnTokenButton.
    m_pTokenMenu = CreateTokenMenu(this, QStringLiteral("375"), GetRenameTokens());
    m_pPreviewLabel = new QLabel(QStringLiteral("New name:"), this);
    m_pPreview = new QLabel(this);
    m_pPreview->setObjectName(QStringLiteral("Preview"));
    m_pPreview->setTextFormat(Qt::PlainText);
    // Plain text and mouse selection only: a file name is shown and can be copied as it is, never
    // read as markup.
    m_pPreview->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long name is not allowed to widen the dialog.
    m_pPreview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* pCounters = new QGroupBox(QStringLiteral("Co&unter settings"), this);
    auto* pCounterGrid = new QGridLayout(pCounters);
    for (int nField = 0; nField < COUNTER_FIELDS; ++nField)
    {
        const tagCOUNTERCONTROL& control = COUNTER_CONTROLS[nField];
        auto* pLabel = new QLabel(QString::fromLatin1(control.pszCaption), pCounters);
        auto* pSpin = new CSpinEdit(pCounters);
        pSpin->setObjectName(QString::fromLatin1(control.pszSpinId));
        pSpin->SetEditName(QString::fromLatin1(control.pszEditId));
        pSpin->SetRange(control.nMin, control.nMax);
        pLabel->setBuddy(pSpin);
        pCounterGrid->addWidget(pLabel, nField, 0);
        pCounterGrid->addWidget(pSpin, nField, 1, Qt::AlignLeft);
        m_arrCounters[nField] = pSpin;
        // Every keystroke in a counter redraws the preview; the typed value reaches m_values only
        // through ReadPreset.
        connect(pSpin, &CSpinEdit::textChanged, this, &CAutoRenameDialog::UpdatePreview);
    }
    // One width for the three, that of the widest range.
    int nSpinWidth = 0;
    for (const CSpinEdit* pSpin : m_arrCounters)
        nSpinWidth = std::max(nSpinWidth, pSpin->sizeHint().width());
    for (CSpinEdit* pSpin : m_arrCounters)
        pSpin->setMinimumWidth(nSpinWidth);
    m_pReset = new QCheckBox(QStringLiteral("R&eset counter for each directory"), pCounters);
    m_pReset->setObjectName(QStringLiteral("1073"));
    // The check box takes the row after the last counter, spanning the label and spin columns.
    pCounterGrid->addWidget(m_pReset, COUNTER_FIELDS, 0, 1, 2);
    // The empty third column takes the spare width, keeping labels and spins at the left.
    pCounterGrid->setColumnStretch(2, 1);

    m_pPresetList = new CAutoRenamePresetListBox(this);
    m_pPresetList->setObjectName(QStringLiteral("1085"));
    m_pPresetList->SetCaption(QStringLiteral("Presets"));
    m_pAddPreset = new QPushButton(QStringLiteral("&Add to Presets"), this);
    m_pAddPreset->setObjectName(QStringLiteral("1086"));

    // OK and Cancel stand in a vertical box placed at the top right of the dialog.
    const tagOKCANCEL buttons = CreateOkCancel(*this, Qt::Vertical);
    QDialogButtonBox* pButtons = buttons.pBox;
    m_pOK = buttons.pOK;
    QPushButton* pCancel = buttons.pCancel;

    auto* pPatternRow = new QHBoxLayout;
    pPatternRow->setSpacing(2);
    pPatternRow->addWidget(m_pPattern, 1);
    pPatternRow->addWidget(m_pTokenButton);
    auto* pPreviewRow = new QHBoxLayout;
    pPreviewRow->addWidget(m_pPreviewLabel);
    pPreviewRow->addWidget(m_pPreview, 1);
    auto* pAddRow = new QHBoxLayout;
    pAddRow->addWidget(m_pAddPreset);
    pAddRow->addStretch(1);

    auto* pLeft = new QVBoxLayout;
    pLeft->addWidget(pPatternLabel);
    pLeft->addLayout(pPatternRow);
    pLeft->addLayout(pPreviewRow);
    pLeft->addWidget(pCounters);
    pLeft->addWidget(m_pPresetList, 1);
    pLeft->addLayout(pAddRow);
    auto* pLayout = new QHBoxLayout(this);
    pLayout->addLayout(pLeft, 1);
    pLayout->addWidget(pButtons, 0, Qt::AlignTop);

    // The order of the controls in the dialog.
    QWidget* const order[] = {
        m_pPattern, m_pTokenButton, m_arrCounters[0], m_arrCounters[1], m_arrCounters[2],
        m_pReset,   m_pOK,          pCancel,          m_pPresetList,    m_pAddPreset};
    // Each pair of neighbours is linked, so Tab follows the array from the pattern to the add
    // button.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(m_pPattern, &QLineEdit::textChanged, this, &CAutoRenameDialog::OnPatternChanged);
    connect(m_pTokenButton, &QToolButton::pressed, this, &CAutoRenameDialog::OnTokenButton);
    connect(m_pAddPreset, &QPushButton::clicked, this, &CAutoRenameDialog::OnAddToPresets);
    // Picking a preset in the list loads its pattern and counter settings into the controls.
    connect(m_pPresetList, &CAutoRenamePresetListBox::presetSelected, this,
            &CAutoRenameDialog::OnPresetSelected);
    resize(460, 440);
}

CAutoRenameDialog::~CAutoRenameDialog() = default;

int CAutoRenameDialog::exec()
{
    // Controls are filled from m_values and the store on every run, not in the constructor.
    OnInitDialog();
    return QDialog::exec();
}

void CAutoRenameDialog::OnInitDialog()
{
    // Both buttons start disabled; OnPatternChanged below enables them once the pattern is not
    // blank.
    m_pOK->setEnabled(false);
    m_pAddPreset->setEnabled(false);
    m_pPresetList->FillFromStore(m_pPresets);
    // No row is selected after filling: the defaults stay and the pattern is empty.
    m_arrCounters[COUNTER_START]->SetValue(m_values.nCounterStart);
    m_arrCounters[COUNTER_STEP]->SetValue(m_values.nCounterStep);
    m_arrCounters[COUNTER_LEADING_ZEROS]->SetValue(m_values.nLeadingZeros);
    m_pReset->setChecked(m_values.bResetPerFolder);
    // Without a preview record the preview row is hidden as well as left empty.
    m_pPreviewLabel->setVisible(m_pPreviewRecord != nullptr);
    m_pPreview->setVisible(m_pPreviewRecord != nullptr);
    OnPatternChanged();
    m_pPattern->setFocus();
}

void CAutoRenameDialog::OnPatternChanged()
{
    // Whitespace alone counts as no pattern, so "   " keeps OK and "Add to Presets" disabled.
    const bool bPattern = !m_pPattern->text().trimmed().isEmpty();
    m_pOK->setEnabled(bPattern);
    m_pAddPreset->setEnabled(bPattern);
    UpdatePreview();
}

void CAutoRenameDialog::UpdatePreview()
{
    if (!m_pPreviewRecord)
    {
        m_pPreview->clear();
        return;
    }
    // The values as they stand, without messages; what cannot be read yet stays as it was.
    tagCOUNTERVALUES values = m_values;
    // The spin texts in COUNTER_FIELDS order, as ReadCounterValues takes them.
    const CString arrTexts[COUNTER_FIELDS] = {
        ToCString(m_arrCounters[COUNTER_START]->GetText()),
        ToCString(m_arrCounters[COUNTER_STEP]->GetText()),
        ToCString(m_arrCounters[COUNTER_LEADING_ZEROS]->GetText())};
    // The values are read into a copy of m_values and the result is ignored, so typing never shows
    // a message or changes m_values.
    ReadCounterValues(arrTexts, m_pReset->isChecked(), values);
    tagPRESETDATA preset;
    QString strPreview;
    // A blank pattern clears the preview; a pattern CheckPattern refuses shows a note instead of a
    // name.
    if (m_pPattern->text().trimmed().isEmpty())
        strPreview.clear();
    else if (CheckPattern(ToCString(m_pPattern->text()), values, &preset) != EPatternCheck::Valid)
        strPreview = QStringLiteral("(not a valid rename format)");
    else
    {
        // The first selected file takes the first counter value.
        CString strName;
        // The name is built from the preset as CheckPattern filled it, not from the raw edit text.
        FormatName(strName, *m_pPreviewRecord, GetPresetFormat(preset), preset.nCounterStart,
                   preset.nLeadingZeros);
        strPreview = ToQString(strName);
    }
    // The tooltip repeats the name, since the Ignored width policy can clip a long one.
    m_pPreview->setText(strPreview);
    m_pPreview->setToolTip(strPreview);
}

void CAutoRenameDialog::OnTokenButton()
{
    // The menu opens to the right of the button, which stays pressed meanwhile.
    m_pTokenButton->setDown(true);
    // exec blocks until the menu closes and gives null when nothing was chosen.
    const QAction* pChosen =
        m_pTokenMenu->exec(m_pTokenButton->mapToGlobal(QPoint(m_pTokenButton->width(), 0)));
    m_pTokenButton->setDown(false);
    // An id FindRenameToken does not know inserts nothing; the focus returns to the pattern in
    // every case.
    const char16_t* pszToken = pChosen ? FindRenameToken(pChosen->data().toUInt()) : nullptr;
    if (pszToken)
        InsertPatternToken(ToQString(CString(pszToken)));
    m_pPattern->setFocus();
}

void CAutoRenameDialog::InsertPatternToken(const QString& strToken)
{
    // What was selected when the edit lost the focus to the button.
    int nStart = 0;
    int nEnd = 0;
    // The range remembered by m_pTokenSelection is used, not the edit's selection at this moment.
    m_pTokenSelection->GetRange(nStart, nEnd);
    int nCaret = 0;
    // InsertToken returns the whole new text and reports in nCaret where the caret belongs.
    const CString strText =
        InsertToken(ToCString(m_pPattern->text()), nStart, nEnd, ToCString(strToken), &nCaret);
    // The text and caret go through the limiter that holds the edit's length limit.
    m_pPatternLimit->SetText(ToQString(strText), nCaret);
}

void CAutoRenameDialog::OnPresetSelected()
{
    // With no row selected, every control stays as it is.
    const tagPRESETDATA* pPreset = m_pPresetList->GetSelectedPreset();
    if (!pPreset)
        return;
    // m_values is updated along with the controls, so a counter later left unreadable falls back
    // to the preset's value, both in the preview and in ReadPreset.
    m_values.nCounterStart = pPreset->nCounterStart;
    m_values.nCounterStep = pPreset->nCounterStep;
    m_values.nLeadingZeros = pPreset->nLeadingZeros;
    // Any nonzero flag is stored as TRUE.
    m_values.bResetPerFolder = pPreset->bResetPerFolder ? TRUE : FALSE;
    m_arrCounters[COUNTER_START]->SetValue(m_values.nCounterStart);
    m_arrCounters[COUNTER_STEP]->SetValue(m_values.nCounterStep);
    m_arrCounters[COUNTER_LEADING_ZEROS]->SetValue(m_values.nLeadingZeros);
    m_pReset->setChecked(m_values.bResetPerFolder);
    const QString strPattern = ToQString(GetPresetFormat(*pPreset));
    // The stored format goes in through the limiter like any other pattern set by code.
    m_pPatternLimit->SetText(strPattern);
}

void CAutoRenameDialog::ShowMessage(const CString& strText)
{
    // A modal warning titled with the application name, with only an OK button.
    QMessageBox box(QMessageBox::Warning, ToQString(Res::LoadResourceString(Res::IDS_APP_TITLE)),
                    ToQString(strText), QMessageBox::Ok, this);
    box.exec();
}

BOOL CAutoRenameDialog::ReadPreset(tagPRESETDATA& preset)
{
    const CString arrTexts[COUNTER_FIELDS] = {
        ToCString(m_arrCounters[COUNTER_START]->GetText()),
        ToCString(m_arrCounters[COUNTER_STEP]->GetText()),
        ToCString(m_arrCounters[COUNTER_LEADING_ZEROS]->GetText())};
    // Readable fields are written into m_values; nFailedField is the first field that could not be
    // read, or negative when all were read.
    const tagCOUNTERREAD read = ReadCounterValues(arrTexts, m_pReset->isChecked(), m_values);
    if (read.nFailedField >= 0)
    {
        // As a bound field that cannot be read: its message, then the field selected. The
        // check below runs all the same, with the values as they now stand.
        ShowMessage(read.strMessage);
        m_arrCounters[read.nFailedField]->setFocus();
        m_arrCounters[read.nFailedField]->selectAll();
    }

    // CheckPattern fills preset for a Valid result; each kind of refusal has its own message.
    switch (CheckPattern(ToCString(m_pPattern->text()), m_values, &preset))
    {
    case EPatternCheck::Valid:
        return TRUE;
    case EPatternCheck::TooLong:
        ShowMessage(Res::LoadResourceString(Res::IDS_RENAME_FORMAT_TOO_LONG));
        break;
    case EPatternCheck::Invalid:
        ShowMessage(Res::LoadResourceString(Res::IDS_INVALID_RENAME_FORMAT));
        break;
    }
    // Reached only after a refusal: the pattern is selected for correction and FALSE keeps the
    // dialog open.
    m_pPattern->setFocus();
    m_pPattern->selectAll();
    return FALSE;
}

void CAutoRenameDialog::OnOK()
{
    tagPRESETDATA preset;
    // A refused pattern leaves the dialog open with m_preset unchanged.
    if (!ReadPreset(preset))
        return;
    // The caller reads m_preset after DoModal returns Accepted.
    m_preset = preset;
    QDialog::accept();
}

void CAutoRenameDialog::accept()
{
    // Return reaches a disabled default button too.
    if (m_pOK->isEnabled())
        OnOK();
}

void CAutoRenameDialog::OnAddToPresets()
{
    tagPRESETDATA preset;
    if (!ReadPreset(preset))
        return;
    // A full list is reported; after that, a missing or full store ends the add without a message.
    if (m_pPresetList->GetCount() >= CAutoRenamePreset::MAX_PRESETS)
    {
        ShowMessage(Res::LoadResourceString(Res::IDS_TOO_MANY_PRESETS));
        return;
    }
    if (!m_pPresets || m_pPresets->IsFull())
        return;
    // The checked preset is added through the list, which shows the store.
    m_pPresetList->AddPreset(preset);
}
