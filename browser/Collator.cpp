#include "browser/Collator.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <type_traits>

#ifdef _WIN32
#include <windows.h>
#endif

namespace
{

#ifndef _WIN32
// UTF-16 to the wide characters of the C library (UTF-32 here). A lone surrogate is kept as
// its own value so that different texts stay different.
void ToWide(const CString& str, std::wstring& out)
{
    out.clear();
    out.reserve(static_cast<size_t>(str.GetLength()));
    const std::u16string& s = str.str();
    for (size_t i = 0; i < s.size(); ++i)
    {
        const char32_t ch = s[i];
        if (ch >= 0xD800 && ch < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] < 0xE000)
        {
            out.push_back(
                static_cast<wchar_t>(0x10000 + ((ch - 0xD800) << 10) + (s[i + 1] - 0xDC00)));
            ++i;
        }
        else
        {
            out.push_back(static_cast<wchar_t>(ch));
        }
    }
}
#endif

int Sign(int n)
{
    return n < 0 ? -1 : (n > 0 ? 1 : 0);
}

// Appends a value in the form of UTF-8 stretched to 36 bits: one byte below 128 (most collation
// weights and code units), and keys of such codes order byte by byte as the values they hold,
// since the leading byte grows with the length and no code begins another.
void AppendOrdered(CCollator::SortKey& key, unsigned long long n)
{
    if (n < 0x80)
    {
        key.push_back(static_cast<char>(n));
        return;
    }
    int nTrail = 1;
    while (nTrail < 6 && n >= (1ULL << (6 - nTrail + 6 * nTrail)))
        ++nTrail;
    const unsigned nLead = (0xFFU << (7 - nTrail)) & 0xFFU;
    key.push_back(static_cast<char>(nLead | static_cast<unsigned>(n >> (6 * nTrail))));
    for (int i = nTrail - 1; i >= 0; --i)
        key.push_back(static_cast<char>(0x80U | static_cast<unsigned>((n >> (6 * i)) & 0x3FU)));
}

// The key of a text compared by its code units.
CCollator::SortKey CodeUnitKey(const CString& str)
{
    CCollator::SortKey key;
    key.reserve(static_cast<size_t>(str.GetLength()));
    for (const char16_t ch : str.str())
        AppendOrdered(key, ch);
    return key;
}

} // namespace

#ifdef _WIN32

CCollator::CCollator(const char* pszLocale)
{
    if (!pszLocale || !*pszLocale)
        return;
    std::string strName(pszLocale);
    if (strName == "C" || strName == "POSIX")
    {
        m_bCodeUnits = TRUE;
        return;
    }
    // The POSIX form "ll_CC.charset@modifier" names the system's "ll-CC".
    strName = strName.substr(0, strName.find_first_of(".@"));
    std::replace(strName.begin(), strName.end(), '_', '-');
    m_strLocale = CString::FromUtf8(strName).str();
    if (!::IsValidLocaleName(reinterpret_cast<const wchar_t*>(m_strLocale.c_str())))
    {
        m_bCodeUnits = TRUE;
        m_bOrdinal = TRUE;
    }
}

CCollator::~CCollator() = default;

int CCollator::Compare(const CString& a, const CString& b) const
{
    if (m_bCodeUnits)
        return Sign(a.Compare(b));
    const wchar_t* pszLocale = m_strLocale.empty()
                                   ? LOCALE_NAME_USER_DEFAULT
                                   : reinterpret_cast<const wchar_t*>(m_strLocale.c_str());
    const int n = ::CompareStringEx(pszLocale, 0, reinterpret_cast<const wchar_t*>(a.GetString()),
                                    a.GetLength(), reinterpret_cast<const wchar_t*>(b.GetString()),
                                    b.GetLength(), nullptr, nullptr, 0);
    if (n == 0)
        return Sign(a.Compare(b));
    return n - CSTR_EQUAL;
}

CCollator::SortKey CCollator::GetSortKey(const CString& str) const
{
    if (m_bCodeUnits)
        return CodeUnitKey(str);
    const wchar_t* pszLocale = m_strLocale.empty()
                                   ? LOCALE_NAME_USER_DEFAULT
                                   : reinterpret_cast<const wchar_t*>(m_strLocale.c_str());
    const wchar_t* pszText = reinterpret_cast<const wchar_t*>(str.GetString());
    const int nBytes = ::LCMapStringEx(pszLocale, LCMAP_SORTKEY, pszText, str.GetLength(), nullptr,
                                       0, nullptr, nullptr, 0);
    if (nBytes > 0)
    {
        // Sort keys compare as unsigned bytes, as the key's characters do.
        SortKey key(static_cast<size_t>(nBytes), '\0');
        if (::LCMapStringEx(pszLocale, LCMAP_SORTKEY, pszText, str.GetLength(),
                            reinterpret_cast<LPWSTR>(key.data()), nBytes, nullptr, nullptr,
                            0) == nBytes)
            return key;
    }
    // As Compare falls back to the code units.
    return CodeUnitKey(str);
}

BOOL CCollator::IsOrdinal() const
{
    return m_bOrdinal;
}

#else

CCollator::CCollator(const char* pszLocale)
{
    m_locale = ::newlocale(LC_COLLATE_MASK, pszLocale ? pszLocale : "", static_cast<locale_t>(0));
}

CCollator::~CCollator()
{
    if (m_locale != static_cast<locale_t>(0))
        ::freelocale(m_locale);
}

int CCollator::Compare(const CString& a, const CString& b) const
{
    if (m_locale == static_cast<locale_t>(0))
        return Sign(a.Compare(b));
    ToWide(a, m_wstrA);
    ToWide(b, m_wstrB);
    // wcscoll stops at a terminator; texts with an embedded one are compared as far as it.
    return Sign(::wcscoll_l(m_wstrA.c_str(), m_wstrB.c_str(), m_locale));
}

CCollator::SortKey CCollator::GetSortKey(const CString& str) const
{
    // Code units in their own order, as Compare compares them.
    if (m_locale == static_cast<locale_t>(0))
        return CodeUnitKey(str);
    ToWide(str, m_wstrA);
    // As far as a terminator, as wcscoll reads it.
    const size_t nLength = ::wcsxfrm_l(nullptr, m_wstrA.c_str(), 0, m_locale);
    m_wstrB.resize(nLength + 1);
    ::wcsxfrm_l(m_wstrB.data(), m_wstrA.c_str(), nLength + 1, m_locale);
    SortKey key;
    key.reserve(nLength);
    for (size_t i = 0; i < nLength; ++i)
        AppendOrdered(key, static_cast<std::make_unsigned_t<wchar_t>>(m_wstrB[i]));
    key.shrink_to_fit();
    return key;
}

BOOL CCollator::IsOrdinal() const
{
    return m_locale == static_cast<locale_t>(0);
}

#endif
