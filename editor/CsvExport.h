// Export: the file list written as a table, one row per file after a heading row, "Path" (the
// full path) first. The tag fields are written as the files hold them, not as the list shows
// them (the list shows a track "3/12" as 3), so that importing an unedited table changes nothing.
#pragma once

#include "base/String.h"
#include "base/Types.h"
#include "editor/BatchChange.h"
#include "editor/CsvTable.h"

#include <vector>

class CFileAssocData;

// One column of the table after "Path".
struct tagEXPORTCOLUMN
{
    CString strHeading;
    // The list's column id (CFileAssocData::Field) whose display text is written; -1 for none.
    int nListField = -1;
    // The field whose value read from the file is written instead; -1 for none.
    int nBatchField = -1;
    // The file's name with its extension (the list's "Filename"), not BATCH_FILENAME's stem.
    BOOL bWithExtension = FALSE;
};

// The field a column of the list shows, by its id: title, artist, album, genre, year, comment
// and track as such, "Filename" as BATCH_FILENAME (with the extension); -1 for the others.
int GetListColumnField(int nListField);

// The columns: the list's shown ones (ids and headings as it gives them, in display order), or
// with bEveryField every field by its GetBatchFieldName.
std::vector<tagEXPORTCOLUMN> GetExportColumns(const std::vector<int>& arrListColumns,
                                              const std::vector<CString>& arrHeadings,
                                              BOOL bEveryField);

// Whether the files must be read for the columns (some column is a tag field).
BOOL NeedExportValues(const std::vector<tagEXPORTCOLUMN>& arrColumns);

// The table: "Path" and the headings, then a row per record. arrFiles holds the records' values
// in the same order as read (ReadBatchFiles); a record without a read file (the vector shorter,
// or bRead FALSE) gets the list's text where the list has the field, else an empty cell.
std::vector<CsvRow> BuildExportTable(const std::vector<tagEXPORTCOLUMN>& arrColumns,
                                     const std::vector<const CFileAssocData*>& arrRecords,
                                     const std::vector<tagBATCHFILE>& arrFiles);
