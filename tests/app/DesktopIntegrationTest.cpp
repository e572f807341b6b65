// The desktop integration on a real file system: the entries it writes and removes, what it
// leaves alone, and whether each entry's command, started as the file managers start it, hands
// two awkward paths to the program as one "|"-joined argument.
#ifndef _WIN32

#include "app/DesktopIntegration.h"
#include "app/DesktopEntries.h"

#include "FileManagerLaunch.h"
#include "fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;
using Launch::Args;

namespace
{

// Sets an environment variable, or removes it when given std::nullopt, and on destruction puts
// back the earlier value, or removes it again if there was none. Copying is deleted so one
// override is never restored twice. Objects in one scope are undone in reverse order of
// construction, so nested overrides of the same name end with the first value.
class CScopedEnv
{
public:
    CScopedEnv(const char* pszName, const std::optional<std::string>& value) : m_strName(pszName)
    {
        // The old value is copied before setenv runs, since the pointer getenv returns may be
        // overwritten by a later setenv.
        if (const char* pszOld = std::getenv(pszName))
            m_old = pszOld;
        if (value)
            ::setenv(pszName, value->c_str(), 1);
        else
            ::unsetenv(pszName);
    }
    ~CScopedEnv()
    {
        if (m_old)
            ::setenv(m_strName.c_str(), m_old->c_str(), 1);
        else
            ::unsetenv(m_strName.c_str());
    }
    CScopedEnv(const CScopedEnv&) = delete;
    CScopedEnv& operator=(const CScopedEnv&) = delete;

private:
    std::string m_strName;
    std::optional<std::string> m_old;
};

// Creates missing parent folders, then truncates the file and writes the bytes unchanged. The
// temporary stream is closed at the end of the statement, so the file is complete when the next
// line reads it.
void WriteFile(const std::string& strPath, const std::string& strText)
{
    fs::create_directories(fs::path(strPath).parent_path());
    std::ofstream(strPath, std::ios::binary | std::ios::trunc) << strText;
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty string, since the
// iterator then starts at the end.
std::string ReadText(const std::string& strPath)
{
    std::ifstream file(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Keeps the permission, set-id and sticky bits, so a regular file with mode 0100644 gives 0644. A
// failed stat gives 0, which matches no expected mode.
unsigned ModeOf(const std::string& strPath)
{
    struct stat st = {};
    return ::stat(strPath.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Lists every non-directory below root, relative to it and sorted, so results don't depend on
// iteration order. Empty folders do not appear, and a symbolic link counts as a file unless it
// points to a folder. The iterator throws if root is missing.
std::vector<std::string> FilesBelow(const fs::path& root)
{
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
    {
        if (!entry.is_directory())
            files.push_back(fs::relative(entry.path(), root).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A home, data and settings folder of the test's own; the data folder's name has a space.
class DesktopIntegrationTest : public ::testing::Test
{
protected:
    // Members start in declaration order, so m_dir exists before the three overrides take paths
    // from it, and it is removed only after they have restored the environment. m_integration is
    // given the data folder directly; HOME and XDG_DATA_HOME are set as well, so a default-built
    // CDesktopIntegration resolves into the same temporary tree.
    DesktopIntegrationTest()
        : m_home("HOME", m_dir.PathOf("home").string()),
          m_data("XDG_DATA_HOME", m_dir.PathOf("data home").string()),
          m_config("XDG_CONFIG_HOME", m_dir.PathOf("config").string()),
          m_integration(m_dir.PathOf("data home").string())
    {
        // Only home is made; the data and config folders are left for the code under test, so its
        // own folder creation and modes are what the checks see.
        fs::create_directories(m_dir.PathOf("home"));
    }

    std::string DataHome() const { return m_dir.PathOf("data home").string(); }
    // The settings file handed to Uninstall; the tests check which folders between it and the
    // config folder are removed.
    std::string SettingsFile() const
    {
        return m_dir.PathOf("config").string() + "/Corvell/Tagwright/2.5.conf";
    }
    // The four entry paths Install writes, in getter order.
    std::vector<std::string> AllEntries() const
    {
        return {m_integration.GetDesktopEntryPath(), m_integration.GetServiceMenuPath(),
                m_integration.GetNautilusScriptPath(), m_integration.GetNemoActionPath()};
    }

    Fixtures::CTempDir m_dir;
    CScopedEnv m_home;
    CScopedEnv m_data;
    CScopedEnv m_config;
    CDesktopIntegration m_integration;
};

TEST_F(DesktopIntegrationTest, InstallWritesTheFourEntriesAndNothingElse)
{
    // Exactly four files under the whole temporary tree: no leftover temporary files and nothing
    // written outside the data folder.
    ASSERT_TRUE(m_integration.Install("/opt/tagwright/Tagwright"));
    EXPECT_EQ(FilesBelow(m_dir.GetPath()),
              (std::vector<std::string>{
                  "data home/applications/com.corvell.Tagwright.desktop",
                  "data home/kio/servicemenus/com.corvell.Tagwright.desktop",
                  "data home/nautilus/scripts/Tagwright",
                  "data home/nemo/actions/com.corvell.Tagwright.nemo_action",
              }));
    // Dolphin and Nautilus run only what may be executed.
    EXPECT_EQ(ModeOf(m_integration.GetDesktopEntryPath()), 0644u);
    EXPECT_EQ(ModeOf(m_integration.GetServiceMenuPath()), 0755u);
    EXPECT_EQ(ModeOf(m_integration.GetNautilusScriptPath()), 0755u);
    EXPECT_EQ(ModeOf(m_integration.GetNemoActionPath()), 0644u);
    // The folders made are the user's alone.
    EXPECT_EQ(ModeOf(DataHome() + "/nautilus"), 0700u);

    const std::string strDesktop = Launch::ReadText(m_integration.GetDesktopEntryPath());
    // Both the desktop entry and the service menu must carry this exact list, trailing semicolon
    // included; the Nemo action lists extensions instead.
    const std::string strTypes = "audio/mpeg;audio/mp2;audio/x-mpegurl;audio/mpegurl;"
                                 "application/vnd.apple.mpegurl;inode/directory;";
    EXPECT_EQ(Launch::RawValue(strDesktop, "Desktop Entry", "Type"), "Application");
    EXPECT_EQ(Launch::RawValue(strDesktop, "Desktop Entry", "MimeType"), strTypes);
    EXPECT_EQ(Launch::RawValue(strDesktop, "Desktop Entry", "TryExec"), "/opt/tagwright/Tagwright");

    const std::string strService = Launch::ReadText(m_integration.GetServiceMenuPath());
    EXPECT_EQ(Launch::RawValue(strService, "Desktop Entry", "X-KDE-ServiceTypes"),
              "KonqPopupMenu/Plugin");
    EXPECT_EQ(Launch::RawValue(strService, "Desktop Entry", "MimeType"), strTypes);
    EXPECT_EQ(Launch::RawValue(strService, "Desktop Entry", "Actions"), "openwithtagwright;");
    // Only checks that the key exists; the launch tests below run its command.
    EXPECT_TRUE(Launch::RawValue(strService, "Desktop Action openwithtagwright", "Exec"));

    const std::string strNemo = Launch::ReadText(m_integration.GetNemoActionPath());
    EXPECT_EQ(Launch::RawValue(strNemo, "Nemo Action", "Extensions"), "mp3;mp2;mp1;m3u;m3u8;dir;");
    EXPECT_EQ(Launch::RawValue(strNemo, "Nemo Action", "Selection"), "notnone");
    EXPECT_EQ(Launch::RawValue(strNemo, "Nemo Action", "Quote"), "double");
    EXPECT_EQ(Launch::RawValue(strNemo, "Nemo Action", "Comment"),
              "Open selected files with Tagwright");

    // A shell script; the 0755 mode checked above lets Nautilus run it.
    EXPECT_TRUE(Launch::ReadText(m_integration.GetNautilusScriptPath()).starts_with("#!/bin/sh\n"));
}

TEST_F(DesktopIntegrationTest, TheEntriesShowTheInstalledIconWhenThereIsOne)
{
    ASSERT_TRUE(m_integration.Install("/opt/tagwright/Tagwright"));
    // With no icon beside the program's prefix, the entries fall back to the theme's generic audio
    // icon name.
    EXPECT_EQ(Launch::RawValue(Launch::ReadText(m_integration.GetDesktopEntryPath()),
                               "Desktop Entry", "Icon"),
              "audio-x-generic");

    // A prefix: bin/ beside share/icons/.
    const std::string strIcon =
        m_dir.PathOf("prefix/share/icons/hicolor/scalable/apps/com.corvell.Tagwright.svg").string();
    // For prefix/bin/tagwright the icon is sought under prefix, the parent of bin. This file is
    // found there, and its absolute path goes into all three entries under Icon, the action's Icon
    // and Nemo's Icon-Name.
    WriteFile(strIcon, "<svg/>");
    ASSERT_TRUE(m_integration.Install(m_dir.PathOf("prefix/bin/tagwright").string()));
    EXPECT_EQ(Launch::RawValue(Launch::ReadText(m_integration.GetDesktopEntryPath()),
                               "Desktop Entry", "Icon"),
              strIcon);
    EXPECT_EQ(Launch::RawValue(Launch::ReadText(m_integration.GetServiceMenuPath()),
                               "Desktop Action openwithtagwright", "Icon"),
              strIcon);
    EXPECT_EQ(Launch::RawValue(Launch::ReadText(m_integration.GetNemoActionPath()), "Nemo Action",
                               "Icon-Name"),
              strIcon);
}

// An earlier version wrote its entries under other names; users have them on disk.
TEST_F(DesktopIntegrationTest, TheSwitchesRemoveTheEntriesOfTheOldNames)
{
    // A file that starts with DesktopEntries::MARKER counts as written by the program; the names
    // here lack the com. prefix the current entries use.
    const std::string strMarked = std::string(DesktopEntries::MARKER) + "\n[Desktop Entry]\n";
    const std::string strOldDesktop = DataHome() + "/applications/Corvell.Tagwright.desktop";
    const std::string strOldService = DataHome() + "/kio/servicemenus/Corvell.Tagwright.desktop";
    const std::string strOldNemo = DataHome() + "/nemo/actions/Corvell.Tagwright.nemo_action";
    const auto writeOld = [&]
    {
        for (const std::string& strPath : {strOldDesktop, strOldService, strOldNemo})
            WriteFile(strPath, strMarked);
    };

    writeOld();
    ASSERT_TRUE(m_integration.Install("/opt/tagwright/Tagwright"));
    // Four files left means Install removed all three marked files and wrote its own four.
    EXPECT_EQ(FilesBelow(DataHome()).size(), 4u);
    EXPECT_FALSE(fs::exists(strOldDesktop));

    writeOld();
    ASSERT_TRUE(m_integration.RemoveContextMenus());
    // RemoveContextMenus takes away the context-menu entries under both names but no desktop
    // entry, neither the current one nor the marked one of the other name.
    EXPECT_EQ(FilesBelow(DataHome()),
              (std::vector<std::string>{"applications/Corvell.Tagwright.desktop",
                                        "applications/com.corvell.Tagwright.desktop"}));

    writeOld();
    // An empty settings path means no settings file to delete; every marked entry under either
    // name goes.
    ASSERT_TRUE(m_integration.Uninstall(std::string()));
    EXPECT_EQ(FilesBelow(DataHome()), std::vector<std::string>());

    // Under the old names too, a file without the marker is the user's.
    WriteFile(strOldService, "[Desktop Entry]\n");
    // Install and Uninstall both run past the unmarked file and still return true.
    ASSERT_TRUE(m_integration.Install("/opt/tagwright/Tagwright"));
    ASSERT_TRUE(m_integration.Uninstall(std::string()));
    EXPECT_EQ(FilesBelow(DataHome()),
              std::vector<std::string>{"kio/servicemenus/Corvell.Tagwright.desktop"});
}

TEST_F(DesktopIntegrationTest, InstallAgainReplacesOurEntries)
{
    // Installing over an existing install rewrites each entry in place.
    ASSERT_TRUE(m_integration.Install("/old/Tagwright"));
    ASSERT_TRUE(m_integration.Install("/new/Tagwright"));
    for (const std::string& strPath : AllEntries())
    {
        const std::string strText = Launch::ReadText(strPath);
        EXPECT_EQ(strText.find("/old/"), std::string::npos) << strPath;
        EXPECT_NE(strText.find("new"), std::string::npos) << strPath;
    }
    // Still four files: rewriting leaves neither copies nor temporary files.
    EXPECT_EQ(FilesBelow(m_dir.GetPath()).size(), 4u);
}

TEST_F(DesktopIntegrationTest, DisableKeepsTheDesktopEntryAndUninstallRemovesAll)
{
    ASSERT_TRUE(m_integration.Install("/opt/tagwright/Tagwright"));
    ASSERT_TRUE(m_integration.RemoveContextMenus());
    // Only the desktop entry remains; the script, the service menu and the Nemo action are gone.
    EXPECT_EQ(FilesBelow(m_dir.GetPath()),
              (std::vector<std::string>{"data home/applications/com.corvell.Tagwright.desktop"}));
    // Nothing left to remove is no failure.
    EXPECT_TRUE(m_integration.RemoveContextMenus());

    ASSERT_TRUE(m_integration.Install("/opt/tagwright/Tagwright"));
    WriteFile(SettingsFile(), "[Settings]\nWriteID3v1=1\n");
    // Uninstall deletes the given settings file along with the entries, then the emptied folders
    // above it.
    ASSERT_TRUE(m_integration.Uninstall(SettingsFile()));
    EXPECT_EQ(FilesBelow(m_dir.GetPath()), std::vector<std::string>());
    // The program's settings folders went with the file; the user's folder stays.
    EXPECT_FALSE(fs::exists(m_dir.PathOf("config/Corvell")));
    EXPECT_TRUE(fs::is_directory(m_dir.PathOf("config")));
    // A second Uninstall with nothing left to delete still reports success.
    EXPECT_TRUE(m_integration.Uninstall(SettingsFile()));
}

TEST_F(DesktopIntegrationTest, TheSystemsEntriesAreHiddenFromTheUserAndShownAgain)
{
    // The system's package installed Dolphin's and Nemo's entries; Nemo's preferences are a
    // list of disabled actions.
    const std::string strSystem = m_dir.PathOf("system share").string();
    // The system folder holds the service menu and the Nemo action at the same relative paths a
    // user folder uses, built by the same DesktopEntries functions.
    WriteFile(strSystem + "/" + DesktopEntries::SERVICE_MENU_PATH,
              DesktopEntries::MakeServiceMenu("/usr/bin/tagwright", "x", false));
    WriteFile(strSystem + "/" + DesktopEntries::NEMO_ACTION_PATH,
              DesktopEntries::MakeNemoAction("/usr/bin/tagwright", "x", false));
    std::vector<std::string> arrDisabled;
    // The second argument lists system data folders; the first one does not exist, so the entries
    // can only be found in strSystem.
    CDesktopIntegration integration(DataHome(), {m_dir.PathOf("empty").string(), strSystem});
    // The first callback reports whether Nemo shows an action name; the second shows or hides it
    // and reports success. Erasing before a hide keeps a repeated hide from listing the name
    // twice.
    integration.SetNemoPreferences({[&](const std::string& strName) {
                                        return std::find(arrDisabled.begin(), arrDisabled.end(),
                                                         strName) == arrDisabled.end();
                                    },
                                    [&](const std::string& strName, bool bShown)
                                    {
                                        std::erase(arrDisabled, strName);
                                        if (!bShown)
                                            arrDisabled.push_back(strName);
                                        return true;
                                    }});
    const std::string strNemoName = "com.corvell.Tagwright.nemo_action";
    // Offered with nothing of the user's installed, since the system's entries exist.
    EXPECT_TRUE(integration.IsContextMenuOffered());

    // Off: a user service menu of the same name without actions, marked hidden; Nemo's action
    // disabled.
    ASSERT_TRUE(integration.RemoveContextMenus());
    // IsContextMenuOffered turns false once both system entries are hidden.
    EXPECT_FALSE(integration.IsContextMenuOffered());
    const std::string strHidden = ReadText(integration.GetServiceMenuPath());
    EXPECT_NE(strHidden.find("\nHidden=true\n"), std::string::npos) << strHidden;
    EXPECT_NE(strHidden.find("\nActions=\n"), std::string::npos) << strHidden;
    EXPECT_EQ(arrDisabled, std::vector<std::string>{strNemoName});
    EXPECT_FALSE(fs::exists(integration.GetNemoActionPath()));

    // On: the user's own Dolphin entry replaces the hiding one; Nemo shows the system's action
    // again instead of a second one of the user's.
    ASSERT_TRUE(integration.Install("/opt/tagwright/Tagwright"));
    EXPECT_TRUE(integration.IsContextMenuOffered());
    EXPECT_EQ(ReadText(integration.GetServiceMenuPath()).find("Hidden=true"), std::string::npos);
    // The setter was called with bShown true, which erased the only listed name.
    EXPECT_TRUE(arrDisabled.empty());
    EXPECT_FALSE(fs::exists(integration.GetNemoActionPath()));

    // Uninstall leaves nothing of ours, no hiding either.
    ASSERT_TRUE(integration.RemoveContextMenus());
    // RemoveContextMenus first puts the hiding back, so Uninstall here has both the hiding file
    // and the disabled name to undo.
    ASSERT_TRUE(integration.Uninstall(std::string()));
    EXPECT_EQ(FilesBelow(DataHome()), std::vector<std::string>());
    EXPECT_TRUE(arrDisabled.empty());
    EXPECT_TRUE(integration.IsContextMenuOffered());
}

TEST_F(DesktopIntegrationTest, NemosDisabledActionsGoThroughTheSettingsTool)
{
    // A settings tool of the test's own keeps Nemo's list in a file.
    const std::string strTools = m_dir.PathOf("tools").string();
    const std::string strStore = m_dir.PathOf("disabled-actions").string();
    // The script answers only get and set for the schema org.nemo.plugins and key
    // disabled-actions, and exits 1 for anything else. set stores its fourth argument with a line
    // end, the same form get prints back.
    WriteFile(strTools + "/gsettings",
              "#!/bin/sh\n"
              "[ \"$2 $3\" = 'org.nemo.plugins disabled-actions' ] || exit 1\n"
              "case $1 in\n"
              "get) cat '" +
                  strStore +
                  "' ;;\n"
                  "set) printf '%s\\n' \"$4\" > '" +
                  strStore +
                  "' ;;\n"
                  "*) exit 1 ;;\n"
                  "esac\n");
    // Setting owner_all (0700) makes the script executable, so a PATH lookup can run it.
    fs::permissions(strTools + "/gsettings", fs::perms::owner_all);
    // The stored list already holds another action and a name with an escaped single quote, so the
    // code must parse and rewrite the GSettings array text without losing or changing them.
    WriteFile(strStore, "['other.nemo_action', 'it\\'s']\n");
    const std::string strSystem = m_dir.PathOf("system").string();
    WriteFile(strSystem + "/" + DesktopEntries::NEMO_ACTION_PATH,
              DesktopEntries::MakeNemoAction("/usr/bin/tagwright", "x", false));
    const char* pszPath = std::getenv("PATH");
    // The tools folder comes first in PATH, so this script is found before any installed
    // gsettings; an unset PATH falls back to /usr/bin:/bin.
    CScopedEnv path("PATH", strTools + ":" + (pszPath ? pszPath : "/usr/bin:/bin"));
    const CDesktopIntegration integration(DataHome(), {strSystem});

    EXPECT_TRUE(integration.IsContextMenuOffered());
    ASSERT_TRUE(integration.RemoveContextMenus());
    EXPECT_FALSE(integration.IsContextMenuOffered());
    // The action name is appended after the existing entries, quoted the same way.
    EXPECT_EQ(ReadText(strStore),
              "['other.nemo_action', 'it\\'s', 'com.corvell.Tagwright.nemo_action']\n");
    ASSERT_TRUE(integration.Install("/opt/tagwright/Tagwright"));
    EXPECT_TRUE(integration.IsContextMenuOffered());
    // Showing the action again removes only that name; the other two come back byte for byte.
    EXPECT_EQ(ReadText(strStore), "['other.nemo_action', 'it\\'s']\n");

    // Without Nemo's settings there is no Nemo to offer or hide anything.
    fs::remove(strTools + "/gsettings");
    // The Nemo action still lies in strSystem, yet with the tool gone removing succeeds and
    // nothing counts as offered.
    ASSERT_TRUE(integration.RemoveContextMenus());
    EXPECT_FALSE(integration.IsContextMenuOffered());
}

TEST_F(DesktopIntegrationTest, NothingInstalledIsNothingOffered)
{
    CDesktopIntegration integration(DataHome(), {m_dir.PathOf("empty").string()});
    // The one system folder is missing and no user entries exist, so nothing is offered until
    // Install.
    EXPECT_FALSE(integration.IsContextMenuOffered());
    ASSERT_TRUE(integration.Install("/opt/tagwright/Tagwright"));
    EXPECT_TRUE(integration.IsContextMenuOffered());
    ASSERT_TRUE(integration.RemoveContextMenus());
    EXPECT_FALSE(integration.IsContextMenuOffered());
}

TEST_F(DesktopIntegrationTest, UninstallKeepsWhatElseIsInTheSettingsFolders)
{
    WriteFile(SettingsFile(), "[Settings]\n");
    WriteFile(m_dir.PathOf("config/Corvell/Tagwright/notes.txt").string(), "mine");
    WriteFile(m_dir.PathOf("config/Corvell/Other/1.0.conf").string(), "other");
    // Uninstall removes only the settings file; both folders stay while they hold other files.
    ASSERT_TRUE(m_integration.Uninstall(SettingsFile()));
    EXPECT_EQ(FilesBelow(m_dir.PathOf("config")),
              (std::vector<std::string>{"Corvell/Other/1.0.conf", "Corvell/Tagwright/notes.txt"}));

    fs::remove(m_dir.PathOf("config/Corvell/Tagwright/notes.txt"));
    WriteFile(SettingsFile(), "[Settings]\n");
    // With notes.txt gone, the program's folder empties and is removed, while its parent still
    // holds Other and stays.
    ASSERT_TRUE(m_integration.Uninstall(SettingsFile()));
    EXPECT_EQ(FilesBelow(m_dir.PathOf("config")),
              (std::vector<std::string>{"Corvell/Other/1.0.conf"}));
    EXPECT_FALSE(fs::exists(m_dir.PathOf("config/Corvell/Tagwright")));
}

TEST_F(DesktopIntegrationTest, TheUsersOwnFilesAreNeitherReplacedNorRemoved)
{
    // A script of the user's under the same name, and a link where the Nemo action goes.
    const std::string strScript = m_integration.GetNautilusScriptPath();
    WriteFile(strScript, "#!/bin/sh\necho mine\n");
    const std::string strTarget = m_dir.PathOf("elsewhere.nemo_action").string();
    WriteFile(strTarget, std::string(DesktopEntries::MARKER) + "\n[Nemo Action]\n");
    fs::create_directories(fs::path(m_integration.GetNemoActionPath()).parent_path());
    // The link's target carries the marker, so ownership has to be judged on the link itself:
    // Install may not write through it, and Uninstall may remove neither the link nor its target.
    fs::create_symlink(strTarget, m_integration.GetNemoActionPath());

    // Install reports failure because the script and the Nemo action could not be written as its
    // own.
    EXPECT_FALSE(m_integration.Install("/opt/tagwright/Tagwright"));
    EXPECT_EQ(Launch::ReadText(strScript), "#!/bin/sh\necho mine\n");
    EXPECT_TRUE(fs::is_symlink(m_integration.GetNemoActionPath()));
    EXPECT_EQ(Launch::ReadText(strTarget),
              std::string(DesktopEntries::MARKER) + "\n[Nemo Action]\n");
    // The other two were written all the same.
    EXPECT_TRUE(fs::exists(m_integration.GetDesktopEntryPath()));
    EXPECT_TRUE(fs::exists(m_integration.GetServiceMenuPath()));

    // Uninstall succeeds while skipping the user's two files and removing the program's two.
    EXPECT_TRUE(m_integration.Uninstall(SettingsFile()));
    EXPECT_EQ(Launch::ReadText(strScript), "#!/bin/sh\necho mine\n");
    EXPECT_TRUE(fs::is_symlink(m_integration.GetNemoActionPath()));
    EXPECT_TRUE(fs::exists(strTarget));
    EXPECT_FALSE(fs::exists(m_integration.GetDesktopEntryPath()));
    EXPECT_FALSE(fs::exists(m_integration.GetServiceMenuPath()));
}

TEST_F(DesktopIntegrationTest, AFailedWriteLeavesNoPieces)
{
    ASSERT_TRUE(m_integration.Install("/opt/tagwright/Tagwright"));
    const std::string strOld = Launch::ReadText(m_integration.GetDesktopEntryPath());
    const fs::path folder = fs::path(m_integration.GetDesktopEntryPath()).parent_path();
    // The folder becomes read and search only, so no file can be created in it. Some users, root
    // among them, are not bound by that; access() detects this, and the test then restores the
    // folder and skips.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    if (::access(folder.c_str(), W_OK) == 0)
    {
        fs::permissions(folder, fs::perms::owner_all);
        GTEST_SKIP() << "permissions do not bind this user";
    }
    // Install must fail without touching the existing entry, and no partly written or temporary
    // file may remain beside it.
    EXPECT_FALSE(m_integration.Install("/new/Tagwright"));
    // Write permission comes back before reading, so the temporary tree can also be removed
    // afterwards.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(Launch::ReadText(m_integration.GetDesktopEntryPath()), strOld);
    EXPECT_EQ(FilesBelow(folder), std::vector<std::string>{"com.corvell.Tagwright.desktop"});
}

TEST_F(DesktopIntegrationTest, TheDataFolderComesFromTheEnvironment)
{
    // A default-built object reads XDG_DATA_HOME, which the fixture set.
    EXPECT_EQ(CDesktopIntegration().GetDataHome(), DataHome());
    {
        // A relative value is not valid and is ignored.
        CScopedEnv data("XDG_DATA_HOME", std::string("relative/share"));
        // A relative XDG_DATA_HOME falls back to $HOME/.local/share, the same as an unset one
        // below.
        EXPECT_EQ(CDesktopIntegration().GetDataHome(),
                  m_dir.PathOf("home").string() + "/.local/share");
    }
    {
        CScopedEnv data("XDG_DATA_HOME", std::nullopt);
        EXPECT_EQ(CDesktopIntegration().GetDataHome(),
                  m_dir.PathOf("home").string() + "/.local/share");
        EXPECT_EQ(CDesktopIntegration().GetNemoActionPath(),
                  m_dir.PathOf("home").string() +
                      "/.local/share/nemo/actions/com.corvell.Tagwright.nemo_action");
    }
    // Trailing slashes are dropped: "data home//" gives "data home".
    EXPECT_EQ(CDesktopIntegration(DataHome() + "//").GetDataHome(), DataHome());
}

TEST_F(DesktopIntegrationTest, WithoutAFolderOrAnAbsoluteProgramNothingIsWritten)
{
    // An empty data folder gives empty entry paths and makes Install and RemoveContextMenus fail.
    const CDesktopIntegration none{std::string()};
    EXPECT_TRUE(none.GetDesktopEntryPath().empty());
    EXPECT_FALSE(none.Install("/opt/tagwright/Tagwright"));
    EXPECT_FALSE(none.RemoveContextMenus());
    // A relative data folder fails, and so do a bare program name and an empty path: the program
    // path must be absolute.
    EXPECT_FALSE(CDesktopIntegration("relative").Install("/opt/tagwright/Tagwright"));
    EXPECT_FALSE(m_integration.Install("Tagwright"));
    EXPECT_FALSE(m_integration.Install(""));
    // None of the failed calls created anything in the temporary tree.
    EXPECT_EQ(FilesBelow(m_dir.GetPath()), std::vector<std::string>());
}

TEST(DesktopIntegrationProgram, IsThisProgramsAbsolutePath)
{
    // GetProgramPath gives the running test binary, app_tests, as an absolute path that resolves
    // to the same file as /proc/self/exe.
    const std::string strPath = CDesktopIntegration::GetProgramPath();
    ASSERT_TRUE(strPath.starts_with('/'));
    EXPECT_EQ(fs::path(strPath).filename(), "app_tests");
    EXPECT_TRUE(fs::equivalent(strPath, "/proc/self/exe"));
}

// The entries written for a stand-in at an awkward path, and two awkward files to open with it.
class DesktopIntegrationLaunchTest : public DesktopIntegrationTest
{
protected:
    // The program's folder name holds quotes, a dollar sign, a backslash, field-code look-alikes,
    // backticks and a line end, so every Exec line must quote and escape the program path for each
    // reader. Install runs here under EXPECT, so a failure is reported while each test still runs.
    DesktopIntegrationLaunchTest()
    {
        const fs::path bin = m_dir.PathOf("bin 'q' \"d\" $HOME \\ %F %% `x`\nend");
        fs::create_directories(bin);
        // m_pStandIn is given its path inside that folder and a record path; RunAndRecord reads
        // the arguments back through TakeRecord.
        m_pStandIn = std::make_unique<Launch::CStandIn>((bin / "stand in").string(),
                                                        m_dir.PathOf("record").string());
        m_strFolder = m_dir.PathOf("music 'n' \"more\"").string();
        fs::create_directories(m_strFolder);
        // Everything a shell or a quoting rule could take for its own, a leading dash, a
        // percent sign that looks like a field code, text beyond ASCII and a line end.
        m_arrNames = {"-a 'single' \"double\" $HOME `id` \\n \\ %F %U %% \xc3\xa9\nline.mp3",
                      "trailing backslash\\"};
        // Each file is created empty, so every path names a real file.
        for (const std::string& strName : m_arrNames)
        {
            m_arrPaths.push_back(m_strFolder + "/" + strName);
            WriteFile(m_arrPaths.back(), "");
        }
        EXPECT_TRUE(m_integration.Install(m_pStandIn->GetPath()));
    }

    // The single argument every entry must deliver: both paths, in m_arrPaths order, joined by
    // "|".
    std::string Joined() const { return m_arrPaths[0] + "|" + m_arrPaths[1]; }
    // Reads the raw Exec value and undoes the desktop entry file's string escapes; a missing key
    // yields an empty string, which then fails the comparisons.
    std::string Exec(const std::string& strFile, const std::string& strGroup) const
    {
        const auto raw = Launch::RawValue(Launch::ReadText(strFile), strGroup, "Exec");
        return raw ? Launch::Unescape(*raw) : std::string();
    }
    // The arguments the stand-in got from running argv.
    std::optional<Args> RunAndRecord(const Args& argv, const std::string& strFolder = {},
                                     const Args& env = {})
    {
        // Run is expected to exit with 0; strFolder is the working folder, and env holds
        // NAME=value entries.
        EXPECT_EQ(Launch::Run(argv, strFolder, env), 0);
        return m_pStandIn->TakeRecord();
    }

    std::unique_ptr<Launch::CStandIn> m_pStandIn;
    std::string m_strFolder;
    std::vector<std::string> m_arrNames;
    std::vector<std::string> m_arrPaths;
    // GLib is loaded at run time when present; without it, the GLib checks are skipped.
    Launch::CGLib m_glib;
};

TEST_F(DesktopIntegrationLaunchTest, DesktopEntryAndServiceMenuJoinTheFiles)
{
    for (const auto& [strFile, strGroup] :
         {std::pair{m_integration.GetDesktopEntryPath(), std::string("Desktop Entry")},
          std::pair{m_integration.GetServiceMenuPath(),
                    std::string("Desktop Action openwithtagwright")}})
    {
        SCOPED_TRACE(strFile);
        const std::string strExec = Exec(strFile, strGroup);
        // As the desktop entry format reads it (KIO, and the launchers that follow it).
        const Args argv = Launch::ExpandExec(strExec, m_arrPaths);
        // The expansion must give six words, the fourth being the program's path unchanged.
        ASSERT_EQ(argv.size(), 6u);
        EXPECT_EQ(argv[3], m_pStandIn->GetPath());
        // The program receives a single argument holding both paths, whatever characters they
        // contain.
        EXPECT_EQ(RunAndRecord(argv), Args{Joined()});
        // One file alone has no bar; no file at all gives an empty argument.
        EXPECT_EQ(RunAndRecord(Launch::ExpandExec(strExec, {m_arrPaths[1]})), Args{m_arrPaths[1]});
        EXPECT_EQ(RunAndRecord(Launch::ExpandExec(strExec, {})), Args{std::string()});

        if (!m_glib.IsLoaded())
            continue;
        // As GLib reads and expands it (Nautilus's and Nemo's "Open With").
        const auto value = m_glib.GetString(strFile, strGroup, "Exec");
        // GLib's reading of Exec must match Launch::Unescape exactly, and its own expansion must
        // deliver the same joined argument.
        ASSERT_TRUE(value);
        EXPECT_EQ(*value, strExec);
        EXPECT_EQ(RunAndRecord(m_glib.ExpandExec(*value, m_arrPaths)), Args{Joined()});
    }
}

TEST_F(DesktopIntegrationLaunchTest, NautilusScriptJoinsTheFullPaths)
{
    const std::string strScript = m_integration.GetNautilusScriptPath();
    std::string strPathsVar = "NAUTILUS_SCRIPT_SELECTED_FILE_PATHS=";
    for (const std::string& strPath : m_arrPaths)
        strPathsVar += strPath + "\n";
    // As Nautilus runs it: in the folder shown, with the selected names.
    Args argv{strScript};
    // As Nautilus does, the names are relative to the working folder, while the variable holds
    // full paths separated by line ends. One name holds a line end itself, yet the script still
    // yields both full paths.
    argv.insert(argv.end(), m_arrNames.begin(), m_arrNames.end());
    EXPECT_EQ(RunAndRecord(argv, m_strFolder, {strPathsVar}), Args{Joined()});
    // Full paths are taken as they are.
    argv = {strScript, m_arrPaths[1], m_arrPaths[0]};
    // The arguments come in reverse order here and the result follows them, not the variable, so
    // arguments take precedence over it.
    EXPECT_EQ(RunAndRecord(argv, "/", {strPathsVar}), Args{m_arrPaths[1] + "|" + m_arrPaths[0]});
    // In the root folder a name gets one separator.
    EXPECT_EQ(RunAndRecord({strScript, "tmp"}, "/"), Args{"/tmp"});
    // Only the variable, for names without a line end.
    EXPECT_EQ(RunAndRecord({strScript}, "/",
                           {"NAUTILUS_SCRIPT_SELECTED_FILE_PATHS=" + m_arrPaths[1] + "\n" +
                            m_strFolder + "\n"}),
              Args{m_arrPaths[1] + "|" + m_strFolder});
    // With neither arguments nor the variable, the program still gets one empty argument.
    EXPECT_EQ(RunAndRecord({strScript}, "/"), Args{std::string()});
}

TEST_F(DesktopIntegrationLaunchTest, NemoActionJoinsTheFiles)
{
    if (!m_glib.IsLoaded())
        GTEST_SKIP() << "GLib is not on this system";
    const std::string strFile = m_integration.GetNemoActionPath();
    const auto value = m_glib.GetString(strFile, "Nemo Action", "Exec");
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, Exec(strFile, "Nemo Action"));
    // Nemo sees one field code only: the program's path holds a "%F" of its own.
    EXPECT_EQ(value->find('%'), value->find("%U"));
    // The first '%' is the one of %U and none follows it, so the path's own "%F" and "%%" must
    // appear in the value without any percent sign.
    EXPECT_EQ(value->find('%', value->find("%U") + 1), std::string::npos);

    Args files = m_arrPaths;
    // %U stands for URIs, yet the program must receive the plain paths joined by "|".
    EXPECT_EQ(RunAndRecord(m_glib.ExpandNemoExec(*value, files)), Args{Joined()});
    // A folder, and a name that is all escapes.
    files = {m_strFolder, m_strFolder + "/" + "\xe2\x82\xac%41 \t"};
    // The second name has non-ASCII bytes, a literal %41, a space and a tab; it must arrive
    // unchanged rather than percent-decoded.
    EXPECT_EQ(RunAndRecord(m_glib.ExpandNemoExec(*value, files)), Args{files[0] + "|" + files[1]});
    EXPECT_EQ(RunAndRecord(m_glib.ExpandNemoExec(*value, {m_arrPaths[1]})), Args{m_arrPaths[1]});
}

} // namespace

#endif
