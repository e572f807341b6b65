/*
 * Puts the Convert Case options into the batch dialog's options area: the field boxes, four mode
 * buttons, the words kept as written, the word-start characters and the inner-capitals check.
 * Every change of any of them reruns the preview. ComputeNewValues reads the controls into a
 * tagCASEOPTIONS, resets each file's after values to its before values and runs ConvertCase over
 * the ticked fields of the files that were read. The radio button at index i selects MODES[i], so
 * MODES, texts and names must keep the same order.
 */
#include "editor/ui/ConvertCaseDialog.h"

#include "browser/ui/QtString.h"
#include "editor/CaseConversion.h"
#include "editor/ui/BatchFieldBoxes.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{

// Indexed like m_pModes: the checked button's index picks the mode.
constexpr ECaseMode MODES[4] = {ECaseMode::Lower, ECaseMode::Upper, ECaseMode::Title,
                                ECaseMode::Sentence};

} // namespace

CConvertCaseDialog::CConvertCaseDialog(QWidget* pParent)
    : CBatchDialog(QStringLiteral("Convert Case"), QStringLiteral("ConvertCase"), pParent)
{
    m_pFields = new CBatchFieldBoxes(this);
    auto* pModes = new QGroupBox(QStringLiteral("Case"), this);
    auto* pModeRow = new QHBoxLayout(pModes);
    // The ampersand marks each button's keyboard mnemonic.
    const char* const texts[4] = {"&lower case", "&UPPER CASE", "Title &Case", "Se&ntence case"};
    const char* const names[4] = {"Lower", "Upper", "TitleCase", "Sentence"};
    for (int i = 0; i < 4; ++i)
    {
        m_pModes[i] = new QRadioButton(QString::fromLatin1(texts[i]), pModes);
        m_pModes[i]->setObjectName(QString::fromLatin1(names[i]));
        pModeRow->addWidget(m_pModes[i]);
    }
    // Title Case is checked before the toggled signals are connected, so this default does not run
    // a preview on a half-built dialog.
    m_pModes[2]->setChecked(true);

    QStringList words;
    for (const CString& strWord : GetDefaultKeptWords())
        words << ToQString(strWord);
    // The default words are joined with single blanks. ComputeNewValues splits on blanks and skips
    // empty parts, so extra spaces the user types are harmless.
    m_pKeptWords = new QLineEdit(words.join(QLatin1Char(' ')), this);
    m_pKeptWords->setObjectName(QStringLiteral("KeptWords"));
    m_pKeptWords->setToolTip(QStringLiteral("Words written exactly so in Title and Sentence case, "
                                            "separated by blanks"));
    // A default-constructed options object supplies the starting word-start characters and
    // inner-capitals setting.
    const tagCASEOPTIONS defaults;
    m_pWordStarts = new QLineEdit(ToQString(defaults.strWordStarts), this);
    m_pWordStarts->setObjectName(QStringLiteral("WordStarts"));
    m_pInnerCapitals = new QCheckBox(
        QStringLiteral("Leave words with inner capitals al&one (McCartney, iPhone, deadmau5)"),
        this);
    m_pInnerCapitals->setObjectName(QStringLiteral("InnerCapitals"));
    m_pInnerCapitals->setChecked(defaults.bKeepInnerCapitals != FALSE);

    auto* pForm = new QFormLayout;
    auto* pKeptLabel = new QLabel(QStringLiteral("&Keep as written:"), this);
    pKeptLabel->setBuddy(m_pKeptWords);
    auto* pStartsLabel = new QLabel(QStringLiteral("Start a &word after:"), this);
    pStartsLabel->setBuddy(m_pWordStarts);
    pForm->addRow(pKeptLabel, m_pKeptWords);
    pForm->addRow(pStartsLabel, m_pWordStarts);

    GetOptionsLayout()->addWidget(m_pFields);
    GetOptionsLayout()->addWidget(pModes);
    GetOptionsLayout()->addLayout(pForm);
    GetOptionsLayout()->addWidget(m_pInnerCapitals);

    // Only now: every control the preview reads exists.
    for (QRadioButton* pMode : m_pModes)
        connect(pMode, &QRadioButton::toggled, this, &CConvertCaseDialog::UpdatePreview);
    connect(m_pFields, &CBatchFieldBoxes::FieldsChanged, this, &CConvertCaseDialog::UpdatePreview);
    connect(m_pKeptWords, &QLineEdit::textChanged, this, &CConvertCaseDialog::UpdatePreview);
    connect(m_pWordStarts, &QLineEdit::textChanged, this, &CConvertCaseDialog::UpdatePreview);
    connect(m_pInnerCapitals, &QCheckBox::toggled, this, &CConvertCaseDialog::UpdatePreview);
}

QString CConvertCaseDialog::ComputeNewValues()
{
    // The fields are read afresh on every run and handed to the preview, so its columns follow the
    // ticks.
    const std::vector<EBatchField> arrFields = m_pFields->GetFields();
    SetPreviewFields(arrFields);
    tagCASEOPTIONS options;
    // After the constructor checks Title Case, one button in the group is always checked; with
    // none checked, options.mode would keep its default.
    for (int i = 0; i < 4; ++i)
    {
        if (m_pModes[i]->isChecked())
            options.mode = MODES[i];
    }
    // For example, "of  the" (two blanks) gives the two words "of" and "the"; an empty text gives
    // none.
    for (const QString& strWord : m_pKeptWords->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        options.arrKeptWords.push_back(ToCString(strWord));
    options.strWordStarts = ToCString(m_pWordStarts->text());
    options.bKeepInnerCapitals = m_pInnerCapitals->isChecked() ? TRUE : FALSE;
    for (tagBATCHFILE& file : m_files)
    {
        // Each run starts from the original values, so conversions never stack. Unticked fields
        // and unread files show no change.
        file.after = file.before;
        if (!file.bRead)
            continue;
        for (const EBatchField field : arrFields)
            file.after[field] = ConvertCase(file.before[field], options);
    }
    // An empty string means there is nothing to report; otherwise the text tells the user what to
    // do.
    return arrFields.empty() ? QStringLiteral("Tick the fields to convert.") : QString();
}
