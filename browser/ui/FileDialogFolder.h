// CFileDialogFolder: the folder a file dialog remembers between its uses. The dialog opens in the
// folder where a file was last chosen with it, else in the user's music folder, never in the
// process's working folder. The value itself lives with its owner (the settings), which gives
// the two functions; without them the dialog opens in the music folder and remembers nothing.
#pragma once

#include "base/String.h"

#include <QString>

#include <functional>

class QFileDialog;

class CFileDialogFolder
{
public:
    using Getter = std::function<CString()>;
    using Setter = std::function<void(const CString& strFolder)>;

    CFileDialogFolder() = default;
    CFileDialogFolder(Getter get, Setter set);

    // Where the dialog opens: the last folder while it exists, else the user's music folder,
    // else the home folder.
    QString GetStartFolder() const;
    // Opens the dialog in GetStartFolder.
    void Apply(QFileDialog& dialog) const;
    // Keeps the folder of the file chosen (its full path).
    void Remember(const QString& strChosenPath) const;

private:
    Getter m_get;
    Setter m_set;
};
