// The bulk repairs on the command line (case, replace, number, import-csv): the files read,
// their new values shown or written by the core's bulk write, and each failure told with its
// file.
#pragma once

#include "base/BusyState.h"
#include "base/String.h"
#include "cli/CliPath.h"
#include "editor/BatchChange.h"

#include <iosfwd>
#include <string>
#include <vector>

class CCliContext;
class CDiagnosticMessages;

// The core's busy state for loops that name each file in turn in its status text: the progress
// line counts the files of arrPaths; without paths it shows nothing. It never cancels.
class CFileProgress : public IBusyState
{
public:
    CFileProgress(CCliContext& context, std::vector<CString> arrPaths);

    void BeginBusy() override { m_bBusy = true; }
    void EndBusy() override;
    BOOL IsCancelRequested() override { return FALSE; }
    BOOL IsBusy() const override { return m_bBusy; }
    void SetStatusText(const CString& strText) override;

private:
    CCliContext& m_context;
    std::vector<CString> m_arrPaths;
    size_t m_nDone = 0;
    bool m_bBusy = false;
};

// The collector's lines as one line for a failure report.
CString JoinMessages(const CDiagnosticMessages& diag);

// A field's value for the output: in double quotes, line breaks written as \n.
std::string QuoteValue(const CString& strValue);

// Every file's values, read as the dialogs read them; each file that cannot be read is reported
// (its bRead FALSE, so it never changes).
std::vector<tagBATCHFILE> ReadCliBatch(CCliContext& context, const std::vector<CString>& arrPaths);

// The file's path, then a line "  Field: "old" -> "new"" for each field that changes.
void PrintBatchChanges(std::ostream& out, const tagBATCHFILE& file);

// With --dry-run, prints the changes of every changed file. Otherwise writes each changed file
// with ApplyBatchChanges (tags saved crash-safely, then the new name) and prints the changes of
// each one done; a file that fails is reported with the core's reason and the others go on.
void ApplyCliBatch(CCliContext& context, std::vector<tagBATCHFILE>& arrFiles,
                   const tagTAGOPTIONS& options);
