/*
 * Converts between UTF-16 CString text and bytes. UTF-8 is encoded and decoded by hand here, while
 * CConverter hands other code pages to a platform object that it makes on first use and keeps.
 * Both conversions out of UTF-16 read code points through NextCodePoint, so they treat surrogate
 * pairs alike. The free functions each build a one-off converter.
 */
#include "base/CodePage.h"

#include "base/CodePagePlatform.h"

namespace CodePage
{

void AppendUtf8(std::string& out, char32_t cp)
{
    // The code point's range picks the length; for example, U+00E9 gives 0xC0|(0xE9>>6) = 0xC3 and
    // 0x80|(0xE9&0x3F) = 0xA9.
    if (cp < 0x80)
    {
        out += static_cast<char>(cp);
    }
    else if (cp < 0x800)
    {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace CodePage

namespace
{

// Reads one code point of text at i (advancing i); lone surrogates come back as U+FFFD.
char32_t NextCodePoint(std::u16string_view text, size_t& i)
{
    const char16_t ch = text[i++];
    if (ch >= 0xD800 && ch <= 0xDBFF)
    {
        if (i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
        {
            const char16_t lo = text[i++];
            // For example, D83D DE00 gives (0x3D << 10) + 0x200 + 0x10000 = U+1F600.
            return 0x10000 + ((static_cast<char32_t>(ch) - 0xD800) << 10) + (lo - 0xDC00);
        }
        return 0xFFFD;
    }
    if (ch >= 0xDC00 && ch <= 0xDFFF)
        return 0xFFFD;
    return ch;
}

} // namespace

namespace CodePage
{

CString Utf8ToWide(std::string_view utf8)
{
    std::u16string out;
    // One byte never yields more than one UTF-16 unit (four bytes give at most two), so this
    // reservation covers the whole result.
    out.reserve(utf8.size());
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n)
    {
        const unsigned char b = p[i];
        if (b < 0x80)
        {
            out += static_cast<char16_t>(b);
            ++i;
            continue;
        }
        int nTrail = 0;
        char32_t cp = 0;
        // Leads 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 would pass
        // U+10FFFF. These, like stray continuation bytes, fall to the else branch and each give
        // one U+FFFD.
        if (b >= 0xC2 && b <= 0xDF)
        {
            nTrail = 1;
            cp = b & 0x1F;
        }
        else if (b >= 0xE0 && b <= 0xEF)
        {
            nTrail = 2;
            cp = b & 0x0F;
        }
        else if (b >= 0xF0 && b <= 0xF4)
        {
            nTrail = 3;
            cp = b & 0x07;
        }
        else
        {
            out += u'\xFFFD';
            ++i;
            continue;
        }
        // The second byte's range excludes overlong forms, surrogates and values past
        // U+10FFFF. A malformed sequence yields one U+FFFD for its valid prefix, and decoding
        // resumes at the first byte that did not fit.
        size_t j = i + 1;
        bool bOk = true;
        for (int k = 0; k < nTrail; ++k, ++j)
        {
            if (j >= n || (p[j] & 0xC0) != 0x80 ||
                (k == 0 && ((b == 0xE0 && p[j] < 0xA0) || (b == 0xED && p[j] > 0x9F) ||
                            (b == 0xF0 && p[j] < 0x90) || (b == 0xF4 && p[j] > 0x8F))))
            {
                bOk = false;
                break;
            }
            cp = (cp << 6) | (p[j] & 0x3F);
        }
        if (!bOk)
        {
            out += u'\xFFFD';
            // For example, with E2 82 41 the sequence fails at 0x41, giving one U+FFFD for E2 82;
            // 'A' is then read as a new character.
            i = j;
            continue;
        }
        if (cp >= 0x10000)
        {
            // U+1F600 less 0x10000 is 0xF600: its top ten bits, 0x3D, give D83D and its low ten
            // bits, 0x200, give DE00.
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
        else
        {
            out += static_cast<char16_t>(cp);
        }
        i = j;
    }
    return CString(std::move(out));
}

std::string WideToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size())
        AppendUtf8(out, NextCodePoint(text, i));
    return out;
}

CConverter::CConverter(UINT nCodePage) : m_nCodePage(nCodePage) {}

CConverter::~CConverter() = default;

CConverter::CConverter(CConverter&& other) noexcept = default;

CConverter& CConverter::operator=(CConverter&& other) noexcept = default;

CConverter::CPlatform& CConverter::Platform() const
{
    // Made lazily and only for code pages other than UTF-8; the pointer is mutable so that the
    // const conversions can create it.
    if (!m_pPlatform)
        m_pPlatform = std::make_unique<CPlatform>(m_nCodePage);
    return *m_pPlatform;
}

CString CConverter::ToWide(std::string_view bytes) const
{
    if (m_nCodePage == CP_UTF8)
        return Utf8ToWide(bytes);
    if (bytes.empty())
        return {};
    return Platform().ToWide(bytes);
}

std::string CConverter::FromWide(std::u16string_view text, bool* pbUsedDefault) const
{
    return FromWideBounded(text, std::string::npos, pbUsedDefault);
}

std::string CConverter::FromWideBounded(std::u16string_view text, size_t nMaxBytes,
                                        bool* pbUsedDefault) const
{
    std::string out;
    bool bUsedDefault = false;
    size_t i = 0;
    // Each code point is encoded on its own, so the byte cap is checked against whole characters;
    // npos means no cap. With a cap of 4 in UTF-8, the text a, é, € keeps a and é (3 bytes) and
    // stops at the euro sign's 3 bytes.
    while (i < text.size())
    {
        const char32_t cp = NextCodePoint(text, i);
        std::string bytes;
        if (m_nCodePage == CP_UTF8)
            AppendUtf8(bytes, cp);
        else
            bytes = Platform().EncodeCodePoint(cp, bUsedDefault);
        if (out.size() + bytes.size() > nMaxBytes)
            break;
        out += bytes;
    }
    // Set once, after the loop: a character that the cap dropped may already have set it.
    if (pbUsedDefault)
        *pbUsedDefault = bUsedDefault;
    return out;
}

CString ToWide(UINT nCodePage, std::string_view bytes)
{
    return CConverter(nCodePage).ToWide(bytes);
}

std::string FromWide(UINT nCodePage, std::u16string_view text, bool* pbUsedDefault)
{
    return CConverter(nCodePage).FromWide(text, pbUsedDefault);
}

std::string FromWideBounded(UINT nCodePage, std::u16string_view text, size_t nMaxBytes,
                            bool* pbUsedDefault)
{
    return CConverter(nCodePage).FromWideBounded(text, nMaxBytes, pbUsedDefault);
}

} // namespace CodePage
