/*
 * Runs a command's write on each file in order and reports failures in that order. Each file is
 * opened, marked with the shared rewrite batch and handed to the write. A file whose rewrite still
 * waits is kept open in its tagPENDING; the others close at once. Results wait in arrPending until
 * ReportPending commits the batch and then reports every failed file. That happens whenever the
 * batch holds no rewrite or REWRITE_BATCH_SIZE results are waiting, and once more at the end.
 */
#include "cli/FileWriteLoop.h"

#include "cli/CliContext.h"
#include "editor/MultiTagWriting.h"
#include "tags/file/MpegFile.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <new>

using Tags::CMpegFile;

namespace
{

// A file whose result is told once its batch is committed, so that the reports keep the order
// of the files.
struct tagPENDING
{
    // The file's position in arrPaths, used to name it in the report.
    size_t nIndex = 0;
    BOOL bFailed = FALSE;
    CString strReason;
    std::unique_ptr<CMpegFile> pFile; // while its rewrite waits
};

void ReportPending(CCliContext& context, std::vector<tagPENDING>& arrPending,
                   Tags::CRewriteBatch& batch, const std::vector<CString>& arrPaths)
{
    // Commit puts the waiting rewrites in place and returns the files it failed; those are matched
    // to their entries by pointer.
    const std::vector<Tags::CFileEx*> arrFailed = batch.Commit();
    for (tagPENDING& pending : arrPending)
    {
        if (pending.pFile &&
            std::find(arrFailed.begin(), arrFailed.end(), pending.pFile.get()) != arrFailed.end())
        {
            pending.bFailed = TRUE;
            pending.strReason = pending.pFile->GetFailureText();
        }
        if (!pending.bFailed)
            continue;
        // A failure with no text from the command or the file still gets a reason.
        if (pending.strReason.IsEmpty())
            pending.strReason = u"the file cannot be written";
        context.ReportFailure(arrPaths[pending.nIndex], pending.strReason);
    }
    // Cleared only after the commit, so each result is reported once.
    arrPending.clear();
}

} // namespace

void RunFileWrites(CCliContext& context, const std::vector<CString>& arrPaths,
                   const FileWrite& write)
{
    std::vector<tagPENDING> arrPending;
    // Declared after the files, so that on every way out it commits before they close.
    Tags::CRewriteBatch batch;
    const int nTotal = static_cast<int>(arrPaths.size());
    for (size_t i = 0; i < arrPaths.size(); ++i)
    {
        context.ShowProgress(static_cast<int>(i) + 1, nTotal, arrPaths[i]);
        tagPENDING pending;
        pending.nIndex = i;
        auto pFile = std::make_unique<CMpegFile>(arrPaths[i], FALSE, context.GetTagCodePage());
        // A file that did not open fails without calling the write, and it is not added to the
        // batch.
        if (pFile->m_hFile == INVALID_HANDLE_VALUE)
        {
            pending.bFailed = TRUE;
            pending.strReason = pFile->GetFailureText();
            if (pending.strReason.IsEmpty())
                pending.strReason = u"the file cannot be opened";
        }
        else
        {
            pFile->m_pBatch = &batch;
            // Only a memory failure is turned into a reported failure here; other exceptions leave
            // the loop.
            try
            {
                pending.bFailed = !write(*pFile, pending.strReason);
            }
            catch (const std::bad_alloc&)
            {
                pending.bFailed = TRUE;
                pending.strReason = Tags::FAILURE_NO_MEMORY;
            }
            if (pending.bFailed && pending.strReason.IsEmpty())
                pending.strReason = pFile->GetFailureText();
            // Kept open until its batch commits; otherwise the reset below closes it now.
            if (pFile->IsRewriteWaiting())
                pending.pFile = std::move(pFile);
        }
        pFile.reset();
        arrPending.push_back(std::move(pending));
        // Committing when the batch is empty reports at once; otherwise at most REWRITE_BATCH_SIZE
        // results wait.
        if (batch.GetCount() == 0 || static_cast<int>(arrPending.size()) >= REWRITE_BATCH_SIZE)
            ReportPending(context, arrPending, batch, arrPaths);
    }
    // Commits and reports whatever the last files left waiting.
    ReportPending(context, arrPending, batch, arrPaths);
    context.EndProgress();
}
