/*
 * Turns an argument's native bytes into a full path, and a path back into those bytes.
 */
#include "base/Path.h"
#include "cli/CliPath.h"

CString GetArgumentPath(const std::string& strArgument)
{
    return Path::GetFullPath(Path::FromNative(strArgument));
}

std::string GetPathText(const CString& strPath)
{
    return Path::ToNative(strPath);
}
