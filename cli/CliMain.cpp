/*
 * Dispatches a tagwright-cli command line to its command. RunCli answers the general forms first
 * (no arguments, help, version), then finds the command by name and builds its option list from
 * the command's own options plus the shared groups its nShared flags ask for. It parses the rest
 * against that list and wraps the result in a CCliContext. The command's help, then a parse error,
 * then the -0 check and then the code page are dealt with in that order, all before interrupted
 * saves are recovered and the command runs. The same option list also writes the command's help,
 * so the help and the parser offer the same options.
 */
#include "cli/CliMain.h"

#include "cli/CliCommand.h"
#include "cli/CliContext.h"
#include "tags/file/SaveJournal.h"

#include <algorithm>
#include <ostream>
#include <span>

namespace
{

// Shared by every command whose nShared has CLI_PATHS, together with --codepage; they change how
// the operands become paths.
const tagCLIOPTION kPathOptions[] = {
    {"-r", nullptr, "take each folder's files with its subfolders'"},
    {"-0", nullptr, "the paths read from '-' end with NUL rather than a line break"},
};

// Every command that takes paths opens files and reads their tags.
const tagCLIOPTION kCodePageOptions[] = {
    {"--codepage", "NAME",
     "the code page of ID3v1 and 8-bit ID3v2 text (default, cp1251, koi8-r...)"},
};

// Added for CLI_TAG_WRITE; GetTagOptions lays these over the program's settings.
const tagCLIOPTION kTagWriteOptions[] = {
    {"--id3v1", nullptr, "write the ID3v1 tag"},
    {"--no-id3v1", nullptr, "leave the ID3v1 tag as it is"},
    {"--id3v2", nullptr, "write the ID3v2 tag"},
    {"--no-id3v2", nullptr, "leave the ID3v2 tag as it is"},
    {"--id3v2-version", "3|4", "the ID3v2 version written"},
    {"--encoding", "latin1|utf16|utf8", "the text encoding of ID3v2 frames (utf8: 2.4 only)"},
};

const tagCLIOPTION kDryRunOptions[] = {
    {"--dry-run", nullptr, "print what would change and change nothing"},
};

// The command's own options come first, then the dry-run, tag-write, path and code-page groups;
// this is also the order of the help's option list.
std::vector<tagCLIOPTION> GetAllOptions(const tagCLICOMMAND& command)
{
    std::vector<tagCLIOPTION> options(command.options.begin(), command.options.end());
    auto add = [&](std::span<const tagCLIOPTION> shared)
    { options.insert(options.end(), shared.begin(), shared.end()); };
    if (command.nShared & CLI_DRY_RUN)
        add(kDryRunOptions);
    if (command.nShared & CLI_TAG_WRITE)
        add(kTagWriteOptions);
    if (command.nShared & CLI_PATHS)
    {
        add(kPathOptions);
        add(kCodePageOptions);
    }
    return options;
}

void WriteUsage(std::ostream& out)
{
    out << "usage: tagwright-cli COMMAND [OPTIONS] ARGUMENTS...\n"
           "       tagwright-cli COMMAND --help | --help | --version\n"
           "Reads and writes the ID3 tags of MPEG audio files (.mp3, .mp2, .mp1).\n"
           "PATH is a file, a folder (with -r) or '-' for paths from standard input.\n\n"
           "Commands:\n";
    for (const tagCLICOMMAND* pCommand : GetCliCommands())
    {
        std::string strName = pCommand->pszName;
        // Pads each name to 12 columns (a longer name is cut to 12), so that the summaries start
        // in one column.
        strName.resize(12, ' ');
        out << "  " << strName << pCommand->pszSummary << "\n";
    }
    out << "\nExit status: 0 every file done, 1 some file failed (each told on standard error),\n"
           "2 a bad command line (nothing touched).\n";
}

void WriteCommandHelp(const tagCLICOMMAND& command, std::ostream& out)
{
    out << "usage: tagwright-cli " << command.pszSynopsis << "\n" << command.pszHelp;
    const std::vector<tagCLIOPTION> options = GetAllOptions(command);
    if (options.empty())
        return;
    out << "\nOptions:\n";
    for (const tagCLIOPTION& option : options)
    {
        std::string strLeft = option.pszName;
        if (option.pszValueName)
            strLeft += std::string(" ") + option.pszValueName;
        // Pads to 26 columns, or to two blanks past a longer left side: "--id3v2-version 3|4" (19
        // characters) becomes 26 wide, and a 30-character one becomes 32 wide.
        strLeft.resize(std::max<size_t>(strLeft.size() + 2, 26), ' ');
        out << "  " << strLeft << option.pszHelp << "\n";
    }
}

} // namespace

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err, IProfileStore* pSettings, bool bTerminal)
{
    if (args.empty())
    {
        WriteUsage(err);
        return CLI_EXIT_USAGE;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help")
    {
        WriteUsage(out);
        return CLI_EXIT_OK;
    }
    if (args[0] == "--version")
    {
        out << "tagwright-cli " TW_VERSION "\n";
        return CLI_EXIT_OK;
    }
    const tagCLICOMMAND* pCommand = FindCliCommand(args[0]);
    if (!pCommand)
    {
        err << "tagwright-cli: unknown command " << args[0] << "\n"
            << "Try 'tagwright-cli --help'.\n";
        return CLI_EXIT_USAGE;
    }
    const std::vector<tagCLIOPTION> options = GetAllOptions(*pCommand);
    tagCLIARGS parsed;
    // The subspan skips the command name; a parse error is only kept here, since help is answered
    // first.
    const std::string strError = ParseCliArguments(std::span(args).subspan(1), options, parsed);
    // Read here because parsed is moved into the context on the next line.
    const bool bHelp = parsed.bHelp;
    CCliContext context(*pCommand, std::move(parsed), in, out, err, pSettings, bTerminal);
    // Help is answered even when the rest of the command line failed to parse.
    if (bHelp)
    {
        WriteCommandHelp(*pCommand, out);
        return CLI_EXIT_OK;
    }
    if (!strError.empty())
        return context.UsageError(strError);
    // -0 only changes how '-' is read, so it is a usage error when no operand is '-'.
    if (context.GetArgs().Has("-0") &&
        std::find(context.GetArgs().operands.begin(), context.GetArgs().operands.end(), "-") ==
            context.GetArgs().operands.end())
        return context.UsageError("-0 goes with '-' (the paths from standard input)");
    // ReadTagCodePage has already written its own usage error.
    if (!context.ReadTagCodePage())
        return CLI_EXIT_USAGE;
    // A save in place that a killed run left half done is put back before any file is read.
    Tags::RecoverInterruptedSaves();
    return pCommand->pfnRun(context);
}
