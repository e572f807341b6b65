/*
 * Builds the tag dialog and the shared helpers that the single-file and multi-file editors call.
 * The left half is a grid with one row per ID3v1 field, laid out in the order of FIELD_CONTROLS: a
 * label, an edit (or the genre combo box) and a down-arrow button with its own menu. The right
 * half is a tree of ID3v2 frames: bold header items that stay hidden until a row is inserted under
 * them, and rows that each carry an opaque pointer in column 0. Buttons, menus, double-clicks and
 * keys all go to the virtual hooks, which do nothing here. UpdateData moves values between
 * m_values and the controls, and every accept passes through OnOK.
 */
#include "editor/ui/BaseTagEditDialog.h"

#include "browser/ui/QtString.h"
#include "editor/AddMenu.h"
#include "editor/FrameRows.h"
#include "editor/ui/BalloonTip.h"
#include "editor/ui/FieldEdit.h"
#include "editor/ui/FrameDialogFactory.h"
#include "editor/ui/PictureFrameDialog.h"
#include "res/StringTable.h"
#include "tags/id3v1/ID3v1Genres.h"
#include "tags/id3v2/ID3v2Frame.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace
{

// One row of the field grid: the label with its '&' mnemonic, and the object names given to the
// field's control and to its menu button.
struct tagFIELDCONTROL
{
    const char* pszLabel;
    const char* pszEditId;
    const char* pszButtonId;
};

// In the order of ID3V1_FIELD.
constexpr tagFIELDCONTROL FIELD_CONTROLS[ID3V1_FIELD_COUNT] = {
    {"&Title:", "1010", "1038"},   {"A&lbum:", "1029", "1039"}, {"Art&ist:", "1030", "1040"},
    {"&Genre:", "1034", "1041"},   {"&Year:", "1031", "1043"},  {"Trac&k:", "1033", "1042"},
    {"Co&mment:", "1032", "1044"},
};

// The role under which InsertFrameItem stores each row's pointer as a quintptr in column 0. Header
// items never set it.
constexpr int ROW_DATA = Qt::UserRole;

} // namespace

// The fields half takes 2 parts of the width and the frames half 3. m_fieldCommands is zeroed, so
// GetFieldCommand reads 0 until a field menu entry is chosen.
CBaseTagEditDialog::CBaseTagEditDialog(QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("310"));
    setWindowTitle(QStringLiteral("Tags"));

    auto* pFields = new QGroupBox(QStringLiteral("ID3v&1"), this);
    auto* pGrid = new QGridLayout(pFields);
    CreateFieldControls(pGrid);

    auto* pFrames = new QGroupBox(QStringLiteral("ID3v&2"), this);
    CreateFrameControls(pFrames);

    auto* pOptions = new QPushButton(QStringLiteral("Options..."), this);
    pOptions->setObjectName(QStringLiteral("6"));
    pOptions->setAutoDefault(false);
    // Nothing happens until SetOptionsHandler has supplied a handler. The button is not
    // auto-default, so it does not become the default button when it has focus.
    connect(pOptions, &QPushButton::clicked, this,
            [this]
            {
                if (m_onOptions)
                    m_onOptions(this);
            });
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pButtons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    pButtons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    // accept is virtual and overridden in this class, so the OK button ends in OnOK rather than
    // closing the dialog directly.
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* pLine = new QFrame(this);
    pLine->setFrameShape(QFrame::HLine);
    pLine->setFrameShadow(QFrame::Sunken);
    auto* pBottom = new QHBoxLayout;
    pBottom->addWidget(pOptions);
    pBottom->addStretch(1);
    pBottom->addWidget(pButtons);
    auto* pHalves = new QHBoxLayout;
    pHalves->addWidget(pFields, 2);
    pHalves->addWidget(pFrames, 3);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pHalves, 1);
    pLayout->addWidget(pLine);
    pLayout->addLayout(pBottom);
    resize(880, 400);
    m_fieldCommands.fill(0);
}

CBaseTagEditDialog::~CBaseTagEditDialog() = default;

// Grid row n is field n, so FIELD_CONTROLS must follow the order of ID3V1_FIELD. The genre row
// gets the combo box and leaves m_pEdits[FIELD_GENRE] null. The stretch on the row after the last
// field keeps the rows packed at the top.
void CBaseTagEditDialog::CreateFieldControls(QGridLayout* pGrid)
{
    QWidget* pParent = pGrid->parentWidget();
    for (int n = 0; n < ID3V1_FIELD_COUNT; ++n)
    {
        const auto field = static_cast<ID3V1_FIELD>(n);
        const tagFIELDCONTROL& control = FIELD_CONTROLS[n];
        auto* pLabel = new QLabel(QString::fromUtf8(control.pszLabel), pParent);
        QWidget* pControl = nullptr;
        if (field == FIELD_GENRE)
        {
            m_pGenre = new QComboBox(pParent);
            // Genres are added in table order, so a combo index is the value UpdateData stores as
            // nGenre.
            for (const char16_t* pszGenre : Tags::ID3v1Tag::ID3v1Genres)
                m_pGenre->addItem(QString::fromUtf16(pszGenre));
            // Nothing is selected until UpdateData loads a genre.
            m_pGenre->setCurrentIndex(-1);
            m_pGenre->setMaxVisibleItems(20);
            pControl = m_pGenre;
        }
        else
        {
            // The limits hold for typing only: texts the program sets may be longer.
            auto* pEdit = new CFieldEdit(field, pParent);
            m_pEdits[n] = pEdit;
            pControl = pEdit;
        }
        pControl->setObjectName(QString::fromLatin1(control.pszEditId));
        pLabel->setBuddy(pControl);

        auto* pButton = new QToolButton(pParent);
        pButton->setObjectName(QString::fromLatin1(control.pszButtonId));
        pButton->setArrowType(Qt::DownArrow);
        pButton->setPopupMode(QToolButton::InstantPopup);
        pButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // The arrow is the button's face; the style's menu mark beside it would repeat it.
        pButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
        // The accessible name is the label without its mnemonic mark, e.g. "&Title:" becomes
        // "Title:".
        pButton->setAccessibleName(pLabel->text().remove(QLatin1Char('&')));
        m_pFieldMenus[n] = CreateFieldMenu(field);
        pButton->setMenu(m_pFieldMenus[n]);
        m_pFieldButtons[n] = pButton;

        pGrid->addWidget(pLabel, n, 0);
        pGrid->addWidget(pControl, n, 1);
        pGrid->addWidget(pButton, n, 2);
    }
    pGrid->setRowStretch(ID3V1_FIELD_COUNT, 1);
}

// Each entry keeps its command ID as its data, which is how EnableKeep finds the Keep entries.
// Triggering an entry writes the ID into m_fieldCommands[field] before calling OnFieldMenu, so an
// override can read it through GetFieldCommand.
QMenu* CBaseTagEditDialog::CreateFieldMenu(ID3V1_FIELD field)
{
    auto* pMenu = new QMenu(this);
    pMenu->setObjectName(QStringLiteral("347"));
    const auto add = [this, pMenu, field](const QString& strText, UINT nID)
    {
        QAction* pAction = pMenu->addAction(strText);
        pAction->setData(nID);
        connect(pAction, &QAction::triggered, this,
                [this, field, nID]
                {
                    m_fieldCommands[field] = nID;
                    OnFieldMenu(field);
                });
    };
    add(QStringLiteral("&Copy from ID3v2"), FieldMenu::ID_COPY_FROM_ID3V2);
    pMenu->addSeparator();
    add(QStringLiteral("&Keep"), FieldMenu::ID_KEEP);
    return pMenu;
}

// There is one header per group 1..FRAME_GROUP_COUNT, and group g sits at top-level index g-1;
// InsertFrameItem relies on that layout. Headers are only enabled, not selectable, and hidden
// until they have a row.
void CBaseTagEditDialog::CreateFrameControls(QGroupBox* pGroup)
{
    m_pFrameList = new QTreeWidget(pGroup);
    m_pFrameList->setObjectName(QStringLiteral("1009"));
    m_pFrameList->setColumnCount(2);
    m_pFrameList->setHeaderHidden(true);
    m_pFrameList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pFrameList->setAllColumnsShowFocus(true);
    // 110 pixels for the text, as wide as the rows are indented under their group.
    m_pFrameList->setColumnWidth(0, 110 + m_pFrameList->indentation());
    m_pFrameList->header()->setStretchLastSection(true);
    for (int nGroup = 1; nGroup <= FRAME_GROUP_COUNT; ++nGroup)
    {
        auto* pHeader = new QTreeWidgetItem(m_pFrameList, {ToQString(GetFrameGroupHeader(nGroup))});
        pHeader->setFirstColumnSpanned(true);
        pHeader->setFlags(Qt::ItemIsEnabled);
        QFont font = pHeader->font(0);
        font.setBold(true);
        pHeader->setFont(0, font);
        pHeader->setExpanded(true);
        pHeader->setHidden(true);
    }
    // Key presses on the list reach eventFilter before the tree handles them.
    m_pFrameList->installEventFilter(this);
    connect(m_pFrameList, &QTreeWidget::itemSelectionChanged, this,
            &CBaseTagEditDialog::UpdateButtons);
    connect(m_pFrameList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* pItem)
            {
                // A double-click on a header does nothing, because only rows have a parent.
                if (pItem && pItem->parent())
                    OnEditFrame();
            });

    m_pAdd = new QToolButton(pGroup);
    m_pAdd->setObjectName(QStringLiteral("3"));
    m_pAdd->setText(QStringLiteral("&Add"));
    m_pAdd->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    m_pAdd->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_pAdd->setPopupMode(QToolButton::InstantPopup);
    m_pAdd->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_pAddMenu = new QMenu(m_pAdd);
    // The top entries go straight on the menu and the full list goes into a submenu titled
    // strAllCaption. Separators get no action. Every other entry passes its command number to
    // OnAddFrame.
    const tagADDMENU menu = BuildAddMenu();
    const auto addEntries = [this](QMenu* pMenu, const std::vector<tagADDMENUITEM>& arrItems)
    {
        for (const tagADDMENUITEM& item : arrItems)
        {
            if (item.bSeparator)
            {
                pMenu->addSeparator();
                continue;
            }
            QAction* pAction = pMenu->addAction(ToQString(item.strText));
            // The number is copied out of the entry so the lambda captures it by value,
            // independent of the menu description.
            const int nCommand = item.nCommand;
            pAction->setData(nCommand);
            connect(pAction, &QAction::triggered, this, [this, nCommand] { OnAddFrame(nCommand); });
        }
    };
    addEntries(m_pAddMenu, menu.arrTop);
    addEntries(m_pAddMenu->addMenu(ToQString(menu.strAllCaption)), menu.arrAll);
    m_pAdd->setMenu(m_pAddMenu);

    m_pEdit = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                              QStringLiteral("&Edit..."), pGroup);
    m_pEdit->setObjectName(QStringLiteral("4"));
    m_pRemove = new QPushButton(style()->standardIcon(QStyle::SP_TrashIcon),
                                QStringLiteral("&Remove"), pGroup);
    m_pRemove->setObjectName(QStringLiteral("5"));
    m_pKeep = new QPushButton(QStringLiteral("&Keep"), pGroup);
    m_pKeep->setObjectName(QStringLiteral("7"));
    // These buttons start disabled. UpdateButtons enables Edit and Remove while a row is selected,
    // and Keep changes only through EnableKeep.
    for (QPushButton* pButton : {m_pEdit, m_pRemove, m_pKeep})
    {
        pButton->setAutoDefault(false);
        pButton->setEnabled(false);
    }
    connect(m_pEdit, &QPushButton::clicked, this, [this] { OnEditFrame(); });
    connect(m_pRemove, &QPushButton::clicked, this, [this] { OnRemoveFrame(); });
    connect(m_pKeep, &QPushButton::clicked, this, [this] { OnKeepFrame(); });

    auto* pButtons = new QVBoxLayout;
    pButtons->addWidget(m_pAdd);
    pButtons->addWidget(m_pEdit);
    pButtons->addWidget(m_pRemove);
    pButtons->addWidget(m_pKeep);
    pButtons->addStretch(1);
    auto* pLayout = new QHBoxLayout(pGroup);
    pLayout->addWidget(m_pFrameList, 1);
    pLayout->addLayout(pButtons);
}

QToolButton* CBaseTagEditDialog::GetFieldButton(ID3V1_FIELD field) const
{
    return m_pFieldButtons[field];
}

// Returns null for a null item or a header. For a row, it turns the quintptr stored by
// InsertFrameItem back into the pointer.
void* CBaseTagEditDialog::GetItemData(const QTreeWidgetItem* pItem)
{
    if (!pItem || !pItem->parent())
        return nullptr;
    return reinterpret_cast<void*>(pItem->data(0, ROW_DATA).value<quintptr>());
}

// --- The concrete editors' operations: nothing here ---

void CBaseTagEditDialog::OnAddFrame(int) {}
// In this class the hooks do nothing, so the Add, Edit, Remove and Keep commands and the field
// menus have no effect unless a subclass overrides them.
void CBaseTagEditDialog::OnEditFrame() {}
void CBaseTagEditDialog::OnRemoveFrame() {}
void CBaseTagEditDialog::OnKeepFrame() {}
void CBaseTagEditDialog::OnFieldMenu(ID3V1_FIELD) {}

// Closes the dialog with Accepted. An override that returns without calling this leaves the dialog
// open, for example after a failed check.
void CBaseTagEditDialog::OnOK()
{
    QDialog::accept();
}

// Every route to accept, including the OK button's accepted signal, passes through OnOK.
void CBaseTagEditDialog::accept()
{
    OnOK();
}

// --- Shared operations ---

void CBaseTagEditDialog::UpdateData(BOOL bSaveAndValidate)
{
    // Fields for which GetFieldText gives no text are skipped. The genre is exchanged separately
    // below, through the combo box.
    for (int n = 0; n < ID3V1_FIELD_COUNT; ++n)
    {
        CString* pText = GetFieldText(static_cast<ID3V1_FIELD>(n), m_values);
        if (!pText)
            continue;
        if (bSaveAndValidate)
        {
            *pText = ToCString(m_pEdits[n]->GetValue());
        }
        else
        {
            const QString strValue = ToQString(*pText);
            // A value listed in m_arrPlaceholders is shown in the edit's placeholder state instead
            // of as text.
            m_pEdits[n]->SetValue(strValue, m_arrPlaceholders.contains(strValue));
        }
    }
    // Saving stores currentIndex, which is -1 when nothing is selected. Loading accepts only
    // 0..count-1: with 10 entries, 9 selects the last one and 10 or -1 leaves the box empty.
    if (bSaveAndValidate)
        m_values.nGenre = m_pGenre->currentIndex();
    else
        m_pGenre->setCurrentIndex(
            m_values.nGenre >= 0 && m_values.nGenre < m_pGenre->count() ? m_values.nGenre : -1);
}

BOOL CBaseTagEditDialog::CheckFieldTexts()
{
    // Stored, such a text would become another year (cut) or another track (its leading
    // number): it is refused instead.
    for (const ID3V1_FIELD field : {FIELD_YEAR, FIELD_TRACK})
    {
        // Year is checked before Track, and the loop returns at the first failure, so only one
        // field is reported at a time.
        if (m_pEdits[field]->IsValueValid())
            continue;
        ShowInvalidValue(field, field == FIELD_YEAR ? Res::IDS_YEAR_DIGITS : Res::IDS_TRACK_RANGE);
        return FALSE;
    }
    return TRUE;
}

BOOL CBaseTagEditDialog::CheckTrackNumber(int& nTrack)
{
    // This reads m_values.strTrack, not the edit, so UpdateData(TRUE) must run first for the typed
    // text to be checked.
    if (::CheckTrackNumber(m_values.strTrack, nTrack))
        return TRUE;
    ShowInvalidValue(FIELD_TRACK, Res::IDS_TRACK_RANGE);
    return FALSE;
}

void CBaseTagEditDialog::ShowInvalidValue(ID3V1_FIELD field, UINT nMessage)
{
    QLineEdit* pEdit = m_pEdits[field];
    // Focus moves to the edit so the user can correct it at once, and the balloon tip points at
    // it.
    pEdit->setFocus(Qt::OtherFocusReason);
    CBalloonTip::ShowBalloonTip(pEdit, QStringLiteral("Invalid value"),
                                ToQString(Res::LoadResourceString(nMessage)), QMessageBox::Warning);
}

BOOL CBaseTagEditDialog::EditFrame(Tags::ID3v2Tag::CFrame& frame)
{
    // The factory returns null for a frame kind with no dialog; that case shows the unsupported
    // message and returns FALSE. The dialog is destroyed when this method returns.
    std::unique_ptr<CFrameBaseDialog> pDialog = CreateFrameDialog(frame, this);
    if (!pDialog)
    {
        ShowMessage(ToQString(Res::LoadResourceString(Res::IDS_UNSUPPORTED_FIELD)));
        return FALSE;
    }
    // Only the picture dialog takes the cover folder.
    if (auto* pPicture = dynamic_cast<CPictureFrameDialog*>(pDialog.get()))
        pPicture->SetCoverFolder(m_coverFolder);
    return pDialog->EditFrame(&frame);
}

tagTAGOPTIONS CBaseTagEditDialog::GetTagOptions() const
{
    // Without SetTagOptions this returns default-constructed options.
    return m_getOptions ? m_getOptions() : tagTAGOPTIONS();
}

QTreeWidgetItem* CBaseTagEditDialog::InsertFrameItem(const char* szID, const QString& strValue,
                                                     void* pData)
{
    // GetFrameGroup is 1-based while top-level indexes are 0-based, so the ID must map into
    // 1..FRAME_GROUP_COUNT.
    QTreeWidgetItem* pGroup = m_pFrameList->topLevelItem(GetFrameGroup(szID) - 1);
    auto* pItem = new QTreeWidgetItem(pGroup, {ToQString(GetFrameCaption(szID)), strValue});
    // The pointer is stored as an integer, and GetItemData converts it back.
    pItem->setData(0, ROW_DATA, QVariant::fromValue(reinterpret_cast<quintptr>(pData)));
    // The tooltip shows the whole value, which the column may cut off.
    pItem->setToolTip(1, strValue);
    // The group header is unhidden because it now has a row.
    pGroup->setHidden(false);
    pGroup->setExpanded(true);
    return pItem;
}

void CBaseTagEditDialog::SetItemValue(QTreeWidgetItem* pItem, const QString& strValue)
{
    // Updates the tooltip together with the text so the two stay equal.
    pItem->setText(1, strValue);
    pItem->setToolTip(1, strValue);
}

QTreeWidgetItem* CBaseTagEditDialog::GetSelectedItem() const
{
    const QList<QTreeWidgetItem*> arrSelected = m_pFrameList->selectedItems();
    // A selected header counts as no selection. With single selection, the first item is the only
    // one.
    return arrSelected.isEmpty() || !arrSelected.first()->parent() ? nullptr : arrSelected.first();
}

std::vector<QTreeWidgetItem*> CBaseTagEditDialog::GetRows() const
{
    std::vector<QTreeWidgetItem*> arrRows;
    // The rows come out in group order, then child order, which matches the display order.
    for (int nGroup = 0; nGroup < m_pFrameList->topLevelItemCount(); ++nGroup)
    {
        QTreeWidgetItem* pGroup = m_pFrameList->topLevelItem(nGroup);
        for (int n = 0; n < pGroup->childCount(); ++n)
            arrRows.push_back(pGroup->child(n));
    }
    return arrRows;
}

QTreeWidgetItem* CBaseTagEditDialog::FindItem(const void* pData) const
{
    // This is a linear search over the rows only. Headers are not in GetRows, so a null pData
    // matches only a row stored with null.
    for (QTreeWidgetItem* pItem : GetRows())
    {
        if (GetItemData(pItem) == pData)
            return pItem;
    }
    return nullptr;
}

void CBaseTagEditDialog::AddGenreEntries(const QStringList& arrEntries)
{
    // The new entries get indexes from the genre count upward, and UpdateData saves such an index
    // as nGenre like any other.
    m_pGenre->addItems(arrEntries);
}

void CBaseTagEditDialog::DeleteSelectedItem()
{
    QTreeWidgetItem* pItem = GetSelectedItem();
    if (!pItem)
        return;
    // nRow is the row's position in the flat list across all groups, so the next selection can
    // move into a neighbouring group.
    std::vector<QTreeWidgetItem*> arrRows = GetRows();
    const auto it = std::find(arrRows.begin(), arrRows.end(), pItem);
    const int nRow = static_cast<int>(it - arrRows.begin());
    const int nCount = static_cast<int>(arrRows.size());
    // nNext is used against the list after this row is erased. For rows A, B, C with B deleted, a
    // value of 1 selects C. An out-of-range value selects nothing.
    const int nNext = GetSelectionAfterRemoval(nRow, nCount);
    QTreeWidgetItem* pGroup = pItem->parent();
    // Deleting the item also removes it from its group. arrRows still holds the freed pointer
    // until the erase below, and it is only erased, never read.
    delete pItem;
    // An emptied group hides its header again, as at the start.
    if (pGroup->childCount() == 0)
        pGroup->setHidden(true);
    arrRows.erase(arrRows.begin() + nRow);
    if (nNext >= 0 && nNext < static_cast<int>(arrRows.size()))
        SelectItem(arrRows[static_cast<size_t>(nNext)]);
    // The deletion may leave nothing selected, so the button states are refreshed.
    UpdateButtons();
}

void CBaseTagEditDialog::SelectItem(QTreeWidgetItem* pItem)
{
    // The item is made current and selected separately, then scrolled into view.
    m_pFrameList->setCurrentItem(pItem);
    pItem->setSelected(true);
    m_pFrameList->scrollToItem(pItem);
}

void CBaseTagEditDialog::EnableKeep(BOOL bEnable)
{
    m_pKeep->setEnabled(bEnable);
    // Keep entries are found in every field menu by their command data, ID_KEEP.
    for (QMenu* pMenu : m_pFieldMenus)
    {
        for (QAction* pAction : pMenu->actions())
        {
            if (pAction->data().toUInt() == FieldMenu::ID_KEEP)
                pAction->setEnabled(bEnable);
        }
    }
}

void CBaseTagEditDialog::ShowMessage(const QString& strText)
{
    // A modal box titled with the application's name.
    QMessageBox box(QMessageBox::NoIcon, ToQString(Res::LoadResourceString(Res::IDS_APP_TITLE)),
                    strText, QMessageBox::Ok, this);
    box.exec();
}

// This runs on every selection change and after DeleteSelectedItem. The Keep button is left alone.
void CBaseTagEditDialog::UpdateButtons()
{
    const bool bRow = GetSelectedItem() != nullptr;
    m_pEdit->setEnabled(bRow);
    m_pRemove->setEnabled(bRow);
}

bool CBaseTagEditDialog::eventFilter(QObject* pObject, QEvent* pEvent)
{
    // Enter and F2 edit the row, Delete removes it, as the buttons do.
    if (pObject == m_pFrameList && pEvent->type() == QEvent::KeyPress)
    {
        const auto* pKey = static_cast<QKeyEvent*>(pEvent);
        // Only unmodified keys, or keys with the keypad flag as the keypad Enter carries, are
        // handled here.
        if (pKey->modifiers() == Qt::NoModifier || pKey->modifiers() == Qt::KeypadModifier)
        {
            const int nKey = pKey->key();
            if ((nKey == Qt::Key_Return || nKey == Qt::Key_Enter || nKey == Qt::Key_F2) &&
                GetSelectedItem())
            {
                OnEditFrame();
                // The key is consumed only when a row is selected. Otherwise it goes on to the
                // tree's normal handling.
                return true;
            }
            if (nKey == Qt::Key_Delete && GetSelectedItem())
            {
                OnRemoveFrame();
                return true;
            }
        }
    }
    return QDialog::eventFilter(pObject, pEvent);
}
