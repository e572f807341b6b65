/*
 * Builds and runs the dialog that matches each file's name against a typed pattern of field tokens
 * and previews the fields each name yields. exec fills the preview rows from m_files and the
 * pattern box from m_arrRecent. Every later change of the pattern text builds a CNamePattern,
 * redraws the rows through UpdatePreview, and sets the status line and the OK button from the
 * pattern's check and the match count. The Insert button opens the token menu and splices the
 * chosen token over the range CTokenSelection kept when the edit lost the focus. OK is taken only
 * while its button is enabled, and it stores the trimmed pattern in m_strPattern.
 */
#include "rename/ui/TagsFromNameDialog.h"

#include "base/Path.h"
#include "browser/ui/QtString.h"
#include "rename/PatternInput.h"
#include "rename/TagsFromName.h"
#include "rename/ui/DialogButtons.h"
#include "rename/ui/RenameImages.h"
#include "rename/ui/TokenMenu.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace
{

// The preview's field columns after the file name, in their order.
constexpr std::array<ENameToken, NAME_FIELD_COUNT> FIELD_COLUMNS = {
    NAME_TITLE, NAME_ARTIST, NAME_ALBUM, NAME_TRACK, NAME_YEAR, NAME_GENRE};

// Maps each failed check of a pattern to the advice shown in the status line; Valid, and any value
// the switch does not list, gives an empty text.
QString GetCheckText(ENamePatternCheck check)
{
    switch (check)
    {
    case ENamePatternCheck::Empty:
        return QStringLiteral("Type a pattern, such as <track> - <artist> - <title>.");
    case ENamePatternCheck::UnknownToken:
        return QStringLiteral("The pattern holds a field the menu does not offer.");
    case ENamePatternCheck::NoField:
        return QStringLiteral("The pattern needs a field other than <skip>.");
    case ENamePatternCheck::AdjacentTokens:
        return QStringLiteral("Two fields need some text between them.");
    case ENamePatternCheck::EmptyLevel:
        return QStringLiteral("A folder level of the pattern is empty.");
    case ENamePatternCheck::Valid:
        break;
    }
    return QString();
}

} // namespace

// Only builds the widgets and their layout; rows and recent patterns are filled in OnInitDialog,
// so m_files and m_arrRecent may be set any time before exec.
CTagsFromNameDialog::CTagsFromNameDialog(QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("TagsFromName"));
    setWindowTitle(QStringLiteral("Tags from File Name"));

    auto* pPatternLabel = new QLabel(QStringLiteral("&Pattern:"), this);
    m_pPattern = new QComboBox(this);
    m_pPattern->setObjectName(QStringLiteral("Pattern"));
    m_pPattern->setEditable(true);
    // The list is the recent patterns only; OK puts the one used first.
    m_pPattern->setInsertPolicy(QComboBox::NoInsert);
    m_pPattern->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The tracker is parented to the combo box's own line edit and lives as long as that edit;
    // InsertPatternToken asks it for the range a token replaces.
    m_pTokenSelection = new CTokenSelection(m_pPattern->lineEdit());
    pPatternLabel->setBuddy(m_pPattern);
    m_pTokenButton = new QToolButton(this);
    m_pTokenButton->setObjectName(QStringLiteral("Tokens"));
    m_pTokenButton->setText(QStringLiteral("&Insert"));
    m_pTokenButton->setToolTip(QStringLiteral("Insert a field"));
    m_pTokenButton->setAccessibleName(QStringLiteral("Insert a field"));
    // A click leaves the focus, and so the selection the token replaces, in the pattern.
    m_pTokenButton->setFocusPolicy(Qt::TabFocus);
    // The button takes the combo box's height so the two sit flush in one row.
    m_pTokenButton->setFixedHeight(m_pPattern->sizeHint().height());
    m_pTokenMenu = CreateTokenMenu(this, QStringLiteral("TokenMenu"), GetNameTokens());
    m_pStatus = new QLabel(this);
    m_pStatus->setObjectName(QStringLiteral("Status"));
    // Plain text, so a status message is never read as rich text.
    m_pStatus->setTextFormat(Qt::PlainText);

    auto* pPreviewLabel = new QLabel(QStringLiteral("&Files:"), this);
    // One column for the file name plus one per field, in FIELD_COLUMNS order; the header labels
    // below must keep that same order.
    m_pModel = new QStandardItemModel(0, 1 + NAME_FIELD_COUNT, this);
    m_pModel->setHorizontalHeaderLabels({QStringLiteral("File Name"), QStringLiteral("Title"),
                                         QStringLiteral("Artist"), QStringLiteral("Album"),
                                         QStringLiteral("Track"), QStringLiteral("Year"),
                                         QStringLiteral("Genre")});
    m_pPreview = new QTreeView(this);
    m_pPreview->setObjectName(QStringLiteral("Preview"));
    m_pPreview->setModel(m_pModel);
    m_pPreview->setRootIsDecorated(false);
    m_pPreview->setUniformRowHeights(true);
    // Read-only: every cell is written by UpdatePreview alone.
    m_pPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pPreview->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pPreview->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pPreview->setAllColumnsShowFocus(true);
    m_pPreview->header()->setStretchLastSection(true);
    pPreviewLabel->setBuddy(m_pPreview);

    const tagOKCANCEL buttons = CreateOkCancel(*this);
    QDialogButtonBox* pButtons = buttons.pBox;
    m_pOK = buttons.pOK;
    QPushButton* pCancel = buttons.pCancel;

    auto* pPatternRow = new QHBoxLayout;
    pPatternRow->setSpacing(2);
    pPatternRow->addWidget(m_pPattern, 1);
    pPatternRow->addWidget(m_pTokenButton);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pPatternLabel);
    pLayout->addLayout(pPatternRow);
    pLayout->addWidget(m_pStatus);
    pLayout->addWidget(pPreviewLabel);
    pLayout->addWidget(m_pPreview, 1);
    pLayout->addWidget(pButtons);

    // Tab walks pattern, Insert button, preview, OK, Cancel; each step links the previous widget
    // to the next.
    QWidget* const order[] = {m_pPattern, m_pTokenButton, m_pPreview, m_pOK, pCancel};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // editTextChanged fires on typing and on setEditText or setText, so the preview follows every
    // change of the text.
    connect(m_pPattern, &QComboBox::editTextChanged, this, &CTagsFromNameDialog::OnPatternChanged);
    // pressed rather than clicked, so the menu opens as soon as the mouse button goes down.
    connect(m_pTokenButton, &QToolButton::pressed, this, &CTagsFromNameDialog::OnTokenButton);
    resize(760, 400);
}

CTagsFromNameDialog::~CTagsFromNameDialog() = default;

int CTagsFromNameDialog::exec()
{
    // Rows and the pattern list are rebuilt on each run, so m_files and m_arrRecent must be set
    // before exec.
    OnInitDialog();
    return QDialog::exec();
}

void CTagsFromNameDialog::OnInitDialog()
{
    // Rows left from an earlier run are removed first; then each path gets its name, its full path
    // as tool tip, and NAME_FIELD_COUNT empty cells for UpdatePreview.
    m_pModel->removeRows(0, m_pModel->rowCount());
    for (const CString& strPath : m_files)
    {
        QList<QStandardItem*> row;
        auto* pName = new QStandardItem(ToQString(Path::GetName(strPath)));
        pName->setToolTip(ToQString(strPath));
        row.append(pName);
        for (int i = 0; i < NAME_FIELD_COUNT; ++i)
            row.append(new QStandardItem);
        m_pModel->appendRow(row);
    }
    {
        // Blocked so that clearing and refilling the box do not call OnPatternChanged at each
        // step; it is called once below.
        const QSignalBlocker blocker(m_pPattern);
        m_pPattern->clear();
        for (const CString& strPattern : m_arrRecent)
            m_pPattern->addItem(ToQString(strPattern));
        // With no recent pattern the box has no current entry and empty text; otherwise the most
        // recent pattern is current and shown.
        m_pPattern->setCurrentIndex(m_arrRecent.empty() ? -1 : 0);
        m_pPattern->setEditText(m_arrRecent.empty() ? QString() : ToQString(m_arrRecent.front()));
    }
    OnPatternChanged();
    // Widths that show the usual values whole and keep Genre in view: short numbers narrow,
    // a long file name not taking the whole width.
    m_pPreview->resizeColumnToContents(0);
    // Column 0 fits its contents but is capped at 240 pixels; a name needing 400 gets 240.
    m_pPreview->setColumnWidth(0, std::min(m_pPreview->columnWidth(0), 240));
    // Widths for columns 1 to 5 (Title to Year); Genre, the last, fills the rest through the
    // stretched last section.
    constexpr int COLUMN_WIDTHS[NAME_FIELD_COUNT - 1] = {140, 100, 100, 50, 50};
    for (int i = 0; i < NAME_FIELD_COUNT - 1; ++i)
        m_pPreview->setColumnWidth(i + 1, COLUMN_WIDTHS[i]);
    m_pPattern->setFocus();
    // With the whole text selected, typing replaces the offered pattern at once.
    m_pPattern->lineEdit()->selectAll();
}

void CTagsFromNameDialog::OnPatternChanged()
{
    // currentText of an editable box is its edit text, so the pattern follows what is typed.
    const CNamePattern pattern(ToCString(m_pPattern->currentText()));
    const int nMatching = UpdatePreview(pattern);
    if (pattern.IsValid())
        m_pStatus->setText(
            QStringLiteral("%1 of %2 files match the pattern.").arg(nMatching).arg(m_files.size()));
    else
        m_pStatus->setText(GetCheckText(pattern.GetCheck()));
    // OK needs both a valid pattern and at least one matching file; with 3 files and 0 matching,
    // the status reads "0 of 3 files match" and OK stays disabled.
    m_pOK->setEnabled(pattern.IsValid() && nMatching > 0);
}

int CTagsFromNameDialog::UpdatePreview(const CNamePattern& pattern)
{
    // IsValid returns a BOOL; the comparison turns it into a bool.
    const bool bValid = pattern.IsValid() != FALSE;
    const QIcon matchIcon = RenameImages::CreateImage(RENAME_IMAGE_READY);
    const QIcon otherIcon = RenameImages::CreateImage(RENAME_IMAGE_PARTIAL);
    // Without a valid pattern the rows keep their place for the marks.
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    const QIcon noIcon(blank);
    // Rows that fail a valid pattern are drawn with the palette's disabled text brush.
    const QBrush greyed = palette().brush(QPalette::Disabled, QPalette::Text);
    int nMatching = 0;
    // Both bounds are checked, so a row without a file or a file without a row is skipped rather
    // than indexed.
    for (int nRow = 0; nRow < m_pModel->rowCount() && static_cast<size_t>(nRow) < m_files.size();
         ++nRow)
    {
        tagNAMEFIELDS fields;
        // Match is not called for an invalid pattern; fields then stay as an unfilled
        // tagNAMEFIELDS gives them.
        const bool bMatch = bValid && pattern.Match(m_files[static_cast<size_t>(nRow)], fields);
        nMatching += bMatch ? 1 : 0;
        QStandardItem* pName = m_pModel->item(nRow, 0);
        // Three cases: invalid pattern gives the blank icon, a match gives the ready image, no
        // match gives the partial image.
        pName->setIcon(!bValid ? noIcon : bMatch ? matchIcon : otherIcon);
        for (int nColumn = 0; nColumn <= NAME_FIELD_COUNT; ++nColumn)
        {
            QStandardItem* pItem = m_pModel->item(nRow, nColumn);
            // The foreground is reset in the other cases, so a row that matches again after a
            // pattern change loses its grey.
            if (bValid && !bMatch)
                pItem->setForeground(greyed);
            else
                pItem->setData(QVariant(), Qt::ForegroundRole);
            if (nColumn == 0)
                continue;
            // Column n shows FIELD_COLUMNS[n - 1]; column 4 shows NAME_TRACK.
            const ENameToken token = FIELD_COLUMNS[static_cast<size_t>(nColumn - 1)];
            // A non-matching row says so in column 1 (Title) and clears the other field cells.
            if (bValid && !bMatch)
                pItem->setText(nColumn == 1 ? QStringLiteral("(does not match)") : QString());
            else
                pItem->setText(ToQString(fields.Get(token)));
        }
    }
    return nMatching;
}

void CTagsFromNameDialog::OnTokenButton()
{
    // The menu opens below the button, which stays pressed meanwhile.
    m_pTokenButton->setDown(true);
    // exec blocks until an entry is chosen or the menu is dismissed; it returns null on dismissal.
    const QAction* pChosen =
        m_pTokenMenu->exec(m_pTokenButton->mapToGlobal(QPoint(0, m_pTokenButton->height())));
    m_pTokenButton->setDown(false);
    // The action's data is the token's command number; FindNameToken gives its text, or null, and
    // then nothing is inserted.
    const char16_t* pszToken = pChosen ? FindNameToken(pChosen->data().toUInt()) : nullptr;
    if (pszToken)
        InsertPatternToken(ToQString(CString(pszToken)));
    // Focus goes back to the pattern, and the FocusIn it raises drops the range CTokenSelection
    // kept.
    m_pPattern->setFocus();
}

void CTagsFromNameDialog::InsertPatternToken(const QString& strToken)
{
    // What was selected when the pattern lost the focus to the button (by Tab; a click leaves
    // it there).
    QLineEdit* pEdit = m_pPattern->lineEdit();
    int nStart = 0;
    int nEnd = 0;
    // While the edit lacks the focus (the menu was open), GetRange gives the kept range; otherwise
    // it gives the live selection or the caret.
    m_pTokenSelection->GetRange(nStart, nEnd);
    int nCaret = 0;
    // InsertToken returns the new text and sets nCaret to where the caret goes.
    const CString strText =
        InsertToken(ToCString(pEdit->text()), nStart, nEnd, ToCString(strToken), &nCaret);
    // setText fires editTextChanged, so the preview and OK follow at once; the edit has no focus
    // yet, so the tracker also forgets its kept range.
    pEdit->setText(ToQString(strText));
    pEdit->setCursorPosition(nCaret);
}

void CTagsFromNameDialog::OnOK()
{
    // The validity and match count that enabled OK came from the untrimmed text.
    CString strPattern = ToCString(m_pPattern->currentText());
    strPattern.Trim();
    m_strPattern = strPattern;
    // Calls the base accept directly, so the override's enabled check is not run a second time.
    QDialog::accept();
}

void CTagsFromNameDialog::accept()
{
    // Return reaches a disabled default button too.
    if (m_pOK->isEnabled())
        OnOK();
}
