/*
 * Builds the JSON text by appending to one UTF-8 string. Each value method, and Begin and Key,
 * first calls BeforeValue, which writes the comma between siblings from a stack of per-container
 * flags and from the flag Key leaves set. Begin pushes a flag and End pops it. Strings pass
 * through AppendEscaped for UTF-16 or AppendEscapedUtf8 for bytes, and both hand code points to
 * AppendCodePoint for escaping and encoding.
 */
#include "base/JsonWriter.h"

#include <charconv>

namespace
{

constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;
constexpr char kHex[] = "0123456789abcdef";

bool IsHighSurrogate(char32_t ch)
{
    return ch >= 0xD800 && ch <= 0xDBFF;
}

bool IsLowSurrogate(char32_t ch)
{
    return ch >= 0xDC00 && ch <= 0xDFFF;
}

// The length of the UTF-8 sequence at p (n bytes left) when it is a well-formed one (no overlong
// form, no surrogate, nothing above U+10FFFF), else 0; its code point in cp.
size_t DecodeUtf8(const unsigned char* p, size_t n, char32_t& cp)
{
    // Lead bytes C0, C1 and F5 upward are refused at once. For example, E2 82 AC builds 0x2, then
    // 0x82, then 0x20AC; that is at least 0x800, so the length is 3.
    const unsigned char b = p[0];
    size_t nLength = 0;
    char32_t nMin = 0;
    if (b >= 0xC2 && b <= 0xDF)
        nLength = 2, cp = b & 0x1F, nMin = 0x80;
    else if (b >= 0xE0 && b <= 0xEF)
        nLength = 3, cp = b & 0x0F, nMin = 0x800;
    else if (b >= 0xF0 && b <= 0xF4)
        nLength = 4, cp = b & 0x07, nMin = 0x10000;
    else
        return 0;
    if (n < nLength)
        return 0;
    for (size_t i = 1; i < nLength; ++i)
    {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // E0 80 80 decodes to 0, below 0x800, so it is refused as overlong. ED A0 80 decodes to 0xD800
    // and is refused as a surrogate.
    if (cp < nMin || cp > 0x10FFFF || IsHighSurrogate(cp) || IsLowSurrogate(cp))
        return 0;
    return nLength;
}

} // namespace

void CJsonWriter::BeforeValue()
{
    // A value after a key takes no comma, because the key's own BeforeValue call already wrote it.
    if (m_bAfterKey)
    {
        m_bAfterKey = false;
        return;
    }
    // At the top level the stack is empty and no comma goes out. In a container, every member
    // after the first is preceded by one.
    if (!m_bHasMembers.empty())
    {
        if (m_bHasMembers.back())
            m_strText += ',';
        m_bHasMembers.back() = true;
    }
}

void CJsonWriter::BeginObject()
{
    BeforeValue();
    m_strText += '{';
    m_bHasMembers.push_back(false);
}

void CJsonWriter::EndObject()
{
    m_strText += '}';
    m_bHasMembers.pop_back();
}

void CJsonWriter::BeginArray()
{
    BeforeValue();
    m_strText += '[';
    m_bHasMembers.push_back(false);
}

void CJsonWriter::EndArray()
{
    m_strText += ']';
    m_bHasMembers.pop_back();
}

void CJsonWriter::Key(const char* pszName)
{
    BeforeValue();
    AppendEscapedUtf8(pszName);
    m_strText += ':';
    m_bAfterKey = true;
}

void CJsonWriter::String(std::u16string_view str)
{
    BeforeValue();
    AppendEscaped(str);
}

void CJsonWriter::Utf8String(std::string_view str)
{
    BeforeValue();
    AppendEscapedUtf8(str);
}

void CJsonWriter::AppendCodePoint(char32_t cp)
{
    if (cp < 0x80)
    {
        switch (cp)
        {
        case '"':
            m_strText += "\\\"";
            return;
        case '\\':
            m_strText += "\\\\";
            return;
        case '\n':
            m_strText += "\\n";
            return;
        case '\r':
            m_strText += "\\r";
            return;
        case '\t':
            m_strText += "\\t";
            return;
        default:
            break;
        }
        if (cp < 0x20)
        {
            const char escape[] = {'\\', 'u', '0', '0', kHex[cp >> 4], kHex[cp & 0xF]};
            m_strText.append(escape, sizeof escape);
        }
        else
            m_strText += static_cast<char>(cp);
    }
    else if (cp < 0x800)
    {
        const char bytes[] = {static_cast<char>(0xC0 | (cp >> 6)),
                              static_cast<char>(0x80 | (cp & 0x3F))};
        m_strText.append(bytes, sizeof bytes);
    }
    else if (cp < 0x10000)
    {
        const char bytes[] = {static_cast<char>(0xE0 | (cp >> 12)),
                              static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                              static_cast<char>(0x80 | (cp & 0x3F))};
        m_strText.append(bytes, sizeof bytes);
    }
    else
    {
        const char bytes[] = {
            static_cast<char>(0xF0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
            static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
        m_strText.append(bytes, sizeof bytes);
    }
}

void CJsonWriter::AppendEscaped(std::u16string_view str)
{
    m_strText += '"';
    for (size_t i = 0; i < str.size(); ++i)
    {
        char32_t cp = str[i];
        if (IsHighSurrogate(cp))
        {
            // A high surrogate followed by a low one joins into one code point: D83D DE00 gives
            // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Either half alone becomes U+FFFD.
            if (i + 1 < str.size() && IsLowSurrogate(str[i + 1]))
                cp = 0x10000 + ((cp - 0xD800) << 10) + (str[++i] - 0xDC00);
            else
                cp = REPLACEMENT_CHARACTER;
        }
        else if (IsLowSurrogate(cp))
            cp = REPLACEMENT_CHARACTER;
        AppendCodePoint(cp);
    }
    m_strText += '"';
}

void CJsonWriter::AppendEscapedUtf8(std::string_view str)
{
    m_strText += '"';
    const auto* p = reinterpret_cast<const unsigned char*>(str.data());
    const size_t n = str.size();
    for (size_t i = 0; i < n;)
    {
        if (p[i] < 0x80)
        {
            // ASCII goes through AppendCodePoint so quotes, backslashes and controls get escaped.
            AppendCodePoint(p[i++]);
            continue;
        }
        char32_t cp = 0;
        const size_t nLength = DecodeUtf8(p + i, n - i, cp);
        if (nLength == 0)
        {
            // Only the lead byte is replaced and decoding resumes at the next one, so C3 28 gives
            // U+FFFD followed by "(".
            AppendCodePoint(REPLACEMENT_CHARACTER);
            ++i;
        }
        else
        {
            m_strText.append(str.data() + i, nLength);
            i += nLength;
        }
    }
    m_strText += '"';
}

void CJsonWriter::Int(long long nValue)
{
    BeforeValue();
    // 24 bytes hold the longest long long, -9223372036854775808 at 20 characters, so to_chars
    // cannot run out of room.
    char buf[24];
    const auto result = std::to_chars(buf, buf + sizeof buf, nValue);
    m_strText.append(buf, result.ptr);
}

void CJsonWriter::Bool(bool bValue)
{
    BeforeValue();
    m_strText += bValue ? "true" : "false";
}

void CJsonWriter::Null()
{
    BeforeValue();
    m_strText += "null";
}

void CJsonWriter::Clear()
{
    m_strText.clear();
    m_bHasMembers.clear();
    m_bAfterKey = false;
}
