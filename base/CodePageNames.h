// The code pages tag text can be read in, with the names the options and the command line show.
#pragma once

#include "base/Types.h"

#include <span>
#include <string_view>

namespace CodePage
{

struct tagCODEPAGENAME
{
    // A Windows code page number; CP_ACP is the system default.
    UINT nCodePage;
    // The name a list shows: "Cyrillic (Windows-1251)".
    const char16_t* pszName;
    // The name a command line takes: "cp1251", "koi8-r", "iso-8859-5", "default".
    const char* pszKey;
};

// "System default" first, then the Windows code pages, KOI8-R and the ISO-8859 pages.
std::span<const tagCODEPAGENAME> GetTagCodePages();

// The entry of a code page number; NULL when the number is none of them.
const tagCODEPAGENAME* FindTagCodePage(UINT nCodePage);

// The entry a command-line name stands for, case-insensitively: its key, its number, or
// "windows-" and the number. NULL when none matches.
const tagCODEPAGENAME* FindTagCodePage(std::string_view strName);

} // namespace CodePage
