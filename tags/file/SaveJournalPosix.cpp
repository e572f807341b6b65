// The journal of a rewrite in place on POSIX systems.
#ifndef _WIN32

#include "tags/file/SaveJournal.h"

#include "base/FileException.h"
#include "base/Path.h"
#include "base/PrivateFolder.h"
#include "tags/file/FileEx.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tags
{

namespace
{

constexpr char szMagic[] = "TWSAVEJ1";
constexpr size_t nMagicLength = sizeof(szMagic) - 1;
constexpr char szJournalEnd[] = ".journal";
constexpr char szTempEnd[] = ".tmp";
constexpr size_t nBlockSize = 256 * 1024;
// Magic, device, inode, old and new length, path length; then the path and the range count.
constexpr size_t nHeadLength = nMagicLength + 4 * 8 + 4;
constexpr size_t nChecksumLength = 8;
constexpr size_t nMaxPathLength = 64 * 1024;

[[noreturn]] void ThrowErrno(int nErr, const CString& strPath)
{
    CFileException::ThrowOsError(nErr, strPath);
}

[[noreturn]] void ThrowReason(int nErr, const CString& strPath, const char16_t* pszReason)
{
    CFileException e(CFileException::OsErrorToException(nErr), nErr, strPath);
    e.m_strReason = pszReason;
    throw e;
}

// FNV-1a: enough to tell a journal cut short or garbled by a crash from a complete one.
class CChecksum
{
public:
    void Add(const BYTE* p, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            m_nHash = (m_nHash ^ p[i]) * 1099511628211ULL;
    }
    ULONGLONG Get() const { return m_nHash; }

private:
    ULONGLONG m_nHash = 14695981039346656037ULL;
};

void PutNumber(std::string& str, ULONGLONG n, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        str += static_cast<char>((n >> (8 * i)) & 0xFF);
}

ULONGLONG GetNumber(const BYTE* p, int nBytes)
{
    ULONGLONG n = 0;
    for (int i = nBytes - 1; i >= 0; --i)
        n = (n << 8) | p[i];
    return n;
}

void WriteAt(int fd, const BYTE* p, size_t n, ULONGLONG nOffset, const CString& strPath)
{
    while (n > 0)
    {
        const ssize_t r =
            ::pwrite(fd, p, std::min<size_t>(n, 1u << 30), static_cast<off_t>(nOffset));
        if (r < 0)
        {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno, strPath);
        }
        if (r == 0)
            ThrowErrno(ENOSPC, strPath);
        p += r;
        n -= static_cast<size_t>(r);
        nOffset += static_cast<ULONGLONG>(r);
    }
}

// Up to n bytes from nOffset; fewer only at the end of the file.
size_t ReadAt(int fd, BYTE* p, size_t n, ULONGLONG nOffset, const CString& strPath)
{
    size_t nDone = 0;
    while (nDone < n)
    {
        const ssize_t r = ::pread(fd, p + nDone, std::min<size_t>(n - nDone, 1u << 30),
                                  static_cast<off_t>(nOffset + nDone));
        if (r < 0)
        {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno, strPath);
        }
        if (r == 0)
            break;
        nDone += static_cast<size_t>(r);
    }
    return nDone;
}

std::unique_ptr<BYTE[]> NewBuffer(const CString& strPath)
{
    try
    {
        return std::make_unique_for_overwrite<BYTE[]>(nBlockSize);
    }
    catch (const std::bad_alloc&)
    {
        ThrowReason(ENOMEM, strPath, FAILURE_NO_MEMORY);
    }
}

// A descriptor closed with its owner.
class CDescriptor
{
public:
    explicit CDescriptor(int fd = -1) : m_fd(fd) {}
    ~CDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;
    int Get() const { return m_fd; }
    int Release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// Takes the lock that tells a running rewrite from a dead one. A file system without locks
// has none to take.
bool Lock(int fd)
{
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno == ENOLCK || errno == EOPNOTSUPP ||
           errno == ENOTSUP;
}

struct tagJOURNAL
{
    ULONGLONG nDevice = 0;
    ULONGLONG nInode = 0;
    ULONGLONG nOldLength = 0;
    ULONGLONG nNewLength = 0;
    std::string strPath;
    struct tagPART
    {
        ULONGLONG nOffset = 0;
        ULONGLONG nLength = 0;
        ULONGLONG nJournalOffset = 0;
    };
    std::vector<tagPART> arrParts;

    // Whether a file of nLength bytes may be the one this journal's rewrite left.
    bool FitsLength(ULONGLONG nLength) const
    {
        return nLength >= std::min(nOldLength, nNewLength) &&
               nLength <= std::max(nOldLength, nNewLength);
    }
};

// Reads and checks the journal; false when it is damaged or cut short.
bool ReadJournal(int fd, tagJOURNAL& journal)
{
    const CString strPath;
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const ULONGLONG nSize = static_cast<ULONGLONG>(st.st_size);
    if (nSize < nHeadLength + 4 + nChecksumLength)
        return false;
    const ULONGLONG nBody = nSize - nChecksumLength;

    // The checksum first: nothing of a damaged journal is believed.
    std::unique_ptr<BYTE[]> pBuffer = NewBuffer(strPath);
    CChecksum sum;
    for (ULONGLONG nAt = 0; nAt < nBody;)
    {
        const size_t nWant = static_cast<size_t>(std::min<ULONGLONG>(nBody - nAt, nBlockSize));
        if (ReadAt(fd, pBuffer.get(), nWant, nAt, strPath) != nWant)
            return false;
        sum.Add(pBuffer.get(), nWant);
        nAt += nWant;
    }
    BYTE stored[nChecksumLength] = {};
    if (ReadAt(fd, stored, nChecksumLength, nBody, strPath) != nChecksumLength ||
        GetNumber(stored, 8) != sum.Get())
        return false;

    BYTE head[nHeadLength] = {};
    if (ReadAt(fd, head, nHeadLength, 0, strPath) != nHeadLength ||
        std::string_view(reinterpret_cast<const char*>(head), nMagicLength) != szMagic)
        return false;
    journal.nDevice = GetNumber(head + nMagicLength, 8);
    journal.nInode = GetNumber(head + nMagicLength + 8, 8);
    journal.nOldLength = GetNumber(head + nMagicLength + 16, 8);
    journal.nNewLength = GetNumber(head + nMagicLength + 24, 8);
    const ULONGLONG nPathLength = GetNumber(head + nMagicLength + 32, 4);
    if (nPathLength == 0 || nPathLength > nMaxPathLength || nHeadLength + nPathLength + 4 > nBody)
        return false;
    journal.strPath.assign(static_cast<size_t>(nPathLength), '\0');
    BYTE count[4] = {};
    if (ReadAt(fd, reinterpret_cast<BYTE*>(journal.strPath.data()), journal.strPath.size(),
               nHeadLength, strPath) != journal.strPath.size() ||
        ReadAt(fd, count, 4, nHeadLength + nPathLength, strPath) != 4)
        return false;
    ULONGLONG nAt = nHeadLength + nPathLength + 4;
    const ULONGLONG nParts = GetNumber(count, 4);
    for (ULONGLONG i = 0; i < nParts; ++i)
    {
        BYTE part[16] = {};
        if (nAt + 16 > nBody || ReadAt(fd, part, 16, nAt, strPath) != 16)
            return false;
        tagJOURNAL::tagPART entry;
        entry.nOffset = GetNumber(part, 8);
        entry.nLength = GetNumber(part + 8, 8);
        entry.nJournalOffset = nAt + 16;
        if (entry.nLength > nBody - entry.nJournalOffset ||
            entry.nOffset + entry.nLength > journal.nOldLength)
            return false;
        nAt = entry.nJournalOffset + entry.nLength;
        journal.arrParts.push_back(entry);
    }
    return nAt == nBody && journal.strPath[0] == '/';
}

// Puts the journal's old bytes back into the file, cuts it to its old length and flushes it.
// Throws CFileException.
void ApplyJournal(int fdJournal, const std::vector<tagJOURNAL::tagPART>& arrParts,
                  ULONGLONG nOldLength, int fdFile, const CString& strPath)
{
    std::unique_ptr<BYTE[]> pBuffer = NewBuffer(strPath);
    for (const tagJOURNAL::tagPART& part : arrParts)
    {
        for (ULONGLONG nDone = 0; nDone < part.nLength;)
        {
            const size_t nWant =
                static_cast<size_t>(std::min<ULONGLONG>(part.nLength - nDone, nBlockSize));
            if (ReadAt(fdJournal, pBuffer.get(), nWant, part.nJournalOffset + nDone, strPath) !=
                nWant)
                ThrowErrno(EIO, strPath);
            WriteAt(fdFile, pBuffer.get(), nWant, part.nOffset + nDone, strPath);
            nDone += nWant;
        }
    }
    if (::ftruncate(fdFile, static_cast<off_t>(nOldLength)) != 0 || ::fsync(fdFile) != 0)
        ThrowErrno(errno, strPath);
}

std::string JournalName(ULONGLONG nDevice, ULONGLONG nInode)
{
    char szName[64] = {};
    std::snprintf(szName, sizeof(szName), "%016llx-%016llx",
                  static_cast<unsigned long long>(nDevice),
                  static_cast<unsigned long long>(nInode));
    return szName;
}

// The folders journals live in, in the order a new one tries them: the state folder, which
// outlives a restart, then the temporary folder.
std::vector<std::string> JournalFolders()
{
    std::vector<std::string> arrFolders;
    CString strFolder;
    if (GetStateFolder(strFolder))
        arrFolders.push_back(Path::ToNative(strFolder));
    if (GetTempFolder(strFolder))
        arrFolders.push_back(Path::ToNative(strFolder));
    return arrFolders;
}

void RemoveEntry(int fdFolder, const std::string& strName)
{
    if (::unlinkat(fdFolder, strName.c_str(), 0) == 0)
        (void)::fsync(fdFolder);
}

bool EndsWith(std::string_view str, std::string_view end)
{
    return str.size() > end.size() && str.substr(str.size() - end.size()) == end;
}

// A journal found in a folder at start: puts its file back when it can. True when it did.
bool RecoverJournalOrThrow(int fdFolder, const std::string& strName)
{
    CDescriptor journal(
        ::openat(fdFolder, strName.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (journal.Get() < 0)
        return false;
    // Locked: the rewrite is still running in another process.
    if (!Lock(journal.Get()))
        return false;
    tagJOURNAL entry;
    if (!ReadJournal(journal.Get(), entry))
    {
        // Cut short before it was complete: the file was not touched yet.
        RemoveEntry(fdFolder, strName);
        return false;
    }
    const CString strPath = Path::FromNative(entry.strPath);
    CDescriptor file(
        ::open(entry.strPath.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0)
    {
        // Gone: there is nothing left to put back. Anything else may pass (a volume not
        // mounted yet): a later start tries again.
        if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP)
            RemoveEntry(fdFolder, strName);
        return false;
    }
    struct stat st = {};
    if (::fstat(file.Get(), &st) != 0)
        return false;
    if (!S_ISREG(st.st_mode) || static_cast<ULONGLONG>(st.st_dev) != entry.nDevice ||
        static_cast<ULONGLONG>(st.st_ino) != entry.nInode ||
        !entry.FitsLength(static_cast<ULONGLONG>(st.st_size)))
    {
        // Another file took the name since.
        RemoveEntry(fdFolder, strName);
        return false;
    }
    // Another process holds the file: a later start tries again.
    if (!Lock(file.Get()))
        return false;
    ApplyJournal(journal.Get(), entry.arrParts, entry.nOldLength, file.Get(), strPath);
    RemoveEntry(fdFolder, strName);
    return true;
}

bool RecoverJournal(int fdFolder, const std::string& strName)
{
    try
    {
        return RecoverJournalOrThrow(fdFolder, strName);
    }
    catch (const CFileException&)
    {
        // It could not be read: a later start tries again.
        return false;
    }
}

// A journal's temporary file whose writer is gone.
void RemoveStaleTemp(int fdFolder, const std::string& strName)
{
    CDescriptor fd(
        ::openat(fdFolder, strName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() >= 0 && ::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0)
        ::unlinkat(fdFolder, strName.c_str(), 0);
}

} // namespace

int RecoverInterruptedSaves()
{
    int nRecovered = 0;
    try
    {
        for (const std::string& strFolder : JournalFolders())
        {
            CDescriptor folder(::open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (folder.Get() < 0)
                continue;
            std::vector<std::string> arrJournals;
            std::vector<std::string> arrTemps;
            const int fdList = ::dup(folder.Get());
            DIR* pDir = fdList >= 0 ? ::fdopendir(fdList) : nullptr;
            if (!pDir)
            {
                if (fdList >= 0)
                    ::close(fdList);
                continue;
            }
            while (const struct dirent* pEntry = ::readdir(pDir))
            {
                const std::string_view name(pEntry->d_name);
                if (EndsWith(name, szJournalEnd))
                    arrJournals.emplace_back(name);
                else if (EndsWith(name, std::string(szJournalEnd) + szTempEnd))
                    arrTemps.emplace_back(name);
            }
            ::closedir(pDir);
            for (const std::string& strName : arrJournals)
                nRecovered += RecoverJournal(folder.Get(), strName) ? 1 : 0;
            for (const std::string& strName : arrTemps)
                RemoveStaleTemp(folder.Get(), strName);
        }
    }
    catch (...)
    {
        // Memory ran out: what is left waits for the next start.
    }
    return nRecovered;
}

// --- CSaveJournal ---

void CSaveJournal::CheckInterrupted(int fdFile, const CString& strPath)
{
    struct stat st = {};
    if (::fstat(fdFile, &st) != 0)
        ThrowErrno(errno, strPath);
    const std::string strName =
        JournalName(static_cast<ULONGLONG>(st.st_dev), static_cast<ULONGLONG>(st.st_ino)) +
        szJournalEnd;
    for (const std::string& strFolder : JournalFolders())
    {
        CDescriptor folder(::open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.Get() < 0)
            continue;
        CDescriptor old(
            ::openat(folder.Get(), strName.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (old.Get() < 0)
            continue;
        if (!Lock(old.Get()))
            ThrowReason(EBUSY, strPath, FAILURE_IN_USE);
        tagJOURNAL entry;
        if (ReadJournal(old.Get(), entry) && entry.FitsLength(static_cast<ULONGLONG>(st.st_size)))
        {
            ApplyJournal(old.Get(), entry.arrParts, entry.nOldLength, fdFile, strPath);
            RemoveEntry(folder.Get(), strName);
            ThrowReason(ESTALE, strPath, FAILURE_SAVE_UNDONE);
        }
        RemoveEntry(folder.Get(), strName);
    }
}

CSaveJournal::CSaveJournal(int fdFile, const CString& strPath, const std::string& strRealPath,
                           ULONGLONG nOldLength, ULONGLONG nNewLength,
                           const std::vector<tagFILERANGE>& arrRanges, std::function<void()> step)
    : m_fdFile(fdFile), m_strPath(strPath), m_nOldLength(nOldLength), m_step(std::move(step))
{
    struct stat st = {};
    if (::fstat(fdFile, &st) != 0)
        ThrowErrno(errno, strPath);
    m_strName = JournalName(static_cast<ULONGLONG>(st.st_dev), static_cast<ULONGLONG>(st.st_ino)) +
                szJournalEnd;
    const std::string strTemp = m_strName + szTempEnd;
    const std::vector<std::string> arrFolders = JournalFolders();

    // The first folder that takes the journal.
    for (const std::string& strFolder : arrFolders)
    {
        CDescriptor folder(::open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.Get() < 0)
            continue;
        const int nFlags = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
        int fd = ::openat(folder.Get(), strTemp.c_str(), nFlags, 0600);
        if (fd < 0 && errno == EEXIST)
        {
            // Left by a rewrite of this file that died before its journal was complete.
            RemoveStaleTemp(folder.Get(), strTemp);
            fd = ::openat(folder.Get(), strTemp.c_str(), nFlags, 0600);
        }
        if (fd < 0)
            continue;
        m_fdFolder = folder.Release();
        m_fdJournal = fd;
        break;
    }
    if (m_fdJournal < 0)
        ThrowReason(ENOENT, strPath, FAILURE_NO_JOURNAL);

    bool bRenamed = false;
    try
    {
        if (!Lock(m_fdJournal))
            ThrowErrno(errno, strPath);
        std::string strHead(szMagic, nMagicLength);
        PutNumber(strHead, static_cast<ULONGLONG>(st.st_dev), 8);
        PutNumber(strHead, static_cast<ULONGLONG>(st.st_ino), 8);
        PutNumber(strHead, nOldLength, 8);
        PutNumber(strHead, nNewLength, 8);
        PutNumber(strHead, strRealPath.size(), 4);
        strHead += strRealPath;
        PutNumber(strHead, arrRanges.size(), 4);

        CChecksum sum;
        ULONGLONG nAt = 0;
        auto put = [&](const BYTE* p, size_t n)
        {
            WriteAt(m_fdJournal, p, n, nAt, strPath);
            sum.Add(p, n);
            nAt += n;
        };
        put(reinterpret_cast<const BYTE*>(strHead.data()), strHead.size());
        m_step();
        std::unique_ptr<BYTE[]> pBuffer = NewBuffer(strPath);
        for (const tagFILERANGE& range : arrRanges)
        {
            std::string strRange;
            PutNumber(strRange, range.nOffset, 8);
            PutNumber(strRange, range.nLength, 8);
            put(reinterpret_cast<const BYTE*>(strRange.data()), strRange.size());
            m_arrKept.push_back({range, nAt});
            for (ULONGLONG nDone = 0; nDone < range.nLength;)
            {
                const size_t nWant =
                    static_cast<size_t>(std::min<ULONGLONG>(range.nLength - nDone, nBlockSize));
                // Another program that ignores locks cut the file meanwhile: no guessing.
                if (ReadAt(fdFile, pBuffer.get(), nWant, range.nOffset + nDone, strPath) != nWant)
                    ThrowErrno(ESTALE, strPath);
                put(pBuffer.get(), nWant);
                nDone += nWant;
                m_step();
            }
        }
        BYTE checksum[nChecksumLength] = {};
        for (size_t i = 0; i < nChecksumLength; ++i)
            checksum[i] = static_cast<BYTE>((sum.Get() >> (8 * i)) & 0xFF);
        WriteAt(m_fdJournal, checksum, nChecksumLength, nAt, strPath);
        m_step();
        if (::fsync(m_fdJournal) != 0)
            ThrowErrno(errno, strPath);
        m_step();
        // Complete and on disk: only now does it take the name a start looks for.
        if (::renameat(m_fdFolder, strTemp.c_str(), m_fdFolder, m_strName.c_str()) != 0)
            ThrowErrno(errno, strPath);
        bRenamed = true;
        m_step();
        if (::fsync(m_fdFolder) != 0)
            ThrowErrno(errno, strPath);
        m_step();
    }
    catch (...)
    {
        ::unlinkat(m_fdFolder, bRenamed ? m_strName.c_str() : strTemp.c_str(), 0);
        ::close(m_fdJournal);
        ::close(m_fdFolder);
        throw;
    }
}

CSaveJournal::~CSaveJournal()
{
    if (m_fdJournal >= 0)
        ::close(m_fdJournal);
    if (m_fdFolder >= 0)
        ::close(m_fdFolder);
}

void CSaveJournal::ReadOld(ULONGLONG nOffset, BYTE* pData, size_t nCount) const
{
    while (nCount > 0)
    {
        const auto it = std::find_if(m_arrKept.begin(), m_arrKept.end(),
                                     [nOffset](const tagKEPT& kept) {
                                         return nOffset >= kept.range.nOffset &&
                                                nOffset < kept.range.nOffset + kept.range.nLength;
                                     });
        if (it == m_arrKept.end())
            ThrowErrno(EINVAL, m_strPath);
        const ULONGLONG nInside = nOffset - it->range.nOffset;
        const size_t nPart =
            static_cast<size_t>(std::min<ULONGLONG>(nCount, it->range.nLength - nInside));
        if (ReadAt(m_fdJournal, pData, nPart, it->nJournalOffset + nInside, m_strPath) != nPart)
            ThrowErrno(EIO, m_strPath);
        pData += nPart;
        nCount -= nPart;
        nOffset += nPart;
    }
}

void CSaveJournal::Remove()
{
    // A journal that cannot be removed is emptied, which makes it one a start discards: it
    // must not put back a file whose rewrite is complete.
    if (::unlinkat(m_fdFolder, m_strName.c_str(), 0) != 0)
    {
        (void)::ftruncate(m_fdJournal, 0);
        (void)::fsync(m_fdJournal);
    }
    m_step();
    (void)::fsync(m_fdFolder);
    m_step();
    ::close(m_fdJournal);
    m_fdJournal = -1;
}

void CSaveJournal::Complete()
{
    if (m_fdJournal >= 0)
        Remove();
}

void CSaveJournal::Restore()
{
    if (m_fdJournal < 0)
        return;
    std::vector<tagJOURNAL::tagPART> arrParts;
    for (const tagKEPT& kept : m_arrKept)
        arrParts.push_back({kept.range.nOffset, kept.range.nLength, kept.nJournalOffset});
    try
    {
        ApplyJournal(m_fdJournal, arrParts, m_nOldLength, m_fdFile, m_strPath);
    }
    catch (const CFileException&)
    {
        // The journal stays: the next start puts the file back.
        return;
    }
    Remove();
}

} // namespace Tags

#endif
