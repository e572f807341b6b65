// Nemo's preferences of the current user, read and changed through the desktop's settings tool:
// the list of actions (by file name) that Nemo leaves out of its menus. Nemo reads the actions
// of every data folder, so this list is the one way to hide an action of the system's from one
// user. Where the preferences cannot be read, Nemo is not there.
#pragma once

#ifndef _WIN32

#include <string>

namespace NemoPreferences
{

// Whether Nemo shows the action of that file name; false where its preferences cannot be read.
bool IsActionShown(const std::string& strName);
// Takes the name off the list of disabled actions, or puts it on; true when done, and where
// there is no Nemo (nothing to show or hide).
bool SetActionShown(const std::string& strName, bool bShown);

} // namespace NemoPreferences

#endif
