// The program's ties to the Windows shell at start: its application identity (taskbar
// grouping, jump lists) and, for a window program, the console it was started from.
#pragma once

#ifdef _WIN32

namespace AppShell
{

// Sets the process's application user model identifier, "Corvell.Tagwright." and the version;
// before any window exists.
void SetAppID();

// A window program has no console of its own: the standard output goes to the console of the
// program that started it, when it was not redirected. TRUE when there is somewhere to write.
bool AttachParentConsole();

} // namespace AppShell

#endif
