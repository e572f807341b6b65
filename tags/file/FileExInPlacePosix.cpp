// The rewrite in place of a file whose identity a new file could not keep: every byte it
// overwrites or cuts off is in the journal first, and the bytes that move are read from there.
#ifndef _WIN32

#include "tags/file/FileEx.h"

#include "tags/file/SaveJournal.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Tags
{

namespace
{

// Copy block: large enough for speed, small enough that memory stays flat for any file.
constexpr size_t nBlockSize = 256 * 1024;

[[noreturn]] void ThrowErrno(int nErr, const CString& strPath)
{
    CFileException::ThrowOsError(nErr, strPath);
}

} // namespace

void CFileEx::RewriteInPlace(const tagREWRITE& plan, const std::string& strReal,
                             ULONGLONG nOldLength)
{
    const ULONGLONG nHead = plan.nHeadLength;
    const ULONGLONG nKeep = std::min(plan.nKeepLength, nOldLength);
    const ULONGLONG nTailTo = std::min(plan.nTailTo, nOldLength);
    const ULONGLONG nTailFrom = std::min(plan.nTailFrom, nTailTo);
    const ULONGLONG nTailLength = nTailTo - nTailFrom;
    const ULONGLONG nNewLength = nHead + nKeep + nTailLength + plan.nEndLength;

    // The journal keeps what the rewrite overwrites or cuts off: everything from the first byte
    // that changes, unless the middle stays where it is (a head of the same length), when only
    // the old head and the old end change.
    const ULONGLONG nStart = nHead == 0 ? nKeep : 0;
    const bool bMiddleStays = nHead + nKeep == nTailFrom;
    std::vector<tagFILERANGE> arrRanges;
    auto keep = [&arrRanges](ULONGLONG nFrom, ULONGLONG nTo)
    {
        if (nTo > nFrom)
            arrRanges.push_back({nFrom, nTo - nFrom});
    };
    if (bMiddleStays)
    {
        keep(nStart, nTailFrom);
        keep(nTailTo, nOldLength);
    }
    else
    {
        keep(nStart, nOldLength);
    }

    int nStep = 0;
    const auto step = [this, &nStep]
    {
        ++nStep;
        if (m_onJournalStep)
            m_onJournalStep(nStep);
    };
    CSaveJournal journal(m_hFile, m_strFileName, strReal, nOldLength, nNewLength, arrRanges, step);
    try
    {
        // Reserving the space first finds a full disk before any byte is overwritten.
        if (nNewLength > nOldLength)
        {
            if (::fallocate(m_hFile, 0, static_cast<off_t>(nOldLength),
                            static_cast<off_t>(nNewLength - nOldLength)) != 0 &&
                ((errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) ||
                 ::ftruncate(m_hFile, static_cast<off_t>(nNewLength)) != 0))
                ThrowErrno(errno, m_strFileName);
            step();
        }
        std::unique_ptr<BYTE[]> pBuffer;
        try
        {
            pBuffer = std::make_unique_for_overwrite<BYTE[]>(nBlockSize);
        }
        catch (const std::bad_alloc&)
        {
            throw CFileException(CFileException::genericException, ENOMEM, m_strFileName);
        }
        // The old bytes that move come from the journal, so the order of the writes does not
        // matter: no write can overwrite a byte still to be moved.
        ULONGLONG nAt = 0;
        auto put = [&](const BYTE* p, ULONGLONG n)
        {
            if (n == 0)
                return;
            journal.Write(p, static_cast<size_t>(n), nAt);
            nAt += n;
            step();
        };
        auto move = [&](ULONGLONG nFrom, ULONGLONG nCount)
        {
            for (ULONGLONG nDone = 0; nDone < nCount;)
            {
                const size_t nPart =
                    static_cast<size_t>(std::min<ULONGLONG>(nCount - nDone, nBlockSize));
                journal.ReadOld(nFrom + nDone, pBuffer.get(), nPart);
                put(pBuffer.get(), nPart);
                nDone += nPart;
            }
        };
        put(plan.pHead, nHead);
        if (nHead > 0)
            move(0, nKeep);
        else
            nAt += nKeep;
        if (bMiddleStays)
            nAt += nTailLength;
        else
            move(nTailFrom, nTailLength);
        put(plan.pEnd, plan.nEndLength);
        if (nNewLength < nOldLength)
        {
            if (::ftruncate(m_hFile, static_cast<off_t>(nNewLength)) != 0)
                ThrowErrno(errno, m_strFileName);
            step();
        }
        if (::fsync(m_hFile) != 0)
            ThrowErrno(errno, m_strFileName);
        step();
    }
    catch (const CFileException&)
    {
        journal.Restore();
        throw;
    }
    journal.Complete();
    Seek(static_cast<LONGLONG>(plan.nNewPosition), begin);
}

} // namespace Tags

#endif
