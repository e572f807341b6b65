// Code pages outside Windows: the system default is Windows-1252 from the table below, every
// other page goes through iconv under its glibc name.
#ifndef _WIN32

#include "base/CodePagePlatform.h"

#include <bit>
#include <cerrno>
#include <iconv.h>

namespace CodePage
{

namespace
{

// Windows-1252 bytes 0x80..0x9F. The five bytes the code page leaves undefined map to the C1
// control of the same value, as Windows itself does, so every byte survives a round trip.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char kDefaultChar = '?';

char16_t Cp1252ToWide(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F)
        return kCp1252High[b - 0x80];
    return b;
}

// Returns -1 when the character has no byte in Windows-1252.
int WideToCp1252(char32_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return static_cast<int>(ch);
    for (int i = 0; i < 32; ++i)
    {
        if (kCp1252High[i] == ch)
            return 0x80 + i;
    }
    return -1;
}

// The iconv name of a Windows code page number; empty for the pages the table above serves.
std::string IconvName(UINT nCodePage)
{
    switch (nCodePage)
    {
    case CP_ACP:
    case 1252:
        return {};
    case 20866:
        return "KOI8-R";
    case 28591:
        return "ISO-8859-1";
    case 28592:
        return "ISO-8859-2";
    case 28595:
        return "ISO-8859-5";
    case 28605:
        return "ISO-8859-15";
    default:
        return "CP" + std::to_string(nCodePage);
    }
}

const char* const kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
const char* const kUtf32 = std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE";

const iconv_t kNoIconv = reinterpret_cast<iconv_t>(-1);

} // namespace

struct CConverter::CPlatform::tagSTATE
{
    // The page's iconv name.
    std::string strName;
    iconv_t hDecode = kNoIconv;
    iconv_t hEncode = kNoIconv;
    BOOL bDecodeTried = FALSE;
    BOOL bEncodeTried = FALSE;

    iconv_t Open(iconv_t& h, BOOL& bTried, const char* pszTo, const char* pszFrom)
    {
        if (!bTried)
        {
            bTried = TRUE;
            h = iconv_open(pszTo, pszFrom);
        }
        return h;
    }

    ~tagSTATE()
    {
        if (hDecode != kNoIconv)
            iconv_close(hDecode);
        if (hEncode != kNoIconv)
            iconv_close(hEncode);
    }
};

CConverter::CPlatform::CPlatform(UINT nCodePage)
{
    // The table needs no state: the system default costs nothing more than before.
    std::string strName = IconvName(nCodePage);
    if (!strName.empty())
    {
        m_pState = std::make_unique<tagSTATE>();
        m_pState->strName = std::move(strName);
    }
}

CConverter::CPlatform::~CPlatform() = default;

CString CConverter::CPlatform::ToWide(std::string_view bytes)
{
    iconv_t h = kNoIconv;
    if (m_pState)
        h = m_pState->Open(m_pState->hDecode, m_pState->bDecodeTried, kUtf16,
                           m_pState->strName.c_str());
    std::u16string out;
    if (h == kNoIconv)
    {
        out.reserve(bytes.size());
        for (char c : bytes)
            out += Cp1252ToWide(static_cast<unsigned char>(c));
        return CString(std::move(out));
    }
    iconv(h, nullptr, nullptr, nullptr, nullptr);
    out.resize(bytes.size() + 8);
    size_t nUsed = 0;
    char* pIn = const_cast<char*>(bytes.data());
    size_t nInLeft = bytes.size();
    // Runs the conversion into the free part of out; a null input flushes what a stateful page
    // holds back.
    auto convert = [&](char** ppIn, size_t* pnInLeft)
    {
        char* pOut = reinterpret_cast<char*>(out.data() + nUsed);
        size_t nOutLeft = (out.size() - nUsed) * sizeof(char16_t);
        const size_t nResult = iconv(h, ppIn, pnInLeft, &pOut, &nOutLeft);
        nUsed = out.size() - nOutLeft / sizeof(char16_t);
        return nResult != static_cast<size_t>(-1);
    };
    for (;;)
    {
        if (out.size() - nUsed < 8)
            out.resize(out.size() * 2);
        if (nInLeft == 0)
        {
            if (convert(nullptr, nullptr) || errno != E2BIG)
                break;
            continue;
        }
        if (convert(&pIn, &nInLeft) || errno == E2BIG)
            continue;
        // A byte the page cannot read, or a character cut off at the end.
        if (nUsed == out.size())
            out.resize(out.size() * 2);
        out[nUsed++] = u'\xFFFD';
        ++pIn;
        --nInLeft;
    }
    out.resize(nUsed);
    return CString(std::move(out));
}

std::string CConverter::CPlatform::EncodeCodePoint(char32_t cp, bool& bUsedDefault)
{
    iconv_t h = kNoIconv;
    if (m_pState)
        h = m_pState->Open(m_pState->hEncode, m_pState->bEncodeTried, m_pState->strName.c_str(),
                           kUtf32);
    if (h == kNoIconv)
    {
        const int b = WideToCp1252(cp);
        if (b < 0)
        {
            bUsedDefault = true;
            return std::string(1, kDefaultChar);
        }
        return std::string(1, static_cast<char>(b));
    }
    char buf[16];
    char* pIn = reinterpret_cast<char*>(&cp);
    size_t nInLeft = sizeof cp;
    char* pOut = buf;
    size_t nOutLeft = sizeof buf;
    if (iconv(h, &pIn, &nInLeft, &pOut, &nOutLeft) == static_cast<size_t>(-1) ||
        iconv(h, nullptr, nullptr, &pOut, &nOutLeft) == static_cast<size_t>(-1))
    {
        iconv(h, nullptr, nullptr, nullptr, nullptr);
        bUsedDefault = true;
        return std::string(1, kDefaultChar);
    }
    return std::string(buf, static_cast<size_t>(pOut - buf));
}

} // namespace CodePage

#endif
