/*
 * Implements the journal helpers on POSIX: positioned reads and writes that retry on EINTR, errors
 * thrown as CFileException, the advisory lock, parsing and checking a journal, and copying its
 * saved ranges back into the target file. ReadJournal fills a tagJOURNAL whose parts ApplyJournal
 * then consumes, so a journal is read and checked before it is applied. Both stream through one
 * buffer in nBlockSize pieces. A journal is believed only after its whole body hashes to the
 * trailing checksum.
 */
#ifndef _WIN32

#include "tags/file/SaveJournalFile.h"

#include "base/Path.h"
#include "base/PrivateFolder.h"
#include "tags/file/FileEx.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <new>
#include <string_view>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace Tags::SaveJournalFile
{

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

void WriteAt(int fd, const BYTE* p, size_t n, ULONGLONG nOffset, const CString& strPath)
{
    while (n > 0)
    {
        // Each call is capped at 1 << 30 bytes; a partial write advances p, n and nOffset and
        // loops.
        const ssize_t r =
            ::pwrite(fd, p, std::min<size_t>(n, 1u << 30), static_cast<off_t>(nOffset));
        if (r < 0)
        {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno, strPath);
        }
        // A write that makes no progress would loop forever, so it is reported as out of space.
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
    // Reads until n bytes or end of file (pread returns 0), so a short count means the file ended,
    // which callers treat as a cut-short file.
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
        // The block is left uninitialised, since each use fills it before reading it.
        return std::make_unique_for_overwrite<BYTE[]>(nBlockSize);
    }
    catch (const std::bad_alloc&)
    {
        ThrowReason(ENOMEM, strPath, FAILURE_NO_MEMORY);
    }
}

// Takes the lock that tells a running rewrite from a dead one. A file system without locks
// has none to take.
bool Lock(int fd)
{
    // A non-blocking exclusive flock fails when another open file description already holds it.
    // ENOLCK, EOPNOTSUPP and ENOTSUP count as success because the file system has no locks. errno
    // is read only after flock has failed.
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno == ENOLCK || errno == EOPNOTSUPP ||
           errno == ENOTSUP;
}

// Reads and checks the journal; false when it is damaged or cut short.
bool ReadJournal(int fd, tagJOURNAL& journal)
{
    const CString strPath;
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const ULONGLONG nSize = static_cast<ULONGLONG>(st.st_size);
    // Anything shorter than the head, a range count and the checksum (44 + 4 + 8 = 56 bytes)
    // cannot be complete.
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
    // Little-endian fields after the 8-byte magic: device at byte 8, inode at 16, old length at
    // 24, new length at 32, and the 4-byte path length at 40.
    journal.nDevice = GetNumber(head + nMagicLength, 8);
    journal.nInode = GetNumber(head + nMagicLength + 8, 8);
    journal.nOldLength = GetNumber(head + nMagicLength + 16, 8);
    journal.nNewLength = GetNumber(head + nMagicLength + 24, 8);
    const ULONGLONG nPathLength = GetNumber(head + nMagicLength + 32, 4);
    // The path is bounded before it is allocated. Example: a 20-byte path puts the range count at
    // bytes 64..67 and the first range header at 68.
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
        // The length is compared with what remains of the body; this cannot wrap because nAt + 16
        // <= nBody was just checked. Each range must also lie within the old length.
        if (entry.nLength > nBody - entry.nJournalOffset ||
            entry.nOffset + entry.nLength > journal.nOldLength)
            return false;
        nAt = entry.nJournalOffset + entry.nLength;
        journal.arrParts.push_back(entry);
    }
    // The ranges must end exactly at the checksum, and the path must be absolute because recovery
    // opens it by itself.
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
    // Truncating after the copies drops whatever the rewrite appended past the old length. The
    // fsync makes the restored file durable before the caller removes the journal.
    if (::ftruncate(fdFile, static_cast<off_t>(nOldLength)) != 0 || ::fsync(fdFile) != 0)
        ThrowErrno(errno, strPath);
}

std::string JournalName(ULONGLONG nDevice, ULONGLONG nInode)
{
    // Two 16-digit hex numbers and a dash: device 0x801 with inode 12 gives
    // 0000000000000801-000000000000000c.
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
    // The folder is flushed only when the unlink succeeded, so that the removal lasts through a
    // crash.
    if (::unlinkat(fdFolder, strName.c_str(), 0) == 0)
        (void)::fsync(fdFolder);
}

// A journal's temporary file whose writer is gone.
void RemoveStaleTemp(int fdFolder, const std::string& strName)
{
    CDescriptor fd(
        ::openat(fdFolder, strName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    // The temp is removed only when its lock can be taken, that is, when no writer holds it.
    if (fd.Get() >= 0 && ::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0)
        ::unlinkat(fdFolder, strName.c_str(), 0);
}

} // namespace Tags::SaveJournalFile

#endif
