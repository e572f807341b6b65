// Import: a table (as Export writes it, or edited in a spreadsheet) taken as the wanted state of
// the listed files it names. Its heading row says which column holds the path and which hold
// fields; each row names its file by full path and gives the values the file is to have.
#pragma once

#include "base/String.h"
#include "base/Types.h"
#include "editor/BatchChange.h"
#include "editor/CsvTable.h"

#include <vector>

// A column of the table that sets a field.
struct tagIMPORTCOLUMN
{
    size_t nColumn = 0;
    EBatchField field = BATCH_TITLE;
    // The list's "Filename": the name with its extension.
    BOOL bWithExtension = FALSE;
};

struct tagIMPORTMAP
{
    // The "Path" column; -1 for none.
    int nPathColumn = -1;
    // At most one column per field, in the table's order.
    std::vector<tagIMPORTCOLUMN> arrColumns;

    // The fields the table sets, in the order of EBatchField.
    std::vector<EBatchField> GetFields() const;
};

// The field a heading names: a field's name (FindBatchField), or the list's own heading of a
// column that shows one ("Filename", with bWithExtension TRUE, "Track#"); -1 for none.
int FindImportField(const CString& strHeading, BOOL& bWithExtension);

// Maps the heading row: "Path" (any letter case, blanks around ignored) and the fields; a
// heading that names no field is ignored, so is a field's second column. FALSE with the reason
// when there is no "Path" column.
BOOL MapImportHeadings(const CsvRow& headings, tagIMPORTMAP& map, CString& strError);

// The rows of the table (the heading row left out) matched to the listed files by full path:
// exactly, on Windows ignoring case.
struct tagIMPORTMATCH
{
    // For each listed file a row names, in list order: its index among the listed paths and
    // the row's index among the rows.
    std::vector<size_t> arrListed;
    std::vector<size_t> arrRows;
    // The rows that name a file: the matched ones and those left out.
    size_t nNamingRows = 0;
    // Why rows were left out, a line each: the file does not exist, is not listed, or was named
    // before (the first row counts).
    std::vector<CString> arrMessages;
};
tagIMPORTMATCH MatchImportRows(const tagIMPORTMAP& map, const std::vector<CsvRow>& arrRows,
                               const std::vector<CString>& arrListedPaths);

// The file's after values: its before values with the row's cells in the mapped fields. An
// empty or missing cell empties the field; a "Filename" cell loses the file's own extension
// when it ends with it (any letter case). A file that was not read keeps its values.
void ApplyImportRow(const tagIMPORTMAP& map, const CsvRow& row, tagBATCHFILE& file);
