/*
 * Collects the places a folder browser can start from on systems other than Windows: the home
 * folder, the file system root and the mounted volumes listed in the kernel's mount table. Roots
 * come in that order, and volumes keep the order of the table. The parsing of the table is kept
 * apart from reading it, so ParseMountedVolumes works on any text given to it. A volume is kept
 * only when it is mounted at or under /media or /mnt, or under /run/media, and its file system
 * type is not in the pseudo list.
 */
#include "FolderRoots.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <iterator>

namespace
{

// File systems that hold no user files, or stand for a volume not yet mounted.
bool IsPseudoFileSystem(const QString& strType)
{
    // The types are compared exactly and case-sensitively against the third field of a table line.
    static constexpr const char* arrTypes[] = {
        "autofs",          "bpf",         "binfmt_misc", "cgroup",   "cgroup2",  "configfs",
        "debugfs",         "devfs",       "devpts",      "devtmpfs", "efivarfs", "fusectl",
        "hugetlbfs",       "mqueue",      "nsfs",        "proc",     "pstore",   "ramfs",
        "rpc_pipefs",      "securityfs",  "selinuxfs",   "sysfs",    "tracefs",  "usbfs",
        "fuse.gvfsd-fuse", "fuse.portal", "none",        "rootfs"};
    return std::any_of(std::begin(arrTypes), std::end(arrTypes),
                       [&](const char* pszType) { return strType == QLatin1String(pszType); });
}

// The table writes blanks, tabs, newlines and backslashes in names as three octal digits.
QString DecodeMountField(const QString& strField)
{
    QString strResult;
    strResult.reserve(strField.size());
    for (qsizetype i = 0; i < strField.size(); ++i)
    {
        const QChar ch = strField[i];
        // A backslash needs three characters after it to start an escape; with fewer, or with any
        // non-octal digit among them, it is kept as a plain character.
        if (ch == u'\\' && i + 3 < strField.size())
        {
            const QString strDigits = strField.mid(i + 1, 3);
            const bool bOctal = std::all_of(strDigits.begin(), strDigits.end(),
                                            [](QChar c) { return c >= u'0' && c <= u'7'; });
            if (bOctal)
            {
                // For example "My\040Disk" becomes "My Disk".
                strResult += QChar(strDigits.toInt(nullptr, 8));
                // Together with the loop's increment this skips the backslash and all three
                // digits.
                i += 3;
                continue;
            }
        }
        strResult += ch;
    }
    return strResult;
}

bool IsVolumeMountPoint(const QString& strPath)
{
    auto isAtOrUnder = [&](const char* pszFolder)
    {
        const QLatin1String folder(pszFolder);
        // The slash check keeps "/mediax" from counting as under "/media".
        return strPath == folder || strPath.startsWith(folder + u'/');
    };
    auto isUnder = [&](const char* pszFolder)
    { return strPath.startsWith(QLatin1String(pszFolder) + u'/'); };
    // "/run/media" itself is not a volume; only the folders below it are.
    return isAtOrUnder("/media") || isAtOrUnder("/mnt") || isUnder("/run/media");
}

} // namespace

namespace FolderRoots
{

std::vector<QString> ParseMountedVolumes(const QString& strMounts)
{
    std::vector<QString> arrVolumes;
    const QStringList arrLines = strMounts.split(u'\n', Qt::SkipEmptyParts);
    for (const QString& strLine : arrLines)
    {
        // Fields are split before they are decoded, so an escaped blank in a mount point stays
        // inside its field.
        const QStringList arrFields = strLine.split(u' ', Qt::SkipEmptyParts);
        if (arrFields.size() < 3)
            continue;
        // cleanPath removes trailing and doubled slashes, so "/mnt/usb/" and "/mnt/usb" count as
        // the same mount point.
        const QString strPath = QDir::cleanPath(DecodeMountField(arrFields[1]));
        if (!IsVolumeMountPoint(strPath) || IsPseudoFileSystem(arrFields[2]))
            continue;
        // A path mounted more than once, such as a stacked mount, is listed only at its first
        // line.
        if (std::find(arrVolumes.begin(), arrVolumes.end(), strPath) == arrVolumes.end())
            arrVolumes.push_back(strPath);
    }
    return arrVolumes;
}

#ifndef _WIN32
std::vector<tagFOLDERROOT> GetFolderRoots()
{
    std::vector<tagFOLDERROOT> arrRoots;
    const QString strHome = QDir::cleanPath(QDir::homePath());
    // A home of "/" is left out because the File System root already covers it.
    if (strHome != u"/" && QFileInfo(strHome).isDir())
        arrRoots.push_back({tagFOLDERROOT::ROOT_HOME, QStringLiteral("Home"), strHome});
    arrRoots.push_back(
        {tagFOLDERROOT::ROOT_FILE_SYSTEM, QStringLiteral("File System"), QStringLiteral("/")});

    QFile mounts(QStringLiteral("/proc/self/mounts"));
    // The table is a virtual file whose size reads as 0, so it is read to its end.
    if (mounts.open(QIODevice::ReadOnly | QIODevice::Text))
    {
        // When the table cannot be opened, only the home folder and the root are returned.
        const QString strMounts = QString::fromUtf8(mounts.readAll());
        for (const QString& strPath : ParseMountedVolumes(strMounts))
        {
            // A mount point that does not show as a folder right now, for example because it is
            // gone or cannot be reached, is skipped.
            if (!QFileInfo(strPath).isDir())
                continue;
            QString strName = QFileInfo(strPath).fileName();
            // If the last path component is empty, the full path is used as the name.
            if (strName.isEmpty())
                strName = strPath;
            arrRoots.push_back({tagFOLDERROOT::ROOT_VOLUME, strName, strPath});
        }
    }
    return arrRoots;
}
#endif

} // namespace FolderRoots
