/*
 * Converts a command-line argument to a path and a path to output text: UTF-8 on Windows, the
 * name's native bytes elsewhere.
 */
#include "cli/CliPath.h"

#include "base/Path.h"

CString CliPathFromArgument(std::string_view argument)
{
#ifdef _WIN32
    return CString::FromUtf8(argument);
#else
    return Path::FromNative(argument);
#endif
}

std::string CliPathToOutput(const CString& strPath)
{
#ifdef _WIN32
    return strPath.ToUtf8();
#else
    return Path::ToNative(strPath);
#endif
}
