// What a command of tagwright-cli works with: its parsed command line, the streams, the paths
// its operands name, the tag options, and the report of each file that failed.
#pragma once

#include "base/BusyState.h"
#include "base/String.h"
#include "cli/CliArguments.h"
#include "editor/TagWriting.h"

#include <chrono>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class IProfileStore;
struct tagCLICOMMAND;

class CCliContext
{
public:
    // pSettings is the program's settings store (nullptr: the defaults); bTerminal tells whether
    // the error output is a terminal, where the progress line is shown.
    CCliContext(const tagCLICOMMAND& command, tagCLIARGS args, std::istream& in, std::ostream& out,
                std::ostream& err, IProfileStore* pSettings, bool bTerminal);
    ~CCliContext();
    CCliContext(const CCliContext&) = delete;
    CCliContext& operator=(const CCliContext&) = delete;

    const tagCLICOMMAND& GetCommand() const { return m_command; }
    const tagCLIARGS& GetArgs() const { return m_args; }
    std::ostream& Out() { return m_out; }
    std::ostream& Err() { return m_err; }

    // The audio files the operands from nFirst on name, in order, each once, as full paths: a
    // file as it is; a folder's audio files (with -r its subfolders' too) in the file list's
    // order; "-" the paths read from standard input, one a line (NUL-separated with -0). Each
    // operand that names nothing usable is reported as failed.
    std::vector<CString> CollectPaths(size_t nFirst);

    // The tag options: the program's settings, then the command line's --id3v1, --no-id3v1,
    // --id3v2, --no-id3v2, --id3v2-version and --encoding. FALSE after a usage error was
    // written (a bad value, or UTF-8 for ID3v2.3).
    BOOL GetTagOptions(tagTAGOPTIONS& options);
    // Takes the code page of 8-bit tag text: --codepage NAME, else the program's settings. FALSE
    // after a usage error was written (a code page not offered).
    BOOL ReadTagCodePage();
    // The code page every file is opened with (ReadTagCodePage has run).
    UINT GetTagCodePage() const { return m_nTagCodePage; }
    // The program's settings store; nullptr when there is none.
    IProfileStore* GetSettings() const { return m_pSettings; }

    // Writes "tagwright-cli COMMAND: TEXT" and the hint to --help on the error output; returns
    // CLI_EXIT_USAGE.
    int UsageError(const std::string& strText);
    // Writes "tagwright-cli: PATH: REASON" on the error output and counts the failure.
    void ReportFailure(const CString& strPath, const CString& strReason);
    int GetFailureCount() const { return m_nFailures; }
    // CLI_EXIT_OK when nothing failed, else CLI_EXIT_FAILED.
    int GetExitStatus() const;

    // The progress line "N/TOTAL NAME" on a terminal only; cleared by EndProgress (and before
    // each failure report). Never cancels: an interrupted run leaves each file whole.
    void ShowProgress(int nDone, int nTotal, const CString& strPath);
    void EndProgress();
    // The busy state for the core's bulk operations, shown as the progress line.
    IBusyState& GetBusy();

private:
    class CProgressBusy;

    const tagCLICOMMAND& m_command;
    tagCLIARGS m_args;
    std::istream& m_in;
    std::ostream& m_out;
    std::ostream& m_err;
    IProfileStore* m_pSettings;
    bool m_bTerminal;
    bool m_bProgressShown = false;
    std::chrono::steady_clock::time_point m_lastProgress;
    int m_nFailures = 0;
    UINT m_nTagCodePage = CP_ACP;
    std::unique_ptr<CProgressBusy> m_pBusy;
};
