// Paths on the command line: an argument (UTF-8 on Windows, where the entry converts the
// system's UTF-16; the name's own bytes elsewhere) and a path as output text, both without loss
// where the platform allows it.
#pragma once

#include "base/String.h"

#include <string>

// The full path an argument names.
CString GetArgumentPath(const std::string& strArgument);
// The path as the bytes a script reads back: UTF-8 on Windows, the name's bytes elsewhere.
std::string GetPathText(const CString& strPath);
