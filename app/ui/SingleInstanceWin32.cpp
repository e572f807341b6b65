// The single instance on Windows: a hidden top-level window of the window class, found with
// FindWindowW, and the registered message "FileOpen".
#ifdef _WIN32

#include "app/ui/SingleInstance.h"

#include "base/Path.h"
#include "browser/DiagnosticMessages.h"
#include "browser/TempFolder.h"

#include <QWidget>

#include <algorithm>
#include <string>
#include <string_view>

namespace
{

const wchar_t* ClassName()
{
    return reinterpret_cast<const wchar_t*>(CSingleInstance::WINDOW_CLASS);
}

// Held from the search for a running instance until this start has become the main instance
// or its request has been handled.
constexpr wchar_t kStartupMutexName[] = L"Corvell_Tagwright_WndClass.Startup";

// Far above any command line a system passes.
constexpr LONGLONG kMaxHandOverSize = 64 * 1024 * 1024;

// The hidden window's extra bytes: the main window's handle, read by later starts.
constexpr int kMainWindowOffset = 0;

UINT GetFileOpenMessage()
{
    return ::RegisterWindowMessageW(L"FileOpen");
}

} // namespace

CSingleInstance::CSingleInstance(QObject* pParent) : QObject(pParent) {}

CSingleInstance::~CSingleInstance()
{
    m_pending.clear();
    if (m_hWnd)
    {
        ::SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
        ::DestroyWindow(m_hWnd);
        m_hWnd = nullptr;
    }
    EndStartup();
}

void CSingleInstance::BeginStartup()
{
    if (m_hStartupMutex)
        return;
    HANDLE hMutex = ::CreateMutexW(nullptr, FALSE, kStartupMutexName);
    if (!hMutex)
        return;
    // A start that died holding it leaves it abandoned, which counts as given back.
    const DWORD nWait = ::WaitForSingleObject(hMutex, INFINITE);
    if (nWait != WAIT_OBJECT_0 && nWait != WAIT_ABANDONED)
    {
        ::CloseHandle(hMutex);
        return;
    }
    m_hStartupMutex = hMutex;
}

void CSingleInstance::EndStartup()
{
    if (!m_hStartupMutex)
        return;
    ::ReleaseMutex(m_hStartupMutex);
    ::CloseHandle(m_hStartupMutex);
    m_hStartupMutex = nullptr;
}

QString CSingleInstance::GetServerPath()
{
    return QString();
}

CString CSingleInstance::GetHandOverPath()
{
    CString strFolder;
    if (!GetTempFolder(strFolder))
        return CString();
    const CString strPath = strFolder + CString(u"fileslist.lst");
    // The system's path buffer: a longer path is no hand-over path.
    if (strPath.GetLength() >= MAX_PATH)
        return CString();
    return strPath;
}

BOOL CSingleInstance::IsHandOverFileSafe(const CString& strPath)
{
    const Path::NativePath native = Path::ToNative(strPath);
    const DWORD nAttributes = ::GetFileAttributesW(native.c_str());
    if (nAttributes == INVALID_FILE_ATTRIBUTES)
        return FALSE;
    return (nAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0 ? TRUE
                                                                                          : FALSE;
}

BOOL CSingleInstance::WriteHandOverFile(const std::vector<CString>& arrPaths)
{
    const CString strPath = GetHandOverPath();
    if (strPath.IsEmpty())
        return FALSE;
    const Path::NativePath native = Path::ToNative(strPath);
    // A new file every time, so that nothing put in its place is written through.
    if (!::DeleteFileW(native.c_str()) && ::GetLastError() != ERROR_FILE_NOT_FOUND)
        return FALSE;
    HANDLE hFile = ::CreateFileW(native.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    // A file list: UTF-8, one path a line (no Windows name holds a line break).
    std::string text;
    for (const CString& strItem : arrPaths)
    {
        text += strItem.ToUtf8();
        text += "\r\n";
    }
    bool bOk = true;
    size_t nDone = 0;
    while (bOk && nDone < text.size())
    {
        DWORD nWritten = 0;
        const DWORD nChunk = static_cast<DWORD>(std::min<size_t>(text.size() - nDone, 1 << 20));
        bOk = ::WriteFile(hFile, text.data() + nDone, nChunk, &nWritten, nullptr) && nWritten > 0;
        nDone += nWritten;
    }
    if (!::CloseHandle(hFile))
        bOk = false;
    return bOk ? TRUE : FALSE;
}

BOOL CSingleInstance::ReadHandOverList(const CString& strPath, std::vector<CString>& arrPaths)
{
    arrPaths.clear();
    const Path::NativePath native = Path::ToNative(strPath);
    HANDLE hFile = ::CreateFileW(native.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    LARGE_INTEGER size = {};
    std::string text;
    bool bRead = false;
    if (::GetFileSizeEx(hFile, &size) && size.QuadPart <= kMaxHandOverSize)
    {
        bRead = true;
        text.resize(static_cast<size_t>(size.QuadPart));
        size_t nDone = 0;
        while (nDone < text.size())
        {
            DWORD nGot = 0;
            if (!::ReadFile(hFile, text.data() + nDone, static_cast<DWORD>(text.size() - nDone),
                            &nGot, nullptr))
                bRead = false;
            if (!bRead || nGot == 0)
                break;
            nDone += nGot;
        }
        text.resize(nDone);
    }
    ::CloseHandle(hFile);
    if (!bRead)
        return FALSE;
    std::string_view rest(text);
    // A list saved by an editor may begin with a byte-order mark.
    if (rest.substr(0, 3) == "\xEF\xBB\xBF")
        rest.remove_prefix(3);
    while (!rest.empty())
    {
        size_t nEnd = rest.find('\n');
        if (nEnd == std::string_view::npos)
            nEnd = rest.size();
        std::string_view item = rest.substr(0, nEnd);
        rest.remove_prefix(std::min(nEnd + 1, rest.size()));
        if (!item.empty() && item.back() == '\r')
            item.remove_suffix(1);
        if (!item.empty())
            arrPaths.push_back(CString::FromUtf8(item));
    }
    return TRUE;
}

BOOL CSingleInstance::FindOtherInstance()
{
    m_hOtherWindow = ::FindWindowW(ClassName(), nullptr);
    return m_hOtherWindow ? TRUE : FALSE;
}

BOOL CSingleInstance::SendRequest(BOOL bFileOpen)
{
    if (!m_hOtherWindow || !::IsWindow(m_hOtherWindow))
        return FALSE;
    // This start has the user's attention: it brings the main window forward itself (a
    // minimised one stays so) and lets the main instance take the foreground when it handles
    // the files.
    DWORD nProcess = 0;
    ::GetWindowThreadProcessId(m_hOtherWindow, &nProcess);
    if (nProcess)
        ::AllowSetForegroundWindow(nProcess);
    const HWND hMain =
        reinterpret_cast<HWND>(::GetWindowLongPtrW(m_hOtherWindow, kMainWindowOffset));
    if (hMain && ::IsWindow(hMain))
        ::SetForegroundWindow(hMain);
    if (!bFileOpen)
        return TRUE;
    // Waits until the main instance has read the list; 0 when it went away first.
    return ::SendMessageW(m_hOtherWindow, GetFileOpenMessage(), 0, 0) != 0 ? TRUE : FALSE;
}

BOOL CSingleInstance::Listen(const QWidget* pMainWindow)
{
    if (m_hWnd)
        return TRUE;
    m_nFileOpenMessage = GetFileOpenMessage();
    if (m_nFileOpenMessage == 0)
        return FALSE;
    HINSTANCE hInstance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &CSingleInstance::WindowProc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = hInstance;
    wc.lpszClassName = ClassName();
    if (!::RegisterClassExW(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return FALSE;
    // Top-level, so that FindWindowW finds it; never shown, nor in the taskbar.
    m_hWnd = ::CreateWindowExW(WS_EX_TOOLWINDOW, ClassName(), L"Tagwright", WS_POPUP, 0, 0, 0, 0,
                               nullptr, nullptr, hInstance, nullptr);
    if (!m_hWnd)
        return FALSE;
    ::SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    if (pMainWindow)
        ::SetWindowLongPtrW(m_hWnd, kMainWindowOffset, static_cast<LONG_PTR>(pMainWindow->winId()));
    return TRUE;
}

LRESULT CALLBACK CSingleInstance::WindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    auto* pThis = reinterpret_cast<CSingleInstance*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (pThis && pThis->m_nFileOpenMessage != 0 && nMessage == pThis->m_nFileOpenMessage)
    {
        pThis->OnFileOpen();
        return 1;
    }
    // Closing the program (as a task manager asks every top-level window) is the main window's
    // affair: this one lives as long as the main instance, which later starts look for.
    if (nMessage == WM_CLOSE)
        return 0;
    return ::DefWindowProcW(hWnd, nMessage, wParam, lParam);
}

void CSingleInstance::OnFileOpen()
{
    // Only read here: the window procedure may run inside a dialog or a busy step, so the
    // request is carried out later from the event loop, when nothing else runs.
    tagREQUEST request;
    request.bFileOpen = TRUE;
    request.paths = TakeHandOverList();
    m_pending.push_back(std::move(request));
    QMetaObject::invokeMethod(this, &CSingleInstance::requestPending, Qt::QueuedConnection);
}

void CSingleInstance::ProcessPending(
    const std::function<void(BOOL bFileOpen, const HandOverList& paths, CDiagnosticMessages& diag)>&
        handler,
    const std::function<void(const CDiagnosticMessages& diag)>& show)
{
    while (!m_pending.empty())
    {
        const tagREQUEST request = std::move(m_pending.front());
        m_pending.erase(m_pending.begin());
        CDiagnosticMessages diag;
        handler(request.bFileOpen, request.paths, diag);
        show(diag);
    }
}

#endif
