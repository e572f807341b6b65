/*
 * Turns an edited table back into changes to the listed files. MapImportHeadings reads the heading
 * row into a tagIMPORTMAP: the path column and the columns that set fields. MatchImportRows pairs
 * each data row with a listed file by path and records why other rows were left out.
 * ApplyImportRow then fills one file's after values from its matched row. The map from the first
 * step is the input of the other two, and the match's row indexes point into the rows passed to
 * MatchImportRows.
 */
#include "editor/CsvImport.h"

#include "base/Path.h"
#include "browser/ColumnTable.h"
#include "editor/CsvExport.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

namespace
{

// Paths compare by the file system's rule for names.
std::u16string PathKey(const CString& strPath)
{
    std::u16string key = strPath.str();
#ifdef _WIN32
    // Folded unit by unit, so "C:\A.mp3" and "c:\a.MP3" give the same key.
    for (char16_t& ch : key)
        ch = FoldCase(ch);
#endif
    return key;
}

bool FileExists(const CString& strPath)
{
    // The error_code overload reports a failure as false instead of throwing, so an unreachable
    // path counts as not existing.
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(Path::ToNative(strPath)), error);
}

CString Cell(const CsvRow& row, size_t nColumn)
{
    // A short row gives an empty cell, which ApplyImportRow writes as an empty field.
    return nColumn < row.size() ? row[nColumn] : CString();
}

} // namespace

std::vector<EBatchField> tagIMPORTMAP::GetFields() const
{
    std::vector<EBatchField> arrFields;
    for (const tagIMPORTCOLUMN& column : arrColumns)
        arrFields.push_back(column.field);
    // Sorted by the enum's value, so the result does not depend on the table's column order.
    std::sort(arrFields.begin(), arrFields.end());
    return arrFields;
}

int FindImportField(const CString& strHeading, BOOL& bWithExtension)
{
    bWithExtension = FALSE;
    // A batch field's own name is tried first. After that, the list's headings are compared to the
    // trimmed heading without regard to case.
    if (const int nField = FindBatchField(strHeading); nField >= 0)
        return nField;
    CString strTrimmed = strHeading;
    strTrimmed.Trim();
    const tagCOLUMNDEF* pColumns = GetFileListColumns();
    for (int nID = 0; nID < FILE_LIST_COLUMN_COUNT; ++nID)
    {
        const int nField = GetListColumnField(nID);
        if (nField >= 0 && strTrimmed.CompareNoCase(CString(pColumns[nID].pszTitle)) == 0)
        {
            bWithExtension = nField == BATCH_FILENAME ? TRUE : FALSE;
            return nField;
        }
    }
    return -1;
}

BOOL MapImportHeadings(const CsvRow& headings, tagIMPORTMAP& map, CString& strError)
{
    // Reset first, so nothing from an earlier call survives, not even on failure.
    map = tagIMPORTMAP();
    strError.Empty();
    for (size_t i = 0; i < headings.size(); ++i)
    {
        CString strHeading = headings[i];
        strHeading.Trim();
        if (strHeading.CompareNoCase(CString(u"Path")) == 0)
        {
            // Only the first "Path" column counts; later ones are skipped and are not taken as
            // fields.
            if (map.nPathColumn < 0)
                map.nPathColumn = static_cast<int>(i);
            continue;
        }
        BOOL bWithExtension = FALSE;
        const int nField = FindImportField(strHeading, bWithExtension);
        // A field that is already mapped is skipped, so the leftmost column wins, for example when
        // both a field name and "Filename" name BATCH_FILENAME.
        if (nField < 0 ||
            std::any_of(map.arrColumns.begin(), map.arrColumns.end(),
                        [nField](const tagIMPORTCOLUMN& column) { return column.field == nField; }))
            continue;
        map.arrColumns.push_back({i, static_cast<EBatchField>(nField), bWithExtension});
    }
    if (map.nPathColumn < 0)
    {
        strError = u"The table has no \"Path\" column. Its first row must name the columns, "
                   u"one of them \"Path\" with each file's full path, as Export writes it.";
        return FALSE;
    }
    return TRUE;
}

tagIMPORTMATCH MatchImportRows(const tagIMPORTMAP& map, const std::vector<CsvRow>& arrRows,
                               const std::vector<CString>& arrListedPaths)
{
    tagIMPORTMATCH match;
    std::map<std::u16string, size_t> listed;
    // For duplicate keys emplace keeps the first index.
    for (size_t i = 0; i < arrListedPaths.size(); ++i)
        listed.emplace(PathKey(arrListedPaths[i]), i);
    // The row of each listed file, by the file's place in the list.
    std::map<size_t, size_t> named;
    for (size_t nRow = 0; nRow < arrRows.size(); ++nRow)
    {
        const CString strPath = Cell(arrRows[nRow], static_cast<size_t>(map.nPathColumn));
        // Rows with an empty path cell, including empty rows, are neither counted nor reported.
        if (strPath.IsEmpty())
            continue;
        ++match.nNamingRows;
        const auto it = listed.find(PathKey(strPath));
        if (it == listed.end())
        {
            // FileExists only chooses the wording; the row is left out either way.
            match.arrMessages.push_back(
                FileExists(strPath)
                    ? FormatString(u"'%s' is not in the list: its row was left out.", strPath)
                    : FormatString(u"'%s' does not exist: its row was left out.", strPath));
        }
        else if (!named.emplace(it->second, nRow).second)
        {
            match.arrMessages.push_back(FormatString(
                u"'%s' is named by more than one row: only the first one was used.", strPath));
        }
    }
    // std::map iterates by list index, so the results come in list order, not table order.
    for (const auto& [nListed, nRow] : named)
    {
        match.arrListed.push_back(nListed);
        match.arrRows.push_back(nRow);
    }
    return match;
}

void ApplyImportRow(const tagIMPORTMAP& map, const CsvRow& row, tagBATCHFILE& file)
{
    // after starts as a copy of before, so fields without a column keep their values.
    file.after = file.before;
    if (!file.bRead)
        return;
    for (const tagIMPORTCOLUMN& column : map.arrColumns)
    {
        CString strValue = Cell(row, column.nColumn);
        if (column.bWithExtension)
        {
            // The extension comes from the file's real name and includes its dot. For "a.mp3", the
            // cell "New.MP3" becomes "New", while "New.flac" stays as written.
            const CString strName = Path::GetName(file.strPath);
            const int nDot = strName.ReverseFind(u'.');
            const CString strExtension = nDot > 0 ? strName.Mid(nDot) : CString();
            const int nLength = strExtension.GetLength();
            if (nLength > 0 && strValue.GetLength() >= nLength &&
                strValue.Right(nLength).CompareNoCase(strExtension) == 0)
                strValue.Truncate(strValue.GetLength() - nLength);
        }
        file.after[column.field] = strValue;
    }
}
