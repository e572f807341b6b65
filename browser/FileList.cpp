/*
 * Keeps the listed records in row order, each with its image index, plus a hash index from
 * case-folded full paths to records, so that a path is listed once. Files, folders (optionally
 * with subfolders, each folder entered once even through links), playlists and dropped paths all
 * end in AddFile and AppendRecord. AppendRecord notifies the host around each insert, and progress
 * and cancel go through the busy state. A read-ahead window is advanced to each audio file as it
 * is loaded. Removing, moving and sorting rearrange the rows; the index maps to records rather
 * than positions, so moving and sorting leave it alone, while removal takes records out of it.
 * Text fields sort by ranks worked out once per distinct text.
 */
#include "browser/FileList.h"

#include "base/BusyState.h"
#include "base/File.h"
#include "base/Path.h"
#include "browser/DiagnosticMessages.h"
#include "browser/FolderEntries.h"
#include "browser/PathKind.h"
#include "browser/Playlist.h"
#include "res/StringTable.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <numeric>

namespace
{

// The system's text for an error code, as the diagnostics lines carry it.
CString GetErrorText(LONG lOsError)
{
    // Builds an exception only to borrow its message for the code; nothing is thrown.
    return CFileException(CFileException::genericException, lOsError).GetErrorMessage();
}

// GetPathKind of a folder's entry, without asking the file system again when the enumeration
// already told whether it is a folder, nor making its full path when the name tells.
PATH_KIND GetEntryKind(const CString& strFolder, const tagFOLDERENTRY& entry)
{
    // The file system is asked only when the enumeration gave no type, or when folder plus name
    // reaches the maximum path length. Example: a name of an unknown type under "C:\a\" is looked
    // up as "C:\a\name".
    if (entry.type == tagFOLDERENTRY::Type::Unknown ||
        strFolder.GetLength() + entry.strName.GetLength() >= Path::GetMaxPath())
        return GetPathKind(strFolder + entry.strName);
    if (entry.type == tagFOLDERENTRY::Type::Folder)
        return PATH_FOLDER;
    return GetPathKindByExtension(entry.strName);
}

// Where the paths name audio files by their extension, in order: the ones a path list reads
// ahead, without asking the file system.
std::vector<size_t> GetAudioIndexes(const std::vector<CString>& arrPaths)
{
    // Classified by extension alone, so the result can be built before any file is opened.
    std::vector<size_t> arrAudio;
    for (size_t i = 0; i < arrPaths.size(); ++i)
        if (GetPathKindByExtension(arrPaths[i]) == PATH_AUDIO)
            arrAudio.push_back(i);
    return arrAudio;
}

} // namespace

CFileList::CFileList(IBusyState& busy, IFileListHost* pHost)
    : m_busy(busy), m_pHost(pHost), m_pReadAhead(CreateSystemReadAhead())
{
}

CFileList::~CFileList() = default;

// On Windows the key is case-folded because names there compare without case; elsewhere it is the
// full path as it stands.
std::u16string CFileList::PathKey(const CString& strPath)
{
    std::u16string key = Path::GetFullPath(strPath).str();
#ifdef _WIN32
    for (char16_t& ch : key)
        ch = FoldCase(ch);
#endif
    return key;
}

// Built from the record's current folder and name, so the key follows a record loaded under a new
// path.
std::u16string CFileList::RecordKey(const CFileAssocData& record)
{
    std::u16string key = record.GetFullPath().str();
#ifdef _WIN32
    for (char16_t& ch : key)
        ch = FoldCase(ch);
#endif
    return key;
}

// The index is a multimap on the key's hash; keys that collide are told apart by comparing the
// full keys. When a path is already indexed, the index points to the new record and the old one
// stays in the rows unindexed.
void CFileList::IndexRecord(const CFileAssocData& record)
{
    // A record listed under the same path already gives way to this one.
    const std::u16string key = RecordKey(record);
    const size_t nHash = HashKey(key);
    auto [it, itEnd] = m_paths.equal_range(nHash);
    for (; it != itEnd; ++it)
    {
        if (RecordKey(*it->second) == key)
        {
            it->second = &record;
            return;
        }
    }
    m_paths.emplace(nHash, &record);
}

// The first search uses the record's current path. If that misses, every entry is scanned for the
// record's address.
void CFileList::UnindexRecord(const CFileAssocData& record)
{
    auto [it, itEnd] = m_paths.equal_range(HashKey(RecordKey(record)));
    for (; it != itEnd; ++it)
    {
        if (it->second == &record)
        {
            m_paths.erase(it);
            return;
        }
    }
    // Loaded under another path since it was indexed.
    for (it = m_paths.begin(); it != m_paths.end(); ++it)
    {
        if (it->second == &record)
        {
            m_paths.erase(it);
            return;
        }
    }
}

// Entries are indexed in row order, so for a path listed twice the later row is the one indexed.
void CFileList::RefreshPathIndex()
{
    m_paths.clear();
    m_paths.reserve(m_items.size());
    for (const tagITEM& item : m_items)
        IndexRecord(*item.pRecord);
}

// Only a record whose current path equals the key counts.
BOOL CFileList::FindFile(const CString& strPath) const
{
    const std::u16string key = PathKey(strPath);
    auto [it, itEnd] = m_paths.equal_range(HashKey(key));
    // A record loaded under another name since it was indexed no longer answers for its old
    // path.
    for (; it != itEnd; ++it)
    {
        if (RecordKey(*it->second) == key)
            return TRUE;
    }
    return FALSE;
}

// A path already listed returns TRUE without reading the file again. A file that cannot be read
// returns FALSE and adds nothing.
BOOL CFileList::AddFile(const CString& strPath)
{
    if (FindFile(strPath))
        return TRUE;
    auto pRecord = std::make_unique<CFileAssocData>();
    if (!pRecord->Load(strPath, m_nTagCodePage))
        return FALSE;
    AppendRecord(std::move(pRecord));
    return TRUE;
}

void CFileList::AppendRecord(std::unique_ptr<CFileAssocData> pRecord)
{
    // The image is asked for before the insert, and the index is the row the record will take.
    const int nImage = m_pHost ? m_pHost->GetFileImage(pRecord->GetFullPath()) : -1;
    const int nIndex = GetCount();
    // Files come folder by folder: the row before holds the same folder text most of the time.
    if (!m_items.empty())
        pRecord->ShareFolder(*m_items.back().pRecord);
    // The host is told the row index before the record is indexed and appended, and told again
    // after.
    if (m_pHost)
        m_pHost->OnBeginInsertItem(nIndex);
    IndexRecord(*pRecord);
    m_items.push_back(tagITEM{std::move(pRecord), nImage});
    if (m_pHost)
        m_pHost->OnEndInsertItem();
}

void CFileList::AppendFrom(CFileList& other)
{
    // The other list's vector is cleared after the move so that its state is definite, and its
    // index is emptied to match. Records whose paths are already listed here are destroyed with
    // items when the function returns.
    std::vector<tagITEM> items = std::move(other.m_items);
    other.m_items.clear();
    other.m_paths.clear();
    SetRedraw(FALSE);
    for (tagITEM& item : items)
        if (!FindFile(item.pRecord->GetFullPath()))
            AppendRecord(std::move(item.pRecord));
    SetRedraw(TRUE);
}

// A new code page marks every row, and rows that a cancelled call left marked stay marked. Only
// marked rows are read again. The return is the number read in this call.
int CFileList::ReloadRecords(UINT nTagCodePage)
{
    if (nTagCodePage != m_nTagCodePage)
    {
        m_nTagCodePage = nTagCodePage;
        for (const tagITEM& item : m_items)
            item.pRecord->m_bOldCodePage = true;
    }
    if (GetOldCodePageCount() == 0)
        return 0;
    CBusyScope scope(m_busy);
    int nRead = 0;
    for (const tagITEM& item : m_items)
    {
        if (!item.pRecord->m_bOldCodePage)
            continue;
        // A cancel leaves the rest marked for the next call.
        if (m_busy.IsCancelRequested())
            break;
        const CString strPath = item.pRecord->GetFullPath();
        m_busy.SetStatusText(Res::FormatResourceString(Res::IDS_READING_FILE, strPath));
        // A file gone since keeps its row with emptied fields, as after any reload.
        item.pRecord->Reload(nTagCodePage);
        ++nRead;
    }
    m_busy.SetStatusText(Res::LoadResourceString(Res::IDS_PLEASE_WAIT));
    return nRead;
}

int CFileList::GetOldCodePageCount() const
{
    return static_cast<int>(std::count_if(m_items.begin(), m_items.end(),
                                          [](const tagITEM& item)
                                          { return item.pRecord->m_bOldCodePage; }));
}

BOOL CFileList::IsCancelRequested()
{
    return m_busy.IsCancelRequested();
}

void CFileList::AddAudioFile(const CString& strPath, CDiagnosticMessages* pDiag)
{
    m_busy.SetStatusText(Res::FormatResourceString(Res::IDS_READING_FILE, strPath));
    if (!AddFile(strPath) && pDiag)
        pDiag->AddMessage(Res::FormatResourceString(Res::IDS_FAILED_READING_FILE, strPath));
    m_busy.SetStatusText(Res::LoadResourceString(Res::IDS_PLEASE_WAIT));
}

BOOL CFileList::ScanFolder(const CString& strPath, BOOL bIncludeSubfolders,
                           CDiagnosticMessages* pDiag)
{
    // Without subfolders there is no scan state, so subfolders are skipped.
    if (!bIncludeSubfolders)
        return ScanOneFolder(strPath, nullptr, pDiag);
    // Each folder is entered once, however many links lead to it: a link to the folder itself
    // or to one above would otherwise list the same files without end. The folders that stand
    // where they are come first; the linked ones follow, so a file is listed under its own
    // folder where the scan reaches it.
    tagSCAN scan;
    tagFOLDERID id;
    // A folder whose id cannot be read is still scanned, but it cannot be recognised when it is
    // reached again.
    if (GetFolderId(strPath, id))
        scan.visited.insert(id);
    const BOOL bResult = ScanOneFolder(strPath, &scan, pDiag);
    // The loop reads arrLinks.size() on each pass, because scanning one link can queue more links.
    for (size_t i = 0; i < scan.arrLinks.size() && !IsCancelRequested(); ++i)
    {
        // A linked folder already entered is skipped; one whose id is unknown is scanned.
        if (GetFolderId(scan.arrLinks[i], id) && !scan.visited.insert(id).second)
            continue;
        ScanOneFolder(scan.arrLinks[i], &scan, pDiag);
    }
    return bResult;
}

BOOL CFileList::ScanOneFolder(const CString& strPath, tagSCAN* pScan, CDiagnosticMessages* pDiag)
{
    CString strFolder = strPath;
    // A separator is added unless one ends the path, so each entry's full path is just folder plus
    // name.
    if (strFolder.IsEmpty() || !Path::IsSeparator(strFolder[strFolder.GetLength() - 1]))
        strFolder += Path::chSeparator;

    std::vector<tagFOLDERENTRY> entries;
    LONG lOsError = 0;
    // A folder that cannot be listed gives a diagnostics line with the system's error text and
    // FALSE.
    if (!ListFolder(strFolder, entries, lOsError))
    {
        if (pDiag)
            pDiag->AddMessage(Res::FormatResourceString(Res::IDS_READ_DIRECTORY_FAILED, strPath) +
                              u" " + GetErrorText(lOsError));
        return FALSE;
    }

    // The kinds first: the audio files to come must be known to be read ahead while each one
    // loads. Full paths are made as they are needed: a large folder's would all be held at once.
    std::vector<PATH_KIND> arrKinds(entries.size(), PATH_OTHER);
    std::vector<size_t> arrAudio;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        // The dot entries keep PATH_OTHER and are skipped again in the second loop.
        if (entries[i].strName == u"." || entries[i].strName == u"..")
            continue;
        arrKinds[i] = GetEntryKind(strFolder, entries[i]);
        if (arrKinds[i] == PATH_AUDIO)
            arrAudio.push_back(i);
    }
    // The window is given the number of audio files and a function that makes the full path of the
    // nth of them, built only when asked.
    CReadAheadWindow readAhead(*m_pReadAhead, arrAudio.size(),
                               [&](size_t n) { return strFolder + entries[arrAudio[n]].strName; });
    size_t nAudio = 0;

    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (IsCancelRequested())
            break;
        const tagFOLDERENTRY& entry = entries[i];
        if (entry.strName == u"." || entry.strName == u"..")
            continue;
        // Everything that is neither a folder nor an audio file is skipped before its full path is
        // made.
        if (arrKinds[i] != PATH_FOLDER && arrKinds[i] != PATH_AUDIO)
            continue;
        const CString strFullName = strFolder + entry.strName;
        switch (arrKinds[i])
        {
        case PATH_FOLDER:
            if (!pScan)
                break;
            // Links are queued for ScanFolder, so the folders that stand here are scanned first.
            if (entry.bLink)
            {
                pScan->arrLinks.push_back(strFullName);
                break;
            }
            {
                tagFOLDERID id;
                // A folder entered before through a link is not entered again.
                if (GetFolderId(strFullName, id) && !pScan->visited.insert(id).second)
                    break;
            }
            // The subfolder's result is not used; this call returns TRUE once its own folder could
            // be listed.
            ScanOneFolder(strFullName, pScan, pDiag);
            break;
        case PATH_AUDIO:
            // The window is told the position of the audio file about to load before it is read.
            readAhead.Advance(nAudio++);
            AddAudioFile(strFullName, pDiag);
            break;
        default:
            break;
        }
    }
    return TRUE;
}

void CFileList::SetRedraw(BOOL bRedraw)
{
    if (m_pHost)
        m_pHost->SetRedraw(bRedraw);
}

// Redraw is off for the whole scan and the busy state brackets it.
BOOL CFileList::AddFolder(const CString& strPath, BOOL bIncludeSubfolders,
                          CDiagnosticMessages* pDiag)
{
    m_busy.BeginBusy();
    SetRedraw(FALSE);
    const BOOL bResult = ScanFolder(strPath, bIncludeSubfolders, pDiag);
    SetRedraw(TRUE);
    m_busy.EndBusy();
    return bResult;
}

BOOL CFileList::OpenPath(const CString& strPath, CDiagnosticMessages* pDiag)
{
    m_busy.BeginBusy();
    BOOL bResult = FALSE;
    switch (GetPathKind(strPath))
    {
    case PATH_FOLDER:
        // A folder given as a path is never scanned with its subfolders.
        bResult = AddFolder(strPath, FALSE, pDiag);
        break;
    case PATH_AUDIO:
        m_busy.SetStatusText(Res::FormatResourceString(Res::IDS_READING_FILE, strPath));
        bResult = AddFile(strPath);
        if (!bResult && pDiag)
            pDiag->AddMessage(Res::FormatResourceString(Res::IDS_FAILED_READING_FILE, strPath));
        break;
    case PATH_M3U:
        // The encoding follows the playlist kind: .m3u is read in the ANSI code page, .m3u8 as
        // UTF-8.
        bResult = LoadPlaylist(*this, strPath, CP_ACP, pDiag);
        break;
    case PATH_M3U8:
        bResult = LoadPlaylist(*this, strPath, CP_UTF8, pDiag);
        break;
    case PATH_LST:
        bResult = LoadFileList(*this, strPath, pDiag);
        break;
    default:
        if (pDiag)
            pDiag->AddMessage(Res::FormatResourceString(Res::IDS_UNSUPPORTED_FILE_TYPE, strPath));
        break;
    }
    m_busy.EndBusy();
    // The host's sort mark is reset only when something was opened.
    if (bResult && m_pHost)
        m_pHost->OnResetSortMark();
    return bResult;
}

void CFileList::OpenPaths(const std::vector<CString>& arrPaths, CDiagnosticMessages* pDiag)
{
    // The window is advanced only for paths whose extension names audio, in the same order as
    // arrAudio, so the nth advance matches the nth path.
    const std::vector<size_t> arrAudio = GetAudioIndexes(arrPaths);
    CReadAheadWindow readAhead(*m_pReadAhead, arrAudio.size(),
                               [&](size_t n) { return arrPaths[arrAudio[n]]; });
    size_t nAudio = 0;
    for (const CString& strPath : arrPaths)
    {
        if (GetPathKindByExtension(strPath) == PATH_AUDIO)
            readAhead.Advance(nAudio++);
        OpenPath(strPath, pDiag);
    }
}

void CFileList::AddDroppedFiles(const std::vector<CString>& arrPaths, CDiagnosticMessages* pDiag)
{
    const std::vector<size_t> arrAudio = GetAudioIndexes(arrPaths);
    CReadAheadWindow readAhead(*m_pReadAhead, arrAudio.size(),
                               [&](size_t n) { return arrPaths[arrAudio[n]]; });
    size_t nAudio = 0;
    m_busy.BeginBusy();
    SetRedraw(FALSE);
    for (const CString& strPath : arrPaths)
    {
        if (IsCancelRequested())
            break;
        if (GetPathKindByExtension(strPath) == PATH_AUDIO)
            readAhead.Advance(nAudio++);
        // Dropped folders are scanned without subfolders.
        switch (GetPathKind(strPath))
        {
        case PATH_FOLDER:
            ScanFolder(strPath, FALSE, pDiag);
            break;
        case PATH_AUDIO:
            AddAudioFile(strPath, pDiag);
            break;
        case PATH_M3U:
            LoadPlaylist(*this, strPath, CP_ACP, pDiag);
            break;
        case PATH_M3U8:
            LoadPlaylist(*this, strPath, CP_UTF8, pDiag);
            break;
        default:
            // A dropped file list is not opened.
            if (pDiag)
                pDiag->AddMessage(
                    Res::FormatResourceString(Res::IDS_UNSUPPORTED_FILE_TYPE, strPath));
            break;
        }
    }
    SetRedraw(TRUE);
    m_busy.EndBusy();
}

// Out-of-range rows give null rather than failing.
CFileAssocData* CFileList::GetRecord(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    return m_items[static_cast<size_t>(nIndex)].pRecord.get();
}

int CFileList::GetImage(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return -1;
    return m_items[static_cast<size_t>(nIndex)].nImage;
}

// A linear search by address; -1 when the record is not listed.
int CFileList::IndexOf(const CFileAssocData* pRecord) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        if (m_items[i].pRecord.get() == pRecord)
            return static_cast<int>(i);
    }
    return -1;
}

// When no record's current path matches the key, the first record with the same hash answers, so a
// record reloaded under another name is still found by its old path. If that record is no longer
// listed, IndexOf gives -1.
int CFileList::FindPath(const CString& strPath) const
{
    const std::u16string key = PathKey(strPath);
    auto [it, itEnd] = m_paths.equal_range(HashKey(key));
    if (it == itEnd)
        return -1;
    // A record loaded under another name since it was indexed still answers for the path it
    // was indexed under, as long as no record listed under that path now shares its hash.
    const CFileAssocData* pFound = it->second;
    for (; it != itEnd; ++it)
    {
        if (RecordKey(*it->second) == key)
        {
            pFound = it->second;
            break;
        }
    }
    return IndexOf(pFound);
}

// The record leaves the index before the erase destroys it, because UnindexRecord needs the
// record's path.
void CFileList::RemoveAt(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    const auto it = m_items.begin() + nIndex;
    UnindexRecord(*it->pRecord);
    m_items.erase(it);
}

// Indexes out of range and duplicates are ignored. The rows left keep their order, and each record
// is unindexed before it is destroyed. The host is not told of the removals.
void CFileList::RemoveItems(std::vector<int> arrIndexes)
{
    std::vector<char> remove(m_items.size(), 0);
    bool bAny = false;
    for (const int n : arrIndexes)
    {
        if (n >= 0 && n < GetCount())
        {
            remove[static_cast<size_t>(n)] = 1;
            bAny = true;
        }
    }
    if (!bAny)
        return;
    size_t nOut = 0;
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        if (remove[i])
        {
            UnindexRecord(*m_items[i].pRecord);
            m_items[i].pRecord.reset();
        }
        else
        {
            if (nOut != i)
                m_items[nOut] = std::move(m_items[i]);
            ++nOut;
        }
    }
    m_items.resize(nOut);
}

void CFileList::RemoveAll()
{
    m_paths.clear();
    m_items.clear();
}

int CFileList::RemoveStaleRecords()
{
    std::vector<int> arrStale;
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        if (m_items[i].pRecord->m_bStale)
            arrStale.push_back(static_cast<int>(i));
    }
    // The index is rebuilt after the removal so that records whose path a removed record had taken
    // over in the index are indexed again.
    RemoveItems(arrStale);
    RefreshPathIndex();
    return static_cast<int>(arrStale.size());
}

// The index maps paths to records, not rows, so a swap does not touch it.
void CFileList::SwapItems(int nA, int nB)
{
    if (nA < 0 || nB < 0 || nA >= GetCount() || nB >= GetCount() || nA == nB)
        return;
    std::swap(m_items[static_cast<size_t>(nA)], m_items[static_cast<size_t>(nB)]);
}

namespace
{

// The valid indexes, ascending, without duplicates.
std::vector<int> NormaliseSelection(const std::vector<int>& arrSelected, int nCount)
{
    // Used by the move methods so that bad or repeated indexes cannot move a row twice.
    std::vector<int> arr;
    for (const int n : arrSelected)
    {
        if (n >= 0 && n < nCount)
            arr.push_back(n);
    }
    std::sort(arr.begin(), arr.end());
    arr.erase(std::unique(arr.begin(), arr.end()), arr.end());
    return arr;
}

} // namespace

std::vector<int> CFileList::MoveUp(const std::vector<int>& arrSelected)
{
    const int nCount = GetCount();
    std::vector<char> selected(static_cast<size_t>(nCount), 0);
    for (const int n : NormaliseSelection(arrSelected, nCount))
        selected[static_cast<size_t>(n)] = 1;
    // From the top down: an item moves when its upper neighbour is not selected, so a block
    // touching the top stays and every other block moves as a whole.
    for (int i = 1; i < nCount; ++i)
    {
        if (selected[static_cast<size_t>(i)] && !selected[static_cast<size_t>(i - 1)])
        {
            SwapItems(i, i - 1);
            selected[static_cast<size_t>(i)] = 0;
            selected[static_cast<size_t>(i - 1)] = 1;
        }
    }
    // The selection after the move, ascending. Example: five rows with {0, 1, 3} selected leaves 0
    // and 1 in place and moves 3 to 2, giving {0, 1, 2}.
    std::vector<int> arrResult;
    for (int i = 0; i < nCount; ++i)
    {
        if (selected[static_cast<size_t>(i)])
            arrResult.push_back(i);
    }
    return arrResult;
}

std::vector<int> CFileList::MoveDown(const std::vector<int>& arrSelected)
{
    const int nCount = GetCount();
    std::vector<char> selected(static_cast<size_t>(nCount), 0);
    for (const int n : NormaliseSelection(arrSelected, nCount))
        selected[static_cast<size_t>(n)] = 1;
    // Bottom up, the mirror of MoveUp: a block touching the last row stays, and each other block
    // moves down by one as a whole.
    for (int i = nCount - 2; i >= 0; --i)
    {
        if (selected[static_cast<size_t>(i)] && !selected[static_cast<size_t>(i + 1)])
        {
            SwapItems(i, i + 1);
            selected[static_cast<size_t>(i)] = 0;
            selected[static_cast<size_t>(i + 1)] = 1;
        }
    }
    std::vector<int> arrResult;
    for (int i = 0; i < nCount; ++i)
    {
        if (selected[static_cast<size_t>(i)])
            arrResult.push_back(i);
    }
    return arrResult;
}

std::vector<int> CFileList::MoveTo(const std::vector<int>& arrSelected, int nTarget)
{
    const std::vector<int> arrSel = NormaliseSelection(arrSelected, GetCount());
    // nTarget may equal the count, which means the end. A target that is itself selected, or is
    // out of range, leaves the rows as they are and returns the cleaned selection.
    if (nTarget < 0 || arrSel.empty() || nTarget > GetCount() ||
        std::binary_search(arrSel.begin(), arrSel.end(), nTarget))
        return arrSel;

    // The unselected items keep their order; the selected ones, in theirs, go in where the
    // target stands once the selected items above it are taken out.
    std::vector<char> selected(m_items.size(), 0);
    // Example: six rows, {1, 2} selected and target 5 give nInsert 3, so the rows become 0, 3, 4,
    // 1, 2, 5 and the result is {3, 4}: the moved rows land just before the row that stood at the
    // target.
    int nInsert = nTarget;
    for (const int n : arrSel)
    {
        selected[static_cast<size_t>(n)] = 1;
        if (n < nTarget)
            --nInsert;
    }
    std::vector<tagITEM> rest;
    std::vector<tagITEM> moved;
    rest.reserve(m_items.size() - arrSel.size());
    moved.reserve(arrSel.size());
    for (size_t i = 0; i < m_items.size(); ++i)
        (selected[i] ? moved : rest).push_back(std::move(m_items[i]));
    m_items.clear();
    m_items.reserve(rest.size() + moved.size());
    auto itSplit = rest.begin() + nInsert;
    m_items.insert(m_items.end(), std::make_move_iterator(rest.begin()),
                   std::make_move_iterator(itSplit));
    m_items.insert(m_items.end(), std::make_move_iterator(moved.begin()),
                   std::make_move_iterator(moved.end()));
    m_items.insert(m_items.end(), std::make_move_iterator(itSplit),
                   std::make_move_iterator(rest.end()));
    std::vector<int> arrResult;
    for (size_t i = 0; i < moved.size(); ++i)
        arrResult.push_back(nInsert + static_cast<int>(i));
    return arrResult;
}

void CFileList::Sort(
    const std::function<int(const CFileAssocData&, const CFileAssocData&)>& compare)
{
    // A stable sort keeps rows that compare equal in their current order, so sorting by one column
    // after another keeps the earlier order among ties.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [&compare](const tagITEM& a, const tagITEM& b)
                     { return compare(*a.pRecord, *b.pRecord) < 0; });
}

void CFileList::SortByField(int nField, BOOL bAscending, const CCollator& collator)
{
    // Whether a field sorts as text is read from the first record, since it depends only on the
    // field. An empty list also takes this branch, and there it does nothing. Descending order
    // negates the comparison.
    if (m_items.empty() || !m_items.front().pRecord->GetSortText(nField))
    {
        if (bAscending)
            Sort([&](const CFileAssocData& a, const CFileAssocData& b)
                 { return CFileAssocData::Compare(a, b, nField, collator); });
        else
            Sort([&](const CFileAssocData& a, const CFileAssocData& b)
                 { return -CFileAssocData::Compare(a, b, nField, collator); });
        return;
    }
    SortByRanks(RankTexts(nField, collator), !bAscending);
}

std::vector<int> CFileList::RankTexts(int nField, const CCollator& collator) const
{
    const auto text = [&](size_t nIndex) -> const CString&
    { return *m_items[nIndex].pRecord->GetSortText(nField); };
    const size_t nCount = m_items.size();
    // Texts repeat across rows (a folder, an album, a year): the rows are numbered by their
    // distinct texts, one key is made per distinct text, and each row gets the rank of its
    // text's key. The keys are dropped before the rows are sorted.
    std::vector<int> arrRanks(nCount);
    std::vector<size_t> arrFirstRows; // per distinct text, the first row with it
    {
        // An open hash table of the distinct texts: the upper half of a text's hash and its
        // number.
        struct tagSLOT
        {
            uint32_t nHash = 0;
            int nText = -1;
        };
        // The table has a power of two of slots, at least 16 and at least twice the row count, so
        // it is at most half full and probing by one always finds a free slot. The mask picks the
        // slot from the hash.
        size_t nSlots = 16;
        while (nSlots < nCount * 2)
            nSlots *= 2;
        std::vector<tagSLOT> slots(nSlots);
        for (size_t i = 0; i < nCount; ++i)
        {
            const CString& str = text(i);
            const size_t nHash = std::hash<std::u16string_view>()(str);
            // The upper 32 bits of the hash are stored, so most slots that do not match are
            // rejected without comparing texts.
            const uint32_t nTag = static_cast<uint32_t>(static_cast<uint64_t>(nHash) >> 32);
            size_t nSlot = nHash & (nSlots - 1);
            // Linear probing continues until it finds a free slot or one holding the same text.
            while (slots[nSlot].nText >= 0 &&
                   (slots[nSlot].nHash != nTag ||
                    text(arrFirstRows[static_cast<size_t>(slots[nSlot].nText)]) != str))
                nSlot = (nSlot + 1) & (nSlots - 1);
            if (slots[nSlot].nText < 0)
            {
                slots[nSlot] = tagSLOT{nTag, static_cast<int>(arrFirstRows.size())};
                arrFirstRows.push_back(i);
            }
            // At first a row holds its text's number in order of first appearance. Example: rows
            // "B", "A", "B" get 0, 1, 0 and arrFirstRows {0, 1}.
            arrRanks[i] = slots[nSlot].nText;
        }
    }
    std::vector<int> arrTextRanks(arrFirstRows.size());
    {
        std::vector<CCollator::SortKey> arrKeys;
        arrKeys.reserve(arrFirstRows.size());
        for (const size_t nRow : arrFirstRows)
            arrKeys.push_back(collator.GetSortKey(text(nRow)));
        // The swap frees arrFirstRows' memory once the keys are made, before the sort.
        std::vector<size_t>().swap(arrFirstRows);
        std::vector<int> arrByKey(arrKeys.size());
        std::iota(arrByKey.begin(), arrByKey.end(), 0);
        std::sort(arrByKey.begin(), arrByKey.end(),
                  [&](int a, int b)
                  { return arrKeys[static_cast<size_t>(a)] < arrKeys[static_cast<size_t>(b)]; });
        // Texts whose keys are equal share a rank.
        int nRank = 0;
        // Ranks rise only where a key is strictly greater than the one before, so distinct texts
        // with equal keys share a rank. For "B", "A", "B" the text ranks are B 1 and A 0, so the
        // rows get 1, 0, 1.
        for (size_t i = 0; i < arrByKey.size(); ++i)
        {
            if (i > 0 && arrKeys[static_cast<size_t>(arrByKey[i - 1])] <
                             arrKeys[static_cast<size_t>(arrByKey[i])])
                ++nRank;
            arrTextRanks[static_cast<size_t>(arrByKey[i])] = nRank;
        }
    }
    for (int& nRank : arrRanks)
        nRank = arrTextRanks[static_cast<size_t>(nRank)];
    return arrRanks;
}

void CFileList::SortByRanks(const std::vector<int>& arrRanks, BOOL bDescending)
{
    // Ranks of another length are ignored.
    if (arrRanks.size() != m_items.size())
        return;
    std::vector<int> arrOrder(m_items.size());
    std::iota(arrOrder.begin(), arrOrder.end(), 0);
    // Descending reverses the comparison rather than the result, so rows with equal ranks keep
    // their current order in both directions.
    if (bDescending)
        std::stable_sort(arrOrder.begin(), arrOrder.end(),
                         [&arrRanks](int a, int b) { return arrRanks[b] < arrRanks[a]; });
    else
        std::stable_sort(arrOrder.begin(), arrOrder.end(),
                         [&arrRanks](int a, int b) { return arrRanks[a] < arrRanks[b]; });
    std::vector<tagITEM> items;
    items.reserve(m_items.size());
    // Each row is moved once into its new place.
    for (const int nIndex : arrOrder)
        items.push_back(std::move(m_items[static_cast<size_t>(nIndex)]));
    m_items = std::move(items);
}
