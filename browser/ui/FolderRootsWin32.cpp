// The folder tree's top-level items on Windows: the user's home, then every drive.
#ifdef _WIN32

#include "FolderRoots.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

#include <shellapi.h>

namespace
{

// The shell's name of a drive ("Local Disk (C:)"); its root path when the shell has none.
QString DriveName(const QString& strRoot)
{
    const QString strNative = QDir::toNativeSeparators(strRoot);
    SHFILEINFOW info = {};
    if (::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(strNative.utf16()), 0, &info, sizeof(info),
                         SHGFI_DISPLAYNAME) != 0 &&
        info.szDisplayName[0] != L'\0')
        return QString::fromWCharArray(info.szDisplayName);
    return strNative;
}

} // namespace

namespace FolderRoots
{

std::vector<tagFOLDERROOT> GetFolderRoots()
{
    std::vector<tagFOLDERROOT> arrRoots;
    const QString strHome = QDir::cleanPath(QDir::homePath());
    if (QFileInfo(strHome).isDir() && !QDir(strHome).isRoot())
        arrRoots.push_back({tagFOLDERROOT::ROOT_HOME, QStringLiteral("Home"), strHome});
    // A drive without a medium (an empty card reader) is listed too, as Explorer does; it
    // simply has no folders.
    for (const QFileInfo& drive : QDir::drives())
    {
        const QString strRoot = drive.absoluteFilePath();
        arrRoots.push_back({tagFOLDERROOT::ROOT_VOLUME, DriveName(strRoot), strRoot});
    }
    return arrRoots;
}

} // namespace FolderRoots

#endif
