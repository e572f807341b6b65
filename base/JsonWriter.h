// A small streaming JSON writer: objects, arrays and scalar values, with commas and string
// escapes taken care of. The text is always valid UTF-8 JSON, whatever the strings hold: an
// unpaired UTF-16 surrogate becomes U+FFFD, control characters are escaped. Clear() keeps the
// buffer's capacity, so one writer serves many records without allocating again.
#pragma once

#include "base/String.h"

#include <string>
#include <string_view>
#include <vector>

class CJsonWriter
{
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // The name of the next member of the open object (ASCII, written as it is but escaped).
    void Key(const char* pszName);

    void String(const CString& str) { String(std::u16string_view(str.str())); }
    void String(std::u16string_view str);
    // Text already in UTF-8 (or ASCII); bytes that are not valid UTF-8 become U+FFFD.
    void Utf8String(std::string_view str);
    void Int(long long nValue);
    void Bool(bool bValue);
    void Null();

    const std::string& GetText() const { return m_strText; }
    // Empties the text and the nesting, keeping the memory for the next record.
    void Clear();

private:
    void BeforeValue();
    void AppendEscaped(std::u16string_view str);
    void AppendEscapedUtf8(std::string_view str);
    void AppendCodePoint(char32_t cp);

    std::string m_strText;
    // One entry per open object or array: whether it already holds a member.
    std::vector<bool> m_bHasMembers;
    bool m_bAfterKey = false;
};
