#include "cli/CliSettings.h"

#include "app/RegistryProfileStore.h"

#include <windows.h>

std::unique_ptr<IProfileStore> OpenCliSettings()
{
    // Only a key the program made is read: a user who never ran it has the defaults, and the
    // command line never creates the key itself.
    HKEY hKey = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER,
                        reinterpret_cast<const wchar_t*>(CRegistryProfileStore::DEFAULT_KEY), 0,
                        KEY_READ, &hKey) != ERROR_SUCCESS)
        return nullptr;
    ::RegCloseKey(hKey);
    return std::make_unique<CRegistryProfileStore>();
}
