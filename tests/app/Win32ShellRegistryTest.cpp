// The registration against the real registry (under Wine in the Windows build): the keys and
// values it leaves, what disabling and uninstalling take away, the default values it reads.
#ifdef _WIN32

#include "app/Win32ShellRegistry.h"
#include "app/ShellRegistration.h"

#include "MessageBoxWatch.h"
#include "RegistrationKeys.h"
#include "res/StringTable.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <objbase.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace RegistrationKeys;
using namespace ShellIntegration;

namespace
{

// Writes strText as the default value of strKey under HKEY_CLASSES_ROOT as REG_SZ, creating the
// key if it is missing. bTerminator decides whether the closing null is counted in the byte size,
// so a test can store a text the way a careless writer would, without its terminator. An ASSERT
// here returns only from this helper, so the calling test goes on after a failure.
void SetRaw(const std::wstring& strKey, const std::wstring& strText, bool bTerminator)
{
    HKEY hKey = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CLASSES_ROOT, strKey.c_str(), 0, nullptr, 0, KEY_WRITE,
                                nullptr, &hKey, nullptr),
              ERROR_SUCCESS);
    // Two bytes per UTF-16 unit, e.g. "x" gives (1 + 1) * 2 = 4 bytes with the terminator and 2
    // without it.
    const DWORD cb = static_cast<DWORD>((strText.size() + (bTerminator ? 1 : 0)) * 2);
    ASSERT_EQ(::RegSetValueExW(hKey, nullptr, 0, REG_SZ,
                               reinterpret_cast<const BYTE*>(strText.c_str()), cb),
              ERROR_SUCCESS);
    ::RegCloseKey(hKey);
}

// Starts and ends with none of the keys the registration touches.
class Win32ShellRegistryTest : public ::testing::Test
{
protected:
    // Clearing both before and after means keys left by an aborted earlier run, or by this test,
    // cannot change the next test's result.
    void SetUp() override { RegistrationKeys::RemoveAll(); }
    void TearDown() override { RegistrationKeys::RemoveAll(); }

    // One registry object serves every CShellRegistration a test builds and the direct calls to
    // its own methods.
    CWin32ShellRegistry m_registry;
};

} // namespace

TEST_F(Win32ShellRegistryTest, EnableWritesTheClassTheServerAndEveryHandler)
{
    // With a class named as the default of ".mp3", the handler is expected under that class key
    // rather than under ".mp3".
    SetRaw(L".mp3", kMp3Class, true);
    // Folder is given a default as well, yet per the checks below no handler goes under the name
    // it points at.
    SetRaw(L"Folder", L"NotAClass", true);
    CShellRegistration registration(m_registry);
    ASSERT_TRUE(registration.RegisterContextMenuServer(TRUE));

    // The class identifier in the system's own text form.
    wchar_t szClsid[40] = {};
    // The identifier is built in binary and formatted by StringFromGUID2, so kClassKey and
    // CLASS_ID are checked against the system's own text form rather than against another
    // hand-written string.
    const CLSID clsid = {
        0x5A6DE7BD, 0x86AE, 0x47C7, {0xB8, 0x86, 0x19, 0x2E, 0x50, 0x5D, 0x51, 0xFB}};
    // StringFromGUID2 returns 0 when the buffer is too small; 40 units hold the 38-character
    // braced form plus its null.
    ASSERT_GT(::StringFromGUID2(clsid, szClsid, 40), 0);
    EXPECT_EQ(std::wstring(L"CLSID\\") + szClsid, kClassKey);
    // CLASS_ID is read as wide text here, so it must hold exactly the characters the system
    // produced.
    EXPECT_EQ(reinterpret_cast<const wchar_t*>(CLASS_ID), std::wstring(szClsid));

    EXPECT_EQ(ValueOf(HKEY_CLASSES_ROOT, kClassKey), L"Tagwright.FileContextMenuExt class");
    const std::wstring strServer = std::wstring(kClassKey) + L"\\InprocServer32";
    EXPECT_EQ(ValueOf(HKEY_CLASSES_ROOT, strServer), ProgramFolder() + L"Menuhook.dll");
    EXPECT_EQ(ValueOf(HKEY_CLASSES_ROOT, strServer, L"ThreadingModel"), L"Apartment");

    // ".mp3" names its file class; the others have none; "Folder" is taken as it is.
    EXPECT_EQ(ValueOf(HKEY_CLASSES_ROOT, std::wstring(kMp3Class) + kHandlerTail),
              L"Tagwright.FileContextMenuExt");
    // The handler went to the class key, so nothing is left directly under ".mp3".
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, std::wstring(L".mp3") + kHandlerTail));
    // These types have no class default in this test, so each gets the handler under its own key;
    // "Folder" gets it there even though its default was set.
    for (const wchar_t* pszType : {L".mp2", L".mp1", L".m3u", L".m3u8", L"Folder"})
        EXPECT_EQ(ValueOf(HKEY_CLASSES_ROOT, std::wstring(pszType) + kHandlerTail),
                  L"Tagwright.FileContextMenuExt")
            << pszType;
    // The name held in Folder's default gets no key of its own.
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, std::wstring(L"NotAClass") + kHandlerTail));

    // Every text is stored with its terminator.
    DWORD cb = 0;
    DWORD dwType = 0;
    HKEY hKey = nullptr;
    ASSERT_EQ(::RegOpenKeyExW(HKEY_CLASSES_ROOT, strServer.c_str(), 0, KEY_READ, &hKey),
              ERROR_SUCCESS);
    // With a null data pointer only the type and the size are read into dwType and cb.
    ASSERT_EQ(::RegQueryValueExW(hKey, L"ThreadingModel", nullptr, &dwType, nullptr, &cb),
              ERROR_SUCCESS);
    ::RegCloseKey(hKey);
    EXPECT_EQ(dwType, static_cast<DWORD>(REG_SZ));
    // sizeof(L"Apartment") is 10 wide units including the null, i.e. 20 bytes; a value stored
    // without the terminator would report 18.
    EXPECT_EQ(cb, sizeof(L"Apartment"));
}

TEST_F(Win32ShellRegistryTest, DisableKeepsTheClassKeysAndRemovesTheHandlers)
{
    CShellRegistration registration(m_registry);
    ASSERT_TRUE(registration.RegisterContextMenuServer(TRUE));
    // Disabling after enabling keeps the class and its server, takes away only the handler key of
    // each type, and leaves the ContextMenuHandlers parent in place.
    ASSERT_TRUE(registration.RegisterContextMenuServer(FALSE));
    EXPECT_EQ(ValueOf(HKEY_CLASSES_ROOT, kClassKey), L"Tagwright.FileContextMenuExt class");
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, std::wstring(kClassKey) + L"\\InprocServer32"));
    for (const wchar_t* pszType : kTypes)
    {
        EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, std::wstring(pszType) + kHandlerTail)) << pszType;
        EXPECT_TRUE(
            KeyExists(HKEY_CLASSES_ROOT, std::wstring(pszType) + L"\\shellex\\ContextMenuHandlers"))
            << pszType;
    }
}

TEST_F(Win32ShellRegistryTest, UninstallRemovesEverythingIncludingTheSettings)
{
    CShellRegistration registration(m_registry);
    ASSERT_TRUE(registration.RegisterContextMenuServer(TRUE));
    HKEY hKey = nullptr;
    // A settings value and a sibling key are made under the program's user key, so uninstalling is
    // seen to remove keys the registration itself never wrote.
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Corvell\\Tagwright\\2.5\\Settings",
                                0, nullptr, 0, KEY_WRITE, nullptr, &hKey, nullptr),
              ERROR_SUCCESS);
    const DWORD dwValue = 1;
    ::RegSetValueExW(hKey, L"WriteID3v1", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue),
                     sizeof(dwValue));
    ::RegCloseKey(hKey);
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER,
                                L"Software\\Corvell\\Tagwright\\2.5\\SettingsPro", 0, nullptr, 0,
                                KEY_WRITE, nullptr, &hKey, nullptr),
              ERROR_SUCCESS);
    ::RegCloseKey(hKey);

    EXPECT_TRUE(registration.UnregisterContextMenuServer());
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kClassKey));
    for (const wchar_t* pszType : kTypes)
        EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, std::wstring(pszType) + kHandlerTail)) << pszType;
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, L"Software\\Corvell\\Tagwright"));
    // Only the program's own tree goes; the parent key above it stays.
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, L"Software\\Corvell"));
}

TEST_F(Win32ShellRegistryTest, UninstallWhileAnotherInstanceRunsShowsMessage133AndKeepsAll)
{
    CShellRegistration enable(m_registry);
    ASSERT_TRUE(enable.RegisterContextMenuServer(TRUE));
    HKEY hKey = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Corvell\\Tagwright\\2.5", 0, nullptr,
                                0, KEY_WRITE, nullptr, &hKey, nullptr),
              ERROR_SUCCESS);
    ::RegCloseKey(hKey);

    Fixtures::CMessageBoxWatch watch;
    ASSERT_TRUE(watch.IsWatching());
    // This registration is built with TRUE as its second argument; with it, uninstalling reports
    // failure and leaves the class, the handlers and the user key in place.
    CShellRegistration registration(m_registry, TRUE);
    EXPECT_FALSE(registration.UnregisterContextMenuServer());
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, kClassKey));
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, std::wstring(L"Folder") + kHandlerTail));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, L"Software\\Corvell\\Tagwright\\2.5"));
    // The registry checks above run before this skip, so they hold even without a display.
    if (!Fixtures::CMessageBoxWatch::CanShowWindows())
        GTEST_SKIP() << "no display to show the message on";
    ASSERT_EQ(watch.GetBoxes().size(), 1u);
    EXPECT_EQ(watch.GetBoxes()[0].strText, L"The application is already running. Please close "
                                           L"the application and try again.");
    EXPECT_EQ(watch.GetBoxes()[0].strCaption, L"Tagwright");
    EXPECT_TRUE(watch.GetBoxes()[0].bWarningIcon);
}

TEST_F(Win32ShellRegistryTest, AMessageGoesToTheDumpFileInsteadOfABox)
{
    wchar_t szFolder[MAX_PATH] = {};
    ASSERT_NE(::GetTempPathW(MAX_PATH, szFolder), 0u);
    const std::wstring strDump = std::wstring(szFolder) + L"tagwright-message-dump.txt";
    ::DeleteFileW(strDump.c_str());
    // The variable is set both in the process environment and in the C runtime's own copy, because
    // a reader of either one must see it. Both are cleared right after the call, so later tests
    // show boxes again.
    ASSERT_TRUE(::SetEnvironmentVariableW(L"TAGWRIGHT_MESSAGE_DUMP", strDump.c_str()));
    ASSERT_EQ(::_wputenv_s(L"TAGWRIGHT_MESSAGE_DUMP", strDump.c_str()), 0);
    Fixtures::CMessageBoxWatch watch;
    CShellRegistration registration(m_registry, TRUE);
    EXPECT_FALSE(registration.UnregisterContextMenuServer());
    ::_wputenv_s(L"TAGWRIGHT_MESSAGE_DUMP", L"");
    ::SetEnvironmentVariableW(L"TAGWRIGHT_MESSAGE_DUMP", nullptr);
    EXPECT_TRUE(watch.GetBoxes().empty());

    std::string strText;
    // If no dump file was written, strText stays empty and the comparison below fails. Only the
    // first 512 bytes are read, which is enough for this one line.
    if (FILE* pFile = ::_wfopen(strDump.c_str(), L"rb"))
    {
        char szBuffer[512] = {};
        strText.assign(szBuffer, std::fread(szBuffer, 1, sizeof(szBuffer), pFile));
        std::fclose(pFile);
    }
    ::DeleteFileW(strDump.c_str());
    // The dump holds narrow text ending in a newline.
    EXPECT_EQ(strText, "The application is already running. Please close the application and "
                       "try again.\n");
}

TEST_F(Win32ShellRegistryTest, DefaultValuesAreReadWithinTheirBuffer)
{
    CString strValue;
    SetRaw(L".mp3", std::wstring(259, L'a'), true);
    // The 259 characters come back without the stored terminator.
    EXPECT_EQ(m_registry.GetClassesRootDefault(u".mp3", strValue), S_OK);
    EXPECT_EQ(strValue.GetLength(), 259);
    // Without its terminator a text of 259 still fits; one of 260 fills the buffer, one of 300
    // is beyond it: neither is taken.
    SetRaw(L".mp3", std::wstring(259, L'b'), false);
    EXPECT_EQ(m_registry.GetClassesRootDefault(u".mp3", strValue), S_OK);
    EXPECT_EQ(strValue, CString(u'b', 259));
    SetRaw(L".mp3", std::wstring(260, L'c'), false);
    // A failed read also empties the output string.
    EXPECT_TRUE(FAILED(m_registry.GetClassesRootDefault(u".mp3", strValue)));
    EXPECT_TRUE(strValue.IsEmpty());
    SetRaw(L".mp3", std::wstring(300, L'd'), true);
    EXPECT_TRUE(FAILED(m_registry.GetClassesRootDefault(u".mp3", strValue)));
    // A missing key is reported as the wrapped Win32 error, not as a generic failure.
    EXPECT_EQ(m_registry.GetClassesRootDefault(u".nosuchtype", strValue),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));

    // So a type whose class name cannot be read keeps its handler below itself.
    CShellRegistration registration(m_registry);
    // The default of ".mp3" is still the 300-character text set above, which cannot be read.
    // Registration still succeeds and falls back to the ".mp3" key itself.
    ASSERT_TRUE(registration.RegisterContextMenuServer(TRUE));
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, std::wstring(L".mp3") + kHandlerTail));
}

TEST_F(Win32ShellRegistryTest, AClassNameTooLongForTheKeyBufferFailsOnlyItsType)
{
    // 200 characters can be read as a default (it is under the 260 limit), yet the registration
    // fails for this type.
    SetRaw(L".mp3", std::wstring(200, L'x'), true);
    CShellRegistration registration(m_registry);
    // The overall result is FALSE although every other type below is registered.
    EXPECT_FALSE(registration.RegisterContextMenuServer(TRUE));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, std::wstring(200, L'x')));
    for (const wchar_t* pszType : {L".mp2", L".mp1", L".m3u", L".m3u8", L"Folder"})
        EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, std::wstring(pszType) + kHandlerTail)) << pszType;
}

TEST_F(Win32ShellRegistryTest, DeleteKeyTreeRemovesEveryLevelAndReportsAMissingKey)
{
    // Builds ".mp3\a" with nested "b\c" and "d" below it, plus a sibling "e" that must survive the
    // deletion.
    for (const wchar_t* pszKey : {L".mp3\\a\\b\\c", L".mp3\\a\\d", L".mp3\\e"})
        SetRaw(pszKey, L"x", true);
    EXPECT_EQ(m_registry.DeleteKeyTree(ERegistryRoot::ClassesRoot, u".mp3\\a"), S_OK);
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, L".mp3\\a"));
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, L".mp3\\e"));
    // Deleting the same tree again reports file-not-found rather than S_OK.
    EXPECT_EQ(m_registry.DeleteKeyTree(ERegistryRoot::ClassesRoot, u".mp3\\a"),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
}

TEST_F(Win32ShellRegistryTest, TheProgramsOwnFactsComeFromTheSystem)
{
    CString strPath;
    ASSERT_TRUE(m_registry.GetProgramPath(strPath));
    const std::wstring strWide(reinterpret_cast<const wchar_t*>(strPath.GetString()));
    // Splitting after the last backslash, "C:\t\app_tests.exe" gives the folder "C:\t\" and the
    // name "app_tests.exe".
    EXPECT_EQ(strWide.substr(0, strWide.rfind(L'\\') + 1), ProgramFolder());
    EXPECT_EQ(strWide.substr(strWide.rfind(L'\\') + 1), L"app_tests.exe");
    // A 64-bit program registers directly.
    EXPECT_FALSE(m_registry.IsWow64());
}

#endif
