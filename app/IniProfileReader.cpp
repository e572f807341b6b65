/*
 * Parses the text of an INI settings file once, in the constructor, into a map from (section,
 * name) pairs of UTF-16 strings to values, and answers every later read from that map. Names pass
 * through UnescapeName and values through UnescapeValue. Both collect plain bytes in a UTF-8 run
 * that is converted whole before each escaped code unit is appended, so a multibyte character is
 * never split. A value starting with a single "@" is kept only as a binary mark that every getter
 * treats as a missing entry, and all writes fail, so the store never changes after construction.
 */
#include "app/IniProfileReader.h"

#include <charconv>
#include <climits>

namespace
{

// Strips spaces, tabs and line ends from both sides; this is what drops the CR left by CRLF line
// ends.
std::string_view Trim(std::string_view str)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!str.empty() && isSpace(str.front()))
        str.remove_prefix(1);
    while (!str.empty() && isSpace(str.back()))
        str.remove_suffix(1);
    return str;
}

// The value of one hex digit of either case; -1 for any other character, which is where ReadHex
// stops.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads up to nMax hex digits at str[i]; -1 when there is none.
long ReadHex(std::string_view str, size_t& i, size_t nMax)
{
    // Starting at -1 tells "no digit read" apart from a read value of 0; i is left just after the
    // last digit taken, e.g. "41z" at i=0 with nMax 2 gives 0x41 and i=2.
    long nValue = -1;
    for (size_t n = 0; n < nMax && i < str.size() && HexDigit(str[i]) >= 0; ++n, ++i)
        nValue = (nValue < 0 ? 0 : nValue * 16) + HexDigit(str[i]);
    return nValue;
}

// A section or value name: "%XX" is a byte below 0x80, "%UXXXX" a UTF-16 code unit, and "\"
// stands for the "/" of a name that has one.
CString UnescapeName(std::string_view str)
{
    std::u16string strOut;
    std::string strRun;
    // Converts the pending plain bytes as one UTF-8 text; called before each escaped code unit so
    // the output keeps the input's order.
    auto flush = [&]()
    {
        strOut += CString::FromUtf8(strRun).str();
        strRun.clear();
    };
    for (size_t i = 0; i < str.size();)
    {
        const char c = str[i];
        // A "%" without valid hex digits after it (or after "%U") is not an escape and is kept as
        // a plain "%".
        if (c == '%' && i + 1 < str.size())
        {
            size_t j = i + 1;
            const bool bWide = str[j] == 'U';
            if (bWide)
                ++j;
            const long nValue = ReadHex(str, j, bWide ? 4 : 2);
            if (nValue >= 0)
            {
                flush();
                // Appended as a raw code unit, not through UTF-8, so two "%U" escapes in a row can
                // form a surrogate pair.
                strOut += static_cast<char16_t>(nValue);
                i = j;
                continue;
            }
        }
        strRun += c == '\\' ? '/' : c;
        ++i;
    }
    flush();
    return CString(std::move(strOut));
}

// A value as QSettings writes a text: quoted parts and bare parts with backslash escapes ("\xHHHH"
// a UTF-16 code unit, "\ooo" octal), whitespace around bare parts dropped, commas outside quotes
// separating list items (joined again by commas).
CString UnescapeValue(std::string_view str)
{
    std::u16string strOut;
    std::string strRun;
    auto flush = [&]()
    {
        strOut += CString::FromUtf8(strRun).str();
        strRun.clear();
    };
    bool bQuoted = false;
    for (size_t i = 0; i < str.size();)
    {
        const char c = str[i++];
        // Quote marks are dropped; they only switch whether a comma splits items and trims the
        // spaces beside it.
        if (c == '"')
            bQuoted = !bQuoted;
        else if (c == '\\' && i < str.size())
        {
            const char e = str[i++];
            switch (e)
            {
            case 'a':
                strRun += '\a';
                break;
            case 'b':
                strRun += '\b';
                break;
            case 'f':
                strRun += '\f';
                break;
            case 'n':
                strRun += '\n';
                break;
            case 'r':
                strRun += '\r';
                break;
            case 't':
                strRun += '\t';
                break;
            case 'v':
                strRun += '\v';
                break;
            case 'x':
            {
                // Up to four hex digits; "\x" with none yields nothing, though the run is still
                // flushed.
                const long nValue = ReadHex(str, i, 4);
                flush();
                if (nValue >= 0)
                    strOut += static_cast<char16_t>(nValue);
                break;
            }
            default:
                if (e >= '0' && e <= '7')
                {
                    // Up to three octal digits in all, e.g. "\101" gives 1*64+0*8+1 = 65.
                    int nValue = e - '0';
                    for (int n = 0; n < 2 && i < str.size() && str[i] >= '0' && str[i] <= '7'; ++n)
                        nValue = nValue * 8 + (str[i++] - '0');
                    flush();
                    strOut += static_cast<char16_t>(nValue);
                }
                else
                    strRun += e; // \" \\ \' \? and any other character as it is
                break;
            }
        }
        else if (c == ',' && !bQuoted)
        {
            // A list item's surrounding spaces are not part of it.
            while (!strRun.empty() && (strRun.back() == ' ' || strRun.back() == '\t'))
                strRun.pop_back();
            // The comma stays in the text, so a list reads back as its items joined by commas,
            // e.g. "a , b" gives "a,b".
            strRun += ',';
            while (i < str.size() && (str[i] == ' ' || str[i] == '\t'))
                ++i;
        }
        else
            strRun += c;
    }
    flush();
    return CString(std::move(strOut));
}

} // namespace

CIniProfileReader::CIniProfileReader(std::string_view text)
{
    std::u16string strSection;
    while (!text.empty())
    {
        const size_t nEnd = text.find('\n');
        std::string_view line = Trim(text.substr(0, nEnd));
        // Consumes the line with its "\n"; without one, the rest of the text was the last line.
        text.remove_prefix(nEnd == std::string_view::npos ? text.size() : nEnd + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[')
        {
            // An unclosed "[" takes the rest of the line as the name; the section holds for every
            // following line until the next header.
            const size_t nClose = line.find(']');
            const std::string_view name = line.substr(
                1, nClose == std::string_view::npos ? std::string_view::npos : nClose - 1);
            // "[General]" holds the values outside any group; a group of that name is
            // written "[%General]".
            strSection = name == "General"    ? std::u16string()
                         : name == "%General" ? std::u16string(u"General")
                                              : UnescapeName(name).str();
            continue;
        }
        const size_t nEqual = line.find('=');
        if (nEqual == std::string_view::npos)
            continue;
        const CString strEntry = UnescapeName(Trim(line.substr(0, nEqual)));
        const std::string_view value = Trim(line.substr(nEqual + 1));
        // A name seen again in the same section is reset and refilled, so the last line wins.
        tagINIVALUE& entry = m_values[Key(strSection, strEntry.str())];
        entry = tagINIVALUE();
        // "@@x" reads as "@x".
        if (value.starts_with("@@"))
            entry.strText = CString(u"@") + UnescapeValue(value.substr(2));
        else if (value.starts_with("@"))
            entry.bBinary = true; // @ByteArray(...), @Variant(...) and the like
        else
            entry.strText = UnescapeValue(value);
    }
}

const CIniProfileReader::tagINIVALUE* CIniProfileReader::Find(const CString& strSection,
                                                              const CString& strEntry) const
{
    // Both parts are compared as exact UTF-16, so names are case-sensitive.
    const auto it = m_values.find(Key(strSection.str(), strEntry.str()));
    return it == m_values.end() ? nullptr : &it->second;
}

int CIniProfileReader::GetProfileInt(const CString& strSection, const CString& strEntry,
                                     int nDefault) const
{
    const tagINIVALUE* pValue = Find(strSection, strEntry);
    if (!pValue || pValue->bBinary)
        return nDefault;
    // Surrounding spaces are ignored and one leading "+" is skipped, since from_chars does not
    // accept it.
    const std::string strText(Trim(pValue->strText.ToUtf8()));
    long long nValue = 0;
    const char* pEnd = strText.data() + strText.size();
    const auto result =
        std::from_chars(strText.data() + (strText.starts_with('+') ? 1 : 0), pEnd, nValue);
    // A DWORD above INT_MAX reads as its negative int, as the program's own store does.
    if (strText.empty() || result.ec != std::errc() || result.ptr != pEnd || nValue < INT_MIN ||
        nValue > static_cast<long long>(UINT_MAX))
        return nDefault;
    // Keeps the low 32 bits: "4294967295" gives -1 and "-5" stays -5; text with anything after the
    // number, such as "12px", got the default above.
    return static_cast<int>(static_cast<unsigned int>(nValue & 0xFFFFFFFF));
}

CString CIniProfileReader::GetProfileString(const CString& strSection, const CString& strEntry,
                                            const CString& strDefault) const
{
    const tagINIVALUE* pValue = Find(strSection, strEntry);
    // A binary value reads as absent, giving the default.
    return !pValue || pValue->bBinary ? strDefault : pValue->strText;
}

BOOL CIniProfileReader::GetProfileBinary(const CString&, const CString&,
                                         std::vector<BYTE>& data) const
{
    data.clear();
    return FALSE;
}

BOOL CIniProfileReader::WriteProfileInt(const CString&, const CString&, int)
{
    return FALSE;
}

BOOL CIniProfileReader::WriteProfileString(const CString&, const CString&, const CString&)
{
    return FALSE;
}

BOOL CIniProfileReader::WriteProfileBinary(const CString&, const CString&, const BYTE*, UINT)
{
    return FALSE;
}
