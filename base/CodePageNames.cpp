/*
 * Holds the fixed list of code pages offered for tag text, each with a display name and a
 * lowercase key. An entry is found by number, or by a name that is matched only against the keys.
 */
#include "base/CodePageNames.h"

#include <algorithm>
#include <string>

namespace CodePage
{

namespace
{

constexpr tagCODEPAGENAME kPages[] = {
    {CP_ACP, u"System default", "default"},
    {1250, u"Central European (Windows-1250)", "cp1250"},
    {1251, u"Cyrillic (Windows-1251)", "cp1251"},
    {1252, u"Western (Windows-1252)", "cp1252"},
    {1253, u"Greek (Windows-1253)", "cp1253"},
    {1254, u"Turkish (Windows-1254)", "cp1254"},
    {1255, u"Hebrew (Windows-1255)", "cp1255"},
    {1256, u"Arabic (Windows-1256)", "cp1256"},
    {1257, u"Baltic (Windows-1257)", "cp1257"},
    {1258, u"Vietnamese (Windows-1258)", "cp1258"},
    {874, u"Thai (Windows-874)", "cp874"},
    {932, u"Japanese (Shift-JIS, 932)", "cp932"},
    {936, u"Chinese Simplified (GBK, 936)", "cp936"},
    {949, u"Korean (949)", "cp949"},
    {950, u"Chinese Traditional (Big5, 950)", "cp950"},
    {20866, u"Cyrillic (KOI8-R)", "koi8-r"},
    {28591, u"Western (ISO-8859-1)", "iso-8859-1"},
    {28592, u"Central European (ISO-8859-2)", "iso-8859-2"},
    {28595, u"Cyrillic (ISO-8859-5)", "iso-8859-5"},
    {28605, u"Western (ISO-8859-15)", "iso-8859-15"},
};

// Lowers ASCII letters only, byte by byte, so the result does not depend on the locale.
std::string Lower(std::string_view str)
{
    std::string out(str);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c)
                   { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

} // namespace

std::span<const tagCODEPAGENAME> GetTagCodePages()
{
    return kPages;
}

const tagCODEPAGENAME* FindTagCodePage(UINT nCodePage)
{
    // Returns the first entry with that number, or null when it is not listed.
    for (const tagCODEPAGENAME& page : kPages)
    {
        if (page.nCodePage == nCodePage)
            return &page;
    }
    return nullptr;
}

const tagCODEPAGENAME* FindTagCodePage(std::string_view strName)
{
    // Names are normalised to a key before the search: "Windows-1251" and "1251" both become
    // "cp1251", and "0" becomes "default".
    std::string strKey = Lower(strName);
    if (strKey.starts_with("windows-"))
        strKey = "cp" + strKey.substr(8);
    else if (!strKey.empty() &&
             std::all_of(strKey.begin(), strKey.end(), [](char c) { return c >= '0' && c <= '9'; }))
        strKey = strKey == "0" ? "default" : "cp" + strKey;
    // Keys compare exactly, so an unknown or empty name gives null.
    for (const tagCODEPAGENAME& page : kPages)
    {
        if (strKey == page.pszKey)
            return &page;
    }
    return nullptr;
}

} // namespace CodePage
