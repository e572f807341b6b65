/*
 * Keeps a file dialog's starting folder in a value held by its owner and reached through the
 * getter and setter. GetStartFolder takes the remembered folder only while it is an absolute path
 * to an existing folder, else the music folder, else home. Apply opens the dialog there, and
 * Remember hands the chosen file's folder, with native separators, to the setter.
 */
#include "browser/ui/FileDialogFolder.h"

#include "base/UserFolders.h"
#include "browser/ui/QtString.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <utility>

CFileDialogFolder::CFileDialogFolder(Getter get, Setter set)
    : m_get(std::move(get)), m_set(std::move(set))
{
}

QString CFileDialogFolder::GetStartFolder() const
{
    if (m_get)
    {
        const QString strLast = ToQString(m_get());
        // A folder removed or renamed since is no place to start.
        if (!strLast.isEmpty() && QDir::isAbsolutePath(strLast) && QFileInfo(strLast).isDir())
            return strLast;
    }
    const QString strMusic = ToQString(UserFolders::GetMusicFolder());
    return strMusic.isEmpty() ? QDir::homePath() : strMusic;
}

void CFileDialogFolder::Apply(QFileDialog& dialog) const
{
    dialog.setDirectory(GetStartFolder());
}

void CFileDialogFolder::Remember(const QString& strChosenPath) const
{
    if (!m_set || strChosenPath.isEmpty())
        return;
    // absolutePath drops the file name, so a chosen file ending in /Music/a.mp3 stores the folder
    // ending in /Music.
    const QString strFolder = QFileInfo(strChosenPath).absolutePath();
    m_set(ToCString(QDir::toNativeSeparators(strFolder)));
}
