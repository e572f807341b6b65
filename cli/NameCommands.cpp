/*
 * Implements two commands: rename, which renames files from their tags through the Auto Rename
 * engine, and from-name, which reads tag fields out of file names and writes them. Each Run
 * function first checks its operands and pattern, then takes the paths from operand 1 onward. It
 * reports a bad file through the context and goes on, and returns the context's exit status.
 * Rename loads every file before planning, because the engine plans names for the whole batch at
 * once. From-name matches and writes one file at a time. The two tagCLICOMMAND getters tie each
 * Run function to its name, usage, help text, options and flags.
 */
#include "base/Path.h"
#include "browser/DiagnosticMessages.h"
#include "browser/FileAssocData.h"
#include "browser/FileMove.h"
#include "cli/CliBatch.h"
#include "cli/CliCommand.h"
#include "cli/CliContext.h"
#include "editor/ActionList.h"
#include "editor/MultiTagWriting.h"
#include "editor/NameFields.h"
#include "rename/AutoRename.h"
#include "rename/PatternInput.h"
#include "rename/RenamePlan.h"
#include "rename/TagsFromName.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{

// The first three names must match kNames in ReadCounter, which reads them as text. The last one
// only switches off restarting the counter in each folder.
const tagCLIOPTION kRenameOptions[] = {
    {"--counter-start", "N", "the first value of <counter>, 0 to 65535 (default: 0)"},
    {"--counter-step", "N", "what <counter> grows by, 1 to 255 (default: 1)"},
    {"--counter-digits", "N", "<counter> padded with zeros to 1 to 5 digits (default: 3)"},
    {"--counter-continue", nullptr, "count on through the folders instead of restarting"},
};

// "<counter> <filename> ...": the tokens of a pattern for a help or error text.
std::string GetTokenText(std::span<const tagRENAMETOKEN> tokens)
{
    std::string strText;
    for (const tagRENAMETOKEN& token : tokens)
    {
        // A token without text adds neither a word nor a space, so the list never holds two spaces
        // in a row.
        if (!token.pszText)
            continue;
        if (!strText.empty())
            strText += ' ';
        strText += CString(token.pszText).ToUtf8();
    }
    return strText;
}

// The counter options read as the dialog reads its fields; FALSE after a usage error.
bool ReadCounter(CCliContext& context, tagCOUNTERVALUES& values)
{
    // This order must match COUNTER_FIELDS, arrDefaults and arrTexts, because read.nFailedField
    // indexes this array to name the failing option.
    static const char* const kNames[COUNTER_FIELDS] = {"--counter-start", "--counter-step",
                                                       "--counter-digits"};
    const tagCLIARGS& args = context.GetArgs();
    const tagCOUNTERVALUES defaults;
    const int arrDefaults[COUNTER_FIELDS] = {defaults.nCounterStart, defaults.nCounterStep,
                                             defaults.nLeadingZeros};
    CString arrTexts[COUNTER_FIELDS];
    for (int i = 0; i < COUNTER_FIELDS; ++i)
    {
        // An option that is not given gets its default written as text, so ReadCounterValues
        // checks all three fields the same way, whether typed or not.
        arrTexts[i] = args.Has(kNames[i]) ? CString::FromUtf8(args.GetValue(kNames[i]))
                                          : FormatString(u"%d", arrDefaults[i]);
    }
    // nFailedField is negative only when all three texts were accepted into values.
    const tagCOUNTERREAD read =
        ReadCounterValues(arrTexts, args.Has("--counter-continue") ? FALSE : TRUE, values);
    if (read.nFailedField < 0)
        return true;
    // The message is prefixed with the option at fault, e.g. "--counter-step: " followed by the
    // reader's own text.
    context.UsageError(std::string(kNames[read.nFailedField]) + ": " + read.strMessage.ToUtf8());
    return false;
}

// Why a planned name cannot be used.
CString GetClashReason(const CAutoRename& engine, const tagRENAMEITEM& item)
{
    // A duplicate planned name that no file has yet clashes only with another rename in this
    // batch. Any other clash is with a name already on disk, including a duplicate that also
    // exists.
    if (engine.IsDuplicateName(&item) && !engine.NameExists(&item))
        return FormatString(u"another file would be renamed to '%s' too", item.strNewName);
    return FormatString(u"'%s' exists already", item.strNewName);
}

int RunRename(CCliContext& context)
{
    const tagCLIARGS& args = context.GetArgs();
    // Operand 0 is the pattern, so at least one path must follow it.
    if (args.operands.size() < 2)
        return context.UsageError("PATTERN and PATH are needed");
    const CString strPattern = CString::FromUtf8(args.operands[0]);
    tagCOUNTERVALUES values;
    // The counter is read before the pattern is checked, because CheckPattern takes the counter
    // values.
    if (!ReadCounter(context, values))
        return CLI_EXIT_USAGE;
    // Only a trimmed copy is tested, so a pattern of spaces alone is refused while the pattern
    // itself keeps its spaces.
    CString strTrimmed = strPattern;
    if (strTrimmed.Trim().IsEmpty())
        return context.UsageError("the pattern is empty");
    tagPRESETDATA preset;
    // On success CheckPattern fills the preset that PlanNames uses later.
    switch (CheckPattern(strPattern, values, &preset))
    {
    case EPatternCheck::Valid:
        break;
    case EPatternCheck::TooLong:
        return context.UsageError("the pattern is longer than " +
                                  std::to_string(PRESET_FORMAT_MAX) + " characters");
    case EPatternCheck::Invalid:
        return context.UsageError("the pattern is not valid: it takes the tokens " +
                                  GetTokenText(GetRenameTokens()) +
                                  " and text without \\ / : * ? \" < > |");
    }

    const std::vector<CString> arrPaths = context.CollectPaths(1);
    // Declared before the engine so these records outlive it: the engine and arrSelected hold only
    // raw pointers into them.
    std::vector<std::unique_ptr<CFileAssocData>> arrRecords;
    std::vector<CFileAssocData*> arrSelected;
    for (size_t i = 0; i < arrPaths.size(); ++i)
    {
        context.ShowProgress(static_cast<int>(i + 1), static_cast<int>(arrPaths.size()),
                             arrPaths[i]);
        auto pRecord = std::make_unique<CFileAssocData>();
        if (!pRecord->Load(arrPaths[i], context.GetTagCodePage()))
        {
            // Still counted: the counter of the others stays as it would be.
            context.ReportFailure(arrPaths[i], u"cannot be read");
            arrSelected.push_back(nullptr);
            continue;
        }
        arrSelected.push_back(pRecord.get());
        arrRecords.push_back(std::move(pRecord));
    }
    context.EndProgress();

    CAutoRename engine(context.GetBusy());
    AddSelectedRecords(engine, arrSelected);
    engine.PlanNames(preset);

    // The files to rename and their old paths, in the engine's order.
    std::vector<std::pair<tagRENAMEITEM*, CString>> arrRenames;
    // A dry run prints each planned "OLD -> NEW" and renames nothing, but it still reports the
    // same failures.
    const bool bDryRun = args.Has("--dry-run");
    for (int i = 0; i < engine.GetCount(); ++i)
    {
        tagRENAMEITEM* pItem = engine.GetItem(i);
        // Taken before RenameFiles, which can change the record's path. The later comparison with
        // this path tells a rename that took place from one that did not.
        const CString strOldPath = pItem->pRecord->GetFullPath();
        if (pItem->strNewName == pItem->pRecord->m_strFileName)
        {
            // Already named so: nothing to do (the engine would take it for a clash).
            pItem->bChecked = FALSE;
            continue;
        }
        // After PlanNames an item that is left unchecked is one whose pattern tokens had no value.
        if (!pItem->bChecked)
            context.ReportFailure(strOldPath, u"no token of the pattern has a value");
        else if (!IsPlainName(pItem->strNewName))
        {
            // A value with a separator would move the file: the engine refuses it too.
            pItem->bChecked = FALSE;
            context.ReportFailure(strOldPath, pItem->strNewName.IsEmpty()
                                                  ? CString(u"the pattern gives an empty name")
                                                  : FormatString(u"'%s' is not a valid file name",
                                                                 pItem->strNewName));
        }
        else if (!pItem->bCanRename)
            context.ReportFailure(strOldPath, GetClashReason(engine, *pItem));
        else if (bDryRun)
            context.Out() << GetPathText(strOldPath) << " -> "
                          << GetPathText(pItem->pRecord->GetFolder() + Path::chSeparator +
                                         pItem->strNewName)
                          << "\n";
        else
            arrRenames.emplace_back(pItem, strOldPath);
    }
    // With nothing to rename, the status already reflects every failure reported above.
    if (bDryRun || arrRenames.empty())
        return context.GetExitStatus();

    // The engine tells each file it could not rename in one line, in its order.
    CDiagnosticMessages diag;
    engine.RenameFiles(&diag);
    // Each failed rename takes the next message in turn, e.g. the second failure takes message 1.
    // Once the messages run out, the plain "cannot be renamed" is used.
    size_t nMessage = 0;
    for (const auto& [pItem, strOldPath] : arrRenames)
    {
        const CString strNewPath = pItem->pRecord->GetFullPath();
        if (strNewPath != strOldPath)
        {
            context.Out() << GetPathText(strOldPath) << " -> " << GetPathText(strNewPath) << "\n";
            continue;
        }
        CString strReason = u"cannot be renamed";
        if (nMessage < diag.GetMessages().size())
        {
            // The single message is wrapped in its own list so that JoinMessages formats it as it
            // would a whole list.
            CDiagnosticMessages one;
            one.AddMessage(diag.GetMessages()[nMessage++]);
            strReason = JoinMessages(one);
        }
        context.ReportFailure(strOldPath, strReason);
    }
    return context.GetExitStatus();
}

// The fields of a name in the order of the dialog's preview.
constexpr std::pair<ENameToken, const char*> kNameFields[] = {
    {NAME_TITLE, "Title"}, {NAME_ARTIST, "Artist"}, {NAME_ALBUM, "Album"},
    {NAME_TRACK, "Track"}, {NAME_YEAR, "Year"},     {NAME_GENRE, "Genre"},
};

// Valid, like any value not listed, falls through to the generic text.
const char* GetNameCheckText(ENamePatternCheck check)
{
    switch (check)
    {
    case ENamePatternCheck::Empty:
        return "the pattern is empty";
    case ENamePatternCheck::UnknownToken:
        return "the pattern holds an unknown token";
    case ENamePatternCheck::NoField:
        return "the pattern needs a token other than <skip>";
    case ENamePatternCheck::AdjacentTokens:
        return "two tokens of the pattern need some text between them";
    case ENamePatternCheck::EmptyLevel:
        return "a folder level of the pattern is empty";
    case ENamePatternCheck::Valid:
        break;
    }
    return "the pattern is not valid";
}

// Only fields with a value are printed, in the order of kNameFields, each on its own line under
// the path and indented by two spaces.
void PrintNameFields(std::ostream& out, const CString& strPath, const tagNAMEFIELDS& fields)
{
    out << GetPathText(strPath) << "\n";
    for (const auto& [token, pszName] : kNameFields)
    {
        if (!fields.Get(token).IsEmpty())
            out << "  " << pszName << ": " << QuoteValue(fields.Get(token)) << "\n";
    }
}

int RunFromName(CCliContext& context)
{
    const tagCLIARGS& args = context.GetArgs();
    if (args.operands.size() < 2)
        return context.UsageError("PATTERN and PATH are needed");
    // The pattern is checked before the tag options are read, so a bad pattern is reported as the
    // usage error.
    const CNamePattern pattern(CString::FromUtf8(args.operands[0]));
    if (!pattern.IsValid())
        return context.UsageError(std::string(GetNameCheckText(pattern.GetCheck())) +
                                  " (the tokens: " + GetTokenText(GetNameTokens()) + ")");
    tagTAGOPTIONS options;
    // False means the options were bad: the command stops with the usage status before any file is
    // read.
    if (!context.GetTagOptions(options))
        return CLI_EXIT_USAGE;

    const bool bDryRun = args.Has("--dry-run");
    const std::vector<CString> arrPaths = context.CollectPaths(1);
    CFileProgress quiet(context, {});
    for (size_t i = 0; i < arrPaths.size(); ++i)
    {
        const CString& strPath = arrPaths[i];
        tagNAMEFIELDS fields;
        // The whole path is matched, because each '/' in the pattern reaches one folder up.
        if (!pattern.Match(strPath, fields))
        {
            context.ReportFailure(strPath, u"the name does not match the pattern");
            continue;
        }
        // A dry run prints what the name gives, with no progress line and no write.
        if (bDryRun)
        {
            PrintNameFields(context.Out(), strPath, fields);
            continue;
        }
        context.ShowProgress(static_cast<int>(i + 1), static_cast<int>(arrPaths.size()), strPath);
        tagNAMEFIELDVALUES values;
        values.strTitle = fields.Get(NAME_TITLE);
        values.strAlbum = fields.Get(NAME_ALBUM);
        values.strArtist = fields.Get(NAME_ARTIST);
        values.strTrack = fields.Get(NAME_TRACK);
        values.strYear = fields.Get(NAME_YEAR);
        values.strGenre = fields.Get(NAME_GENRE);
        CActionList actions;
        tagID3V1VALUES v1Values;
        // Turns the matched values into the actions and ID3v1 values for the write version the
        // options chose.
        GetNameFieldChanges(values, options.nWriteVersion, actions, v1Values);
        // One file at a time, so that each failure is told with its own file.
        CDiagnosticMessages diag;
        WriteTagsToFiles({strPath}, actions, v1Values, options, quiet, &diag);
        if (diag.GetCount() > 0)
        {
            context.ReportFailure(strPath, JoinMessages(diag));
            continue;
        }
        // The progress line is ended before the file's fields are printed, so the two do not share
        // a line.
        context.EndProgress();
        PrintNameFields(context.Out(), strPath, fields);
    }
    // Ends a progress line that is still open, e.g. when the last file's write failed.
    context.EndProgress();
    return context.GetExitStatus();
}

} // namespace

// Built once and returned by reference. Rename carries no CLI_TAG_WRITE flag, unlike from-name,
// because it changes only file names.
const tagCLICOMMAND& GetRenameCommand()
{
    static const tagCLICOMMAND command{
        "rename",
        "rename [--dry-run] [OPTIONS] PATTERN PATH...",
        "Renames files from their tags.",
        "Renames each file by PATTERN from its tags as Auto Rename does, the extension kept.\n"
        "PATTERN is text with the tokens <counter> <filename> <title> <album> <artist>\n"
        "<track> <year> <genre>, e.g. \"<track> - <artist> - <title>\". A name that another\n"
        "file has, or that two files would get, is not used (ignoring case); a file already\n"
        "so named is left alone. Prints \"OLD -> NEW\" for each file renamed.\n",
        kRenameOptions,
        CLI_PATHS | CLI_DRY_RUN,
        RunRename};
    return command;
}

const tagCLICOMMAND& GetFromNameCommand()
{
    // From-name has no extra options. Its flags add tag writing to paths and dry run.
    static const tagCLICOMMAND command{
        "from-name",
        "from-name [--dry-run] PATTERN PATH...",
        "Sets tags from file names.",
        "Sets tag fields from each file's name as Tags from File Name does. PATTERN is text\n"
        "with the tokens <title> <album> <artist> <track> <year> <genre> <skip>, matched\n"
        "against the name without its extension; each '/' reaches one folder up, e.g.\n"
        "\"<artist>/<album>/<track> - <title>\". A file whose name does not match is left\n"
        "alone and reported. Prints each file with the fields its name gives.\n",
        {},
        CLI_PATHS | CLI_TAG_WRITE | CLI_DRY_RUN,
        RunFromName};
    return command;
}
