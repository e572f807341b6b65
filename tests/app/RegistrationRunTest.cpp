// The registration switches' actions against the real registry (under Wine in the Windows
// build), with and without the main window of another instance.
#ifdef _WIN32

#include "app/RegistrationRun.h"
#include "app/AppCommandLineInfo.h"

#include "MessageBoxWatch.h"
#include "RegistrationKeys.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

using namespace RegistrationKeys;

namespace
{

// A top-level window of the main window's class, as a running instance has; hidden.
class COtherInstanceWindow
{
public:
    COtherInstanceWindow()
    {
        // The class is registered under RegistrationRun::WINDOW_CLASS, so the window is what
        // IsOtherInstanceRunning looks for. If RegisterClassW fails, for example because the class
        // is already registered, m_atom stays 0, no window is made and IsOpen reports false.
        WNDCLASSW wc = {};
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = reinterpret_cast<const wchar_t*>(RegistrationRun::WINDOW_CLASS);
        m_atom = ::RegisterClassW(&wc);
        if (m_atom)
            m_hWnd =
                ::CreateWindowW(wc.lpszClassName, L"Tagwright", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                CW_USEDEFAULT, 200, 100, nullptr, nullptr, wc.hInstance, nullptr);
    }
    // The window goes before its class, since a class cannot be unregistered while windows of it
    // exist. The class is unregistered only when this object registered it.
    ~COtherInstanceWindow()
    {
        if (m_hWnd)
            ::DestroyWindow(m_hWnd);
        if (m_atom)
            ::UnregisterClassW(reinterpret_cast<const wchar_t*>(RegistrationRun::WINDOW_CLASS),
                               ::GetModuleHandleW(nullptr));
    }
    // Copies are forbidden so that the window and the class are destroyed once.
    COtherInstanceWindow(const COtherInstanceWindow&) = delete;
    COtherInstanceWindow& operator=(const COtherInstanceWindow&) = delete;

    bool IsOpen() const { return m_hWnd != nullptr; }

private:
    ATOM m_atom = 0;
    HWND m_hWnd = nullptr;
};

class RegistrationRunTest : public ::testing::Test
{
protected:
    // Clearing the keys both before and after each test keeps results independent of test order
    // and of leftovers from an aborted run.
    void SetUp() override { RemoveAll(); }
    void TearDown() override { RemoveAll(); }

    // Checks the class key's name, its InprocServer32 default naming Menuhook.dll in the program
    // folder, and apartment threading.
    static void ExpectRegistered()
    {
        EXPECT_EQ(ValueOf(HKEY_CLASSES_ROOT, kClassKey), L"Tagwright.FileContextMenuExt class");
        const std::wstring strServer = std::wstring(kClassKey) + L"\\InprocServer32";
        EXPECT_EQ(ValueOf(HKEY_CLASSES_ROOT, strServer), ProgramFolder() + L"Menuhook.dll");
        EXPECT_EQ(ValueOf(HKEY_CLASSES_ROOT, strServer, L"ThreadingModel"), L"Apartment");
    }
    // With bPresent, every type in kTypes must carry the handler key naming the ProgID; without
    // it, the handler key must be absent for each.
    static void ExpectHandlers(bool bPresent)
    {
        for (const wchar_t* pszType : kTypes)
        {
            if (bPresent)
                EXPECT_EQ(ValueOf(HKEY_CLASSES_ROOT, std::wstring(pszType) + kHandlerTail),
                          L"Tagwright.FileContextMenuExt")
                    << pszType;
            else
                EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, std::wstring(pszType) + kHandlerTail))
                    << pszType;
        }
    }
    // Creates an empty settings key below kSettingsKey, so that uninstall has something to remove
    // and disable has something it must keep. A failing ASSERT returns only from this helper.
    static void WriteSettings()
    {
        HKEY hKey = nullptr;
        ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER,
                                    (std::wstring(kSettingsKey) + L"\\2.5\\Settings").c_str(), 0,
                                    nullptr, 0, KEY_WRITE, nullptr, &hKey, nullptr),
                  ERROR_SUCCESS);
        ::RegCloseKey(hKey);
    }
};

} // namespace

TEST_F(RegistrationRunTest, EnableAndInstallRegisterTheLibraryWithEveryHandler)
{
    // Each command starts from an empty registry, so the second round cannot pass on keys the
    // first one wrote.
    for (const int nCommand : {CMD_ENABLE_SHELL, CMD_INSTALL})
    {
        SCOPED_TRACE(nCommand);
        RemoveAll();
        ASSERT_TRUE(RegistrationRun::Run(nCommand));
        ExpectRegistered();
        ExpectHandlers(true);
    }
}

TEST_F(RegistrationRunTest, DisableRemovesOnlyTheHandlers)
{
    ASSERT_TRUE(RegistrationRun::Run(CMD_ENABLE_SHELL));
    // The settings key exists only so that disabling can be shown to leave it.
    WriteSettings();
    EXPECT_TRUE(RegistrationRun::IsContextMenuRegistered());
    ASSERT_TRUE(RegistrationRun::Run(CMD_DISABLE_SHELL));
    ExpectRegistered();
    ExpectHandlers(false);
    EXPECT_FALSE(RegistrationRun::IsContextMenuRegistered());
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kSettingsKey));
    // Enabling again brings them back.
    ASSERT_TRUE(RegistrationRun::Run(CMD_ENABLE_SHELL));
    ExpectHandlers(true);
}

TEST_F(RegistrationRunTest, UninstallRemovesTheClassTheHandlersAndTheSettings)
{
    ASSERT_TRUE(RegistrationRun::Run(CMD_INSTALL));
    WriteSettings();
    // Uninstall is refused while another instance runs, so this precondition guards the result
    // below.
    ASSERT_FALSE(RegistrationRun::IsOtherInstanceRunning());
    EXPECT_TRUE(RegistrationRun::Run(CMD_UNINSTALL));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kClassKey));
    ExpectHandlers(false);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kSettingsKey));
}

TEST_F(RegistrationRunTest, NoCommandChangesNothing)
{
    EXPECT_FALSE(RegistrationRun::Run(0));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kClassKey));
    ExpectHandlers(false);
}

TEST_F(RegistrationRunTest, WhileAnotherInstanceRunsOnlyUninstallIsRefused)
{
    ASSERT_TRUE(RegistrationRun::Run(CMD_INSTALL));
    WriteSettings();
    // The watch records message boxes shown from here on. It starts before the window opens so
    // that the refusal's box is caught.
    Fixtures::CMessageBoxWatch watch;
    ASSERT_TRUE(watch.IsWatching());
    {
        COtherInstanceWindow window;
        // The test is skipped only when no window opened and none can be shown; with a display, a
        // window that failed to open is a failure.
        if (!window.IsOpen() && !Fixtures::CMessageBoxWatch::CanShowWindows())
            GTEST_SKIP() << "no display to open the other instance's window on";
        ASSERT_TRUE(window.IsOpen());
        EXPECT_TRUE(RegistrationRun::IsOtherInstanceRunning());

        // The refusal changes nothing: the class, the handlers and the settings key all stay.
        EXPECT_FALSE(RegistrationRun::Run(CMD_UNINSTALL));
        ExpectRegistered();
        ExpectHandlers(true);
        EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, std::wstring(kSettingsKey) + L"\\2.5\\Settings"));
        // Exactly one box appears for the refusal. The later count checks show that disable,
        // enable and the eventual uninstall add none.
        ASSERT_EQ(watch.GetBoxes().size(), 1u);
        EXPECT_EQ(watch.GetBoxes()[0].strText, L"The application is already running. Please "
                                               L"close the application and try again.");
        EXPECT_TRUE(watch.GetBoxes()[0].bWarningIcon);

        // The other switches still work.
        EXPECT_TRUE(RegistrationRun::Run(CMD_DISABLE_SHELL));
        ExpectHandlers(false);
        EXPECT_TRUE(RegistrationRun::Run(CMD_ENABLE_SHELL));
        ExpectHandlers(true);
        EXPECT_EQ(watch.GetBoxes().size(), 1u);
    }

    // Once that window is gone, uninstalling goes ahead.
    EXPECT_FALSE(RegistrationRun::IsOtherInstanceRunning());
    // The window was destroyed at the end of the block above, so no other instance is found now.
    EXPECT_TRUE(RegistrationRun::Run(CMD_UNINSTALL));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kClassKey));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kSettingsKey));
    EXPECT_EQ(watch.GetBoxes().size(), 1u);
}

#endif
