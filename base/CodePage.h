// Conversions between CString and byte encodings: UTF-8 and the 8-bit code pages tag text comes
// in. CP_ACP is the system's ANSI code page (Windows-1252 outside Windows); the others are
// Windows code page numbers, converted with what the platform offers.
#pragma once

#include "base/String.h"

#include <memory>
#include <string>
#include <string_view>

namespace CodePage
{

// Converts text of one code page. What the platform needs for that is opened on first use and
// kept until the converter goes, so one converter serves a whole file's fields.
class CConverter
{
public:
    explicit CConverter(UINT nCodePage = CP_ACP);
    ~CConverter();
    CConverter(CConverter&& other) noexcept;
    CConverter& operator=(CConverter&& other) noexcept;
    CConverter(const CConverter&) = delete;
    CConverter& operator=(const CConverter&) = delete;

    UINT GetCodePage() const { return m_nCodePage; }

    // Bytes to text. Single-byte pages map every byte; bytes a page cannot read (and invalid
    // UTF-8) become U+FFFD, never a cut.
    CString ToWide(std::string_view bytes) const;
    // Text to bytes. Characters the code page cannot represent become "?"; pbUsedDefault, when
    // given, tells whether that happened. Lone surrogates become U+FFFD in UTF-8.
    std::string FromWide(std::u16string_view text, bool* pbUsedDefault = nullptr) const;
    // As FromWide, but never more than nMaxBytes bytes: a character that does not fit whole is
    // left out with everything after it, so a fixed-size field never spills into the next one.
    std::string FromWideBounded(std::u16string_view text, size_t nMaxBytes,
                                bool* pbUsedDefault = nullptr) const;

    // The platform's side of the conversion (CodePagePosix.cpp, CodePageWin32.cpp).
    class CPlatform;

private:
    CPlatform& Platform() const;

    UINT m_nCodePage;
    mutable std::unique_ptr<CPlatform> m_pPlatform;
};

// One-off conversions with the rules above.
CString ToWide(UINT nCodePage, std::string_view bytes);
std::string FromWide(UINT nCodePage, std::u16string_view text, bool* pbUsedDefault = nullptr);
std::string FromWideBounded(UINT nCodePage, std::u16string_view text, size_t nMaxBytes,
                            bool* pbUsedDefault = nullptr);

// UTF-8 helpers with the rules above.
CString Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::u16string_view text);
// Appends the UTF-8 bytes of one code point.
void AppendUtf8(std::string& out, char32_t cp);

} // namespace CodePage
