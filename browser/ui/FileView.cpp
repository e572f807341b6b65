/*
 * Shows the file records of m_list as a report-style table; the constructor wires the list, model,
 * header columns and icon cache, then loads the saved column layout. Keys, menus and double clicks
 * reach commands through OnCommand, which finds a handler in VIEW_COMMANDS or treats the id as a
 * rename preset, checks IsCommandEnabled and runs inside a CCommandScope. Tag and rename commands
 * hand copies of the records to the command host, write the changed copies back by path and then
 * drop stale records. Every reordering goes through Reorder, which keeps the selection on the same
 * records.
 */
#include "browser/ui/FileView.h"

#include "base/CodePage.h"
#include "base/Path.h"
#include "base/ProfileStore.h"
#include "browser/Collator.h"
#include "browser/ColumnTable.h"
#include "browser/FileAssocData.h"
#include "browser/Playlist.h"
#include "browser/UndoHistory.h"
#include "browser/ui/ChooseColumnsDialog.h"
#include "browser/ui/DesktopLauncher.h"
#include "browser/ui/DiagnosticDialog.h"
#include "browser/ui/FilePropertiesDialog.h"
#include "browser/ui/FileViewCommands.h"
#include "browser/ui/FileViewMenus.h"
#include "browser/ui/InPlaceRename.h"
#include "browser/ui/PlaylistFileDialog.h"
#include "browser/ui/QtString.h"
#include "res/StringTable.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>

#include <algorithm>
#include <unordered_map>

// Each member here is built from earlier ones. The model gets the list and the icon cache's icons,
// the header columns get the header and the model, and m_columns works through the header columns.
CFileView::CFileView(IBusyState& busy, IProfileStore* pProfile, QWidget* pParent)
    : CDragDropListCtrl(pParent), m_busy(busy), m_list(busy, this),
      m_pModel(std::make_unique<CFileListModel>(m_list, m_icons.GetIcons(), nullptr)),
      m_pHeaderColumns(std::make_unique<CHeaderColumns>(*this, *horizontalHeader(), *m_pModel)),
      m_columns(*m_pHeaderColumns), m_pProfile(pProfile),
      m_pLauncher(std::make_unique<CDesktopLauncher>()), m_pCollator(std::make_unique<CCollator>())
{
    setObjectName(QStringLiteral("FileView"));
    setModel(m_pModel.get());
    // A first start in a folder without audio files shows what to do instead of a grey void.
    SetEmptyText(QStringLiteral("No audio files here.\n\nDrop files or folders here, or choose "
                                "a folder on the left."));
    connect(m_pModel.get(), &CFileListModel::rowCountChanged, this, &CFileView::itemCountChanged);
    m_pRename = std::make_unique<CInPlaceRename>(*this, m_list, *m_pModel);
    // The history is fetched through the view at each use, so it follows whatever command host the
    // view has at that moment.
    m_pRename->SetUndoHistory([this] { return GetUndoHistory(); });

    // Report view: full rows, several selected, no grid, one line per item of a fixed height
    // (so a long list costs nothing per row to lay out).
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setIconSize(QSize(16, 16));
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are the font height plus 4 pixels, at least 20: a 13-pixel font gives 20 and an
    // 18-pixel font gives 22.
    verticalHeader()->setDefaultSectionSize(std::max(fontMetrics().height() + 4, 20));
    QHeaderView* pHeader = horizontalHeader();
    pHeader->setSectionsMovable(true);
    pHeader->setHighlightSections(false);
    pHeader->setStretchLastSection(false);
    pHeader->setSectionResizeMode(QHeaderView::Interactive);
    // Columns can be dragged as narrow as one pixel.
    pHeader->setMinimumSectionSize(1);
    pHeader->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pHeader, &QHeaderView::customContextMenuRequested, this, &CFileView::ShowHeaderMenu);

    AddFileListColumns(m_columns);
    // Without a profile, or when the saved layout does not load, the columns fall back to their
    // defaults.
    if (!m_pProfile || !m_columns.LoadColumns(*m_pProfile))
        m_columns.ResetColumns();
}

CFileView::~CFileView()
{
    // The columns are saved while the header still shows them. The model is then detached before
    // it is destroyed, and the list stops calling back into a view that is going away.
    SaveColumns();
    setModel(nullptr);
    m_list.SetHost(nullptr);
}

void CFileView::SetDesktopLauncher(std::unique_ptr<IDesktopLauncher> pLauncher)
{
    // A null launcher puts the default one back rather than leaving none.
    m_pLauncher = pLauncher ? std::move(pLauncher) : std::make_unique<CDesktopLauncher>();
}

// --- Playlists ---

BOOL CFileView::CreatePlaylist(const CString& strPath, BOOL bAllFiles)
{
    // Without an options getter, default-constructed options are used.
    const tagPLAYLISTOPTIONS options =
        m_getPlaylistOptions ? m_getPlaylistOptions() : tagPLAYLISTOPTIONS();
    BOOL bWritten = FALSE;
    CString strCause;
    CDiagnosticDialog diagnostics(this);
    {
        // The wait cursor lasts only while the file is written, so it is gone before any message
        // or diagnostics appear.
        CWaitCursor wait;
        bWritten =
            ::CreatePlaylist(m_list, strPath, bAllFiles, GetSelectedRows(), options.bWriteFullPath,
                             options.bWriteExtInfo, &diagnostics, &strCause);
    }
    // A failure shows one error naming the path and the cause. The diagnostics appear only after a
    // successful write that collected some.
    if (!bWritten)
        ShowError(Res::FormatWriteFailure(strPath, strCause));
    else if (diagnostics.GetCount() > 0)
        diagnostics.exec();
    return bWritten;
}

void CFileView::OnLoadPlaylist()
{
    CPlaylistFileDialog dialog(TRUE, this);
    dialog.SetFolder(m_loadFolder);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const CString strPath = dialog.GetPathName();
    if (strPath.IsEmpty())
        return;
    // When the playlist replaces the list instead of being appended, the list is emptied and the
    // sort mark cleared, so the rows follow the playlist's order.
    if (!dialog.m_bAppend)
    {
        DeleteAllItems();
        SortByColumn(-1, FALSE);
    }
    CDiagnosticDialog diagnostics(this);
    // Painting is suspended while the playlist's files are added and resumed before the
    // diagnostics appear.
    SetRedraw(FALSE);
    OpenPath(strPath, &diagnostics);
    SetRedraw(TRUE);
    if (diagnostics.GetCount() > 0)
        diagnostics.exec();
}

void CFileView::OnCreatePlaylist()
{
    CPlaylistFileDialog dialog(FALSE, this);
    dialog.SetFolder(m_saveFolder);
    // With nothing selected, the dialog starts on all files.
    dialog.m_bAllFiles = HasSelection() ? FALSE : TRUE;
    dialog.SetOptionsHandler(m_onPlaylistOptions);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const CString strPath = dialog.GetPathName();
    if (!strPath.IsEmpty())
        CreatePlaylist(strPath, dialog.m_bAllFiles);
}

void CFileView::ShowError(const CString& strText)
{
    QMessageBox box(QMessageBox::Critical, ToQString(Res::LoadResourceString(Res::IDS_APP_TITLE)),
                    ToQString(strText), QMessageBox::Ok, this);
    box.exec();
}

// --- Items ---

void CFileView::DeleteAllItems()
{
    // A model reset around the removal tells the view that every row is gone at once.
    m_pModel->BeginReset();
    m_list.RemoveAll();
    m_pModel->EndReset();
}

void CFileView::DeleteItems(const std::vector<int>& arrRows)
{
    m_pModel->RemoveRows(arrRows);
}

int CFileView::RemoveStaleRecords()
{
    m_pModel->BeginReset();
    const int nRemoved = m_list.RemoveStaleRecords();
    m_pModel->EndReset();
    return nRemoved;
}

void CFileView::UpdateItems(int nFirst, int nLast)
{
    m_pModel->RowsChanged(nFirst, nLast);
}

void CFileView::SetTagCodePage(UINT nTagCodePage)
{
    // There is nothing to do when the page is unchanged and no row still shows text read in an
    // older page.
    if (nTagCodePage == m_list.GetTagCodePage() && m_list.GetOldCodePageCount() == 0)
        return;
    // Every row is repainted once when any record was reloaded.
    if (m_list.ReloadRecords(nTagCodePage) > 0)
        m_pModel->RowsChanged(0, m_list.GetCount() - 1);
    // Rows showing text in the page before would be exported or copied as such: say so.
    const int nLeft = m_list.GetOldCodePageCount();
    if (nLeft > 0)
    {
        QMessageBox box(QMessageBox::Information,
                        ToQString(Res::LoadResourceString(Res::IDS_APP_TITLE)),
                        ToQString(Res::FormatResourceString(Res::IDS_OLD_CODE_PAGE_LEFT,
                                                            ToCString(QString::number(nLeft)))),
                        QMessageBox::Ok, this);
        box.exec();
    }
}

// --- Sorting and reordering ---

void CFileView::SortItems(int nColumn, BOOL bAscending)
{
    const CFileListModel::tagMODELCOLUMN* pColumn = m_pModel->GetColumn(nColumn);
    // An unknown column compares equal: the order stays.
    const int nField = pColumn ? pColumn->nSubItem : -1;
    const CCollator& collator = *m_pCollator;
    // Sorting ignores the selection it is given; Reorder carries the selection over to the
    // records' new rows.
    Reorder([&](const std::vector<int>&) { m_list.SortByField(nField, bAscending, collator); });
}

void CFileView::Reorder(const std::function<void(const std::vector<int>& arrSelected)>& change)
{
    const std::vector<int> arrSelected = GetSelectedRows();
    // The selection is taken off first so that only a few persistent indexes (the current
    // item, an editor) need moving with their records.
    if (selectionModel())
        selectionModel()->clearSelection();
    // newRows maps each old row to its new one. With rows 0 and 2 selected, newRows[0] = 5 and
    // newRows[2] = 1, rows 1 and 5 are selected afterwards.
    const std::vector<int> newRows = m_pModel->Reorder([&] { change(arrSelected); });
    std::vector<int> arrNewSelected;
    arrNewSelected.reserve(arrSelected.size());
    for (const int n : arrSelected)
        arrNewSelected.push_back(newRows[static_cast<size_t>(n)]);
    std::sort(arrNewSelected.begin(), arrNewSelected.end());
    SelectRows(arrNewSelected);
    viewport()->update();
}

void CFileView::MoveSelectionTo(int nTarget)
{
    // nTarget may equal the count, meaning after the last row. A target outside 0..count, or an
    // empty selection, does nothing.
    if (nTarget < 0 || nTarget > m_list.GetCount() || !HasSelection())
        return;
    // Dropping onto a selected row would move the selection onto itself, so nothing happens.
    if (nTarget < m_list.GetCount() && selectionModel()->isRowSelected(nTarget, QModelIndex()))
        return;
    Reorder([&](const std::vector<int>& arrSelected) { m_list.MoveTo(arrSelected, nTarget); });
}

void CFileView::MoveSelectionUp()
{
    if (!HasSelection())
        return;
    Reorder([&](const std::vector<int>& arrSelected) { m_list.MoveUp(arrSelected); });
}

void CFileView::MoveSelectionDown()
{
    if (!HasSelection())
        return;
    Reorder([&](const std::vector<int>& arrSelected) { m_list.MoveDown(arrSelected); });
}

void CFileView::SwapItems(int nA, int nB)
{
    m_list.SwapItems(nA, nB);
    // Only the rows from the lower index to the higher are repainted: swapping 7 and 3 updates
    // rows 3 through 7.
    m_pModel->RowsChanged(std::min(nA, nB), std::max(nA, nB));
}

// --- Commands ---

namespace
{

// The list's commands with their handlers; the rename presets are handled apart.
struct tagVIEWCOMMAND
{
    UINT nID;
    void (CFileView::*pHandler)();
};

// Looked up by command id in a linear search; each id appears once.
constexpr tagVIEWCOMMAND VIEW_COMMANDS[] = {
    {Cmd::ID_EDIT_TAG, &CFileView::OnEditTag},
    {Cmd::ID_REMOVE_TAG, &CFileView::OnRemoveTag},
    {Cmd::ID_PLAY, &CFileView::OnPlay},
    {Cmd::ID_OPEN_FILE_LOCATION, &CFileView::OnOpenFileLocation},
    {Cmd::ID_AUTO_RENAME, &CFileView::OnAutoRename},
    {Cmd::ID_TAGS_FROM_NAME, &CFileView::OnTagsFromName},
    {Cmd::ID_CONVERT_CASE, &CFileView::OnConvertCase},
    {Cmd::ID_REPLACE, &CFileView::OnReplace},
    {Cmd::ID_NUMBER_TRACKS, &CFileView::OnNumberTracks},
    {Cmd::ID_EXPORT_LIST, &CFileView::OnExportList},
    {Cmd::ID_IMPORT_LIST, &CFileView::OnImportList},
    {Cmd::ID_RENAME, &CFileView::OnRename},
    {Cmd::ID_REMOVE_FROM_LIST, &CFileView::OnRemoveFromList},
    {Cmd::ID_PROPERTIES, &CFileView::OnProperties},
    {Cmd::ID_LOAD_PLAYLIST, &CFileView::OnLoadPlaylist},
    {Cmd::ID_CREATE_PLAYLIST, &CFileView::OnCreatePlaylist},
    {Cmd::ID_SELECT_ALL, &CFileView::OnSelectAll},
    {Cmd::ID_INVERT_SELECTION, &CFileView::OnInvertSelection},
    {Cmd::ID_MOVE_UP, &CFileView::OnMoveUp},
    {Cmd::ID_MOVE_DOWN, &CFileView::OnMoveDown},
    {Cmd::ID_CHOOSE_COLUMNS, &CFileView::OnChooseColumns},
    {Cmd::ID_SIZE_ALL_COLUMNS, &CFileView::OnSizeAllColumns},
    {Cmd::ID_RESET_COLUMNS, &CFileView::OnResetColumns},
    {Cmd::ID_EDIT_UNDO, &CFileView::OnUndo},
};

const tagVIEWCOMMAND* FindCommand(UINT nID)
{
    for (const tagVIEWCOMMAND& command : VIEW_COMMANDS)
    {
        if (command.nID == nID)
            return &command;
    }
    return nullptr;
}

bool IsPresetCommand(UINT nID)
{
    // The preset range is inclusive at both ends.
    return nID >= Cmd::ID_RENAME_PRESET_FIRST && nID <= Cmd::ID_RENAME_PRESET_LAST;
}

} // namespace

BOOL CFileView::HasCommand(UINT nID)
{
    // The known commands are those in the table plus every rename preset id.
    return FindCommand(nID) || IsPresetCommand(nID);
}

BOOL CFileView::IsCommandEnabled(UINT nID) const
{
    // The cases below need neither a selection nor a command host.
    switch (nID)
    {
    // Create Playlist with an empty list writes the header line alone.
    case Cmd::ID_LOAD_PLAYLIST:
    case Cmd::ID_CREATE_PLAYLIST:
    case Cmd::ID_SELECT_ALL:
    case Cmd::ID_INVERT_SELECTION:
    case Cmd::ID_CHOOSE_COLUMNS:
    case Cmd::ID_SIZE_ALL_COLUMNS:
    case Cmd::ID_RESET_COLUMNS:
        return TRUE;
    case Cmd::ID_EDIT_TAG:
        // The tag and name commands need a selection, a command host and the host's consent for
        // the number of files selected.
        return HasSelection() && m_pCommandHost &&
               m_pCommandHost->CanRunCommand(EFileCommand::EditTag, GetSelectedCount());
    case Cmd::ID_REMOVE_TAG:
        return HasSelection() && m_pCommandHost &&
               m_pCommandHost->CanRunCommand(EFileCommand::RemoveTag, GetSelectedCount());
    case Cmd::ID_AUTO_RENAME:
        return HasSelection() && m_pCommandHost &&
               m_pCommandHost->CanRunCommand(EFileCommand::AutoRename, GetSelectedCount());
    case Cmd::ID_TAGS_FROM_NAME:
        return HasSelection() && m_pCommandHost &&
               m_pCommandHost->CanRunCommand(EFileCommand::TagsFromName, GetSelectedCount());
    case Cmd::ID_CONVERT_CASE:
        return HasSelection() && m_pCommandHost &&
               m_pCommandHost->CanRunCommand(EFileCommand::ConvertCase, GetSelectedCount());
    case Cmd::ID_REPLACE:
        return HasSelection() && m_pCommandHost &&
               m_pCommandHost->CanRunCommand(EFileCommand::Replace, GetSelectedCount());
    case Cmd::ID_NUMBER_TRACKS:
        return HasSelection() && m_pCommandHost &&
               m_pCommandHost->CanRunCommand(EFileCommand::NumberTracks, GetSelectedCount());
    case Cmd::ID_EXPORT_LIST:
        // Export works on the whole list, so it needs rows but no selection.
        return m_pCommandHost && GetItemCount() > 0;
    case Cmd::ID_IMPORT_LIST:
        // Import also asks the host, passing the count of all rows.
        return m_pCommandHost && GetItemCount() > 0 &&
               m_pCommandHost->CanRunCommand(EFileCommand::Import, GetItemCount());
    case Cmd::ID_EDIT_UNDO:
        // The changes may be to files no longer listed: no selection needed.
        return GetUndoHistory() && GetUndoHistory()->CanUndo() && !m_busy.IsBusy();
    default:
        // A preset id is enabled only when its index falls within the host's preset list: the
        // third preset id needs at least three presets.
        if (IsPresetCommand(nID))
            return HasSelection() && m_pCommandHost &&
                   m_pCommandHost->CanRunCommand(EFileCommand::RenamePreset, GetSelectedCount()) &&
                   static_cast<size_t>(nID - Cmd::ID_RENAME_PRESET_FIRST) <
                       m_pCommandHost->GetRenamePresets().size();
        // Any other known command needs only a selection.
        return HasCommand(nID) && HasSelection();
    }
}

// Counts nested command runs on the view. commandFinished is emitted once, when the outermost
// scope ends, even when a command runs another.
class CFileView::CCommandScope
{
public:
    explicit CCommandScope(CFileView& view) : m_view(view) { ++m_view.m_nCommandDepth; }
    ~CCommandScope()
    {
        if (--m_view.m_nCommandDepth == 0)
            emit m_view.commandFinished();
    }
    CCommandScope(const CCommandScope&) = delete;
    CCommandScope& operator=(const CCommandScope&) = delete;

private:
    CFileView& m_view;
};

BOOL CFileView::OnCommand(UINT nID)
{
    // Returns FALSE for ids the view does not know. Known ids return TRUE, even when they are
    // disabled and not run.
    if (!HasCommand(nID))
        return FALSE;
    if (!IsCommandEnabled(nID))
        return TRUE;
    const CCommandScope scope(*this);
    // Table commands run their handler; the only other known ids are rename presets.
    if (const tagVIEWCOMMAND* pCommand = FindCommand(nID))
        (this->*pCommand->pHandler)();
    else
        OnRenamePreset(nID);
    return TRUE;
}

void CFileView::RunHostCommand(EFileCommand command, int nPreset, bool bAllRows)
{
    // bAllRows takes every row, as Import does, and needs no selection.
    if (!m_pCommandHost || (!bAllRows && !HasSelection()))
        return;
    const CCommandScope scope(*this);
    // The command works on copies of the selected records: its dialogs let events run, and
    // nothing done to the list meanwhile can take a record from under it. Afterwards the listed
    // records are found again by their paths and take over what the command did to the copies.
    std::vector<CString> arrPaths;
    std::vector<std::unique_ptr<CFileAssocData>> arrCopies;
    std::vector<CFileAssocData*> arrRecords;
    std::vector<int> arrRows;
    if (bAllRows)
    {
        for (int nRow = 0; nRow < GetItemCount(); ++nRow)
            arrRows.push_back(nRow);
    }
    else
        arrRows = GetSelectedRows();
    for (const int nRow : arrRows)
    {
        const CFileAssocData* pRecord = m_list.GetRecord(nRow);
        // Rows without a record are skipped. arrPaths, arrCopies and arrRecords stay aligned with
        // each other by index, but not with arrRows.
        if (!pRecord)
            continue;
        arrPaths.push_back(pRecord->GetFullPath());
        arrCopies.push_back(std::make_unique<CFileAssocData>(*pRecord));
        arrRecords.push_back(arrCopies.back().get());
    }
    // The host returns the copies it changed; an empty result leaves the list untouched.
    const std::vector<CFileAssocData*> arrChanged =
        m_pCommandHost->RunCommand(command, nPreset, arrRecords);
    if (arrChanged.empty())
        return;
    bool bStale = false;
    for (const CFileAssocData* pCopy : arrChanged)
    {
        // Pointers that are not among the copies handed out are ignored.
        const auto it = std::find(arrRecords.begin(), arrRecords.end(), pCopy);
        if (it == arrRecords.end())
            continue;
        // The path index still knows every record under its path from before the command.
        const int nRow = m_list.FindPath(arrPaths[static_cast<size_t>(it - arrRecords.begin())]);
        CFileAssocData* pRecord = m_list.GetRecord(nRow);
        if (!pRecord)
            continue;
        *pRecord = *pCopy;
        bStale = bStale || pRecord->m_bStale;
        m_pModel->RowsChanged(nRow, nRow);
    }
    // A renamed record is found under its new name from now on.
    m_list.RefreshPathIndex();
    // Records marked stale are removed only after the index is rebuilt.
    if (bStale)
        RemoveStaleRecords();
}

CUndoHistory* CFileView::GetUndoHistory() const
{
    // Without a command host there is no history, and that disables Undo.
    return m_pCommandHost ? m_pCommandHost->GetUndoHistory() : nullptr;
}

CString CFileView::GetUndoText() const
{
    const CUndoHistory* pHistory = GetUndoHistory();
    return pHistory ? pHistory->GetUndoText() : CString();
}

void CFileView::OnUndo()
{
    CUndoHistory* pHistory = GetUndoHistory();
    if (!pHistory || !pHistory->CanUndo())
        return;
    CDiagnosticDialog diagnostics(this);
    std::vector<tagUNDONEFILE> arrUndone;
    // Undo reports each file it restored with the path the list still knows and the path it has
    // now.
    pHistory->Undo(m_busy, &diagnostics, arrUndone);
    bool bStale = false;
    for (const tagUNDONEFILE& undone : arrUndone)
    {
        // The record is found by its old path and then reloaded from the new one.
        const int nRow = m_list.FindPath(undone.strPath);
        CFileAssocData* pRecord = m_list.GetRecord(nRow);
        if (!pRecord)
            continue;
        // A file that got its old name back is listed under it from now on.
        if (!pRecord->Load(undone.strNewPath, m_list.GetTagCodePage()))
            pRecord->m_bStale = TRUE;
        bStale = bStale || pRecord->m_bStale;
        m_pModel->RowsChanged(nRow, nRow);
    }
    m_list.RefreshPathIndex();
    // Stale records are removed in the same way as after a host command.
    if (bStale)
        RemoveStaleRecords();
    if (diagnostics.GetCount() > 0)
        diagnostics.exec();
}

void CFileView::OnEditTag()
{
    RunHostCommand(EFileCommand::EditTag);
}

void CFileView::OnRemoveTag()
{
    RunHostCommand(EFileCommand::RemoveTag);
}

void CFileView::OnPlay()
{
    std::vector<CString> arrPaths;
    for (const int nRow : GetSelectedRows())
    {
        if (const CFileAssocData* pRecord = m_list.GetRecord(nRow))
            arrPaths.push_back(pRecord->GetFullPath());
    }
    if (arrPaths.empty())
        return;
    // One file itself; several through the temporary playlist (empty when it could not be
    // written: a playlist left from before would play other files).
    CDiagnosticDialog diagnostics(this);
    const CString strTarget = GetPlayTarget(arrPaths, &diagnostics);
    // An empty target or a failing launcher gives one error. The diagnostics appear only when
    // playing started.
    if (strTarget.IsEmpty() || !m_pLauncher->Play(ToQString(strTarget)))
        ShowError(Res::LoadResourceString(Res::IDS_PLAY_FAILED));
    else if (diagnostics.GetCount() > 0)
        diagnostics.exec();
}

void CFileView::OnOpenFileLocation()
{
    // Only the focused row counts, and only while it is selected.
    const CFileAssocData* pRecord = m_list.GetRecord(GetFocusedSelectedRow());
    if (!pRecord)
        return;
    // The file manager shows the file selected; without one, its folder is opened.
    const CString strFullPath = pRecord->GetFullPath();
    const QUrl folder = QUrl::fromLocalFile(
        ToQString(strFullPath.Left(strFullPath.ReverseFind(Path::chSeparator) + 1)));
    // The fallback may run after the view is gone; the guarded pointer is then null and nothing
    // opens.
    QPointer<CFileView> pView(this);
    m_pLauncher->ShowItem(ToQString(strFullPath),
                          [pView, folder]
                          {
                              if (pView)
                                  pView->m_pLauncher->OpenUrl(folder);
                          });
}

void CFileView::OnAutoRename()
{
    RunHostCommand(EFileCommand::AutoRename);
}

void CFileView::OnTagsFromName()
{
    RunHostCommand(EFileCommand::TagsFromName);
}

void CFileView::OnConvertCase()
{
    RunHostCommand(EFileCommand::ConvertCase);
}

void CFileView::OnReplace()
{
    RunHostCommand(EFileCommand::Replace);
}

void CFileView::OnNumberTracks()
{
    RunHostCommand(EFileCommand::NumberTracks);
}

void CFileView::OnImportList()
{
    RunHostCommand(EFileCommand::Import, 0, true);
}

void CFileView::OnExportList()
{
    // Export needs a host and at least one row; the selection only marks rows within the export.
    if (!m_pCommandHost || GetItemCount() == 0)
        return;
    const CCommandScope scope(*this);
    tagLISTEXPORT list;
    // The flags are indexed by row, so each record's selected state can be looked up while all
    // rows are copied.
    std::vector<bool> arrSelected(static_cast<size_t>(GetItemCount()));
    for (const int nRow : GetSelectedRows())
        arrSelected[static_cast<size_t>(nRow)] = true;
    // Copies, as for the other commands: Export's dialogs let events run, and nothing done to
    // the list meanwhile can take a record from under it.
    std::vector<std::unique_ptr<CFileAssocData>> arrCopies;
    for (int nRow = 0; nRow < GetItemCount(); ++nRow)
    {
        if (const CFileAssocData* pRecord = m_list.GetRecord(nRow))
        {
            arrCopies.push_back(std::make_unique<CFileAssocData>(*pRecord));
            list.arrRecords.push_back(arrCopies.back().get());
            // arrSelected is filled alongside arrRecords, so the two stay aligned even when a row
            // has no record.
            list.arrSelected.push_back(arrSelected[static_cast<size_t>(nRow)]);
        }
    }
    // The columns follow the current layout order, each with its id and its heading.
    for (const tagCOLUMNORDERENTRY& entry : m_columns.GetLayout())
    {
        if (const tagCOLUMNDATA* pColumn = m_columns.GetColumn(entry.nIndex))
        {
            list.arrColumns.push_back(pColumn->nID);
            list.arrHeadings.push_back(pColumn->pszTitle);
        }
    }
    m_pCommandHost->ExportList(list);
}

void CFileView::OnRenamePreset(UINT nID)
{
    if (IsPresetCommand(nID))
        RunHostCommand(EFileCommand::RenamePreset,
                       static_cast<int>(nID - Cmd::ID_RENAME_PRESET_FIRST));
}

void CFileView::OnProperties()
{
    const CFileAssocData* pRecord = m_list.GetRecord(GetFocusedSelectedRow());
    if (!pRecord)
        return;
    CFilePropertiesDialog dialog(this);
    dialog.m_strPath = pRecord->GetFullPath();
    // The dialog reads tags in the list's current code page, so it shows the same text as the row.
    dialog.m_nTagCodePage = m_list.GetTagCodePage();
    dialog.DoModal();
}

void CFileView::OnRemoveFromList()
{
    DeleteItems(GetSelectedRows());
}

void CFileView::OnSelectAll()
{
    selectAll();
    // Focus returns to the list, for example after the command came from a menu.
    setFocus(Qt::OtherFocusReason);
}

void CFileView::OnInvertSelection()
{
    const int nCount = m_list.GetCount();
    // Selected rows are flagged and the unflagged ones become the new selection: of five rows with
    // 1 and 3 selected, rows 0, 2 and 4 end up selected.
    std::vector<char> selected(static_cast<size_t>(nCount), 0);
    for (const int n : GetSelectedRows())
        selected[static_cast<size_t>(n)] = 1;
    std::vector<int> arrRows;
    for (int n = 0; n < nCount; ++n)
    {
        if (!selected[static_cast<size_t>(n)])
            arrRows.push_back(n);
    }
    SelectRows(arrRows);
    setFocus(Qt::OtherFocusReason);
}

void CFileView::OnMoveUp()
{
    // The wait cursor covers the move, which can touch every row of a long list.
    CWaitCursor wait;
    MoveSelectionUp();
}

void CFileView::OnMoveDown()
{
    CWaitCursor wait;
    MoveSelectionDown();
}

void CFileView::OnChooseColumns()
{
    CChooseColumnsDialog dialog(m_columns, this);
    dialog.exec();
    // The layout is saved whatever the dialog's result.
    SaveColumns();
}

void CFileView::OnSizeAllColumns()
{
    m_pHeaderColumns->SizeAllColumns();
}

void CFileView::OnResetColumns()
{
    m_columns.ResetColumns();
}

BOOL CFileView::SaveColumns()
{
    return m_pProfile ? m_columns.SaveColumns(*m_pProfile) : FALSE;
}

// --- In-place rename ---

QLineEdit* CFileView::GetLabelEditor() const
{
    return m_pRename->GetEditor();
}

void CFileView::OnRename()
{
    m_pRename->Start(GetFocusedSelectedRow());
}

// --- Keyboard, mouse, menus ---

namespace
{

// The list's own keys (Ctrl+E and the others of the main menu are the window's).
struct tagVIEWKEY
{
    int nKey;
    Qt::KeyboardModifiers modifiers;
    UINT nID;
};

const tagVIEWKEY VIEW_KEYS[] = {
    {Qt::Key_Return, Qt::NoModifier, Cmd::ID_EDIT_TAG},
    {Qt::Key_Enter, Qt::NoModifier, Cmd::ID_EDIT_TAG},
    {Qt::Key_Return, Qt::AltModifier, Cmd::ID_PROPERTIES},
    {Qt::Key_Enter, Qt::AltModifier, Cmd::ID_PROPERTIES},
    {Qt::Key_F2, Qt::NoModifier, Cmd::ID_RENAME},
    {Qt::Key_F2, Qt::ControlModifier, Cmd::ID_AUTO_RENAME},
    {Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier, Cmd::ID_TAGS_FROM_NAME},
    {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, Cmd::ID_CONVERT_CASE},
    {Qt::Key_H, Qt::ControlModifier, Cmd::ID_REPLACE},
    {Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier, Cmd::ID_NUMBER_TRACKS},
    {Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier, Cmd::ID_EXPORT_LIST},
    {Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier, Cmd::ID_IMPORT_LIST},
    {Qt::Key_Delete, Qt::NoModifier, Cmd::ID_REMOVE_FROM_LIST},
    {Qt::Key_Up, Qt::ControlModifier, Cmd::ID_MOVE_UP},
    {Qt::Key_Down, Qt::ControlModifier, Cmd::ID_MOVE_DOWN},
    {Qt::Key_A, Qt::ControlModifier, Cmd::ID_SELECT_ALL},
    {Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier, Cmd::ID_INVERT_SELECTION},
};

} // namespace

void CFileView::keyPressEvent(QKeyEvent* pEvent)
{
    // Only Shift, Ctrl and Alt take part, so the keypad flag on a keypad Enter does not keep it
    // from matching Enter with no modifier.
    const Qt::KeyboardModifiers modifiers =
        pEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (pEvent->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)
    {
        // The other key of the context menu besides the menu key.
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(), QPoint(),
                                    pEvent->modifiers());
        contextMenuEvent(&menuEvent);
        pEvent->accept();
        return;
    }
    for (const tagVIEWKEY& key : VIEW_KEYS)
    {
        // The modifiers must match exactly: Ctrl+Shift+F2 finds Tags From Name, not Auto Rename.
        if (key.nKey == pEvent->key() && key.modifiers == modifiers)
        {
            // The key goes through OnCommand, so a disabled command is swallowed without running.
            OnCommand(key.nID);
            pEvent->accept();
            return;
        }
    }
    CDragDropListCtrl::keyPressEvent(pEvent);
}

void CFileView::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    // Only a double click on a row edits tags; one on empty space goes to the base class.
    if (pEvent->button() == Qt::LeftButton && indexAt(pEvent->position().toPoint()).isValid())
    {
        OnEditTag();
        pEvent->accept();
        return;
    }
    CDragDropListCtrl::mouseDoubleClickEvent(pEvent);
}

void CFileView::contextMenuEvent(QContextMenuEvent* pEvent)
{
    QPoint ptGlobal;
    if (pEvent->reason() == QContextMenuEvent::Mouse)
    {
        // A right click outside any row shows no menu.
        if (!indexAt(pEvent->pos()).isValid())
            return;
        ptGlobal = pEvent->globalPos();
    }
    else
    {
        const std::vector<int> arrRows = GetSelectedRows();
        if (arrRows.empty())
            return;
        // Below the last selected item, at its left edge.
        const int nRow = arrRows.back();
        // logicalIndex(0) is the column shown leftmost, even after columns were moved.
        const QPoint pt(columnViewportPosition(horizontalHeader()->logicalIndex(0)),
                        rowViewportPosition(nRow) + rowHeight(nRow) + 1);
        ptGlobal = viewport()->mapToGlobal(pt);
    }
    pEvent->accept();
    std::unique_ptr<QMenu> pMenu = CreateItemMenu();
    pMenu->exec(ptGlobal);
}

void CFileView::ShowHeaderMenu(const QPoint& pt)
{
    std::unique_ptr<QMenu> pMenu = CreateHeaderMenu();
    pMenu->exec(horizontalHeader()->mapToGlobal(pt));
}

std::unique_ptr<QMenu> CFileView::CreateItemMenu()
{
    // Without a host, the menu lists no rename presets.
    return FileViewMenus::CreateItemMenu(*this, m_pCommandHost ? m_pCommandHost->GetRenamePresets()
                                                               : std::vector<CString>());
}

std::unique_ptr<QMenu> CFileView::CreateHeaderMenu()
{
    return FileViewMenus::CreateHeaderMenu(*this);
}

int CFileView::GetFocusedSelectedRow() const
{
    const QModelIndex current = currentIndex();
    // Gives -1 when there is no current row or the current row is not selected.
    if (!current.isValid() || !selectionModel()->isRowSelected(current.row(), QModelIndex()))
        return -1;
    return current.row();
}

bool CFileView::HasSelection() const
{
    return selectionModel() && selectionModel()->hasSelection();
}

// --- IFileListHost ---

void CFileView::SetRedraw(BOOL bRedraw)
{
    if (bRedraw)
        m_pModel->Thaw();
    else
        m_pModel->Freeze();
    // Rows added while painting was suspended are laid out before it resumes: the list is then
    // painted once, in its new shape, not once more when its scroll bar appears.
    if (!m_pModel->IsFrozen())
        executeDelayedItemsLayout();
    // Painting follows the model's frozen state rather than bRedraw itself.
    setUpdatesEnabled(!m_pModel->IsFrozen());
}

int CFileView::GetFileImage(const CString& strPath)
{
    return m_icons.GetFileImage(strPath);
}

void CFileView::OnBeginInsertItem(int nIndex)
{
    // The list brackets each insertion with this call and OnEndInsertItem on the model.
    m_pModel->BeginAppend(nIndex);
}

void CFileView::OnEndInsertItem()
{
    m_pModel->EndAppend();
}

void CFileView::OnResetSortMark()
{
    // This is the same call OnLoadPlaylist makes when it replaces the list.
    SortByColumn(-1, FALSE);
}
