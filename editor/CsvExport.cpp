/*
 * Builds the export table of the file list. GetExportColumns picks the columns, either the list's
 * shown ones or every batch field. NeedExportValues tells whether the files must be read for those
 * columns. BuildExportTable writes a heading row and one row per record, filling each cell through
 * GetCell. A cell takes, in this order, the full file name, the name without extension, the value
 * read from the file, or the list's text.
 */
#include "editor/CsvExport.h"

#include "browser/FileAssocData.h"

namespace
{

// The list field that shows a batch field; -1 for Album Artist, which the list does not show.
int GetFieldListColumn(int nBatchField)
{
    // Linear search through GetListColumnField; the first list field that maps to nBatchField
    // wins.
    for (int nListField = 0; nListField < CFileAssocData::FIELD_COUNT; ++nListField)
    {
        if (GetListColumnField(nListField) == nBatchField)
            return nListField;
    }
    return -1;
}

CString GetCell(const tagEXPORTCOLUMN& column, const CFileAssocData& record,
                const tagBATCHFILE* pFile)
{
    // bWithExtension must be tested first, because a shown Filename column also has nBatchField
    // BATCH_FILENAME and would otherwise lose its extension.
    if (column.bWithExtension)
        return record.m_strFileName;
    if (column.nBatchField == BATCH_FILENAME)
    {
        // As ReadBatchValues gives it: without the last dot and what follows.
        const int nDot = record.m_strFileName.ReverseFind(u'.');
        // nDot > 0 keeps a name such as ".hidden", which starts with its only dot, whole;
        // "song.mp3" gives "song".
        return nDot > 0 ? record.m_strFileName.Left(nDot) : record.m_strFileName;
    }
    if (column.nBatchField >= 0 && pFile && pFile->bRead)
        return pFile->before[static_cast<EBatchField>(column.nBatchField)];
    // With no read file and no list column, the cell is empty.
    return column.nListField >= 0 ? record.GetText(column.nListField) : CString();
}

} // namespace

int GetListColumnField(int nListField)
{
    switch (nListField)
    {
    case CFileAssocData::FIELD_FILENAME:
        return BATCH_FILENAME;
    case CFileAssocData::FIELD_TITLE:
        return BATCH_TITLE;
    case CFileAssocData::FIELD_ARTIST:
        return BATCH_ARTIST;
    case CFileAssocData::FIELD_ALBUM:
        return BATCH_ALBUM;
    case CFileAssocData::FIELD_GENRE:
        return BATCH_GENRE;
    case CFileAssocData::FIELD_YEAR:
        return BATCH_YEAR;
    case CFileAssocData::FIELD_COMMENT:
        return BATCH_COMMENT;
    case CFileAssocData::FIELD_TRACK:
        return BATCH_TRACK;
    default:
        return -1;
    }
}

std::vector<tagEXPORTCOLUMN> GetExportColumns(const std::vector<int>& arrListColumns,
                                              const std::vector<CString>& arrHeadings,
                                              BOOL bEveryField)
{
    std::vector<tagEXPORTCOLUMN> arrColumns;
    if (bEveryField)
    {
        for (int i = 0; i < BATCH_FIELD_COUNT; ++i)
        {
            const auto field = static_cast<EBatchField>(i);
            // In every-field mode bWithExtension is FALSE, so the BATCH_FILENAME column is written
            // without the extension.
            arrColumns.push_back({GetBatchFieldName(field), GetFieldListColumn(i), i, FALSE});
        }
        return arrColumns;
    }
    // Columns and headings are paired by index; entries beyond the shorter vector are dropped.
    for (size_t i = 0; i < arrListColumns.size() && i < arrHeadings.size(); ++i)
    {
        const int nField = GetListColumnField(arrListColumns[i]);
        arrColumns.push_back({arrHeadings[i], arrListColumns[i], nField,
                              arrListColumns[i] == CFileAssocData::FIELD_FILENAME ? TRUE : FALSE});
    }
    return arrColumns;
}

BOOL NeedExportValues(const std::vector<tagEXPORTCOLUMN>& arrColumns)
{
    for (const tagEXPORTCOLUMN& column : arrColumns)
    {
        // BATCH_FILENAME alone needs no reading, since GetCell takes it from the record's name.
        if (column.nBatchField >= 0 && column.nBatchField != BATCH_FILENAME)
            return TRUE;
    }
    return FALSE;
}

std::vector<CsvRow> BuildExportTable(const std::vector<tagEXPORTCOLUMN>& arrColumns,
                                     const std::vector<const CFileAssocData*>& arrRecords,
                                     const std::vector<tagBATCHFILE>& arrFiles)
{
    std::vector<CsvRow> arrRows;
    // "Path" is always the first cell, so every row has one more cell than arrColumns.
    CsvRow heading{CString(u"Path")};
    for (const tagEXPORTCOLUMN& column : arrColumns)
        heading.push_back(column.strHeading);
    arrRows.push_back(std::move(heading));
    for (size_t i = 0; i < arrRecords.size(); ++i)
    {
        const CFileAssocData& record = *arrRecords[i];
        // Records and files are paired by index; a missing file gives null, and GetCell falls back
        // to the list's text.
        const tagBATCHFILE* pFile = i < arrFiles.size() ? &arrFiles[i] : nullptr;
        CsvRow row{record.GetFullPath()};
        for (const tagEXPORTCOLUMN& column : arrColumns)
            row.push_back(GetCell(column, record, pFile));
        arrRows.push_back(std::move(row));
    }
    return arrRows;
}
