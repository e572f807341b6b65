/*
 * Implements the update side of CFileEx. It opens a file for writing with a read-only fallback,
 * and before each write it checks that the file may still be changed. It offers three edits:
 * replace the start, cut a range, and replace both start and end. Each edit either writes in place
 * or hands a tagREWRITE plan to Rewrite. CRewriteBatch gathers files whose new copies are waiting;
 * Commit flushes and syncs them all, puts each in place, then syncs their folders. Every refusal
 * is thrown as a CFileException, with a reason text where ThrowWithReason sets one.
 */
#include "tags/file/FileEx.h"

#include "base/Path.h"

#include <algorithm>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

namespace Tags
{

namespace
{

// Files of this size or more lie outside the 32-bit model and are never written.
constexpr ULONGLONG nMaxFileLength = 0x100000000ULL;

#ifdef _WIN32
// System error numbers put into the thrown exceptions: Windows error codes or errno values, by
// platform.
constexpr LONG nErrAccessDenied = ERROR_ACCESS_DENIED;
constexpr LONG nErrTooLarge = ERROR_FILE_TOO_LARGE;
constexpr LONG nErrInvalid = ERROR_INVALID_PARAMETER;
#else
constexpr LONG nErrAccessDenied = EACCES;
constexpr LONG nErrTooLarge = EFBIG;
constexpr LONG nErrInvalid = EINVAL;
#endif

} // namespace

namespace
{

// Why the open for writing failed, when the file still opened for reading.
CString DescribeWriteRefusal(const CFileException& e)
{
    // Access denied reads as read-only, and a sharing or lock violation as in use; any other cause
    // keeps the exception's own message.
    switch (e.m_cause)
    {
    case CFileException::accessDenied:
        return CString(FAILURE_READ_ONLY);
    case CFileException::sharingViolation:
    case CFileException::lockViolation:
        return CString(FAILURE_IN_USE);
    default:
        return e.GetErrorMessage();
    }
}

// Throws a CFileException whose m_strReason carries a text for the report; it never returns.
[[noreturn]] void ThrowWithReason(int nCause, LONG lOsError, const CString& strPath,
                                  const CString& strReason)
{
    CFileException e(nCause, lOsError, strPath);
    e.m_strReason = strReason;
    throw e;
}

} // namespace

// Tries read-write first. If that is refused, it opens read-only with writing denied to others and
// keeps the first refusal's reason, so a later write can say why. Returns FALSE only when both
// opens fail; m_strFailure then says in-use or gives the system's message, and pError, if given,
// gets the second failure.
BOOL CFileEx::OpenFile(const CString& strPath, CFileException* pError)
{
    m_bReadOnly = FALSE;
    m_strFailure.Empty();
    CFileException error;
    if (Open(strPath, modeReadWrite | shareCompat | typeBinary, &error))
        return TRUE;
    const CString strWriteRefusal = DescribeWriteRefusal(error);
    if (Open(strPath, modeRead | shareDenyWrite | typeBinary, &error))
    {
        m_bReadOnly = TRUE;
        m_strFailure = strWriteRefusal;
        return TRUE;
    }
    m_strFailure = error.m_cause == CFileException::sharingViolation ? CString(FAILURE_IN_USE)
                                                                     : error.GetErrorMessage();
    if (pError)
        *pError = error;
    return FALSE;
}

CString CFileEx::GetFileFolder() const
{
    return Path::GetFolder(m_strFileName);
}

// Throws if the file is not open, was opened read-only (with OpenFile's reason, or the default
// one), no longer sits at its path, was interrupted, or is 2^32 bytes or longer. It returns the
// length for the caller's size checks.
ULONGLONG CFileEx::CheckWritable() const
{
    CheckOpen();
    if (m_bReadOnly)
        ThrowWithReason(CFileException::accessDenied, nErrAccessDenied, m_strFileName,
                        m_strFailure.IsEmpty() ? CString(FAILURE_READ_ONLY) : m_strFailure);
    CheckPathLeadsHere();
    CheckNotInterrupted();
    const ULONGLONG nLength = GetLength();
    if (nLength >= nMaxFileLength)
        ThrowWithReason(CFileException::genericException, nErrTooLarge, m_strFileName,
                        CString(FAILURE_FILE_TOO_LARGE));
    return nLength;
}

void CFileEx::ReplaceHead(const BYTE* pData, UINT nNewLength, UINT nOldLength)
{
    const ULONGLONG nLength = CheckWritable();
    // A null buffer is allowed only for an empty new head.
    if (nNewLength > 0 && !pData)
        throw CFileException(CFileException::genericException, nErrInvalid, m_strFileName);
    // The old head is capped at the file length: for a 100-byte file with nOldLength 150 it is
    // 100, and nothing is kept after it.
    const ULONGLONG nOldHead = std::min<ULONGLONG>(nOldLength, nLength);
    // The result is the new head plus everything after the old head: a 1000-byte file with old
    // head 200 and new head 300 gives 1100.
    if (nNewLength + (nLength - nOldHead) >= nMaxFileLength)
        ThrowWithReason(CFileException::genericException, nErrTooLarge, m_strFileName,
                        CString(FAILURE_RESULT_TOO_LARGE));

    if (nNewLength == nOldLength)
    {
        // The usual case: the tag keeps its size and nothing after it is touched.
        SeekToBegin();
        Write(pData, nNewLength);
        return;
    }
    // Sizes differ: the file is rewritten as the new head, then the bytes from nOldHead to the
    // end, with the position left just after the head.
    tagREWRITE plan;
    plan.pHead = pData;
    plan.nHeadLength = nNewLength;
    plan.nTailFrom = nOldHead;
    plan.nNewPosition = nNewLength;
    Rewrite(plan);
}

void CFileEx::RemoveRange(ULONGLONG nPosition, UINT nLength)
{
    const ULONGLONG nFileLength = CheckWritable();
    // For an empty range, or one starting at or past the end, nothing is removed and the position
    // goes to the smaller of nPosition and the length.
    if (nLength == 0 || nPosition >= nFileLength)
    {
        Seek(static_cast<LONGLONG>(std::min(nPosition, nFileLength)), begin);
        return;
    }
    const ULONGLONG nEnd = nPosition + nLength;
    if (nEnd >= nFileLength)
    {
        // Nothing follows the range: a cut is enough and moves no byte.
        SetLength(nPosition);
        Seek(static_cast<LONGLONG>(nPosition), begin);
        return;
    }
    // Keeps bytes before nPosition, then those from nEnd on: a 1000-byte file losing 100 bytes at
    // 200 keeps 200 bytes plus the tail from 300, giving 900.
    tagREWRITE plan;
    plan.nKeepLength = nPosition;
    plan.nTailFrom = nEnd;
    plan.nNewPosition = nPosition;
    Rewrite(plan);
}

void CFileEx::ReplaceHeadAndTail(const BYTE* pHead, UINT nNewHead, UINT nOldHead, const BYTE* pTail,
                                 UINT nNewTail, UINT nOldTail)
{
    const ULONGLONG nLength = CheckWritable();
    // The old head and old tail together may not exceed the file, so the middle computed below
    // cannot wrap below zero.
    if ((nNewHead > 0 && !pHead) || (nNewTail > 0 && !pTail) ||
        static_cast<ULONGLONG>(nOldHead) + nOldTail > nLength)
        throw CFileException(CFileException::genericException, nErrInvalid, m_strFileName);
    // The bytes kept between the two old parts: 5000 - 100 - 128 = 4772.
    const ULONGLONG nMiddle = nLength - nOldHead - nOldTail;
    if (static_cast<ULONGLONG>(nNewHead) + nMiddle + nNewTail >= nMaxFileLength)
        ThrowWithReason(CFileException::genericException, nErrTooLarge, m_strFileName,
                        CString(FAILURE_RESULT_TOO_LARGE));
    // The plan is the new head, the middle from nOldHead up to the old tail, then the new tail,
    // with the position just after the new head.
    tagREWRITE plan;
    plan.pHead = pHead;
    plan.nHeadLength = nNewHead;
    plan.nTailFrom = nOldHead;
    plan.nTailTo = nLength - nOldTail;
    plan.pEnd = pTail;
    plan.nEndLength = nNewTail;
    plan.nNewPosition = nNewHead;
    Rewrite(plan);
}

// --- CRewriteBatch ---

CRewriteBatch::~CRewriteBatch()
{
    // Destruction commits whatever still waits; each failure is stored on its file by SetFailure,
    // but the returned list is dropped.
    Commit();
}

// Removes every occurrence of pFile, so Commit will not touch it.
void CRewriteBatch::Remove(CFileEx* pFile)
{
    m_arrWaiting.erase(std::remove(m_arrWaiting.begin(), m_arrWaiting.end(), pFile),
                       m_arrWaiting.end());
}

void CRewriteBatch::AddFolder(const CString& strFolder)
{
    // Files in list order mostly come folder by folder: the last one is checked first.
    if (!m_arrFolders.empty() && m_arrFolders.back() == strFolder)
        return;
    // Each folder is kept once, in the order first seen.
    if (std::find(m_arrFolders.begin(), m_arrFolders.end(), strFolder) == m_arrFolders.end())
        m_arrFolders.push_back(strFolder);
}

std::vector<CFileEx*> CRewriteBatch::Commit()
{
    // The batch is moved out and emptied before any step runs, so it stays empty even if a step
    // throws, and a later call starts fresh.
    const std::vector<CFileEx*> arrWaiting = std::move(m_arrWaiting);
    m_arrWaiting.clear();
    // All new files are sent to the disk before the first is waited for.
    for (CFileEx* pFile : arrWaiting)
        pFile->StartFlushWaiting();
    // Every new file is made durable before the first takes its original's name: the renames
    // in between would each cost the file system a commit of its own.
    for (CFileEx* pFile : arrWaiting)
        pFile->SyncWaiting();
    std::vector<CFileEx*> arrFailed;
    for (CFileEx* pFile : arrWaiting)
    {
        // A file that fails to be put in place does not stop the others; its failure is stored on
        // it, and the file is returned to the caller.
        try
        {
            pFile->CommitWaiting();
        }
        catch (const CFileException& e)
        {
            pFile->SetFailure(e);
            arrFailed.push_back(pFile);
        }
    }
    // Each folder gets a single SyncFolder after all the renames in it.
    for (const CString& strFolder : m_arrFolders)
        CFileEx::SyncFolder(strFolder);
    m_arrFolders.clear();
    return arrFailed;
}

} // namespace Tags
