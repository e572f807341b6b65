/*
 * Checks that OpenCliSettings reads the program's settings file from its folder under
 * XDG_CONFIG_HOME; it is built only off Windows.
 */
#include "cli/CliSettings.h"

#include "fixtures/FileBytes.h"
#include "fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#ifndef _WIN32

namespace
{

// Sets XDG_CONFIG_HOME for the test and puts the old value back.
class CConfigHome
{
public:
    explicit CConfigHome(const std::string& strFolder)
    {
        // The old value is kept only when one was set, so the destructor knows to unset the
        // variable rather than restore it.
        if (const char* pszOld = std::getenv("XDG_CONFIG_HOME"))
            m_strOld = pszOld;
        setenv("XDG_CONFIG_HOME", strFolder.c_str(), 1);
    }
    ~CConfigHome()
    {
        if (m_strOld)
            setenv("XDG_CONFIG_HOME", m_strOld->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    CConfigHome(const CConfigHome&) = delete;
    CConfigHome& operator=(const CConfigHome&) = delete;

private:
    std::optional<std::string> m_strOld;
};

} // namespace

TEST(CliSettingsTest, ReadsTheProgramsSettingsFileUnderTheConfigFolder)
{
    Fixtures::CTempDir dir;
    const CConfigHome home(dir.GetPath().string());
    // With no settings file present, no store is returned.
    EXPECT_EQ(OpenCliSettings(), nullptr);

    std::filesystem::create_directories(dir.PathOf("Corvell/Tagwright"));
    Fixtures::WriteFileBytes(dir.PathOf("Corvell/Tagwright/2.5.conf"),
                             Fixtures::BytesOf("[Settings]\nID3v2_WriteVersion=4\n"));
    const std::unique_ptr<IProfileStore> pSettings = OpenCliSettings();
    ASSERT_NE(pSettings, nullptr);
    // 3 is the default, so getting 4 shows the value came from the file.
    EXPECT_EQ(pSettings->GetProfileInt(CString(u"Settings"), CString(u"ID3v2_WriteVersion"), 3), 4);
}

#endif
