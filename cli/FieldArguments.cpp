/*
 * Parses the --fields lists and names their fields. A name is looked up first as the core knows
 * it, then by comparing squeezed forms, so that case, blanks, '-' and '_' do not matter.
 * ParseFieldList splits on commas, skips empty pieces, rejects a field outside the allowed set and
 * keeps each field once. Both error texts list the allowed fields with GetFieldListText.
 */
#include "cli/FieldArguments.h"

#include <algorithm>

namespace
{

constexpr EBatchField TEXT_REPAIR_FIELDS[] = {BATCH_TITLE,        BATCH_ARTIST,  BATCH_ALBUM,
                                              BATCH_ALBUM_ARTIST, BATCH_COMMENT, BATCH_GENRE,
                                              BATCH_FILENAME};

// The name without blanks, '-' and '_', in lower case: "Album Artist" and "album-artist" meet.
std::u16string Squeezed(const CString& strName)
{
    CString strLower = strName;
    strLower.MakeLower();
    std::u16string squeezed;
    for (const char16_t ch : strLower.str())
    {
        if (ch != u' ' && ch != u'\t' && ch != u'-' && ch != u'_')
            squeezed += ch;
    }
    return squeezed;
}

int FindField(const CString& strName)
{
    // The core's own lookup comes first; the squeezed comparison only runs when it finds nothing.
    if (const int nField = FindBatchField(strName); nField >= 0)
        return nField;
    const std::u16string squeezed = Squeezed(strName);
    for (int nField = 0; nField < BATCH_FIELD_COUNT; ++nField)
    {
        if (Squeezed(GetBatchFieldName(static_cast<EBatchField>(nField))) == squeezed)
            return nField;
    }
    return -1;
}

} // namespace

std::span<const EBatchField> GetTextRepairFields()
{
    return TEXT_REPAIR_FIELDS;
}

std::string ParseFieldList(const std::string& strList, std::span<const EBatchField> allowed,
                           std::vector<EBatchField>& fields)
{
    fields.clear();
    size_t nStart = 0;
    // The <= reads the piece after the last comma too: "title,,year" gives "title", "" and "year",
    // and the empty piece is skipped.
    while (nStart <= strList.size())
    {
        // With no comma left, find gives npos and min clamps it to the end of the list.
        const size_t nComma = std::min(strList.find(',', nStart), strList.size());
        CString strName = CString::FromUtf8(strList.substr(nStart, nComma - nStart));
        strName.Trim();
        nStart = nComma + 1;
        if (strName.IsEmpty())
            continue;
        const int nField = FindField(strName);
        // A name the core knows is still rejected when it is not in allowed.
        if (nField < 0 || std::find(allowed.begin(), allowed.end(), nField) == allowed.end())
            return "unknown field '" + strName.ToUtf8() +
                   "' (the fields: " + GetFieldListText(allowed) + ")";
        const auto field = static_cast<EBatchField>(nField);
        // A repeated field is dropped, so "title,Title" gives one column.
        if (std::find(fields.begin(), fields.end(), field) == fields.end())
            fields.push_back(field);
    }
    if (fields.empty())
        return "--fields names no field (the fields: " + GetFieldListText(allowed) + ")";
    return {};
}

std::string GetFieldListText(std::span<const EBatchField> allowed)
{
    std::string strText;
    for (const EBatchField field : allowed)
    {
        if (!strText.empty())
            strText += ", ";
        CString strName = GetBatchFieldName(field);
        // Lower-cased names joined with ", ", as both error texts show them.
        strName.MakeLower();
        strText += strName.ToUtf8();
    }
    return strText;
}
