// The journal of a rewrite in place on POSIX systems.
#ifndef _WIN32

#include "tags/file/SaveJournal.h"

#include "base/FileException.h"
#include "base/Path.h"
#include "base/PrivateFolder.h"
#include "tags/file/FileEx.h"
#include "tags/file/SaveJournalFile.h"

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

using namespace SaveJournalFile;

namespace
{

// The name must be strictly longer than the ending, so a bare ".journal" is not taken.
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
    // A journal that Remove emptied has size 0, fails ReadJournal's size check and is discarded
    // below.
    tagJOURNAL entry;
    if (!ReadJournal(journal.Get(), entry))
    {
        // Cut short before it was complete: the file was not touched yet.
        RemoveEntry(fdFolder, strName);
        return false;
    }
    const CString strPath = Path::FromNative(entry.strPath);
    // The path is opened, then its identity is confirmed by device and inode, since the name may
    // now belong to another file.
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
    // The size must lie between the old and new lengths. Example: old 1000 and new 1200 accept
    // 1000..1200 and reject 900.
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
    // The journal is removed only after the file is restored and flushed. A crash in between
    // leaves it for a later start, which writes the same bytes again.
    ApplyJournal(journal.Get(), entry.arrParts, entry.nOldLength, file.Get(), strPath);
    RemoveEntry(fdFolder, strName);
    return true;
}

// A CFileException leaves the journal for a later start; other exceptions pass up to
// RecoverInterruptedSaves.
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

} // namespace

// Returns how many files were put back. In each folder, complete journals are handled first and
// stale temps after them.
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
            // closedir also closes the descriptor that fdopendir took, so a duplicate is listed
            // and folder stays open for the openat calls below.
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
                // A ".journal.tmp" name does not end in ".journal", so each name goes into at most
                // one list.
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
    // Looks for a journal named after this file's device and inode in each folder. If it is
    // locked, another rewrite is running (EBUSY). A valid journal that fits the current size is
    // replayed, and the caller gets ESTALE with FAILURE_SAVE_UNDONE; any other journal is removed.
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
    // The name comes from device and inode, so recovery can match the journal to its file without
    // relying on the path.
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
        // O_EXCL makes creation fail on a leftover temp, which is how one from a dead writer is
        // found. Mode 0600 keeps the copied old bytes readable by the owner only.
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
        // The lock is taken before any byte is written, so RemoveStaleTemp in another process
        // cannot delete the temp while it is being written.
        if (!Lock(m_fdJournal))
            ThrowErrno(errno, strPath);
        // This is the layout ReadJournal parses. Example: a 20-byte path makes a 44 + 20 + 4 =
        // 68-byte head.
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
        // Each byte written through put is also hashed and advances nAt, which keeps the checksum
        // and offsets in step with the file.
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
            // nAt is now just past this range's 16-byte header, where its old bytes begin; ReadOld
            // and Restore read from there.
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
        // The checksum is written outside put, so it does not hash itself.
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
        // From here on, cleanup must unlink the final name rather than the temp.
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
        // The descriptors are closed by hand because a destructor does not run for a constructor
        // that throws.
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

void CSaveJournal::Write(const BYTE* pData, size_t nCount, ULONGLONG nOffset) const
{
    WriteAt(m_fdFile, pData, nCount, nOffset, m_strPath);
}

// Old bytes come from the journal, since the file may already be overwritten, and a request is
// split at range boundaries. Example: with ranges [0,100) and [100,150), offset 90 and count 20
// read 10 bytes from each range. A byte in no kept range gives EINVAL.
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
    // -1 turns later calls to Complete and Restore into no-ops; m_fdFolder stays open for the
    // destructor.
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
    // The parts are rebuilt from m_arrKept rather than by reading the journal back.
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
