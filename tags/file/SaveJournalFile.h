// The journal file of a rewrite in place, as its writer and the recovery at start share it:
// its layout (see SaveJournal.h), reading and checking it, putting its bytes back, and where
// journals live. POSIX systems only.
#pragma once

#ifndef _WIN32

#include "base/FileException.h"
#include "base/String.h"
#include "base/Types.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace Tags::SaveJournalFile
{

inline constexpr char szMagic[] = "TWSAVEJ1";
inline constexpr size_t nMagicLength = sizeof(szMagic) - 1;
inline constexpr char szJournalEnd[] = ".journal";
inline constexpr char szTempEnd[] = ".tmp";
inline constexpr size_t nBlockSize = 256 * 1024;
// Magic, device, inode, old and new length, path length; then the path and the range count.
inline constexpr size_t nHeadLength = nMagicLength + 4 * 8 + 4;
inline constexpr size_t nChecksumLength = 8;
inline constexpr size_t nMaxPathLength = 64 * 1024;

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

inline void PutNumber(std::string& str, ULONGLONG n, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        str += static_cast<char>((n >> (8 * i)) & 0xFF);
}

inline ULONGLONG GetNumber(const BYTE* p, int nBytes)
{
    ULONGLONG n = 0;
    for (int i = nBytes - 1; i >= 0; --i)
        n = (n << 8) | p[i];
    return n;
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

[[noreturn]] void ThrowErrno(int nErr, const CString& strPath);

[[noreturn]] void ThrowReason(int nErr, const CString& strPath, const char16_t* pszReason);

void WriteAt(int fd, const BYTE* p, size_t n, ULONGLONG nOffset, const CString& strPath);

// Up to n bytes from nOffset; fewer only at the end of the file.
size_t ReadAt(int fd, BYTE* p, size_t n, ULONGLONG nOffset, const CString& strPath);

std::unique_ptr<BYTE[]> NewBuffer(const CString& strPath);

// Takes the lock that tells a running rewrite from a dead one. A file system without locks
// has none to take.
bool Lock(int fd);

// Reads and checks the journal; false when it is damaged or cut short.
bool ReadJournal(int fd, tagJOURNAL& journal);

// Puts the journal's old bytes back into the file, cuts it to its old length and flushes it.
// Throws CFileException.
void ApplyJournal(int fdJournal, const std::vector<tagJOURNAL::tagPART>& arrParts,
                  ULONGLONG nOldLength, int fdFile, const CString& strPath);

std::string JournalName(ULONGLONG nDevice, ULONGLONG nInode);

// The folders journals live in, in the order a new one tries them: the state folder, which
// outlives a restart, then the temporary folder.
std::vector<std::string> JournalFolders();

void RemoveEntry(int fdFolder, const std::string& strName);

// A journal's temporary file whose writer is gone.
void RemoveStaleTemp(int fdFolder, const std::string& strName);

} // namespace Tags::SaveJournalFile

#endif
