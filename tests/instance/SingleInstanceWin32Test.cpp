// The single instance on Windows, within one process: the hidden window of the main instance is
// what a later start and the uninstall run find, and a hand-over arrives with its paths.
#ifdef _WIN32

#include "app/RegistrationRun.h"
#include "app/ui/SingleInstance.h"
#include "browser/DiagnosticMessages.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>
#include <vector>

namespace
{

const wchar_t* ClassName()
{
    return reinterpret_cast<const wchar_t*>(CSingleInstance::WINDOW_CLASS);
}

// The windows of the class, this process's and others' (a program started meanwhile by another
// test in the same prefix).
void CountWindows(int& nOwn, int& nForeign)
{
    nOwn = nForeign = 0;
    HWND hWnd = nullptr;
    while ((hWnd = ::FindWindowExW(nullptr, hWnd, ClassName(), nullptr)) != nullptr)
    {
        DWORD nProcess = 0;
        ::GetWindowThreadProcessId(hWnd, &nProcess);
        ++(nProcess == ::GetCurrentProcessId() ? nOwn : nForeign);
    }
}

class SingleInstanceWin32Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static int argc = 1;
        static char szName[] = "instance_tests";
        static char* argv[] = {szName, nullptr};
        if (!QCoreApplication::instance())
            m_pApp = std::make_unique<QCoreApplication>(argc, argv);
    }

    std::unique_ptr<QCoreApplication> m_pApp;
};

} // namespace

TEST_F(SingleInstanceWin32Test, TheMainInstancesWindowIsFoundUntilItEnds)
{
    int nOwn = 0;
    int nForeign = 0;
    CountWindows(nOwn, nForeign);
    ASSERT_EQ(nOwn, 0);
    {
        CSingleInstance main;
        ASSERT_TRUE(main.Listen());
        CountWindows(nOwn, nForeign);
        EXPECT_EQ(nOwn, 1);
        // What the uninstall run and a later start look for.
        EXPECT_TRUE(RegistrationRun::IsOtherInstanceRunning());
        CSingleInstance later;
        EXPECT_TRUE(later.FindOtherInstance());
    }
    CountWindows(nOwn, nForeign);
    EXPECT_EQ(nOwn, 0);
    if (nForeign == 0)
    {
        EXPECT_FALSE(RegistrationRun::IsOtherInstanceRunning());
        CSingleInstance later;
        EXPECT_FALSE(later.FindOtherInstance());
    }
}

TEST_F(SingleInstanceWin32Test, FileOpenCarriesTheListReadWhenItArrived)
{
    int nOwn = 0;
    int nForeign = 0;
    CountWindows(nOwn, nForeign);
    if (nForeign != 0)
        GTEST_SKIP() << "another instance runs in this prefix";
    CSingleInstance main;
    ASSERT_TRUE(main.Listen());
    const std::vector<CString> arrFirst = {CString(u"C:\\m\\a.mp3"),
                                           CString(u"D:\\Музыка\\音楽 \U0001F3B5.mp3")};
    CSingleInstance later;
    ASSERT_TRUE(later.FindOtherInstance());
    ASSERT_TRUE(CSingleInstance::WriteHandOverFile(arrFirst));
    ASSERT_TRUE(later.SendRequest(TRUE));
    // Read and removed at once: the next start may write its own list before the first is
    // carried out.
    EXPECT_EQ(::GetFileAttributesW(
                  reinterpret_cast<const wchar_t*>(CSingleInstance::GetHandOverPath().GetString())),
              INVALID_FILE_ATTRIBUTES);
    const std::vector<CString> arrSecond = {CString(u"E:\\")};
    ASSERT_TRUE(CSingleInstance::WriteHandOverFile(arrSecond));
    ASSERT_TRUE(later.SendRequest(TRUE));

    std::vector<std::vector<CString>> arrGot;
    main.ProcessPending(
        [&arrGot](BOOL bFileOpen, const CSingleInstance::HandOverList& paths,
                  CDiagnosticMessages& /*diag*/)
        {
            EXPECT_TRUE(bFileOpen);
            ASSERT_TRUE(paths.has_value());
            arrGot.push_back(*paths);
        },
        [](const CDiagnosticMessages& /*diag*/) {});
    EXPECT_EQ(arrGot, (std::vector<std::vector<CString>>{arrFirst, arrSecond}));
    EXPECT_FALSE(main.HasPending());
}

#endif
