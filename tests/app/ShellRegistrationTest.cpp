// The registration's rules over a registry held in memory: which keys are written, read and
// deleted, in which order, and what happens around failures. The same rules against the real
// registry are in Win32ShellRegistryTest.
#include "app/ShellRegistration.h"

#include "base/Path.h"
#include "res/StringTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace ShellIntegration;

namespace
{

using ShellRegistry::HR_NOT_FOUND;

// Keys by their path (the registry ignores case), each with its named values ("" the default).
class CMemoryRegistry : public IShellRegistry
{
public:
    using Values = std::map<std::string, std::string>;

    // A key listed in m_failingKeys fails before anything changes. Otherwise the key and each key
    // above it are created: "hkcr\a\b" also creates "hkcr" and "hkcr\a". A value is set and logged
    // only when the text is non-null; a null name means the default value "".
    HRESULT SetClassesRootValue(const CString& strSubKey, const char16_t* pszValueName,
                                const char16_t* pszText) override
    {
        const std::string strKey = Key(ERegistryRoot::ClassesRoot, strSubKey);
        for (const std::string& strFailing : m_failingKeys)
        {
            if (strKey == strFailing)
                return ShellRegistry::HR_FAIL;
        }
        // Creating a key creates the keys above it.
        for (size_t n = strKey.find('\\'); n != std::string::npos; n = strKey.find('\\', n + 1))
            m_keys[strKey.substr(0, n)];
        Values& values = m_keys[strKey];
        if (pszText)
        {
            const std::string strName = pszValueName ? CString(pszValueName).ToUtf8() : "";
            values[strName] = CString(pszText).ToUtf8();
            m_log.push_back("set " + strKey + (strName.empty() ? "" : "@" + strName) + "=" +
                            values[strName]);
        }
        return ShellRegistry::HR_OK;
    }

    // Each lookup is logged as a read. A missing key, or a key without a default value, gives
    // HR_NOT_FOUND and leaves strValue untouched.
    HRESULT GetClassesRootDefault(const CString& strSubKey, CString& strValue) override
    {
        m_log.push_back("read " + Key(ERegistryRoot::ClassesRoot, strSubKey));
        const auto it = m_keys.find(Key(ERegistryRoot::ClassesRoot, strSubKey));
        if (it == m_keys.end() || !it->second.count(""))
            return HR_NOT_FOUND;
        strValue = CString::FromUtf8(it->second.at(""));
        return ShellRegistry::HR_OK;
    }

    // The delete is logged even when the key is missing. The key goes along with every key whose
    // path starts with it and a backslash, so "hkcr\.mp3\shellex" goes but "hkcr\.mp3x" stays.
    HRESULT DeleteKeyTree(ERegistryRoot root, const CString& strSubKey) override
    {
        const std::string strKey = Key(root, strSubKey);
        m_log.push_back("delete " + strKey);
        if (!m_keys.count(strKey))
            return HR_NOT_FOUND;
        for (auto it = m_keys.begin(); it != m_keys.end();)
        {
            if (it->first == strKey || it->first.rfind(strKey + "\\", 0) == 0)
                it = m_keys.erase(it);
            else
                ++it;
        }
        return ShellRegistry::HR_OK;
    }

    // An empty m_strProgram stands for a program whose path cannot be found.
    BOOL GetProgramPath(CString& strPath) override
    {
        strPath = m_strProgram;
        return !m_strProgram.IsEmpty();
    }
    BOOL IsWow64() override { return m_bWow64; }
    // Only logs the command line; nothing is started.
    void StartProgram(const CString& strPath, const CString& strParameters) override
    {
        m_log.push_back("start " + strPath.ToUtf8() + " " + strParameters.ToUtf8());
    }
    // Messages are kept so that tests can count them and compare their text.
    void ShowMessage(const CString& strText) override { m_messages.push_back(strText); }

    // "HKCR\..." or "HKCU\..." in lower case.
    static std::string Key(ERegistryRoot root, const CString& strSubKey)
    {
        CString str = strSubKey;
        str.MakeLower();
        return (root == ERegistryRoot::ClassesRoot ? "hkcr\\" : "hkcu\\") + str.ToUtf8();
    }

    bool Has(const std::string& strKey) const { return m_keys.count(strKey) != 0; }
    std::string Value(const std::string& strKey, const std::string& strName = "") const
    {
        const auto it = m_keys.find(strKey);
        return it != m_keys.end() && it->second.count(strName) ? it->second.at(strName) : "<none>";
    }

    // Each key maps to its named values; a key with no values is an empty map, which still counts
    // as existing.
    std::map<std::string, Values> m_keys;
    // Every set, read, delete and start in call order, so tests can compare whole sequences.
    std::vector<std::string> m_log;
    std::vector<CString> m_messages;
    // Exact lower-case paths for which setting a value fails.
    std::vector<std::string> m_failingKeys;
    CString m_strProgram;
    // TRUE makes IsWow64 report a 32-bit program on 64-bit Windows, which sends the class through
    // the bridge.
    BOOL m_bWow64 = FALSE;
};

#ifdef _WIN32
// kFolder is the program's folder with its trailing separator; the library and the bridge are
// expected there.
const CString kProgram = u"C:\\Program Files\\Tagwright\\Tagwright.exe";
const std::string kFolder = "C:\\Program Files\\Tagwright\\";
#else
const CString kProgram = u"/opt/tagwright/Tagwright";
const std::string kFolder = "/opt/tagwright/";
#endif

// The class key and the handler's tail in the lower-case form that Key produces.
const std::string kClassKey = "hkcr\\clsid\\{5a6de7bd-86ae-47c7-b886-192e505d51fb}";
const std::string kHandler =
    "\\shellex\\contextmenuhandlers\\{5a6de7bd-86ae-47c7-b886-192e505d51fb}";

class ShellRegistrationTest : public ::testing::Test
{
protected:
    // Every test starts with a program path; without one, registration writes nothing.
    ShellRegistrationTest() { m_registry.m_strProgram = kProgram; }

    CMemoryRegistry m_registry;
};

} // namespace

TEST_F(ShellRegistrationTest, RegisterWritesTheClassThenEveryHandlerInOrder)
{
    CShellRegistration registration(m_registry);
    // The log must show the class, its library and its threading model first. Then each
    // extension's default value is read just before that type's handler is written, in the order
    // .mp3, .mp2, .mp1, .m3u, .m3u8, Folder.
    ASSERT_TRUE(registration.RegisterContextMenuServer(TRUE));
    const std::string strSet = "set " + kClassKey;
    const std::vector<std::string> expected = {
        strSet + "=Tagwright.FileContextMenuExt class",
        strSet + "\\inprocserver32=" + kFolder + "Menuhook.dll",
        strSet + "\\inprocserver32@ThreadingModel=Apartment",
        "read hkcr\\.mp3",
        "set hkcr\\.mp3" + kHandler + "=Tagwright.FileContextMenuExt",
        "read hkcr\\.mp2",
        "set hkcr\\.mp2" + kHandler + "=Tagwright.FileContextMenuExt",
        "read hkcr\\.mp1",
        "set hkcr\\.mp1" + kHandler + "=Tagwright.FileContextMenuExt",
        "read hkcr\\.m3u",
        "set hkcr\\.m3u" + kHandler + "=Tagwright.FileContextMenuExt",
        "read hkcr\\.m3u8",
        "set hkcr\\.m3u8" + kHandler + "=Tagwright.FileContextMenuExt",
        // "Folder" does not begin with a full stop: never looked up.
        "set hkcr\\folder" + kHandler + "=Tagwright.FileContextMenuExt",
    };
    EXPECT_EQ(m_registry.m_log, expected);
    EXPECT_EQ(m_registry.Value(kClassKey), "Tagwright.FileContextMenuExt class");
}

TEST_F(ShellRegistrationTest, HandlersGoBelowTheFileClassAnExtensionNames)
{
    // A non-empty default names the file class. An empty default, a key without a value, or no key
    // at all each fall back to the extension. A name not starting with a full stop is used as it
    // stands, whatever its value.
    m_registry.SetClassesRootValue(u".mp3", nullptr, u"Tagwright.mp3file");
    m_registry.SetClassesRootValue(u".mp2", nullptr, u"");     // empty: the extension itself
    m_registry.SetClassesRootValue(u".m3u", nullptr, nullptr); // a key without a value
    m_registry.SetClassesRootValue(u"Folder", nullptr, u"NotUsed");
    CShellRegistration registration(m_registry);
    EXPECT_EQ(registration.ResolveFileClass(u".mp3"), CString(u"Tagwright.mp3file"));
    EXPECT_EQ(registration.ResolveFileClass(u".mp2"), CString(u".mp2"));
    EXPECT_EQ(registration.ResolveFileClass(u".m3u"), CString(u".m3u"));
    EXPECT_EQ(registration.ResolveFileClass(u".mp1"), CString(u".mp1"));
    EXPECT_EQ(registration.ResolveFileClass(u"Folder"), CString(u"Folder"));

    ASSERT_TRUE(registration.RegisterContextMenuServer(TRUE));
    EXPECT_TRUE(m_registry.Has("hkcr\\tagwright.mp3file" + kHandler));
    // The handler for .mp3 lands below the named class only, never below the extension itself.
    EXPECT_FALSE(m_registry.Has("hkcr\\.mp3" + kHandler));
    for (const char* pszType : {".mp2", ".mp1", ".m3u", ".m3u8", "folder"})
        EXPECT_TRUE(m_registry.Has(std::string("hkcr\\") + pszType + kHandler)) << pszType;
}

TEST_F(ShellRegistrationTest, DisableKeepsTheClassAndRemovesOnlyTheHandlers)
{
    CShellRegistration registration(m_registry);
    ASSERT_TRUE(registration.RegisterContextMenuServer(TRUE));
    // FALSE disables: the handlers go and the class stays.
    ASSERT_TRUE(registration.RegisterContextMenuServer(FALSE));
    EXPECT_TRUE(m_registry.Has(kClassKey));
    EXPECT_TRUE(m_registry.Has(kClassKey + "\\inprocserver32"));
    for (const char* pszType : {".mp3", ".mp2", ".mp1", ".m3u", ".m3u8", "folder"})
    {
        EXPECT_FALSE(m_registry.Has(std::string("hkcr\\") + pszType + kHandler)) << pszType;
        // The key of the type itself stays.
        EXPECT_TRUE(m_registry.Has(std::string("hkcr\\") + pszType + "\\shellex")) << pszType;
    }
    // Disabling again finds no handlers: every type is tried, and none missing is a failure.
    m_registry.m_log.clear();
    EXPECT_TRUE(registration.RegisterContextMenuServer(FALSE));
    EXPECT_EQ(std::count_if(m_registry.m_log.begin(), m_registry.m_log.end(),
                            [](const std::string& s) { return s.rfind("delete ", 0) == 0; }),
              6);
}

// While checking, only reads are issued, so the check changes nothing.
TEST_F(ShellRegistrationTest, TheMenuCountsAsRegisteredOnlyWithTheLibraryAndEveryHandler)
{
    // Below the file class an extension names, where the handlers are written.
    m_registry.SetClassesRootValue(u".mp3", nullptr, u"Tagwright.mp3file");
    CShellRegistration registration(m_registry);
    EXPECT_FALSE(registration.IsContextMenuRegistered());
    ASSERT_TRUE(registration.RegisterContextMenuServer(TRUE));
    m_registry.m_log.clear();
    EXPECT_TRUE(registration.IsContextMenuRegistered());
    for (const std::string& strLine : m_registry.m_log)
        EXPECT_EQ(strLine.rfind("read ", 0), 0u) << strLine;

    // One handler missing, or the class without its library: not offered.
    ASSERT_FALSE(ShellRegistry::Failed(
        m_registry.DeleteKeyTree(ERegistryRoot::ClassesRoot,
                                 CString(u"Folder\\shellex\\ContextMenuHandlers\\") + CLASS_ID)));
    EXPECT_FALSE(registration.IsContextMenuRegistered());
    ASSERT_TRUE(registration.RegisterContextMenuServer(TRUE));
    // Removing the InprocServer32 default takes away the library's path while the key stays.
    m_registry.m_keys[kClassKey + "\\inprocserver32"].erase("");
    EXPECT_FALSE(registration.IsContextMenuRegistered());
    ASSERT_TRUE(registration.RegisterContextMenuServer(TRUE));
    ASSERT_TRUE(registration.RegisterContextMenuServer(FALSE));
    EXPECT_FALSE(registration.IsContextMenuRegistered());
}

TEST_F(ShellRegistrationTest, AClassKeyThatCannotBeWrittenLeavesTheHandlersAlone)
{
    CShellRegistration registration(m_registry);
    ASSERT_TRUE(registration.RegisterContextMenuServer(TRUE));
    // Once the library key cannot be written, disabling returns FALSE and deletes no handler, so
    // .mp3's handler stays.
    m_registry.m_failingKeys = {kClassKey + "\\inprocserver32"};
    m_registry.m_log.clear();
    EXPECT_FALSE(registration.RegisterContextMenuServer(FALSE));
    for (const std::string& strLine : m_registry.m_log)
        EXPECT_EQ(strLine.find("shellex"), std::string::npos) << strLine;
    EXPECT_TRUE(m_registry.Has("hkcr\\.mp3" + kHandler));
}

TEST_F(ShellRegistrationTest, A32BitProgramOn64BitWindowsLeavesTheClassToTheBridge)
{
    // Under WOW64, the first action starts Regbridge64.exe from the program folder with the
    // library's path, the class id in upper case, the class name and the threading model. The
    // class key itself is not written here, while the handlers still are.
    m_registry.m_bWow64 = TRUE;
    CShellRegistration registration(m_registry);
    ASSERT_TRUE(registration.RegisterContextMenuServer(TRUE));
    ASSERT_FALSE(m_registry.m_log.empty());
    EXPECT_EQ(m_registry.m_log[0], "start " + kFolder + "Regbridge64.exe -RegInprocServer \"" +
                                       kFolder +
                                       "Menuhook.dll\" {5A6DE7BD-86AE-47C7-B886-192E505D51FB} "
                                       "\"Tagwright.FileContextMenuExt class\" Apartment");
    EXPECT_FALSE(m_registry.Has(kClassKey));
    EXPECT_TRUE(m_registry.Has("hkcr\\folder" + kHandler));

    m_registry.m_log.clear();
    // Unregistering under WOW64 also starts with the bridge, which is handed only the class id.
    registration.UnregisterContextMenuServer();
    ASSERT_FALSE(m_registry.m_log.empty());
    EXPECT_EQ(m_registry.m_log[0], "start " + kFolder +
                                       "Regbridge64.exe -UnregInprocServer "
                                       "{5A6DE7BD-86AE-47C7-B886-192E505D51FB}");
}

TEST_F(ShellRegistrationTest, UninstallRemovesTheClassTheHandlersAndTheSettings)
{
    CShellRegistration registration(m_registry);
    ASSERT_TRUE(registration.RegisterContextMenuServer(TRUE));
    // The parent "corvell" is added to show that only the program's own subtree is removed.
    m_registry.m_keys["hkcu\\software\\corvell\\tagwright"];
    m_registry.m_keys["hkcu\\software\\corvell\\tagwright\\2.5\\settings"]["LastPath"] = "x";
    m_registry.m_keys["hkcu\\software\\corvell"];
    EXPECT_TRUE(registration.UnregisterContextMenuServer());
    EXPECT_FALSE(m_registry.Has(kClassKey));
    EXPECT_FALSE(m_registry.Has("hkcu\\software\\corvell\\tagwright"));
    EXPECT_FALSE(m_registry.Has("hkcu\\software\\corvell\\tagwright\\2.5\\settings"));
    EXPECT_TRUE(m_registry.Has("hkcu\\software\\corvell")); // only the program's own key
    for (const char* pszType : {".mp3", ".mp2", ".mp1", ".m3u", ".m3u8", "folder"})
        EXPECT_FALSE(m_registry.Has(std::string("hkcr\\") + pszType + kHandler)) << pszType;
    EXPECT_TRUE(m_registry.m_messages.empty());
}

TEST_F(ShellRegistrationTest, RemovingWhatWasNeverWrittenSucceeds)
{
    // A setup's uninstaller judges the run by its result: a user who never started the program
    // has no settings key, and a machine never registered has no class.
    CShellRegistration registration(m_registry);
    // On an empty registry both calls return TRUE. Disabling still writes the class key before
    // removing handlers, as the check after it shows.
    EXPECT_TRUE(registration.UnregisterContextMenuServer());
    EXPECT_TRUE(registration.RegisterContextMenuServer(FALSE));
    EXPECT_TRUE(m_registry.Has(kClassKey));
}

TEST_F(ShellRegistrationTest, UninstallWhileAnotherInstanceRunsOnlyShowsMessage133)
{
    CShellRegistration enable(m_registry);
    ASSERT_TRUE(enable.RegisterContextMenuServer(TRUE));
    // A snapshot of the keys, used to show the refused uninstall changes nothing at all.
    const auto keys = m_registry.m_keys;
    m_registry.m_log.clear();

    // TRUE tells this registration that another instance is running. It then reads, writes and
    // starts nothing, and shows one message.
    CShellRegistration registration(m_registry, TRUE);
    EXPECT_FALSE(registration.UnregisterContextMenuServer());
    EXPECT_EQ(m_registry.m_keys, keys);
    EXPECT_TRUE(m_registry.m_log.empty());
    ASSERT_EQ(m_registry.m_messages.size(), 1u);
    EXPECT_EQ(m_registry.m_messages[0], Res::LoadResourceString(Res::IDS_ALREADY_RUNNING));
    EXPECT_EQ(m_registry.m_messages[0],
              CString(u"The application is already running. Please close the application and "
                      u"try again."));
}

TEST_F(ShellRegistrationTest, AKeyTextBeyondItsBufferFailsThatStepOnly)
{
    // A class name of 200 characters and the 67 of the handler's path do not fit 260.
    const CString strLong(u'c', 200);
    m_registry.SetClassesRootValue(u".mp3", nullptr, strLong.GetString());
    CShellRegistration registration(m_registry);
    // The overall result is FALSE, no key starting with the long class name is written, and every
    // other type still gets its handler.
    EXPECT_FALSE(registration.RegisterContextMenuServer(TRUE));
    for (const std::string& strLine : m_registry.m_log)
        EXPECT_NE(strLine.rfind("set hkcr\\ccc", 0), 0u) << strLine;
    for (const char* pszType : {".mp2", ".mp1", ".m3u", ".m3u8", "folder"})
        EXPECT_TRUE(m_registry.Has(std::string("hkcr\\") + pszType + kHandler)) << pszType;

    // 192 + 67 characters leave room for the terminator; 193 would not.
    CMemoryRegistry other;
    other.m_strProgram = kProgram;
    other.SetClassesRootValue(u".mp3", nullptr, CString(u'd', 192).GetString());
    CShellRegistration fits(other);
    EXPECT_TRUE(fits.RegisterContextMenuServer(TRUE));
    EXPECT_TRUE(other.Has("hkcr\\" + std::string(192, 'd') + kHandler));
}

TEST_F(ShellRegistrationTest, WithoutTheProgramsPathNothingIsWritten)
{
    // With no program path, registration returns FALSE before any read or write, leaving the log
    // empty.
    m_registry.m_strProgram.Empty();
    CShellRegistration registration(m_registry);
    EXPECT_FALSE(registration.RegisterContextMenuServer(TRUE));
    EXPECT_TRUE(m_registry.m_log.empty());

    // A library path beyond the platform's limit is no path either.
    m_registry.m_strProgram = CString::FromUtf8(kFolder) + CString(u'x', Path::GetMaxPath()) +
                              Path::chSeparator + u"Tagwright";
    EXPECT_FALSE(registration.RegisterContextMenuServer(TRUE));
    EXPECT_TRUE(m_registry.m_log.empty());
}
