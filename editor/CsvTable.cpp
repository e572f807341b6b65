#include "editor/CsvTable.h"

#include "base/File.h"

#include <algorithm>
#include <string_view>

namespace
{

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool IsBlank(char16_t ch)
{
    return ch == u' ' || ch == u'\t';
}

bool NeedsQuotes(const CString& strField)
{
    if (strField.IsEmpty())
        return false;
    if (IsBlank(strField[0]) || IsBlank(strField[strField.GetLength() - 1]))
        return true;
    return strField.FindOneOf(u",\"\r\n;\t") >= 0;
}

// The 1-based line of the text that holds byte nOffset; "\r\n", "\n" and "\r" each end a line.
int LineOf(std::string_view text, size_t nOffset)
{
    int nLine = 1;
    for (size_t i = 0; i < nOffset && i < text.size(); ++i)
    {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
            ++nLine;
    }
    return nLine;
}

// The offset of the first byte that is not part of well-formed UTF-8 (no overlong forms, no
// surrogates, nothing past U+10FFFF), or npos.
size_t FindInvalidUtf8(std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n)
    {
        const unsigned char b = p[i];
        if (b < 0x80)
        {
            ++i;
            continue;
        }
        size_t nTrail = 0;
        unsigned char nLow = 0x80, nHigh = 0xBF; // the range of the second byte
        if (b >= 0xC2 && b <= 0xDF)
            nTrail = 1;
        else if (b >= 0xE0 && b <= 0xEF)
        {
            nTrail = 2;
            nLow = b == 0xE0 ? 0xA0 : 0x80;
            nHigh = b == 0xED ? 0x9F : 0xBF;
        }
        else if (b >= 0xF0 && b <= 0xF4)
        {
            nTrail = 3;
            nLow = b == 0xF0 ? 0x90 : 0x80;
            nHigh = b == 0xF4 ? 0x8F : 0xBF;
        }
        else
            return i;
        if (i + nTrail >= n || p[i + 1] < nLow || p[i + 1] > nHigh)
            return i;
        for (size_t k = 2; k <= nTrail; ++k)
        {
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return i;
        }
        i += nTrail + 1;
    }
    return std::string_view::npos;
}

bool IsLineBreak(char ch)
{
    return ch == '\r' || ch == '\n';
}

// The offset after the line break at i: "\r\n" is one.
size_t AfterLineBreak(std::string_view text, size_t i)
{
    return text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? i + 2 : i + 1;
}

// Reads the quoted field whose opening quote is at i into strField, doubled quotes as one, and
// moves i past its closing quote; false when the text ends first.
bool ReadQuoted(std::string_view text, size_t& i, std::string& strField)
{
    for (++i; i < text.size(); ++i)
    {
        if (text[i] != '"')
        {
            strField += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '"')
        {
            strField += '"';
            ++i;
            continue;
        }
        ++i;
        return true;
    }
    return false;
}

// ',' unless the first row has no ',' outside quotes but a ';' or a tab: then the first of those.
// A quote opens a quoted field at the start of the line or after any of the three.
char DetectSeparator(std::string_view text)
{
    char chOther = 0;
    bool bFieldStart = true;
    size_t i = 0;
    while (i < text.size() && !IsLineBreak(text[i]))
    {
        if (bFieldStart && text[i] == '"')
        {
            std::string strSkipped;
            if (!ReadQuoted(text, i, strSkipped))
                break;
            bFieldStart = false;
            continue;
        }
        const char ch = text[i++];
        if (ch == ',')
            return ',';
        bFieldStart = ch == ';' || ch == '\t';
        if (bFieldStart && chOther == 0)
            chOther = ch;
    }
    return chOther != 0 ? chOther : ',';
}

} // namespace

std::string WriteCsv(const std::vector<CsvRow>& arrRows)
{
    std::string strOut(kBom);
    for (const CsvRow& row : arrRows)
    {
        for (size_t i = 0; i < row.size(); ++i)
        {
            if (i > 0)
                strOut += ',';
            const CString& strField = row[i];
            if (NeedsQuotes(strField) || (row.size() == 1 && strField.IsEmpty()))
            {
                strOut += '"';
                for (const char ch : strField.ToUtf8())
                    strOut += ch == '"' ? std::string_view("\"\"") : std::string_view(&ch, 1);
                strOut += '"';
            }
            else
            {
                strOut += strField.ToUtf8();
            }
        }
        strOut += "\r\n";
    }
    return strOut;
}

BOOL ReadCsv(const std::string& strBytes, std::vector<CsvRow>& arrRows, CString& strError)
{
    arrRows.clear();
    strError.Empty();
    std::string_view text = strBytes;
    if (text.starts_with(kBom))
        text.remove_prefix(kBom.size());

    if (const size_t nBad = FindInvalidUtf8(text); nBad != std::string_view::npos)
    {
        strError = FormatString(u"Line %d is not UTF-8 text.", LineOf(text, nBad));
        return FALSE;
    }

    const char chSeparator = DetectSeparator(text);
    const size_t n = text.size();
    size_t i = 0;
    while (i < n)
    {
        // An empty line is an empty row.
        if (IsLineBreak(text[i]))
        {
            i = AfterLineBreak(text, i);
            arrRows.emplace_back();
            continue;
        }
        CsvRow row;
        for (;;)
        {
            std::string strField;
            if (i < n && text[i] == '"')
            {
                const size_t nOpen = i;
                if (!ReadQuoted(text, i, strField))
                {
                    arrRows.clear();
                    strError =
                        FormatString(u"The quoted field that begins in line %d is not closed.",
                                     LineOf(text, nOpen));
                    return FALSE;
                }
            }
            // The unquoted field, or what follows a closing quote, up to the separator or the end
            // of the line.
            while (i < n && text[i] != chSeparator && !IsLineBreak(text[i]))
                strField += text[i++];
            row.push_back(CString::FromUtf8(strField));
            if (i >= n || text[i] != chSeparator)
                break;
            ++i;
        }
        if (i < n)
            i = AfterLineBreak(text, i);
        arrRows.push_back(std::move(row));
    }
    // Empty lines at the end are no rows.
    while (!arrRows.empty() && arrRows.back().empty())
        arrRows.pop_back();
    return TRUE;
}

BOOL WriteCsvFile(const CString& strPath, const std::vector<CsvRow>& arrRows, CString& strCause)
{
    strCause.Empty();
    const std::string strBytes = WriteCsv(arrRows);
    CFile file;
    CFileException error;
    if (!file.Open(strPath, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &error))
    {
        strCause = error.GetErrorMessage();
        return FALSE;
    }
    try
    {
        for (size_t nDone = 0; nDone < strBytes.size();)
        {
            const UINT n = static_cast<UINT>(std::min<size_t>(strBytes.size() - nDone, 1u << 30));
            file.Write(strBytes.data() + nDone, n);
            nDone += n;
        }
        file.Close();
    }
    catch (const CFileException& e)
    {
        file.Abort();
        strCause = e.GetErrorMessage();
        return FALSE;
    }
    return TRUE;
}

BOOL ReadCsvFile(const CString& strPath, std::vector<CsvRow>& arrRows, CString& strError)
{
    // A table of a whole collection stays far below this; more is no table of ours.
    constexpr ULONGLONG nMaxBytes = 256u << 20;
    arrRows.clear();
    strError.Empty();
    CFile file;
    CFileException error;
    if (!file.Open(strPath, CFile::modeRead | CFile::shareDenyWrite, &error))
    {
        strError = error.GetErrorMessage();
        return FALSE;
    }
    std::string strBytes;
    try
    {
        const ULONGLONG nLength = file.GetLength();
        if (nLength > nMaxBytes)
        {
            strError = u"The file is too large for a table.";
            return FALSE;
        }
        strBytes.resize(static_cast<size_t>(nLength));
        size_t nDone = 0;
        while (nDone < strBytes.size())
        {
            const UINT n =
                file.Read(strBytes.data() + nDone, static_cast<UINT>(strBytes.size() - nDone));
            if (n == 0)
                break;
            nDone += n;
        }
        strBytes.resize(nDone);
    }
    catch (const CFileException& e)
    {
        strError = e.GetErrorMessage();
        return FALSE;
    }
    return ReadCsv(strBytes, arrRows, strError);
}
