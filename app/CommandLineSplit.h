// A Windows command line split into its arguments, as Windows programs split it, with one
// difference for paths: a backslash before the closing quote of an argument is the path's
// trailing backslash (a quoted drive root "C:\" is the root, not "C:" and a quote).
#pragma once

#include "base/String.h"

// The arguments of the whole line, the program's name first. The name ends at the first space
// or tab outside quotes, its backslashes as they stand. In the other arguments: spaces and tabs
// outside quotes separate; quotes group and are dropped; "" inside quotes is a quote; 2n
// backslashes before a quote are n backslashes and the quote groups; 2n+1 backslashes before a
// quote are n backslashes and a quote, except before the closing quote of a quoted argument
// (followed by a space, a tab or the end), where the odd one is the path's trailing backslash;
// other backslashes stand as they are.
CStringArray SplitCommandLine(const CString& strLine);
