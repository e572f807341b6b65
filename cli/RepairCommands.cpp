/*
 * Implements the case, replace and number commands, which change tag fields in a batch of files.
 * Each Run function first reads and checks its own options and only then reads the files, so a bad
 * option stops the command before any file is opened. ReadFiles turns the paths into tagBATCHFILE
 * records through ReadCliBatch. The command then fills each readable file's after fields from its
 * before fields. ApplyCliBatch writes or previews the changes, and the exit status is taken from
 * the context.
 */
#include "base/Path.h"
#include "cli/CliBatch.h"
#include "cli/CliCommand.h"
#include "cli/CliContext.h"
#include "cli/FieldArguments.h"
#include "editor/CaseConversion.h"
#include "editor/TextReplace.h"
#include "editor/TrackNumbering.h"

#include <charconv>
#include <string>
#include <vector>

namespace
{

// Each row gives an option's name, the placeholder of its value (nullptr for a flag) and its help
// text.
const tagCLIOPTION kCaseOptions[] = {
    {"--fields", "LIST", "the fields to convert, comma-separated (default: title)"},
    {"--mode", "MODE", "lower, upper, title or sentence"},
    {"--keep", "WORDS", "words kept as written, separated by blanks (default: DJ MC feat. ...)"},
    {"--word-starts", "CHARS", "characters after which a word starts (default: ([-/\".)"},
    {"--convert-inner-capitals", nullptr, "convert words such as McCartney and iPhone too"},
};

const tagCLIOPTION kReplaceOptions[] = {
    {"--fields", "LIST", "the fields to change, comma-separated (default: title)"},
    {"--find", "TEXT", "the text to find; each --find is followed by its --with"},
    {"--with", "TEXT", "what replaces the --find before it (may be empty)"},
    {"--regex", nullptr, "--find is a regular expression, --with may use $1..$9, $& and $$"},
    {"--match-case", nullptr, "upper and lower case differ"},
    {"--whole-word", nullptr, "only matches that are not part of a longer word"},
};

const tagCLIOPTION kNumberOptions[] = {
    {"--start", "N", "the first number, 1 to 999 (default: 1)"},
    {"--total", nullptr, "add the total: 3/12"},
    {"--leading-zero", nullptr, "pad with zeros to the width of the total, at least 2: 03"},
    {"--per-folder", nullptr, "number each folder's files on their own"},
};

// The options of Convert Case and Replace: the fields, at first the title as in the dialogs.
bool ReadFields(CCliContext& context, std::vector<EBatchField>& fields)
{
    // With no --fields the title is the only field changed.
    if (!context.GetArgs().Has("--fields"))
    {
        fields = {BATCH_TITLE};
        return true;
    }
    // ParseFieldList accepts only the fields GetTextRepairFields lists; it returns an empty string
    // on success, otherwise the text reported as a usage error.
    const std::string strError =
        ParseFieldList(context.GetArgs().GetValue("--fields"), GetTextRepairFields(), fields);
    if (strError.empty())
        return true;
    context.UsageError(strError);
    return false;
}

// The files and the tag options after the command line was found good; FALSE after a usage
// error. The files that cannot be used are reported.
bool ReadFiles(CCliContext& context, tagTAGOPTIONS& options, std::vector<tagBATCHFILE>& arrFiles)
{
    // The operands are checked before the tag options, so a command line without paths reports "no
    // PATH given" first.
    if (context.GetArgs().operands.empty())
    {
        context.UsageError("no PATH given");
        return false;
    }
    // A false result here makes the caller exit with CLI_EXIT_USAGE, the same as any other option
    // error.
    if (!context.GetTagOptions(options))
        return false;
    // Files that cannot be read still come back in the list, with bRead false; the commands skip
    // them.
    arrFiles = ReadCliBatch(context, context.CollectPaths(0));
    return true;
}

int RunCase(CCliContext& context)
{
    const tagCLIARGS& args = context.GetArgs();
    std::vector<EBatchField> fields;
    if (!ReadFields(context, fields))
        return CLI_EXIT_USAGE;
    tagCASEOPTIONS options;
    const std::string strMode = args.GetValue("--mode");
    // The mode names match case-sensitively. An empty value gets the message that --mode is
    // needed; any other unknown word gets the list of modes.
    if (strMode == "lower")
        options.mode = ECaseMode::Lower;
    else if (strMode == "upper")
        options.mode = ECaseMode::Upper;
    else if (strMode == "title")
        options.mode = ECaseMode::Title;
    else if (strMode == "sentence")
        options.mode = ECaseMode::Sentence;
    else
        return context.UsageError(strMode.empty() ? "--mode is needed: lower, upper, title or "
                                                    "sentence"
                                                  : "--mode takes lower, upper, title or sentence");
    // Any --keep replaces the default list entirely, and the words of several --keep options are
    // added together.
    if (args.Has("--keep"))
    {
        // Blank-separated, as the dialog's field takes them.
        for (const std::string& strWords : args.GetValues("--keep"))
        {
            size_t nStart = 0;
            // Splits on blanks and tabs, skipping runs of them. For " DJ  MC" the first pass finds
            // 1..3 and gives "DJ". The second pass starts at 5; find_first_of returns npos there,
            // so min clamps the end to the size, 7, and gives "MC". The third search returns npos
            // and the loop ends.
            while ((nStart = strWords.find_first_not_of(" \t", nStart)) != std::string::npos)
            {
                const size_t nEnd =
                    std::min(strWords.find_first_of(" \t", nStart), strWords.size());
                options.arrKeptWords.push_back(
                    CString::FromUtf8(strWords.substr(nStart, nEnd - nStart)));
                nStart = nEnd;
            }
        }
    }
    else
        options.arrKeptWords = GetDefaultKeptWords();
    // Without --word-starts the default set of CASEOPTIONS is kept.
    if (args.Has("--word-starts"))
        options.strWordStarts = CString::FromUtf8(args.GetValue("--word-starts"));
    // The flag inverts the option: by default inner capitals are kept, and
    // --convert-inner-capitals turns that off.
    options.bKeepInnerCapitals = args.Has("--convert-inner-capitals") ? FALSE : TRUE;

    tagTAGOPTIONS tagOptions;
    std::vector<tagBATCHFILE> arrFiles;
    if (!ReadFiles(context, tagOptions, arrFiles))
        return CLI_EXIT_USAGE;
    // Only the chosen fields are set, each converted from its own before value. Unread files are
    // left untouched.
    for (tagBATCHFILE& file : arrFiles)
    {
        if (!file.bRead)
            continue;
        for (const EBatchField field : fields)
            file.after[field] = ConvertCase(file.before[field], options);
    }
    ApplyCliBatch(context, arrFiles, tagOptions);
    return context.GetExitStatus();
}

int RunReplace(CCliContext& context)
{
    const tagCLIARGS& args = context.GetArgs();
    std::vector<EBatchField> fields;
    if (!ReadFields(context, fields))
        return CLI_EXIT_USAGE;
    // The pairs in the order given, each --find with the --with after it.
    std::vector<tagREPLACEPAIR> arrPairs;
    bool bOpen = false;
    // Walks args.options in the order given, tracking whether a --find still waits for its --with.
    // For "--find a --with b --find c" the pair (a, b) is closed, then c stays open and is caught
    // after the loop.
    for (const auto& [name, value] : args.options)
    {
        if (name == "--find")
        {
            if (bOpen)
                return context.UsageError("--find '" + value + "' follows a --find without --with");
            // An empty --find is refused.
            if (value.empty())
                return context.UsageError("--find takes a text that is not empty");
            arrPairs.push_back({CString::FromUtf8(value), CString()});
            bOpen = true;
        }
        else if (name == "--with")
        {
            if (!bOpen)
                return context.UsageError("--with '" + value + "' has no --find before it");
            // bOpen is true only after a push_back, so back() always has an element here.
            arrPairs.back().strReplace = CString::FromUtf8(value);
            bOpen = false;
        }
    }
    if (arrPairs.empty())
        return context.UsageError("--find and --with are needed");
    if (bOpen)
        return context.UsageError("the last --find has no --with");
    tagREPLACEOPTIONS options;
    options.bRegex = args.Has("--regex") ? TRUE : FALSE;
    options.bMatchCase = args.Has("--match-case") ? TRUE : FALSE;
    options.bWholeWords = args.Has("--whole-word") ? TRUE : FALSE;
    // The replacer is built and checked once, before any file is read, so a pattern that does not
    // compile is a usage error. GetInvalidPair indexes arrPairs to name the --find that failed.
    const CTextReplacer replacer(arrPairs, options);
    if (!replacer.IsValid())
        return context.UsageError(
            "--find '" + arrPairs[static_cast<size_t>(replacer.GetInvalidPair())].strFind.ToUtf8() +
            "': " + replacer.GetError().ToUtf8());

    tagTAGOPTIONS tagOptions;
    std::vector<tagBATCHFILE> arrFiles;
    if (!ReadFiles(context, tagOptions, arrFiles))
        return CLI_EXIT_USAGE;
    for (tagBATCHFILE& file : arrFiles)
    {
        if (!file.bRead)
            continue;
        for (const EBatchField field : fields)
            file.after[field] = replacer.Apply(file.before[field]);
    }
    ApplyCliBatch(context, arrFiles, tagOptions);
    return context.GetExitStatus();
}

int RunNumber(CCliContext& context)
{
    const tagCLIARGS& args = context.GetArgs();
    tagNUMBEROPTIONS options;
    if (args.Has("--start"))
    {
        const std::string strStart = args.GetValue("--start");
        int nStart = 0;
        // from_chars must consume the whole string, and the value must be in range. "12a" fails
        // the end check, "0" and "1000" fail the range check, and a value too large for int sets
        // an error. A leading "+" or blank is not parsed by from_chars, so it is refused as well.
        const auto [pEnd, error] =
            std::from_chars(strStart.data(), strStart.data() + strStart.size(), nStart);
        if (error != std::errc() || pEnd != strStart.data() + strStart.size() || nStart < 1 ||
            nStart > 999)
            return context.UsageError("--start takes a number from 1 to 999");
        options.nStart = nStart;
    }
    options.bWithTotal = args.Has("--total") ? TRUE : FALSE;
    options.bLeadingZero = args.Has("--leading-zero") ? TRUE : FALSE;
    options.bRestartPerFolder = args.Has("--per-folder") ? TRUE : FALSE;

    tagTAGOPTIONS tagOptions;
    std::vector<tagBATCHFILE> arrFiles;
    if (!ReadFiles(context, tagOptions, arrFiles))
        return CLI_EXIT_USAGE;
    // Every file counts, one that cannot be read too, so that the others keep their numbers.
    std::vector<CString> arrFolders;
    // One folder per file, in file order, unread files included. NumberTracks therefore counts
    // positions exactly as given, and for --per-folder it can group by folder.
    for (const tagBATCHFILE& file : arrFiles)
        arrFolders.push_back(Path::GetFolder(file.strPath));
    const std::vector<CString> arrTracks = NumberTracks(arrFolders, options);
    // The loop stops at the shorter of the two lists.
    for (size_t i = 0; i < arrFiles.size() && i < arrTracks.size(); ++i)
    {
        // An unread file takes up a number, but nothing is written to it.
        if (arrFiles[i].bRead)
            arrFiles[i].after[BATCH_TRACK] = arrTracks[i];
    }
    ApplyCliBatch(context, arrFiles, tagOptions);
    return context.GetExitStatus();
}

} // namespace

// Built on the first call and returned by reference; CLI_TAG_WRITE and CLI_DRY_RUN mark the
// command as one that writes tags and can be previewed.
const tagCLICOMMAND& GetCaseCommand()
{
    static const tagCLICOMMAND command{
        "case",
        "case [--fields LIST] --mode MODE [--keep WORDS] [OPTIONS] PATH...",
        "Converts the case of tag fields.",
        "Converts the case of tag fields as Convert Case does: lower, UPPER, Title or Sentence\n"
        "case. In title and sentence case the kept words stay as written and words with inner\n"
        "capitals are left alone. The fields: title, artist, album, album artist, comment,\n"
        "genre and file name (a new name renames the file, its extension kept). Prints each\n"
        "file changed with its changes.\n",
        kCaseOptions,
        CLI_PATHS | CLI_TAG_WRITE | CLI_DRY_RUN,
        RunCase};
    return command;
}

const tagCLICOMMAND& GetReplaceCommand()
{
    static const tagCLICOMMAND command{
        "replace",
        "replace [--fields LIST] --find TEXT --with TEXT... [OPTIONS] PATH...",
        "Replaces text in tag fields.",
        "Replaces text in tag fields as Replace does: each --find/--with pair in turn, on the\n"
        "result of the one before. Without --match-case, case is ignored. The fields: title,\n"
        "artist, album, album artist, comment, genre and file name (a new name renames the\n"
        "file, its extension kept). Prints each file changed with its changes.\n",
        kReplaceOptions,
        CLI_PATHS | CLI_TAG_WRITE | CLI_DRY_RUN,
        RunReplace};
    return command;
}

const tagCLICOMMAND& GetNumberCommand()
{
    static const tagCLICOMMAND command{
        "number",
        "number [--start N] [--total] [--leading-zero] [--per-folder] PATH...",
        "Numbers tracks in order.",
        "Sets the track numbers as Number Tracks does, in the order the files are given (a\n"
        "folder's files in the file list's order). Prints each file changed with its changes.\n",
        kNumberOptions,
        CLI_PATHS | CLI_TAG_WRITE | CLI_DRY_RUN,
        RunNumber};
    return command;
}
