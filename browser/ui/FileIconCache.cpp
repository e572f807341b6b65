/*
 * Hands out image indexes into a growing icon list, one per lower-cased extension. The first file
 * of a type makes and appends its icon. Later files of that type reuse the cached index, so
 * indexes handed out earlier keep pointing at the same icon.
 */
#include "browser/ui/FileIconCache.h"

#include "base/Path.h"
#include "browser/ui/BrowserImages.h"
#include "browser/ui/QtString.h"

#ifdef _WIN32
#include <QFileInfo>
#endif

CFileIconCache::CFileIconCache() : m_iconFallback(BrowserImages::CreateAudioFileIcon()) {}

int CFileIconCache::GetFileImage(const CString& strPath)
{
    // A dot counts only after the last separator. A dot inside a folder name, or no dot at all,
    // gives the empty extension, and all such files share one cached icon.
    const int nName = strPath.ReverseFind(Path::chSeparator) + 1;
    const int nDot = strPath.ReverseFind(u'.');
    const QString strExtension =
        nDot >= nName ? ToQString(strPath.Mid(nDot + 1)).toLower() : QString();
    const auto it = m_iconByExtension.constFind(strExtension);
    if (it != m_iconByExtension.constEnd())
        return it.value();
#ifdef _WIN32
    // The shell's icon for the type (SHGetFileInfoW behind the provider).
    QIcon icon = m_iconProvider.icon(QFileInfo(ToQString(strPath)));
#else
    const QMimeType mime =
        m_mimeDatabase.mimeTypeForFile(ToQString(strPath), QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(mime.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(mime.genericIconName());
#endif
    if (icon.isNull())
        icon = m_iconFallback;
    m_arrIcons.push_back(icon);
    const int nImage = static_cast<int>(m_arrIcons.size()) - 1;
    m_iconByExtension.insert(strExtension, nImage);
    return nImage;
}
