// The platform's side of CodePage::CConverter: one implementation per platform, each in a file
// of its own, for every code page but UTF-8.
#pragma once

#include "base/CodePage.h"

namespace CodePage
{

class CConverter::CPlatform
{
public:
    explicit CPlatform(UINT nCodePage);
    ~CPlatform();
    CPlatform(const CPlatform&) = delete;
    CPlatform& operator=(const CPlatform&) = delete;

    CString ToWide(std::string_view bytes);
    // The bytes of one code point; "?" with bUsedDefault set when the page has none.
    std::string EncodeCodePoint(char32_t cp, bool& bUsedDefault);

private:
    // What the platform keeps open for the page; none where nothing is needed.
    struct tagSTATE;
    std::unique_ptr<tagSTATE> m_pState;
};

} // namespace CodePage
