/*
 * Runs the bulk repairs for the command line: ReadCliBatch loads each file's values, the command
 * fills in the new ones, and ApplyCliBatch either prints the changes or writes the files one at a
 * time and prints each one done. CFileProgress turns the core's status texts into the context's
 * progress line. Failures go through the context's ReportFailure, which counts them for the exit
 * status.
 */
#include "cli/CliBatch.h"

#include "base/Path.h"
#include "browser/DiagnosticMessages.h"
#include "cli/CliContext.h"

#include <ostream>
#include <utility>

CFileProgress::CFileProgress(CCliContext& context, std::vector<CString> arrPaths)
    : m_context(context), m_arrPaths(std::move(arrPaths))
{
}

void CFileProgress::EndBusy()
{
    m_bBusy = false;
    m_context.EndProgress();
}

// The text is ignored; each call stands for the next file, e.g. with three paths the first call
// shows "1/3" and the first path. Calls past the last path show nothing, as do all calls when
// there are no paths.
void CFileProgress::SetStatusText(const CString&)
{
    // The core's text names the file it is at, and the files come in the order given.
    if (m_nDone < m_arrPaths.size())
    {
        ++m_nDone;
        m_context.ShowProgress(static_cast<int>(m_nDone), static_cast<int>(m_arrPaths.size()),
                               m_arrPaths[m_nDone - 1]);
    }
}

// Line breaks collapse into a single space and messages are joined by spaces: "Cannot
// write\r\nDisk full" gives "Cannot write Disk full", the '\n' adding nothing since the line
// already ends with a space.
CString JoinMessages(const CDiagnosticMessages& diag)
{
    CString strReason;
    for (const CString& strMessage : diag.GetMessages())
    {
        CString strLine;
        for (int i = 0; i < strMessage.GetLength(); ++i)
        {
            const char16_t ch = strMessage[i];
            if (ch != u'\n' && ch != u'\r')
                strLine += ch;
            else if (!strLine.IsEmpty() && strLine[strLine.GetLength() - 1] != u' ')
                strLine += u' ';
        }
        strLine.Trim();
        if (!strReason.IsEmpty())
            strReason += u' ';
        strReason += strLine;
    }
    return strReason;
}

std::string QuoteValue(const CString& strValue)
{
    std::string strText = "\"";
    // Works on the UTF-8 bytes; bytes of multibyte characters are never '\n' or '\r', so they pass
    // unchanged.
    for (const char ch : strValue.ToUtf8())
    {
        if (ch == '\n')
            strText += "\\n";
        else if (ch == '\r')
            strText += "\\r";
        else
            strText += ch;
    }
    return strText + "\"";
}

std::vector<tagBATCHFILE> ReadCliBatch(CCliContext& context, const std::vector<CString>& arrPaths)
{
    std::vector<tagBATCHFILE> arrFiles;
    arrFiles.reserve(arrPaths.size());
    for (const CString& strPath : arrPaths)
        arrFiles.push_back({strPath, {}, {}, FALSE});
    CFileProgress progress(context, arrPaths);
    ReadBatchFiles(arrFiles, progress, nullptr, context.GetTagCodePage());
    for (const tagBATCHFILE& file : arrFiles)
    {
        if (!file.bRead)
            context.ReportFailure(file.strPath, u"cannot be read");
    }
    return arrFiles;
}

void PrintBatchChanges(std::ostream& out, const tagBATCHFILE& file)
{
    out << GetPathText(file.strPath) << "\n";
    for (int i = 0; i < BATCH_FIELD_COUNT; ++i)
    {
        const auto field = static_cast<EBatchField>(i);
        // Fields with equal old and new values are left out.
        if (file.before[field] == file.after[field])
            continue;
        out << "  " << CString(GetBatchFieldName(field)).ToUtf8() << ": "
            << QuoteValue(file.before[field]) << " -> " << QuoteValue(file.after[field]) << "\n";
    }
}

void ApplyCliBatch(CCliContext& context, std::vector<tagBATCHFILE>& arrFiles,
                   const tagTAGOPTIONS& options)
{
    const bool bDryRun = context.GetArgs().Has("--dry-run");
    int nChanged = 0;
    for (const tagBATCHFILE& file : arrFiles)
        nChanged += file.IsChanged() ? 1 : 0;
    int nDone = 0;
    // Without paths this progress shows nothing, so the core's status texts cannot overwrite the
    // count shown below.
    CFileProgress quiet(context, {});
    for (tagBATCHFILE& file : arrFiles)
    {
        if (!file.IsChanged())
            continue;
        if (bDryRun)
        {
            PrintBatchChanges(context.Out(), file);
            continue;
        }
        // Counts only the files being written, e.g. two changed files out of five show "1/2" and
        // "2/2".
        context.ShowProgress(++nDone, nChanged, file.strPath);
        // One file at a time, so that each failure is told with its own file.
        std::vector<tagBATCHFILE> arrOne{file};
        CDiagnosticMessages diag;
        ApplyBatchChanges(arrOne, options, quiet, &diag, nullptr);
        // Any message counts as a failure: the file's changes are not printed and its path is left
        // as it was.
        if (diag.GetCount() > 0)
        {
            context.ReportFailure(file.strPath, JoinMessages(diag));
            continue;
        }
        // The progress line is cleared so the printed changes start on a clean line.
        context.EndProgress();
        PrintBatchChanges(context.Out(), file);
        // arrOne holds a copy, so the path after a rename is copied back for the caller.
        file.strPath = arrOne.front().strPath;
    }
    context.EndProgress();
}
