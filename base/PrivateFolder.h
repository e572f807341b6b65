// The private per-user folders: the temporary one, where the temporary playlist of Play and the
// hand-over list of a second instance live, and the state folder, which keeps what must outlive
// the program (the journals of saves in progress).
#pragma once

#include "base/String.h"
#include "base/Types.h"

// The folder with its trailing separator, created (mode 0700) when missing: on Linux
// "$XDG_RUNTIME_DIR/tagwright" when that runtime folder is the user's own, else
// "/tmp/tagwright-<uid>"; on Windows the system's temporary folder. FALSE when there is none:
// it cannot be created, or it is a symbolic link, not a folder, or another user's.
BOOL GetTempFolder(CString& strFolder);

// The same rules for one given folder path (without trailing separator): creates it when
// missing, refuses a symbolic link, anything but a folder and a folder of another user, and
// takes access away from everybody else. For the rules above and their tests.
BOOL OpenPrivateFolder(const CString& strPath);

// The folder with its trailing separator, created (mode 0700, with the folders above it) when
// missing: "$XDG_STATE_HOME/tagwright" when that variable holds an absolute path, else
// "~/.local/state/tagwright". It survives a restart, unlike the temporary folder. FALSE when
// there is none (as for GetTempFolder), and always on Windows, which needs none.
BOOL GetStateFolder(CString& strFolder);
