#include "cli/CliSettings.h"

#include "app/IniProfileReader.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace
{

// The folder of the per-user configuration files: $XDG_CONFIG_HOME when it is an absolute path,
// else ~/.config.
std::string GetConfigFolder()
{
    const char* pszConfig = std::getenv("XDG_CONFIG_HOME");
    if (pszConfig && pszConfig[0] == '/')
        return pszConfig;
    std::string strHome;
    if (const char* pszHome = std::getenv("HOME"); pszHome && pszHome[0])
        strHome = pszHome;
    else if (const passwd* pUser = getpwuid(getuid()); pUser && pUser->pw_dir)
        strHome = pUser->pw_dir;
    if (strHome.empty())
        return {};
    return strHome + "/.config";
}

} // namespace

std::unique_ptr<IProfileStore> OpenCliSettings()
{
    const std::string strFolder = GetConfigFolder();
    if (strFolder.empty())
        return nullptr;
    // The file the program writes through QSettings for "Corvell", "Tagwright", version "2.5".
    std::ifstream file(strFolder + "/Corvell/Tagwright/2.5.conf", std::ios::binary);
    if (!file)
        return nullptr;
    const std::string strText((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
    return std::make_unique<CIniProfileReader>(strText);
}
