/*
 * Gives the program folders of its own for temporary and lasting files. On POSIX, GetTempFolder
 * builds a path under XDG_RUNTIME_DIR or /tmp, and GetStateFolder one under XDG_STATE_HOME or
 * ~/.local/state. Each hands its path to OpenPrivateFolder, which creates it or accepts it only as
 * a real folder of the effective user, set to mode 0700. On Windows the temp folder is the
 * system's own and GetStateFolder always fails. A successful call returns a path ending in a
 * separator.
 */
#include "base/PrivateFolder.h"

#include "base/Path.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef _WIN32

BOOL OpenPrivateFolder(const CString& strPath)
{
    // Any failure to read the attributes, not only a missing path, leads to a create attempt. An
    // existing entry passes only as a plain folder, not as a reparse point such as a junction.
    const DWORD dwAttributes = ::GetFileAttributesW(Path::ToNative(strPath).c_str());
    if (dwAttributes == INVALID_FILE_ATTRIBUTES)
        return ::CreateDirectoryW(Path::ToNative(strPath).c_str(), nullptr) ? TRUE : FALSE;
    return (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(dwAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

BOOL GetTempFolder(CString& strFolder)
{
    strFolder.Empty();
    wchar_t szPath[MAX_PATH + 1] = {};
    // The call returns the length without the terminator, or the size it would need when the path
    // does not fit; a value above MAX_PATH is that second case.
    const DWORD n = ::GetTempPathW(MAX_PATH + 1, szPath);
    if (n == 0 || n > MAX_PATH)
        return FALSE;
    strFolder = Path::FromNative(std::wstring_view(szPath, n));
    if (strFolder.IsEmpty() || !Path::IsSeparator(strFolder[strFolder.GetLength() - 1]))
        strFolder += Path::chSeparator;
    return TRUE;
}

BOOL GetStateFolder(CString& strFolder)
{
    strFolder.Empty();
    return FALSE;
}

#else

BOOL OpenPrivateFolder(const CString& strPath)
{
    if (strPath.IsEmpty())
        return FALSE;
    const std::string native = Path::ToNative(strPath);
    if (::mkdir(native.c_str(), 0700) != 0 && errno != EEXIST)
        return FALSE;
    // O_NOFOLLOW refuses a symbolic link put in the folder's place; the checks then run on the
    // opened folder itself, so nothing can be swapped in between.
    const int fd = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return FALSE;
    struct stat st = {};
    BOOL bResult = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    // The 07777 mask includes the setuid, setgid and sticky bits, so only exactly 0700 is left
    // alone. A user-owned folder at 0755 is changed to 0700, while one owned by someone else is
    // refused untouched.
    if (bResult && (st.st_mode & 07777) != 0700)
        bResult = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return bResult;
}

namespace
{

// The user's runtime folder when it is set, absolute, a real folder and the user's own.
bool GetRuntimeFolder(CString& strFolder)
{
    const char* pszRuntime = std::getenv("XDG_RUNTIME_DIR");
    if (!pszRuntime || pszRuntime[0] != '/')
        return false;
    struct stat st = {};
    // lstat reports a symbolic link as itself, so a link in XDG_RUNTIME_DIR fails the folder test.
    if (::lstat(pszRuntime, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    strFolder = Path::FromNative(pszRuntime);
    // Trailing slashes are removed but a lone "/" stays, so "/run/user/1000/" becomes
    // "/run/user/1000".
    while (strFolder.GetLength() > 1 && strFolder[strFolder.GetLength() - 1] == u'/')
        strFolder.Truncate(strFolder.GetLength() - 1);
    return true;
}

} // namespace

BOOL GetTempFolder(CString& strFolder)
{
    strFolder.Empty();
    CString strPath;
    if (GetRuntimeFolder(strPath))
    {
        if (strPath != u"/")
            strPath += u'/';
        strPath += u"tagwright";
    }
    else
    {
        // Without a runtime folder the user id keeps users apart, so euid 1000 gives
        // "/tmp/tagwright-1000".
        strPath.Format(u"/tmp/tagwright-%u", static_cast<unsigned>(::geteuid()));
    }
    if (!OpenPrivateFolder(strPath))
        return FALSE;
    strFolder = strPath + u'/';
    return TRUE;
}

namespace
{

// The user's home: HOME, else the account's own entry; empty when neither names one.
std::string GetHomeFolder()
{
    const char* pszHome = std::getenv("HOME");
    if (pszHome && pszHome[0] == '/')
        return pszHome;
    const long nSize = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system sets no limit, so a fixed size is used instead.
    std::string buf(nSize > 0 ? static_cast<size_t>(nSize) : 16384, '\0');
    struct passwd pw = {};
    struct passwd* pResult = nullptr;
    if (::getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &pResult) == 0 && pResult &&
        pResult->pw_dir && pResult->pw_dir[0] == '/')
        return pResult->pw_dir;
    return std::string();
}

} // namespace

BOOL GetStateFolder(CString& strFolder)
{
    strFolder.Empty();
    std::string strBase;
    const char* pszState = std::getenv("XDG_STATE_HOME");
    // The XDG_STATE_HOME folder is used as it stands and is not created. If it is missing,
    // OpenPrivateFolder's mkdir fails and so does this call.
    if (pszState && pszState[0] == '/')
    {
        strBase = pszState;
    }
    else
    {
        strBase = GetHomeFolder();
        if (strBase.empty())
            return FALSE;
        // The folders above ours are made as the user's own too; existing ones stay as they are.
        while (strBase.size() > 1 && strBase.back() == '/')
            strBase.pop_back();
        // Parent before child, since mkdir makes one level at a time.
        for (const char* pszPart : {"/.local", "/.local/state"})
        {
            const std::string strPart = strBase + pszPart;
            if (::mkdir(strPart.c_str(), 0700) != 0 && errno != EEXIST)
                return FALSE;
        }
        strBase += "/.local/state";
    }
    while (strBase.size() > 1 && strBase.back() == '/')
        strBase.pop_back();
    const CString strPath =
        Path::FromNative(strBase == "/" ? "/tagwright" : strBase + "/tagwright");
    if (!OpenPrivateFolder(strPath))
        return FALSE;
    strFolder = strPath + u'/';
    return TRUE;
}

#endif
