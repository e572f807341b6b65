/*
 * Records what tag writes and renames did to files so they can be put back, and puts them back
 * newest first. Before a write, KeepTags copies the file's ID3v2 head, its ID3v1 tail and short
 * samples of the audio beside them. After the write, TagsWritten checks that only the tags moved,
 * fingerprints the new tags and marks the entry done; FileRenamed records a rename as done at
 * once. Kept bytes stay in memory while a shared budget allows and otherwise go to a spill file in
 * the spill folder, which the destructor deletes. Undo walks the entries from last to first,
 * checks that each file still carries the stamp and fingerprint the change left, restores it and
 * reports what it restored.
 */
#include "browser/FileChange.h"

#include "base/FileException.h"
#include "base/Path.h"
#include "browser/DiagnosticMessages.h"
#include "browser/FileMove.h"
#include "res/StringTable.h"
#include "tags/file/MpegFile.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <new>
#include <random>
#include <system_error>

namespace
{

// The fixed size of an ID3v1 tag at the end of a file.
constexpr UINT ID3V1_BLOCK = 128;
// How much of the audio beside the tags is compared after a write, to be sure the write moved
// nothing but the tags.
constexpr ULONGLONG SAMPLE_LENGTH = 64;

using Bytes = std::vector<BYTE>;

// nLength bytes from nPosition; throws CFileException when the file ends before.
Bytes ReadAt(CFile& file, ULONGLONG nPosition, ULONGLONG nLength)
{
    // A zero length gives an empty vector after the seek, without reading.
    Bytes bytes(static_cast<size_t>(nLength));
    file.Seek(static_cast<LONGLONG>(nPosition), CFile::begin);
    size_t nDone = 0;
    while (nDone < bytes.size())
    {
        // CFile::Read takes a UINT count, so a long range is read in pieces of at most 1 << 30
        // bytes.
        const UINT nRead =
            file.Read(bytes.data() + nDone,
                      static_cast<UINT>(std::min<size_t>(bytes.size() - nDone, 1u << 30)));
        // A read of 0 bytes before the range is full means the file is shorter than asked, which
        // is thrown rather than returned as short data.
        if (nRead == 0)
            throw CFileException(CFileException::endOfFile, -1, file.GetFilePath());
        nDone += nRead;
    }
    return bytes;
}

// FNV-1a over the head and the tail: a fingerprint of what a write left, not a defence.
ULONGLONG Fingerprint(const Bytes& head, const Bytes& tail)
{
    // The byte 0xFF mixed in after each part marks where that part ends, so head "AB" with an
    // empty tail hashes differently from head "A" with tail "B".
    ULONGLONG nHash = 14695981039346656037ULL;
    auto add = [&nHash](const Bytes& bytes)
    {
        for (const BYTE b : bytes)
            nHash = (nHash ^ b) * 1099511628211ULL;
        nHash = (nHash ^ 0xFF) * 1099511628211ULL;
    };
    add(head);
    add(tail);
    return nHash;
}

// Diagnostics are optional: a null pDiag drops the message.
void AddMessage(CDiagnosticMessages* pDiag, UINT nID, const CString& strPath)
{
    if (pDiag)
        pDiag->AddMessage(Res::FormatResourceString(nID, strPath));
}

void AddWriteFailure(CDiagnosticMessages* pDiag, const CString& strPath, const CString& strCause)
{
    if (pDiag)
        pDiag->AddMessage(Res::FormatWriteFailure(strPath, strCause));
}

// The cause shown when kept bytes held in the spill file cannot be read back during Undo.
constexpr char16_t szKeptBytesLost[] = u"What Undo kept of the file could not be read back.";

} // namespace

// One block of kept bytes: in memory in bytes, or in the spill file at nOffset when bInFile is
// set. nLength is the block's size in both cases.
struct CFileChange::tagKEPTBYTES
{
    Bytes bytes;
    BOOL bInFile = FALSE;
    ULONGLONG nOffset = 0;
    ULONGLONG nLength = 0;
};

// One change to one file. A tag write fills head, tail, the audio samples and the new sizes; a
// rename fills only the paths and stamps.
struct CFileChange::tagFILEENTRY
{
    CString strPath;    // where the change left the file
    CString strOldPath; // a rename: its name before
    BOOL bTags = FALSE; // its tags were kept ...
    BOOL bDone = FALSE; // ... and written, or it was renamed
    tagKEPTBYTES head;
    tagKEPTBYTES tail;
    ULONGLONG nOldLength = 0;
    Bytes firstAudio; // the bytes after the old head ...
    Bytes lastAudio;  // ... and before the old tail
    ULONGLONG nNewHead = 0;
    ULONGLONG nNewTail = 0;
    ULONGLONG nFingerprint = 0;
    Tags::tagFILESTAMP stampBefore;
    Tags::tagFILESTAMP stamp; // after the change
};

CFileChange::CFileChange(const CString& strName, tagUNDOBUDGET* pBudget,
                         const CString& strSpillFolder)
    : m_strName(strName), m_pBudget(pBudget), m_strSpillFolder(strSpillFolder)
{
}

// Gives the in-memory bytes back to the shared budget. The spill file is closed, by resetting the
// pointer, before it is deleted; an error while deleting is ignored.
CFileChange::~CFileChange()
{
    for (auto& pEntry : m_entries)
    {
        Release(pEntry->head);
        Release(pEntry->tail);
    }
    if (m_pSpill)
    {
        m_pSpill.reset();
        std::error_code error;
        std::filesystem::remove(std::filesystem::path(Path::ToNative(m_strSpillPath)), error);
    }
}

// Counts only the entries that are done; kept tags whose write was never confirmed do not count.
int CFileChange::GetFileCount() const
{
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(),
                                          [](const auto& pEntry) { return pEntry->bDone; }));
}

// Bytes go to memory when they fit the budget, when there is no budget, when there is no spill
// folder, or when there are none; in those cases the budget may end up above its bound. Otherwise
// they are appended to the spill file. Example: bound 1000, used 900, 200 bytes: they do not fit,
// so with a spill folder they are written at the spill file's current end and that offset is kept.
BOOL CFileChange::Keep(const Bytes& bytes, tagKEPTBYTES& kept)
{
    kept.nLength = bytes.size();
    const bool bFits = !m_pBudget || m_pBudget->nUsed + bytes.size() <= m_pBudget->nBound;
    if (bFits || m_strSpillFolder.IsEmpty() || bytes.empty())
    {
        kept.bytes = bytes;
        if (m_pBudget)
            m_pBudget->nUsed += bytes.size();
        return TRUE;
    }
    try
    {
        if (!m_pSpill)
        {
            // A name no other change of this or another instance uses; the clock and the
            // object's address vary it also where the random device does not.
            std::random_device random;
            // The random device is read twice for 64 bits, then mixed with the clock and this
            // object's address.
            const ULONGLONG nName =
                ((static_cast<ULONGLONG>(random()) << 32) ^ random()) ^
                static_cast<ULONGLONG>(
                    std::chrono::steady_clock::now().time_since_epoch().count()) ^
                reinterpret_cast<std::uintptr_t>(this);
            m_strSpillPath = m_strSpillFolder + FormatString(u"undo-%016llx.tmp", nName);
            auto pSpill = std::make_unique<CFile>();
            // The file is opened exclusively. When it cannot be created, the bytes are not kept at
            // all and the caller gets FALSE.
            if (!pSpill->Open(m_strSpillPath,
                              CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive))
                return FALSE;
            m_pSpill = std::move(pSpill);
        }
        // The file's position is set from m_nSpillLength each time, because Load moves it when it
        // reads back earlier blocks.
        m_pSpill->Seek(static_cast<LONGLONG>(m_nSpillLength), CFile::begin);
        m_pSpill->Write(bytes.data(), static_cast<UINT>(bytes.size()));
        kept.bInFile = TRUE;
        kept.nOffset = m_nSpillLength;
        m_nSpillLength += bytes.size();
        return TRUE;
    }
    catch (const CFileException&)
    {
        return FALSE;
    }
}

// Memory blocks are copied out; spilled blocks are read back from the spill file, and a failed
// read gives FALSE instead of throwing.
BOOL CFileChange::Load(const tagKEPTBYTES& kept, Bytes& bytes) const
{
    if (!kept.bInFile)
    {
        bytes = kept.bytes;
        return TRUE;
    }
    try
    {
        bytes = ReadAt(*m_pSpill, kept.nOffset, kept.nLength);
        return TRUE;
    }
    catch (const CFileException&)
    {
        return FALSE;
    }
}

// Only in-memory bytes are counted in the budget. The count is lowered by at most its current
// value, so it never wraps below zero. Space used in the spill file is not reused.
void CFileChange::Release(tagKEPTBYTES& kept)
{
    if (!kept.bInFile && m_pBudget)
        m_pBudget->nUsed -= std::min<ULONGLONG>(m_pBudget->nUsed, kept.bytes.size());
    kept.bytes = Bytes();
}

// Returns the new entry's index, which is the key TagsWritten takes, or -1 when the file is not
// open, a read fails, memory runs out or the bytes cannot be kept.
int CFileChange::KeepTags(Tags::CMpegFile& file)
{
    if (file.m_hFile == INVALID_HANDLE_VALUE)
        return -1;
    try
    {
        auto pEntry = std::make_unique<tagFILEENTRY>();
        pEntry->strPath = file.GetFilePath();
        pEntry->bTags = TRUE;
        pEntry->stampBefore = file.GetFileStamp();
        const ULONGLONG nPosition = file.GetPosition();
        const ULONGLONG nLength = file.GetLength();
        // The head is the ID3v2 size, capped so that it never overlaps the tail. Example: length
        // 10000 with both tags and an ID3v2 size of 2048 gives tail 128, head 2048, audio 7824 and
        // samples of 64 bytes at 2048 and at 9808.
        const ULONGLONG nTail = file.HasID3v1() && nLength >= ID3V1_BLOCK ? ID3V1_BLOCK : 0;
        const ULONGLONG nHead =
            file.HasID3v2() ? std::min<ULONGLONG>(file.GetID3v2Size(), nLength - nTail) : 0;
        const ULONGLONG nAudio = nLength - nTail - nHead;
        const ULONGLONG nSample = std::min(nAudio, SAMPLE_LENGTH);
        const Bytes head = ReadAt(file, 0, nHead);
        const Bytes tail = ReadAt(file, nLength - nTail, nTail);
        pEntry->firstAudio = ReadAt(file, nHead, nSample);
        pEntry->lastAudio = ReadAt(file, nLength - nTail - nSample, nSample);
        // The caller's file position is restored, so the write that follows starts where it
        // expects.
        file.Seek(static_cast<LONGLONG>(nPosition), CFile::begin);
        pEntry->nOldLength = nLength;
        if (!Keep(head, pEntry->head) || !Keep(tail, pEntry->tail))
        {
            Release(pEntry->head);
            Release(pEntry->tail);
            return -1;
        }
        m_entries.push_back(std::move(pEntry));
        return static_cast<int>(m_entries.size()) - 1;
    }
    catch (const CFileException&)
    {
        return -1;
    }
    catch (const std::bad_alloc&)
    {
        return -1;
    }
}

// Keys out of range, entries for renames and entries already done are ignored.
void CFileChange::TagsWritten(int nKey, Tags::CMpegFile& file)
{
    if (nKey < 0 || nKey >= static_cast<int>(m_entries.size()))
        return;
    tagFILEENTRY& entry = *m_entries[static_cast<size_t>(nKey)];
    if (!entry.bTags || entry.bDone)
        return;
    try
    {
        const ULONGLONG nPosition = file.GetPosition();
        const ULONGLONG nLength = file.GetLength();
        const ULONGLONG nTail = file.HasID3v1() && nLength >= ID3V1_BLOCK ? ID3V1_BLOCK : 0;
        // The audio length is taken from the old file. The new head is whatever the new length
        // leaves after the new tail and that audio. Example: old audio 7824, new length 10500 with
        // ID3v1 gives a new head of 2548.
        const ULONGLONG nAudio = entry.nOldLength - entry.head.nLength - entry.tail.nLength;
        // The write replaced the tags and moved the audio as a whole; anything else and the
        // file is not one this change could put back.
        if (nLength < nTail + nAudio)
            return;
        const ULONGLONG nHead = nLength - nTail - nAudio;
        // The audio samples taken before the write must sit at the same distance from the new head
        // and from the new tail; otherwise the entry stays not done.
        if (ReadAt(file, nHead, entry.firstAudio.size()) != entry.firstAudio ||
            ReadAt(file, nLength - nTail - entry.lastAudio.size(), entry.lastAudio.size()) !=
                entry.lastAudio)
            return;
        // The fingerprint and stamp taken here are what UndoTags checks later, to see that nothing
        // touched the file since.
        entry.nFingerprint =
            Fingerprint(ReadAt(file, 0, nHead), ReadAt(file, nLength - nTail, nTail));
        entry.stamp = file.GetFileStamp();
        entry.strPath = file.GetFilePath();
        entry.nNewHead = nHead;
        entry.nNewTail = nTail;
        entry.bDone = TRUE;
        file.Seek(static_cast<LONGLONG>(nPosition), CFile::begin);
    }
    catch (const CFileException&)
    {
    }
    catch (const std::bad_alloc&)
    {
    }
    // Reached after a confirmed write or after a read or allocation threw. In the second case the
    // kept bytes can no longer be used, so they go back to the budget.
    if (!entry.bDone)
    {
        Release(entry.head);
        Release(entry.tail);
    }
}

// A rename keeps no bytes. The stamp before equals the stamp after because only the name changed.
// A file that cannot be opened under its new name records nothing.
void CFileChange::FileRenamed(const CString& strOldPath, const CString& strNewPath)
{
    try
    {
        Tags::CFileEx file;
        if (!file.OpenFile(strNewPath))
            return;
        auto pEntry = std::make_unique<tagFILEENTRY>();
        pEntry->strPath = strNewPath;
        pEntry->strOldPath = strOldPath;
        pEntry->stamp = file.GetFileStamp();
        pEntry->stampBefore = pEntry->stamp;
        pEntry->bDone = TRUE;
        m_entries.push_back(std::move(pEntry));
    }
    catch (const CFileException&)
    {
    }
    catch (const std::bad_alloc&)
    {
    }
}

// stampNow receives the file's stamp after the restore, so that other changes can be restamped.
// Every failure leaves a diagnostics line and returns FALSE.
BOOL CFileChange::UndoTags(tagFILEENTRY& entry, CDiagnosticMessages* pDiag,
                           Tags::tagFILESTAMP& stampNow)
{
    Tags::CFileEx file;
    if (!file.OpenFile(entry.strPath))
    {
        AddMessage(pDiag, Res::IDS_UNDO_FILE_CHANGED, entry.strPath);
        return FALSE;
    }
    if (file.m_bReadOnly)
    {
        AddWriteFailure(pDiag, entry.strPath, file.GetFailureText());
        return FALSE;
    }
    try
    {
        const ULONGLONG nLength = file.GetLength();
        // A different stamp, or a file too short to hold the new tags, means something else
        // changed the file after this change.
        if (!(file.GetFileStamp() == entry.stamp) || nLength < entry.nNewHead + entry.nNewTail)
        {
            AddMessage(pDiag, Res::IDS_UNDO_FILE_CHANGED, entry.strPath);
            return FALSE;
        }
        const Bytes newHead = ReadAt(file, 0, entry.nNewHead);
        const Bytes newTail = ReadAt(file, nLength - entry.nNewTail, entry.nNewTail);
        // The stamp alone may match by chance, so the current tags must also hash to what
        // TagsWritten recorded.
        if (Fingerprint(newHead, newTail) != entry.nFingerprint)
        {
            AddMessage(pDiag, Res::IDS_UNDO_FILE_CHANGED, entry.strPath);
            return FALSE;
        }
        Bytes oldHead;
        Bytes oldTail;
        if (!Load(entry.head, oldHead) || !Load(entry.tail, oldTail))
        {
            AddWriteFailure(pDiag, entry.strPath, CString(szKeptBytesLost));
            return FALSE;
        }
        // Sizes are narrowed to UINT because that is what the file's head and tail calls take.
        const UINT nOldHead = static_cast<UINT>(oldHead.size());
        const UINT nNewHead = static_cast<UINT>(entry.nNewHead);
        if (nOldHead == nNewHead)
        {
            // Where the write left the lengths alone, the bytes go back in place, as the save
            // writes tags that fit.
            if (oldHead != newHead)
                file.ReplaceHead(oldHead.data(), nOldHead, nNewHead);
            if (oldTail != newTail)
            {
                file.CheckPathLeadsHere();
                file.CheckNotInterrupted();
                // The old tail is written over the new one and the length is set to end right
                // after it. Example: new tail 128, old tail 0 gives nothing written and the file
                // cut by 128 bytes.
                file.Seek(static_cast<LONGLONG>(nLength - entry.nNewTail), CFile::begin);
                if (!oldTail.empty())
                    file.Write(oldTail.data(), static_cast<UINT>(oldTail.size()));
                file.SetLength(nLength - entry.nNewTail + oldTail.size());
            }
        }
        else if (oldTail == newTail)
        {
            file.ReplaceHead(oldHead.data(), nOldHead, nNewHead);
        }
        else
        {
            file.ReplaceHeadAndTail(oldHead.data(), nOldHead, nNewHead, oldTail.data(),
                                    static_cast<UINT>(oldTail.size()),
                                    static_cast<UINT>(entry.nNewTail));
        }
        // Taken after the restore, so the caller can compare it with other recorded stamps.
        stampNow = file.GetFileStamp();
        return TRUE;
    }
    catch (const CFileException& e)
    {
        AddWriteFailure(pDiag, entry.strPath, e.GetErrorMessage());
        return FALSE;
    }
    catch (const std::bad_alloc&)
    {
        AddWriteFailure(pDiag, entry.strPath, CString(Tags::FAILURE_NO_MEMORY));
        return FALSE;
    }
}

BOOL CFileChange::UndoRename(tagFILEENTRY& entry, CDiagnosticMessages* pDiag)
{
    BOOL bSame = FALSE;
    try
    {
        Tags::CFileEx file;
        // The rename is undone only when the file under its new name carries the stamp recorded
        // for it. An open that throws counts as changed.
        bSame = file.OpenFile(entry.strPath) && file.GetFileStamp() == entry.stamp;
    }
    catch (const CFileException&)
    {
        bSame = FALSE;
    }
    if (!bSame)
    {
        AddMessage(pDiag, Res::IDS_UNDO_FILE_CHANGED, entry.strPath);
        return FALSE;
    }
    LONG lError = 0;
    // The move goes from the new name back to the old one. On failure the message names both paths
    // and adds the system's text for lError.
    if (!MoveFileNoReplace(entry.strPath, entry.strOldPath, &lError))
    {
        if (pDiag)
            pDiag->AddMessage(
                Res::FormatResourceString(Res::IDS_RENAME_FAILED, entry.strPath, entry.strOldPath) +
                u" " + GetOsErrorText(lError));
        return FALSE;
    }
    return TRUE;
}

// Entries that are done on undone.strNewPath and whose stamp equals undone.stampBefore take
// undone.stampNow, so their stamp check in UndoTags or UndoRename matches the file as it now is.
void CFileChange::Restamp(const tagUNDONEFILE& undone)
{
    for (auto& pEntry : m_entries)
    {
        if (pEntry->bDone && pEntry->strPath == undone.strNewPath &&
            pEntry->stamp == undone.stampBefore)
            pEntry->stamp = undone.stampNow;
    }
}

BOOL CFileChange::Undo(IBusyState& busy, CDiagnosticMessages* pDiag,
                       std::vector<tagUNDONEFILE>& arrUndone)
{
    CBusyScope scope(busy);
    const CString strUndoing = Res::LoadResourceString(Res::IDS_UNDOING_FILE);
    // Newest first, so each file goes back through its changes in reverse order. Each entry is
    // removed whether or not its undo worked; entries that are not done are only released.
    while (!m_entries.empty())
    {
        tagFILEENTRY& entry = *m_entries.back();
        if (entry.bDone)
        {
            // A cancel returns FALSE and leaves the entries not yet reached in place.
            if (busy.IsCancelRequested())
                return FALSE;
            busy.SetStatusText(FormatString(strUndoing, entry.strPath));
            // Starts at the recorded stamp, so a rename, which does not change the file, reports
            // that stamp.
            Tags::tagFILESTAMP stampNow = entry.stamp;
            if (entry.bTags ? UndoTags(entry, pDiag, stampNow) : UndoRename(entry, pDiag))
                arrUndone.push_back({entry.strPath, entry.bTags ? entry.strPath : entry.strOldPath,
                                     entry.stampBefore, stampNow});
        }
        Release(entry.head);
        Release(entry.tail);
        m_entries.pop_back();
    }
    return TRUE;
}
