// Folder entries and identities on POSIX systems: readdir and stat.
#ifndef _WIN32

#include "browser/FolderEntries.h"

#include "base/Path.h"

#include <cerrno>

#include <dirent.h>
#include <sys/stat.h>

BOOL ListFolder(const CString& strFolder, std::vector<tagFOLDERENTRY>& entries, LONG& lOsError)
{
    entries.clear();
    // On failure the entries stay empty and errno goes to lOsError; on success lOsError is left
    // untouched.
    DIR* pDir = ::opendir(Path::ToNative(strFolder).c_str());
    if (!pDir)
    {
        lOsError = errno;
        return FALSE;
    }
    while (const dirent* pEntry = ::readdir(pDir))
    {
        tagFOLDERENTRY entry;
        entry.strName = Path::FromNative(pEntry->d_name);
        // DT_LNK and DT_UNKNOWN leave the type Unknown, since readdir does not tell what a link
        // leads to.
        if (pEntry->d_type == DT_DIR)
            entry.type = tagFOLDERENTRY::Type::Folder;
        else if (pEntry->d_type != DT_UNKNOWN && pEntry->d_type != DT_LNK)
            entry.type = tagFOLDERENTRY::Type::NotFolder;
        if (pEntry->d_type == DT_LNK)
        {
            entry.bLink = true;
        }
        else if (pEntry->d_type == DT_UNKNOWN)
        {
            // Some file systems do not tell the type while listing.
            struct stat st = {};
            const CString strFull = strFolder + entry.strName;
            // lstat does not follow the link, and a failed lstat leaves bLink false. The path is
            // built by plain concatenation, so strFolder must end with a separator.
            entry.bLink = ::lstat(Path::ToNative(strFull).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
        }
        entries.push_back(std::move(entry));
    }
    ::closedir(pDir);
    // readdir returns "." and ".." at no fixed place; the sort moves them first.
    SortFolderEntries(entries);
    return TRUE;
}

BOOL GetFolderId(const CString& strFolder, tagFOLDERID& id)
{
    struct stat st = {};
    // stat follows links, so a link to a folder gets that folder's identity; a path to anything
    // but a folder is refused.
    if (::stat(Path::ToNative(strFolder).c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return FALSE;
    id.nVolume = static_cast<ULONGLONG>(st.st_dev);
    id.nFile = static_cast<ULONGLONG>(st.st_ino);
    return TRUE;
}

#endif
