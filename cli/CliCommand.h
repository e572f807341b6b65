// The commands of tagwright-cli: each names itself, tells its usage and runs on a context.
#pragma once

#include "base/Types.h"
#include "cli/CliArguments.h"

#include <span>

class CCliContext;

// The options several commands share, added to a command's own by its nShared flags.
enum : UINT
{
    // -r (folders with their subfolders), -0 (NUL-separated paths from "-"), --codepage NAME
    CLI_PATHS = 0x1,
    CLI_TAG_WRITE = 0x2, // --id3v1/--no-id3v1, --id3v2/--no-id3v2, --id3v2-version, --encoding
    CLI_DRY_RUN = 0x4,   // --dry-run: tell what would change, change nothing
};

// Exit statuses.
inline constexpr int CLI_EXIT_OK = 0;
inline constexpr int CLI_EXIT_FAILED = 1; // some file failed; each was reported with its reason
inline constexpr int CLI_EXIT_USAGE = 2;  // a bad command line; nothing was touched

struct tagCLICOMMAND
{
    const char* pszName;     // "show"
    const char* pszSynopsis; // "show [--json] [-r] [-0] PATH...": after "tagwright-cli "
    const char* pszSummary;  // one line for the command list
    const char* pszHelp;     // what the command does, for its --help (lines end with '\n')
    std::span<const tagCLIOPTION> options; // its own options
    UINT nShared;                          // CLI_* flags
    // Runs with the command line parsed and checked against the options; returns the exit status.
    int (*pfnRun)(CCliContext& context);
};

// Every command, in the order of the command list.
std::span<const tagCLICOMMAND* const> GetCliCommands();
const tagCLICOMMAND* FindCliCommand(const std::string& strName);

// Each command's entry, defined in its own file.
const tagCLICOMMAND& GetShowCommand();
const tagCLICOMMAND& GetSetCommand();
const tagCLICOMMAND& GetRemoveCommand();
const tagCLICOMMAND& GetConvertCommand();
const tagCLICOMMAND& GetRenameCommand();
const tagCLICOMMAND& GetFromNameCommand();
const tagCLICOMMAND& GetCaseCommand();
const tagCLICOMMAND& GetReplaceCommand();
const tagCLICOMMAND& GetNumberCommand();
const tagCLICOMMAND& GetExportCsvCommand();
const tagCLICOMMAND& GetImportCsvCommand();
