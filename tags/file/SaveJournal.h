// The journal of a rewrite in place. A file whose identity a replacement would lose (another
// link to it, an owner this user cannot give a new file, a folder this user may not write) is
// rewritten where it is; before its first byte is overwritten, the old bytes of every range the
// rewrite overwrites and the old length go to a journal in the user's private state folder
// (base/PrivateFolder.h; the private temporary folder when there is none), flushed with its
// folder. The rewrite's end removes it. When the process dies midway, the next start of the
// program or of any of its tools puts the old bytes back before it touches any file, so the
// file is the old one or the new one, never a mix.
//
// The journal file, named after the file's device and inode ("<dev>-<ino>.journal", written as
// ".tmp" first and renamed once complete): the magic "TWSAVEJ1", then little-endian the device,
// the inode, the old length and the new length (8 bytes each), the real path's length (4 bytes)
// and its bytes, the number of ranges (4 bytes) and per range its offset and length (8 bytes
// each) and its old bytes; last an FNV-1a checksum (8 bytes) of everything before it. A journal
// that is cut short or damaged fails the checksum and is discarded: the file was not touched.
#pragma once

#include "base/String.h"
#include "base/Types.h"

#include <functional>
#include <string>
#include <vector>

namespace Tags
{

// Puts back every file whose rewrite in place was interrupted and removes the journals that are
// done with: complete ones of files that are gone or replaced, damaged ones, and the temporary
// files of journals never completed. Journals of rewrites still running (another process holds
// their lock) and of files that another process holds are left for a later start. Cheap when
// there is no journal. Returns the number of files put back. Never throws.
int RecoverInterruptedSaves();

// A range of the file: its offset and length.
struct tagFILERANGE
{
    ULONGLONG nOffset = 0;
    ULONGLONG nLength = 0;
};

// The journal of one rewrite in place (POSIX systems only).
class CSaveJournal
{
public:
    // Before any write to the open file fdFile: a journal that an interrupted rewrite of the
    // same file left (while this process ran already) is discarded when damaged; otherwise its
    // bytes are put back and the write refused (FAILURE_SAVE_UNDONE), since what the caller read
    // is not what the file held. Throws CFileException.
    static void CheckInterrupted(int fdFile, const CString& strPath);

    // Writes the journal of the ranges of the open file fdFile (at strRealPath, nOldLength
    // bytes long, to become nNewLength bytes long) and makes it durable; step is called after
    // each write, flush and rename. Throws CFileException, with the file untouched.
    CSaveJournal(int fdFile, const CString& strPath, const std::string& strRealPath,
                 ULONGLONG nOldLength, ULONGLONG nNewLength,
                 const std::vector<tagFILERANGE>& arrRanges, std::function<void()> step);
    // The journal stays on disk unless Complete or Restore removed it.
    ~CSaveJournal();
    CSaveJournal(const CSaveJournal&) = delete;
    CSaveJournal& operator=(const CSaveJournal&) = delete;

    // Writes nCount new bytes at nOffset of the file. Throws CFileException.
    void Write(const BYTE* pData, size_t nCount, ULONGLONG nOffset) const;
    // Reads nCount old bytes from nOffset of the file, which lie in the kept ranges. Throws
    // CFileException.
    void ReadOld(ULONGLONG nOffset, BYTE* pData, size_t nCount) const;
    // The rewrite is complete and flushed: the journal goes.
    void Complete();
    // The rewrite failed: the old bytes and length go back (flushed), then the journal. When
    // that fails too, the journal stays for the next start. Never throws.
    void Restore();

private:
    void Remove();

    int m_fdFile = -1;
    CString m_strPath;
    int m_fdFolder = -1;
    int m_fdJournal = -1;
    std::string m_strName;
    ULONGLONG m_nOldLength = 0;
    // The kept ranges, each with the offset of its bytes in the journal.
    struct tagKEPT
    {
        tagFILERANGE range;
        ULONGLONG nJournalOffset = 0;
    };
    std::vector<tagKEPT> m_arrKept;
    std::function<void()> m_step;
};

} // namespace Tags
