// The registry store against the real registry (under Wine in the Windows build): the types and
// bytes it writes, what it makes of values others left, and the settings of one run read by
// the next. Each test works below a key of its own.
#ifdef _WIN32

#include "app/RegistryProfileStore.h"

#include "app/AppSettings.h"
#include "app/ShellRegistration.h"
#include "app/Win32ShellRegistry.h"
#include "rename/PresetData.h"

#include "RegistrationKeys.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// The section most values here are written to and read from.
const CString kSettings(u"Settings");

// One value as the registry holds it, read without the store. The defaults stand for a missing
// key: ERROR_FILE_NOT_FOUND, REG_NONE and no bytes.
struct tagRAWVALUE
{
    LONG lResult = ERROR_FILE_NOT_FOUND;
    DWORD dwType = REG_NONE;
    std::vector<BYTE> data;
};

// Each int is narrowed to a byte, so literals like 0xFF can be written as plain ints.
std::vector<BYTE> Bytes(std::initializer_list<int> values)
{
    std::vector<BYTE> data;
    for (int n : values)
        data.push_back(static_cast<BYTE>(n));
    return data;
}

class RegistryProfileStoreTest : public ::testing::Test
{
protected:
    // The key joins the process id and the test name, for example
    // "Software\TagwrightTests\1234-EveryKind…", so parallel runs and separate tests never share
    // values. Deleting it first drops anything a crashed earlier run left.
    RegistryProfileStoreTest()
    {
        const auto* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
        m_strKey = L"Software\\TagwrightTests\\" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                   std::wstring(pInfo->name(), pInfo->name() + std::strlen(pInfo->name()));
        ::RegDeleteTreeW(HKEY_CURRENT_USER, m_strKey.c_str());
    }
    // The parent goes only if empty: RegDeleteKeyW fails on a key that still has subkeys, such as
    // another process's test key.
    ~RegistryProfileStoreTest() override
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, m_strKey.c_str());
        ::RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\TagwrightTests");
    }

    // Reinterpreting wchar_t as char16_t relies on wchar_t being 16 bits, as on Windows.
    CString Key() const { return CString(reinterpret_cast<const char16_t*>(m_strKey.c_str())); }

    // Raw queries twice: the first call with no buffer yields the size in cb, the second reads the
    // bytes. A missing value fails both calls, leaving cb 0 and data empty.
    tagRAWVALUE Raw(const wchar_t* pszSection, const wchar_t* pszName) const
    {
        tagRAWVALUE value;
        HKEY hKey = nullptr;
        value.lResult = ::RegOpenKeyExW(HKEY_CURRENT_USER, (m_strKey + L"\\" + pszSection).c_str(),
                                        0, KEY_READ, &hKey);
        // With no section key, the value is returned with its defaults and the open's error.
        if (value.lResult != ERROR_SUCCESS)
            return value;
        DWORD cb = 0;
        value.lResult = ::RegQueryValueExW(hKey, pszName, nullptr, &value.dwType, nullptr, &cb);
        // The extra byte keeps data() non-null for a zero-length value. A null buffer would turn
        // the second call into a size query again. The final resize trims back to the bytes
        // actually read.
        value.data.resize(cb + 1);
        value.lResult =
            ::RegQueryValueExW(hKey, pszName, nullptr, &value.dwType, value.data.data(), &cb);
        value.data.resize(cb);
        ::RegCloseKey(hKey);
        return value;
    }

    // The first cbData bytes (all by default). The system stores a text's terminator even
    // when left out of the count if it follows in memory, so a text without one is given
    // with something else after it.
    void SetRaw(const wchar_t* pszName, DWORD dwType, const std::vector<BYTE>& data,
                size_t cbData = SIZE_MAX) const
    {
        HKEY hKey = nullptr;
        ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, (m_strKey + L"\\Settings").c_str(), 0,
                                    nullptr, 0, KEY_WRITE, nullptr, &hKey, nullptr),
                  ERROR_SUCCESS);
        // The count is the smaller of cbData and the vector's size, so the SIZE_MAX default writes
        // every byte, while NoEnd below writes 4 of its 6.
        ASSERT_EQ(::RegSetValueExW(hKey, pszName, 0, dwType, data.data(),
                                   static_cast<DWORD>(std::min(cbData, data.size()))),
                  ERROR_SUCCESS);
        ::RegCloseKey(hKey);
    }

    // The full key below HKEY_CURRENT_USER, fixed for the life of one test.
    std::wstring m_strKey;
};

} // namespace

TEST_F(RegistryProfileStoreTest, EveryKindIsStoredWithItsTypeAndExactBytes)
{
    CRegistryProfileStore store(Key());
    // A REG_DWORD is stored little-endian: 0x01020304 becomes 04 03 02 01.
    ASSERT_TRUE(store.WriteProfileInt(kSettings, u"Small", 0x01020304));
    // -2 is stored as its two's-complement bits, FE FF FF FF.
    ASSERT_TRUE(store.WriteProfileInt(kSettings, u"Negative", -2));
    ASSERT_TRUE(store.WriteProfileString(kSettings, u"Text", u"Z:\\M\u00fcsik \u266b"));
    ASSERT_TRUE(store.WriteProfileString(kSettings, u"Empty", CString()));
    const std::vector<BYTE> record = Bytes({0, 1, 0xFF, 0, 0x80, 0});
    ASSERT_TRUE(store.WriteProfileBinary(CString(u"SettingsPro"), u"State", record.data(),
                                         static_cast<UINT>(record.size())));
    // A null pointer with a count of 0 still creates an empty REG_BINARY value, and reading it
    // back succeeds.
    ASSERT_TRUE(store.WriteProfileBinary(kSettings, u"NoBytes", nullptr, 0));
    // Flushing first makes the direct reads below see what the store wrote.
    EXPECT_TRUE(store.Flush());

    tagRAWVALUE value = Raw(L"Settings", L"Small");
    EXPECT_EQ(value.dwType, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(value.data, Bytes({4, 3, 2, 1}));
    value = Raw(L"Settings", L"Negative");
    EXPECT_EQ(value.dwType, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(value.data, Bytes({0xFE, 0xFF, 0xFF, 0xFF}));
    // UTF-16 with the terminator counted.
    value = Raw(L"Settings", L"Text");
    EXPECT_EQ(value.dwType, static_cast<DWORD>(REG_SZ));
    const wchar_t szText[] = L"Z:\\M\u00fcsik \u266b";
    // sizeof counts the terminator: 10 characters plus one zero gives 11 wchar_t, or 22 bytes.
    ASSERT_EQ(value.data.size(), sizeof(szText));
    EXPECT_EQ(std::memcmp(value.data.data(), szText, sizeof(szText)), 0);
    value = Raw(L"Settings", L"Empty");
    EXPECT_EQ(value.dwType, static_cast<DWORD>(REG_SZ));
    // An empty text is still stored as its terminator alone: two zero bytes.
    EXPECT_EQ(value.data, Bytes({0, 0}));
    // Sections are subkeys; records keep every byte, none too.
    value = Raw(L"SettingsPro", L"State");
    EXPECT_EQ(value.dwType, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(value.data, record);
    value = Raw(L"Settings", L"NoBytes");
    EXPECT_EQ(value.lResult, ERROR_SUCCESS);
    EXPECT_EQ(value.dwType, static_cast<DWORD>(REG_BINARY));
    EXPECT_TRUE(value.data.empty());

    // And the store reads them back as written.
    EXPECT_EQ(store.GetProfileInt(kSettings, u"Negative", 7), -2);
    EXPECT_EQ(store.GetProfileString(kSettings, u"Text"), CString(u"Z:\\M\u00fcsik \u266b"));
    // The vector starts as {9}, so a successful read of zero bytes must clear it.
    std::vector<BYTE> data = {9};
    EXPECT_TRUE(store.GetProfileBinary(kSettings, u"NoBytes", data));
    EXPECT_TRUE(data.empty());
}

TEST_F(RegistryProfileStoreTest, ValuesLeftByOthersReadSafelyAndWrongTypesAsDefaults)
{
    CRegistryProfileStore store(Key());
    // Nothing there at all: defaults, and flushing has nothing to do.
    EXPECT_EQ(store.GetProfileInt(kSettings, u"WriteID3v1", 1), 1);
    EXPECT_EQ(store.GetProfileString(kSettings, u"LastPath", u"none"), CString(u"none"));
    // A missing binary value returns false and still clears the caller's vector.
    std::vector<BYTE> data = {1, 2};
    EXPECT_FALSE(store.GetProfileBinary(kSettings, u"AutoRenamePresets", data));
    EXPECT_TRUE(data.empty());
    EXPECT_TRUE(store.Flush());

    // Texts without their terminator, ending in half a character, or with a zero inside.
    SetRaw(L"NoEnd", REG_SZ, Bytes({'a', 0, 'b', 0, 'x', 0}), 4);
    // The five bytes are "ab" plus one lone byte of a third character; the half character is
    // dropped.
    SetRaw(L"OddEnd", REG_SZ, Bytes({'a', 0, 'b', 0, 'c', 'x', 0}), 5);
    // Reading stops at the first zero character, so the "b" after it is never returned.
    SetRaw(L"Inner", REG_SZ, Bytes({'a', 0, 0, 0, 'b', 0, 0, 0}));
    // An empty REG_SZ is a value, so it reads as the empty text rather than the default "x".
    SetRaw(L"NoBytes", REG_SZ, {});
    ASSERT_EQ(Raw(L"Settings", L"NoEnd").data.size(), 4u);
    EXPECT_EQ(store.GetProfileString(kSettings, u"NoEnd"), CString(u"ab"));
    EXPECT_EQ(store.GetProfileString(kSettings, u"OddEnd"), CString(u"ab"));
    EXPECT_EQ(store.GetProfileString(kSettings, u"Inner"), CString(u"a"));
    EXPECT_EQ(store.GetProfileString(kSettings, u"NoBytes", u"x"), CString());
    // A text longer than any fixed buffer comes whole.
    const std::wstring strLong(40000, L'p');
    SetRaw(L"Long", REG_SZ,
           std::vector<BYTE>(reinterpret_cast<const BYTE*>(strLong.c_str()),
                             reinterpret_cast<const BYTE*>(strLong.c_str() + strLong.size() + 1)));
    EXPECT_EQ(store.GetProfileString(kSettings, u"Long").GetLength(), 40000);

    // Another type than asked for is no value.
    SetRaw(L"Number", REG_SZ, Bytes({'5', 0, 0, 0}));
    SetRaw(L"Short", REG_DWORD, Bytes({5, 0}));
    SetRaw(L"Wide", REG_QWORD, Bytes({5, 0, 0, 0, 0, 0, 0, 0}));
    SetRaw(L"Dword", REG_DWORD, Bytes({5, 0, 0, 0}));
    SetRaw(L"Record", REG_BINARY, Bytes({'a', 0, 0, 0}));
    EXPECT_EQ(store.GetProfileInt(kSettings, u"Number", 3), 3);
    EXPECT_EQ(store.GetProfileInt(kSettings, u"Short", 3), 3);
    EXPECT_EQ(store.GetProfileInt(kSettings, u"Wide", 3), 3);
    EXPECT_EQ(store.GetProfileInt(kSettings, u"Record", 3), 3);
    EXPECT_EQ(store.GetProfileInt(kSettings, u"Dword", 3), 5);
    EXPECT_EQ(store.GetProfileString(kSettings, u"Dword", u"d"), CString(u"d"));
    EXPECT_EQ(store.GetProfileString(kSettings, u"Record", u"d"), CString(u"d"));
    // Refilled because the failed read above emptied it; each failed binary read must clear it
    // again.
    data = {1};
    EXPECT_FALSE(store.GetProfileBinary(kSettings, u"Number", data));
    EXPECT_TRUE(data.empty());
    EXPECT_FALSE(store.GetProfileBinary(kSettings, u"Dword", data));
    EXPECT_TRUE(store.GetProfileBinary(kSettings, u"Record", data));
    EXPECT_EQ(data, Bytes({'a', 0, 0, 0}));
}

TEST_F(RegistryProfileStoreTest, TheNextRunReadsEverySettingTheFirstWrote)
{
    {
        // The block ends both objects before the second load, so that load can only see what
        // reached the registry. LoadSettings on a fresh key supplies the defaults that
        // SaveSettings writes back along with the changes.
        CAppSettings settings;
        CRegistryProfileStore store(Key());
        settings.LoadSettings(store);
        settings.m_bWriteID3v1 = FALSE;
        settings.m_bRemoveID3v2 = FALSE;
        settings.m_nID3v2WriteVersion = 4;
        settings.m_nID3v2TextEncoding = 3;
        settings.m_strUserPath = u"Z:\\\u00e9t\u00e9";
        settings.m_strLastPath = u"Z:\\last";
        settings.m_bContinueFromLastPath = FALSE;
        settings.m_bPlaylistWriteFullPath = TRUE;
        settings.m_bPlaylistWriteExtInfo = TRUE;
        settings.m_bShellIntegrationEnabled = FALSE;
        settings.m_strPlaylistSaveFolder = u"Z:\\lists";
        settings.m_presets.RemoveAll();
        settings.m_presets.AddPreset(CString(u"<artist> - <title>"));
        settings.m_arrNamePatterns = {CString(u"<track> <title>")};
        settings.SaveSettings(store);
        const std::vector<BYTE> state = Bytes({1, 0, 2, 0});
        store.WriteProfileBinary(CString(u"SettingsPro"), u"MainFrameState", state.data(), 4);
        EXPECT_TRUE(store.Flush());
    }
    // The presets are the one record as it stands in memory.
    const tagRAWVALUE presets = Raw(L"Settings", L"AutoRenamePresets");
    EXPECT_EQ(presets.dwType, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(presets.data.size(), sizeof(tagPRESETDATA));

    CAppSettings next;
    CRegistryProfileStore store(Key());
    next.LoadSettings(store);
    EXPECT_FALSE(next.m_bWriteID3v1);
    // This member was left as loaded before saving; after the round trip it is expected to be
    // TRUE.
    EXPECT_TRUE(next.m_bRemoveID3v1);
    EXPECT_FALSE(next.m_bRemoveID3v2);
    EXPECT_EQ(next.m_nID3v2WriteVersion, 4);
    EXPECT_EQ(next.m_nID3v2TextEncoding, 3);
    EXPECT_EQ(next.m_strUserPath, CString(u"Z:\\\u00e9t\u00e9"));
    EXPECT_EQ(next.m_strLastPath, CString(u"Z:\\last"));
    EXPECT_FALSE(next.m_bContinueFromLastPath);
    EXPECT_TRUE(next.m_bPlaylistWriteFullPath);
    EXPECT_TRUE(next.m_bPlaylistWriteExtInfo);
    EXPECT_FALSE(next.m_bShellIntegrationEnabled);
    EXPECT_EQ(next.m_strPlaylistSaveFolder, CString(u"Z:\\lists"));
    ASSERT_EQ(next.m_presets.GetCount(), 1);
    EXPECT_EQ(CString(next.m_presets.GetPreset(0)->szFormat), CString(u"<artist> - <title>"));
    EXPECT_EQ(next.m_arrNamePatterns, std::vector<CString>({CString(u"<track> <title>")}));
    std::vector<BYTE> state;
    // The value written straight through the store in another section survives alongside the
    // settings.
    EXPECT_TRUE(store.GetProfileBinary(CString(u"SettingsPro"), u"MainFrameState", state));
    EXPECT_EQ(state, Bytes({1, 0, 2, 0}));
}

TEST_F(RegistryProfileStoreTest, UninstallTakesAwayWhatTheProgramsStoreWrote)
{
    // Unlike the other tests, this one uses the program's own key, so it clears that key before
    // and after.
    RegistrationKeys::RemoveAll();
    {
        // A store made without a key writes below Software\Corvell\Tagwright\2.5, as the direct
        // read shows. The store is destroyed before that read.
        CRegistryProfileStore store;
        CAppSettings settings;
        settings.LoadSettings(store);
        settings.SaveSettings(store);
        const BYTE state[] = {1, 2};
        store.WriteProfileBinary(CString(u"SettingsPro"), u"MainFrameState", state, 2);
    }
    DWORD dwValue = 0;
    DWORD cb = sizeof(dwValue);
    EXPECT_EQ(::RegGetValueW(HKEY_CURRENT_USER, L"Software\\Corvell\\Tagwright\\2.5\\Settings",
                             L"WriteID3v1", RRF_RT_REG_DWORD, nullptr, &dwValue, &cb),
              ERROR_SUCCESS);
    // WriteID3v1 keeps its value from LoadSettings and is stored as DWORD 1.
    EXPECT_EQ(dwValue, 1u);

    CWin32ShellRegistry registry;
    CShellRegistration registration(registry);
    // Unregistering through the real registry takes away the settings key, so a new store gives
    // the default 7.
    registration.UnregisterContextMenuServer();
    EXPECT_FALSE(RegistrationKeys::KeyExists(HKEY_CURRENT_USER, RegistrationKeys::kSettingsKey));
    const CRegistryProfileStore next;
    EXPECT_EQ(next.GetProfileInt(kSettings, u"WriteID3v1", 7), 7);
    RegistrationKeys::RemoveAll();
}

#endif
