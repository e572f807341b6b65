/*
 * Builds the Replace batch dialog: a fixed table of find and replace pairs, three matching options
 * and a set of field boxes. Any edit to these controls triggers UpdatePreview. ComputeNewValues
 * collects the non-empty pairs, builds one CTextReplacer, and applies it to the ticked fields of
 * each file that was read. It returns an empty string on success, or a message saying what stops
 * the replacement.
 */
#include "editor/ui/ReplaceDialog.h"

#include "browser/ui/QtString.h"
#include "editor/TextReplace.h"
#include "editor/ui/BatchFieldBoxes.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

CReplaceDialog::CReplaceDialog(QWidget* pParent)
    : CBatchDialog(QStringLiteral("Replace"), QStringLiteral("Replace"), pParent)
{
    auto* pPairsLabel = new QLabel(
        QStringLiteral("&Replace (each pair in turn, on the result of the one above):"), this);
    m_pPairs = new QTableWidget(PAIR_COUNT, 2, this);
    m_pPairs->setObjectName(QStringLiteral("Pairs"));
    m_pPairs->setHorizontalHeaderLabels({QStringLiteral("Find"), QStringLiteral("Replace with")});
    m_pPairs->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_pPairs->verticalHeader()->hide();
    // Typing into a cell edits it, as in a spreadsheet.
    m_pPairs->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_pPairs->setTabKeyNavigation(true);
    // Creating every cell's item up front means that typing into any cell edits an existing item
    // and fires itemChanged.
    for (int nRow = 0; nRow < PAIR_COUNT; ++nRow)
    {
        for (int nColumn = 0; nColumn < 2; ++nColumn)
            m_pPairs->setItem(nRow, nColumn, new QTableWidgetItem);
    }
    // Fits the header and all PAIR_COUNT rows, plus 4 pixels for the frame, so the table never
    // scrolls.
    m_pPairs->setFixedHeight(m_pPairs->horizontalHeader()->sizeHint().height() +
                             PAIR_COUNT * m_pPairs->verticalHeader()->defaultSectionSize() + 4);
    pPairsLabel->setBuddy(m_pPairs);

    m_pRegex = new QCheckBox(QStringLiteral("Regular e&xpressions ($1 is the first group)"), this);
    m_pRegex->setObjectName(QStringLiteral("Regex"));
    m_pMatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    m_pMatchCase->setObjectName(QStringLiteral("MatchCase"));
    m_pWholeWords = new QCheckBox(QStringLiteral("&Whole words only"), this);
    m_pWholeWords->setObjectName(QStringLiteral("WholeWords"));
    auto* pChecks = new QHBoxLayout;
    pChecks->addWidget(m_pRegex);
    pChecks->addWidget(m_pMatchCase);
    pChecks->addWidget(m_pWholeWords);
    pChecks->addStretch(1);
    m_pFields = new CBatchFieldBoxes(this);

    GetOptionsLayout()->addWidget(pPairsLabel);
    GetOptionsLayout()->addWidget(m_pPairs);
    GetOptionsLayout()->addLayout(pChecks);
    GetOptionsLayout()->addWidget(m_pFields);

    resize(width(), 600);

    // An edit to any cell, option or field box recomputes the preview.
    connect(m_pPairs, &QTableWidget::itemChanged, this, &CReplaceDialog::UpdatePreview);
    for (QCheckBox* pBox : {m_pRegex, m_pMatchCase, m_pWholeWords})
        connect(pBox, &QCheckBox::toggled, this, &CReplaceDialog::UpdatePreview);
    connect(m_pFields, &CBatchFieldBoxes::FieldsChanged, this, &CReplaceDialog::UpdatePreview);
}

QString CReplaceDialog::ComputeNewValues()
{
    const std::vector<EBatchField> arrFields = m_pFields->GetFields();
    SetPreviewFields(arrFields);
    std::vector<tagREPLACEPAIR> arrPairs;
    std::vector<int> arrRows;
    for (int nRow = 0; nRow < PAIR_COUNT; ++nRow)
    {
        const QTableWidgetItem* pFind = m_pPairs->item(nRow, 0);
        const QTableWidgetItem* pReplace = m_pPairs->item(nRow, 1);
        // A row with an empty Find cell is skipped even if it has replace text. A missing Replace
        // item counts as empty replace text.
        if (!pFind || pFind->text().isEmpty())
            continue;
        arrPairs.push_back(
            {ToCString(pFind->text()), ToCString(pReplace ? pReplace->text() : QString())});
        // arrRows maps the replacer's pair index back to a table row. With rows 0 and 2 filled, an
        // invalid pair 1 is reported as "Pair 3".
        arrRows.push_back(nRow);
    }
    tagREPLACEOPTIONS options;
    options.bRegex = m_pRegex->isChecked() ? TRUE : FALSE;
    options.bMatchCase = m_pMatchCase->isChecked() ? TRUE : FALSE;
    options.bWholeWords = m_pWholeWords->isChecked() ? TRUE : FALSE;
    const CTextReplacer replacer(arrPairs, options);
    // A pattern error is reported before the empty checks, so a bad expression shows even when no
    // fields are ticked.
    if (!replacer.IsValid())
        return QStringLiteral("Pair %1: %2")
            .arg(arrRows[static_cast<size_t>(replacer.GetInvalidPair())] + 1)
            .arg(ToQString(replacer.GetError()));
    if (arrPairs.empty())
        return QStringLiteral("Type what to find.");
    if (arrFields.empty())
        return QStringLiteral("Tick the fields to change.");
    for (tagBATCHFILE& file : m_files)
    {
        // Every file's after values start from its before values, so unread files and unticked
        // fields end up with their before values.
        file.after = file.before;
        if (!file.bRead)
            continue;
        for (const EBatchField field : arrFields)
            file.after[field] = replacer.Apply(file.before[field]);
    }
    return QString();
}
