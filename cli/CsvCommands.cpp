/*
 * Runs the export-csv and import-csv commands. Export first checks its options, then collects the
 * paths, loads each file's record, reads the batch values only when a chosen column needs them,
 * and writes the table to standard output or to -o's file. Import reads the table, maps its
 * heading row and rejects any unknown heading, all before the paths are collected. It then matches
 * rows to the given files and reports each unmatched row. The matched files are read as a batch;
 * each gets its row applied and is then written with the tag options. Each failure is counted by
 * the context, which gives the exit status.
 */
#include "base/Path.h"
#include "browser/FileAssocData.h"
#include "cli/CliBatch.h"
#include "cli/CliCommand.h"
#include "cli/CliContext.h"
#include "cli/FieldArguments.h"
#include "editor/CsvExport.h"
#include "editor/CsvImport.h"
#include "editor/CsvTable.h"

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace
{

// Both the allowed list for --fields and the field names its error text lists.
constexpr EBatchField kEveryField[] = {
    BATCH_TITLE, BATCH_ARTIST, BATCH_ALBUM,   BATCH_ALBUM_ARTIST, BATCH_TRACK,
    BATCH_YEAR,  BATCH_GENRE,  BATCH_COMMENT, BATCH_FILENAME,
};

const tagCLIOPTION kExportOptions[] = {
    {"-o", "FILE", "write the table to FILE instead of standard output"},
    {"--fields", "LIST", "the columns after Path, comma-separated (default: every field)"},
};

int RunExportCsv(CCliContext& context)
{
    const tagCLIARGS& args = context.GetArgs();
    // Every field, as the dialog's "every field" choice, or those asked for in their order.
    std::vector<tagEXPORTCOLUMN> arrColumns = GetExportColumns({}, {}, TRUE);
    // The chosen columns are picked from arrColumns by each field's enum value, so that list is
    // taken to be in EBatchField order.
    if (args.Has("--fields"))
    {
        std::vector<EBatchField> fields;
        const std::string strError = ParseFieldList(args.GetValue("--fields"), kEveryField, fields);
        if (!strError.empty())
            return context.UsageError(strError);
        std::vector<tagEXPORTCOLUMN> arrChosen;
        for (const EBatchField field : fields)
            arrChosen.push_back(arrColumns[static_cast<size_t>(field)]);
        arrColumns = std::move(arrChosen);
    }
    // -o was given with an empty value.
    if (args.Has("-o") && args.GetValue("-o").empty())
        return context.UsageError("-o takes a file name");
    if (args.operands.empty())
        return context.UsageError("no PATH given");

    // Every operand of export-csv is a path.
    const std::vector<CString> arrPaths = context.CollectPaths(0);
    // Sized before any pointer is taken, so the pointers into it stay valid while the table is
    // built.
    std::vector<CFileAssocData> arrRecords(arrPaths.size());
    std::vector<const CFileAssocData*> arrRecordPointers;
    for (size_t i = 0; i < arrPaths.size(); ++i)
    {
        // A file that cannot be read is found below, when its values are read.
        arrRecords[i].Load(arrPaths[i], context.GetTagCodePage());
        arrRecordPointers.push_back(&arrRecords[i]);
    }
    std::vector<tagBATCHFILE> arrFiles;
    // The batch read opens each file again; it is skipped when no column needs its values.
    if (NeedExportValues(arrColumns))
        arrFiles = ReadCliBatch(context, arrPaths);
    const std::vector<CsvRow> arrRows = BuildExportTable(arrColumns, arrRecordPointers, arrFiles);

    if (!args.Has("-o"))
    {
        // The flush pushes the whole table out before the exit status is returned.
        context.Out() << WriteCsv(arrRows) << std::flush;
        return context.GetExitStatus();
    }
    const CString strOutput = GetArgumentPath(args.GetValue("-o"));
    CString strCause;
    // A failed write counts as a failure of the output path, not a usage error, with a general
    // reason when the core gives none.
    if (!WriteCsvFile(strOutput, arrRows, strCause))
        context.ReportFailure(strOutput,
                              strCause.IsEmpty() ? CString(u"cannot be written") : strCause);
    return context.GetExitStatus();
}

// A heading the import would pass over without a word: most likely a misspelt field.
bool FindUnknownHeading(const CsvRow& headings, std::string& strHeading)
{
    for (const CString& strCell : headings)
    {
        CString strTrimmed = strCell;
        strTrimmed.Trim();
        BOOL bWithExtension = FALSE;
        if (strTrimmed.IsEmpty() || strTrimmed.CompareNoCase(CString(u"Path")) == 0 ||
            FindImportField(strTrimmed, bWithExtension) >= 0)
            continue;
        strHeading = strTrimmed.ToUtf8();
        return true;
    }
    return false;
}

// operands[0] is the CSV file and the rest name the files; every usage error is found before any
// file is touched.
int RunImportCsv(CCliContext& context)
{
    const tagCLIARGS& args = context.GetArgs();
    if (args.operands.size() < 2)
        return context.UsageError("CSV and PATH are needed");
    const CString strTable = GetArgumentPath(args.operands[0]);
    std::vector<CsvRow> arrRows;
    CString strError;
    tagIMPORTMAP map;
    // An empty table passes an empty heading row to MapImportHeadings.
    if (!ReadCsvFile(strTable, arrRows, strError) ||
        !MapImportHeadings(arrRows.empty() ? CsvRow() : arrRows.front(), map, strError))
        return context.UsageError(GetPathText(strTable) +
                                  " cannot be imported: " + strError.ToUtf8());
    std::string strUnknown;
    if (FindUnknownHeading(arrRows.front(), strUnknown))
        return context.UsageError(GetPathText(strTable) + ": the heading '" + strUnknown +
                                  "' names no field (the fields: " + GetFieldListText(kEveryField) +
                                  ")");
    // From here on arrRows holds only the data rows, and row numbers count from the first of them.
    arrRows.erase(arrRows.begin());
    tagTAGOPTIONS options;
    if (!context.GetTagOptions(options))
        return CLI_EXIT_USAGE;

    // The CSV operand is skipped; the paths start at operand 1.
    const std::vector<CString> arrPaths = context.CollectPaths(1);
    const tagIMPORTMATCH match = MatchImportRows(map, arrRows, arrPaths);
    // The rows left out, each with the core's reason, in the order of the rows.
    const std::set<size_t> matched(match.arrRows.begin(), match.arrRows.end());
    size_t nMessage = 0;
    for (size_t nRow = 0; nRow < arrRows.size(); ++nRow)
    {
        const CsvRow& row = arrRows[nRow];
        const auto nPathColumn = static_cast<size_t>(map.nPathColumn);
        // Rows with no path cell, or an empty one, give no report; matched rows are written below.
        if (nPathColumn >= row.size() || row[nPathColumn].IsEmpty() || matched.count(nRow))
            continue;
        // The core's messages are taken in row order, one for each row left out; the fallback
        // covers a row it gave none for.
        CString strReason = nMessage < match.arrMessages.size() ? match.arrMessages[nMessage++]
                                                                : CString(u"its row was left out");
        // The core's line names the file first; the report does so already.
        const CString strNamed = u"'" + row[nPathColumn] + u"' ";
        // For the path a.mp3 the core's "'a.mp3' is not in the list." becomes "is not among the
        // files given" after the prefix is cut, the text is replaced and the final '.' is trimmed.
        if (strReason.Left(strNamed.GetLength()) == strNamed)
            strReason = strReason.Mid(strNamed.GetLength());
        strReason.Replace(CString(u"is not in the list"), CString(u"is not among the files given"));
        strReason.TrimRight(u'.');
        context.ReportFailure(row[nPathColumn], strReason);
    }

    // Built in match order, so arrFiles[i] below belongs to the row at match.arrRows[i].
    std::vector<CString> arrMatched;
    for (const size_t nListed : match.arrListed)
        arrMatched.push_back(arrPaths[nListed]);
    std::vector<tagBATCHFILE> arrFiles = ReadCliBatch(context, arrMatched);
    // Bounded by both lists, so a file without a row gets no row applied.
    for (size_t i = 0; i < arrFiles.size() && i < match.arrRows.size(); ++i)
        ApplyImportRow(map, arrRows[match.arrRows[i]], arrFiles[i]);
    ApplyCliBatch(context, arrFiles, options);
    return context.GetExitStatus();
}

} // namespace

// Only CLI_PATHS is shared, which adds -r, -0 and --codepage to -o and --fields.
const tagCLICOMMAND& GetExportCsvCommand()
{
    static const tagCLICOMMAND command{
        "export-csv",
        "export-csv [-o FILE] [--fields LIST] PATH...",
        "Writes the files' tags as CSV.",
        "Writes the files' tags as a CSV table as Export does: UTF-8 with a byte-order mark,\n"
        "a heading row, then a row per file with its full path first. The fields: title,\n"
        "artist, album, album artist, track, year, genre, comment and file name (without\n"
        "its extension). The table can be edited and read back with import-csv.\n",
        kExportOptions,
        CLI_PATHS,
        RunExportCsv};
    return command;
}

// It has no options of its own: the tag-write, dry-run, path and code-page groups come from
// nShared.
const tagCLICOMMAND& GetImportCsvCommand()
{
    static const tagCLICOMMAND command{
        "import-csv",
        "import-csv [--dry-run] CSV PATH...",
        "Sets tags from a CSV file.",
        "Sets tags from a CSV table as Import does: its heading row names a \"Path\" column\n"
        "and the fields (as export-csv writes them); each row gives the values its file is to\n"
        "have, an empty cell empties the field. A row is used when its path is one of the\n"
        "files given; the other rows are reported. Prints each file changed with its changes.\n",
        {},
        CLI_PATHS | CLI_TAG_WRITE | CLI_DRY_RUN,
        RunImportCsv};
    return command;
}
