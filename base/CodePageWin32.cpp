// Code pages on Windows: the system's own conversions, by code page number (CP_ACP is the
// system's ANSI code page).
#ifdef _WIN32

#include "base/CodePagePlatform.h"

#include <windows.h>

namespace CodePage
{

struct CConverter::CPlatform::tagSTATE
{
    UINT nCodePage = CP_ACP;
    // The page's default character, looked up on first need.
    std::string strDefault;
};

CConverter::CPlatform::CPlatform(UINT nCodePage) : m_pState(std::make_unique<tagSTATE>())
{
    m_pState->nCodePage = nCodePage;
}

CConverter::CPlatform::~CPlatform() = default;

CString CConverter::CPlatform::ToWide(std::string_view bytes)
{
    const UINT nCodePage = m_pState->nCodePage;
    const int nBytes = static_cast<int>(bytes.size());
    const int n =
        MultiByteToWideChar(nCodePage, MB_ERR_INVALID_CHARS, bytes.data(), nBytes, nullptr, 0);
    if (n > 0)
    {
        std::u16string s(static_cast<size_t>(n), u'\0');
        MultiByteToWideChar(nCodePage, MB_ERR_INVALID_CHARS, bytes.data(), nBytes,
                            reinterpret_cast<wchar_t*>(s.data()), n);
        return CString(std::move(s));
    }
    if (bytes.empty())
        return {};
    // Some byte is not a character of the page: left to itself the call puts the page's own
    // default character there (U+30FB for 932), so each character is converted alone and a
    // bad byte marked U+FFFD, as on the other platforms.
    std::u16string s;
    s.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size())
    {
        size_t nChar = 1;
        if (i + 1 < bytes.size() && ::IsDBCSLeadByteEx(nCodePage, static_cast<BYTE>(bytes[i])))
            nChar = 2;
        wchar_t units[2];
        const int nUnits = MultiByteToWideChar(nCodePage, MB_ERR_INVALID_CHARS, bytes.data() + i,
                                               static_cast<int>(nChar), units, 2);
        if (nUnits > 0)
        {
            s.append(reinterpret_cast<const char16_t*>(units), static_cast<size_t>(nUnits));
            i += nChar;
        }
        else
        {
            // One mark per bad byte; the next byte may begin a good character.
            s.push_back(u'\uFFFD');
            ++i;
        }
    }
    return CString(std::move(s));
}

std::string CConverter::CPlatform::EncodeCodePoint(char32_t cp, bool& bUsedDefault)
{
    const UINT nCodePage = m_pState->nCodePage;
    wchar_t units[2];
    int nUnits = 1;
    if (cp >= 0x10000)
    {
        units[0] = static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10));
        units[1] = static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        nUnits = 2;
    }
    else
    {
        units[0] = static_cast<wchar_t>(cp);
    }
    char buf[8];
    BOOL bDefault = FALSE;
    const int n = WideCharToMultiByte(nCodePage, WC_NO_BEST_FIT_CHARS, units, nUnits, buf,
                                      sizeof buf, nullptr, &bDefault);
    if (bDefault || n <= 0)
    {
        // One default character per character, also for a surrogate pair, which some
        // versions of the call turn into two.
        bUsedDefault = true;
        if (m_pState->strDefault.empty())
        {
            CPINFO info = {};
            if (::GetCPInfo(nCodePage, &info) && info.DefaultChar[0] != 0)
                m_pState->strDefault.assign(reinterpret_cast<const char*>(info.DefaultChar),
                                            info.DefaultChar[1] != 0 ? 2 : 1);
            else
                m_pState->strDefault = "?";
        }
        return m_pState->strDefault;
    }
    return std::string(buf, static_cast<size_t>(n));
}

} // namespace CodePage

#endif
