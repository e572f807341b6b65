// Folder entries and identities on Windows: FindFirstFileW and the file index of an opened
// folder.
#ifdef _WIN32

#include "browser/FolderEntries.h"

#include "base/Path.h"

#include <windows.h>

BOOL ListFolder(const CString& strFolder, std::vector<tagFOLDERENTRY>& entries, LONG& lOsError)
{
    entries.clear();
    const CString strPattern = strFolder + u"*";
    WIN32_FIND_DATAW data = {};
    HANDLE hFind = ::FindFirstFileW(Path::ToNative(strPattern).c_str(), &data);
    if (hFind == INVALID_HANDLE_VALUE)
    {
        lOsError = static_cast<LONG>(::GetLastError());
        return FALSE;
    }
    do
    {
        tagFOLDERENTRY entry;
        entry.strName = Path::FromNative(data.cFileName);
        entry.type = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                         ? tagFOLDERENTRY::Type::Folder
                         : tagFOLDERENTRY::Type::NotFolder;
        entry.bLink = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        entries.push_back(std::move(entry));
    } while (::FindNextFileW(hFind, &data));
    ::FindClose(hFind);
    // NTFS returns this order by itself, FAT volumes and network shares do not.
    SortFolderEntries(entries);
    return TRUE;
}

BOOL GetFolderId(const CString& strFolder, tagFOLDERID& id)
{
    // A folder opens only with backup semantics; reading its attributes needs no more access.
    HANDLE hFolder = ::CreateFileW(Path::ToNative(strFolder).c_str(), FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (hFolder == INVALID_HANDLE_VALUE)
        return FALSE;
    BY_HANDLE_FILE_INFORMATION info = {};
    const BOOL bRead = ::GetFileInformationByHandle(hFolder, &info);
    ::CloseHandle(hFolder);
    if (!bRead || !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return FALSE;
    id.nVolume = info.dwVolumeSerialNumber;
    id.nFile = (static_cast<ULONGLONG>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return TRUE;
}

#endif
