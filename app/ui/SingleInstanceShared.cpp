// What the single instance does alike on every system.
#include "app/ui/SingleInstance.h"

#include "browser/ui/QtString.h"

#include <QFile>

std::optional<std::vector<CString>> CSingleInstance::TakeHandOverList()
{
    const CString strPath = GetHandOverPath();
    if (strPath.IsEmpty())
        return std::nullopt;
    std::vector<CString> arrPaths;
    // A file that is not the user's own (or a link) counts as missing.
    if (IsHandOverFileSafe(strPath))
    {
        ReadHandOverList(strPath, arrPaths);
        QFile::remove(ToQString(strPath));
    }
    return arrPaths;
}
