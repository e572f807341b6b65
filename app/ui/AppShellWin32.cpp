#ifdef _WIN32

#include "app/ui/AppShell.h"

#include <windows.h>

#include <shobjidl.h>

#include <cstdio>

namespace AppShell
{

namespace
{
constexpr wchar_t APP_ID[] = L"Corvell.Tagwright." TW_VERSION;
} // namespace

void SetAppID()
{
    // Without an identity of its own the taskbar groups the windows by the program's path.
    ::SetCurrentProcessExplicitAppUserModelID(APP_ID);
}

bool AttachParentConsole()
{
    const HANDLE hOut = ::GetStdHandle(STD_OUTPUT_HANDLE);
    // Redirected to a file or a pipe: the runtime writes there already.
    if (hOut != nullptr && hOut != INVALID_HANDLE_VALUE)
        return true;
    if (!::AttachConsole(ATTACH_PARENT_PROCESS))
        return false;
    return std::freopen("CONOUT$", "w", stdout) != nullptr;
}

} // namespace AppShell

#endif
