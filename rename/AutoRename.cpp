/*
 * Plans and carries out a batch rename. AddRecord collects the files and their folder positions.
 * PlanNames sorts the files into folder groups and builds each name with FormatName and the
 * counter. It then marks names that repeat a planned name or an existing entry, reading each
 * folder through CFolderCache. The host may change names and call UpdateConflicts. RenameFiles
 * then renames every checked item that can be renamed, inside the busy state. All name comparisons
 * fold case, and folder grouping follows the platform's own rule.
 */
#include "rename/AutoRename.h"

#include "base/Path.h"
#include "browser/DiagnosticMessages.h"
#include "browser/FileAssocData.h"
#include "browser/FileChange.h"
#include "browser/FileMove.h"
#include "res/StringTable.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace
{

// Folders are the same by the platform's file-name rule (grouping and counter restarts).
bool SameFolder(const CString& a, const CString& b)
{
#ifdef _WIN32
    return a.CompareNoCase(b) == 0;
#else
    return a.Compare(b) == 0;
#endif
}

// The key under which SameFolder finds a folder.
std::u16string FolderKey(const CString& strFolder)
{
#ifdef _WIN32
    // Folding makes every spelling of one folder share a key in m_folders on Windows, so that
    // AddRecord groups them as SameFolder would.
    std::u16string key(strFolder.str());
    for (char16_t& ch : key)
        ch = FoldCase(ch);
    return key;
#else
    return strFolder.str();
#endif
}

// The clash test ignores case on every platform.
bool SameNoCase(const CString& a, const CString& b)
{
    return a.CompareNoCase(b) == 0;
}

std::u16string Folded(std::u16string_view str)
{
    std::u16string folded(str);
    for (char16_t& ch : folded)
        ch = FoldCase(ch);
    return folded;
}

// Folder and planned name, both folded, as one key of the clash test.
std::u16string ClashKey(const tagRENAMEITEM& item)
{
    // The NUL keeps folder and name apart in the key. Folding means "A.mp3" and "a.MP3" in one
    // folder give the same key.
    return Folded(item.pRecord->GetFolder().str()) + u'\0' + Folded(item.strNewName.str());
}

// A planned name that the folder's own path cannot carry: a separator would move the file
// into another folder, a NUL would cut the name.

CString FolderPath(const CString& strFolder, const CString& strName)
{
    return strFolder + Path::chSeparator + strName;
}

// An entry of exactly this path exists.
bool PathExists(const CString& strPath)
{
#ifdef _WIN32
    return ::GetFileAttributesW(Path::ToNative(strPath).c_str()) != INVALID_FILE_ATTRIBUTES;
#else
    struct stat st = {};
    // lstat does not follow a symbolic link, so a link whose target is gone still counts as an
    // existing entry.
    return ::lstat(Path::ToNative(strPath).c_str(), &st) == 0;
#endif
}

} // namespace

// The folded names of each folder the existence test has looked at, so that one planning pass
// reads every folder once.
struct CAutoRename::CFolderCache
{
    struct tagFOLDER
    {
        bool bListed = false;
        std::unordered_set<std::u16string> names;
    };
    std::unordered_map<std::u16string, tagFOLDER> folders;

    const tagFOLDER& Get(const CString& strFolder)
    {
        // The key is the folder's string as given, so each spelling gets its own entry and its own
        // listing.
        auto [it, bNew] = folders.try_emplace(strFolder.str());
        if (bNew)
            Read(strFolder, it->second);
        return it->second;
    }

    static void Read(const CString& strFolder, tagFOLDER& folder)
    {
#ifdef _WIN32
        // The platform's own lookup already ignores case.
        (void)strFolder;
        (void)folder;
#else
        // An empty folder string is read as the root.
        const std::string path = Path::ToNative(strFolder.IsEmpty() ? CString(u"/") : strFolder);
        DIR* pDir = ::opendir(path.c_str());
        // A folder that cannot be opened stays unlisted, so only PathExists decides for it.
        if (!pDir)
            return;
        while (const dirent* pEntry = ::readdir(pDir))
            folder.names.insert(Folded(Path::FromNative(pEntry->d_name).str()));
        ::closedir(pDir);
        folder.bListed = true;
#endif
    }
};

BOOL FormatName(CString& strNewName, const CFileAssocData& record, const CString& strFormat,
                LONGLONG nCounter, int nLeadingZeros, BOOL* pbNoValue)
{
    strNewName.Empty();
    if (pbNoValue)
        *pbNoValue = FALSE;
    BOOL bAllFields = TRUE;
    bool bToken = false;
    bool bValue = false;

    // Only the last full stop splits; the extension keeps its spelling. A name without one
    // gets none, so no full stop is added that the name did not have.
    const CString& strFileName = record.m_strFileName;
    // For "song.live.mp3" the base is "song.live" and the extension is ".mp3".
    const int nDot = strFileName.ReverseFind(u'.');
    const CString strBaseName = nDot < 0 ? strFileName : strFileName.Left(nDot);
    const CString strExtension = nDot < 0 ? CString() : strFileName.Mid(nDot);

    CString strResult;
    const auto onText = [&strResult](char16_t ch)
    {
        strResult += ch;
        return true;
    };
    const auto onToken = [&](std::u16string_view token)
    {
        CString strValue;
        if (token == u"<counter>")
        {
            strValue.Format(u"%d", nCounter);
            // The counter is padded from the left: counter 7 with 3 leading zeros gives "00000007"
            // and then Right(3) gives "007".
            if (strValue.GetLength() < nLeadingZeros)
                strValue = (CString(u"00000") + strValue).Right(nLeadingZeros);
        }
        else if (token == u"<filename>")
            strValue = strBaseName;
        else if (token == u"<title>")
            strValue = record.m_strTitle;
        else if (token == u"<album>")
            strValue = record.m_strAlbum;
        else if (token == u"<artist>")
            strValue = record.m_strArtist;
        else if (token == u"<track>")
        {
            // A track of 0 or less gives no value, so bAllFields becomes FALSE for it.
            if (record.m_nTrack > 0)
                strValue.Format(u"%u", static_cast<UINT>(record.m_nTrack));
        }
        else if (token == u"<year>")
            strValue = record.m_strYear;
        else if (token == u"<genre>")
            strValue = record.m_strGenre;
        else
            return false;
        // Any recognised token counts, even one with an empty value, so that *pbNoValue can tell
        // "tokens but no values" apart from "no tokens".
        bToken = true;
        if (strValue.IsEmpty())
            bAllFields = FALSE;
        else
            bValue = true;
        strResult += strValue;
        return true;
    };
    // On a pattern error strNewName stays empty, as it was cleared at the start.
    if (!ScanPresetFormat(strFormat.str(), onText, onToken))
        return FALSE;
    if (pbNoValue)
        *pbNoValue = bToken && !bValue ? TRUE : FALSE;

    strNewName = strResult + strExtension;
    return bAllFields;
}

CAutoRename::CAutoRename(IBusyState& busyState, IRenameHost* pHost)
    : m_busyState(busyState), m_pHost(pHost)
{
}

CAutoRename::~CAutoRename() = default;

void CAutoRename::AddRecord(CFileAssocData* pRecord, int nIndex)
{
    if (!pRecord)
        return;
    auto pItem = std::make_unique<tagRENAMEITEM>();
    pItem->pRecord = pRecord;
    pItem->nIndex = nIndex;

    // Each file goes after the last one of its folder: the folders in the order in which each
    // first appeared, the files of one folder in selection order.
    const auto [it, bNew] =
        m_folders.try_emplace(FolderKey(pRecord->GetFolder()), static_cast<int>(m_folders.size()));
    // Example: folders A, B, A give positions 0, 1, 0. The third add finds A known while the last
    // item is in folder 1, so the list is no longer grouped. Adding to the folder of the last
    // item, or to a new folder, keeps it grouped.
    if (!bNew && !m_itemFolders.empty() && m_itemFolders.back() != it->second)
        m_bGrouped = false;
    m_items.push_back(std::move(pItem));
    m_itemFolders.push_back(it->second);
}

void CAutoRename::GroupItems() const
{
    if (m_bGrouped)
        return;
    std::vector<size_t> order(m_items.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // The sort is stable, so positions [0, 1, 0] give the order [0, 2, 1]. Items of one folder
    // keep their selection order.
    std::stable_sort(order.begin(), order.end(),
                     [this](size_t a, size_t b) { return m_itemFolders[a] < m_itemFolders[b]; });
    std::vector<std::unique_ptr<tagRENAMEITEM>> items;
    std::vector<int> folders;
    items.reserve(order.size());
    folders.reserve(order.size());
    for (size_t i : order)
    {
        items.push_back(std::move(m_items[i]));
        folders.push_back(m_itemFolders[i]);
    }
    m_items = std::move(items);
    m_itemFolders = std::move(folders);
    m_bGrouped = true;
}

BOOL CAutoRename::Execute(const tagPRESETDATA& preset, CDiagnosticMessages* pDiagnostics)
{
    if (!IsValidPreset(preset))
        return FALSE;

    if (m_pHost)
        m_pHost->BeginWaitCursor();
    PlanNames(preset);
    if (m_pHost)
        m_pHost->EndWaitCursor();

    if (m_pHost && !m_pHost->ConfirmRename(*this))
        return FALSE;

    RenameFiles(pDiagnostics);
    return TRUE;
}

BOOL CAutoRename::PlanNames(const tagPRESETDATA& preset)
{
    if (!IsValidPreset(preset))
        return FALSE;

    // Grouping must come first: the per-folder counter reset below only compares each item with
    // the one before it.
    GroupItems();
    // Names still unplanned count as empty, so of equal names only the later ones clash.
    for (const auto& pItem : m_items)
    {
        pItem->strNewName.Empty();
        pItem->bAllFields = FALSE;
        pItem->bCanRename = FALSE;
        pItem->bChecked = TRUE;
    }

    const CString strFormat = GetPresetFormat(preset);
    CFolderCache cache;
    std::unordered_set<std::u16string> planned;
    LONGLONG nCounter = preset.nCounterStart;
    const tagRENAMEITEM* pPrevious = nullptr;
    for (const auto& pItem : m_items)
    {
        if (!preset.bResetPerFolder)
            nCounter =
                static_cast<LONGLONG>(preset.nCounterStep) * pItem->nIndex + preset.nCounterStart;
        else if (pPrevious &&
                 !SameFolder(pPrevious->pRecord->GetFolder(), pItem->pRecord->GetFolder()))
            nCounter = preset.nCounterStart;

        BOOL bNoValue = FALSE;
        pItem->bAllFields = FormatName(pItem->strNewName, *pItem->pRecord, strFormat, nCounter,
                                       preset.nLeadingZeros, &bNoValue);
        // The same bare name for every file without tags: left for the user to choose.
        pItem->bChecked = !bNoValue;
        const std::u16string key = ClashKey(*pItem);
        // Only the second and later items with one key fail here. The first one keeps its name.
        const bool bDuplicate = !planned.insert(key).second;
        // A planned name equal to the file's current name finds the file itself, so that item is
        // marked as not renamable.
        pItem->bCanRename = !bDuplicate && !NameExistsIn(pItem.get(), &cache);

        pPrevious = pItem.get();
        nCounter += preset.nCounterStep;
    }
    return TRUE;
}

void CAutoRename::RenameFiles(CDiagnosticMessages* pDiagnostics)
{
    GroupItems();
    // A break on Esc still reaches EndBusy below.
    m_busyState.BeginBusy();
    for (const auto& pItem : m_items)
    {
        // Esc is looked for between two files only.
        if (m_busyState.IsCancelRequested())
            break;
        if (!pItem->bCanRename || !pItem->bChecked)
            continue;

        CFileAssocData& record = *pItem->pRecord;
        const CString strOldPath = record.GetFullPath();
        LONG lError = 0;
        if (RenameRecordFile(record, pItem->strNewName, &lError, m_nTagCodePage))
        {
            // Only successful renames are recorded, with the old full path and the new one.
            if (m_pChange)
                m_pChange->FileRenamed(strOldPath,
                                       FolderPath(record.GetFolder(), pItem->strNewName));
        }
        else if (pDiagnostics)
        {
            pDiagnostics->AddMessage(
                Res::FormatResourceString(Res::IDS_RENAME_FAILED, strOldPath,
                                          FolderPath(record.GetFolder(), pItem->strNewName)) +
                u" " + GetOsErrorText(lError));
        }
    }
    m_busyState.EndBusy();
}

BOOL CAutoRename::IsDuplicateName(const tagRENAMEITEM* pItem) const
{
    if (!pItem || !pItem->pRecord)
        return FALSE;
    for (const auto& pOther : m_items)
    {
        // Unlike SameFolder, folders are compared ignoring case on every platform. Each call scans
        // all items.
        if (pOther.get() != pItem &&
            SameNoCase(pOther->pRecord->GetFolder(), pItem->pRecord->GetFolder()) &&
            SameNoCase(pOther->strNewName, pItem->strNewName))
            return TRUE;
    }
    return FALSE;
}

BOOL CAutoRename::NameExists(const tagRENAMEITEM* pItem) const
{
    CFolderCache cache;
    return NameExistsIn(pItem, &cache);
}

BOOL CAutoRename::NameExistsIn(const tagRENAMEITEM* pItem, CFolderCache* pCache) const
{
    if (!pItem || !pItem->pRecord)
        return FALSE;
    // An empty name would name the folder itself.
    if (pItem->strNewName.IsEmpty())
        return TRUE;
    const CString& strFolder = pItem->pRecord->GetFolder();
    // The exact path is tested first. Only then is the cached folder listing searched with folded
    // names, which catches a name that differs only in case.
    if (PathExists(FolderPath(strFolder, pItem->strNewName)))
        return TRUE;
    const CFolderCache::tagFOLDER& folder = pCache->Get(strFolder);
    // An unlisted folder (always the case on Windows, or after a failed open) finds nothing here.
    return folder.bListed && folder.names.count(Folded(pItem->strNewName.str())) != 0;
}

void CAutoRename::UpdateConflicts()
{
    std::unordered_map<std::u16string, int> counts;
    for (const auto& pItem : m_items)
        ++counts[ClashKey(*pItem)];
    // A fresh cache reads each folder again, so files created since planning are seen.
    CFolderCache cache;
    for (const auto& pItem : m_items)
        pItem->bCanRename = counts[ClashKey(*pItem)] < 2 && !NameExistsIn(pItem.get(), &cache);
}

tagRENAMEITEM* CAutoRename::GetItem(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    // Grouping first makes nIndex a position in folder order, the order RenameFiles uses.
    GroupItems();
    return m_items[static_cast<size_t>(nIndex)].get();
}
