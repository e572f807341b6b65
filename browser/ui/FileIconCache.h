// The file list's image list: one icon per file type, made once per type by the name's
// extension: from the icon theme by the extension alone on Linux, from the shell on Windows.
#pragma once

#include "base/String.h"

#include <QHash>
#include <QIcon>
#include <QMimeDatabase>
#ifdef _WIN32
#include <QFileIconProvider>
#endif

#include <vector>

class CFileIconCache
{
public:
    CFileIconCache();

    // The image index of the file's type.
    int GetFileImage(const CString& strPath);
    const std::vector<QIcon>& GetIcons() const { return m_arrIcons; }

private:
    std::vector<QIcon> m_arrIcons;
    QHash<QString, int> m_iconByExtension;
    QIcon m_iconFallback;
    QMimeDatabase m_mimeDatabase;
#ifdef _WIN32
    QFileIconProvider m_iconProvider;
#endif
};
