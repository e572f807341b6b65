// Paths on tagwright-cli's command line and in its output. On Linux a name is the bytes the file
// system stores (which need not be UTF-8) and goes out as those bytes; on Windows the command
// line and the output are UTF-8 and a name is UTF-16.
#pragma once

#include "base/String.h"

#include <string>
#include <string_view>

// An operand or a line of a path list as a path (not yet made full).
CString CliPathFromArgument(std::string_view argument);
// A path as the bytes written for it: what CliPathFromArgument reads back as the same path.
std::string CliPathToOutput(const CString& strPath);
