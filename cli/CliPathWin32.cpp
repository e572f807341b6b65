/*
 * Reads an argument as UTF-8 into a full path, and writes a path back as UTF-8.
 */
#include "base/Path.h"
#include "cli/CliPath.h"

CString GetArgumentPath(const std::string& strArgument)
{
    return Path::GetFullPath(CString::FromUtf8(strArgument));
}

std::string GetPathText(const CString& strPath)
{
    return strPath.ToUtf8();
}
