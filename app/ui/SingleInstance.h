// One running main instance per user. On Linux the main instance listens on a local socket
// named after its window class in the private temporary folder (only the user can reach it); a
// later start connects to it, writes its paths to "fileslist.lst" beside it, sends "FileOpen"
// (or only asks to be brought forward) and waits until the main instance answers that it has
// handled it. On Windows the main instance owns a hidden top-level window of the window class;
// a later start finds it, brings the main window forward, writes "fileslist.lst" into the
// temporary folder and sends it the registered message "FileOpen", which the main instance
// answers once it has read the list. Starts take turns (a lock file beside the socket, a named
// mutex on Windows), so that two at once cannot both become the main instance, nor write the
// hand-over list over each other.
#pragma once

#include "base/String.h"

#include <QLocalSocket>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CDiagnosticMessages;
class QLocalServer;
class QWidget;

class CSingleInstance : public QObject
{
    Q_OBJECT

public:
    // The main window's class name, which names the socket.
    static constexpr char16_t WINDOW_CLASS[] = u"Corvell_Tagwright_WndClass";
    // The message that hands files over.
    static constexpr char MSG_FILE_OPEN[] = "FileOpen";
    // The request that only brings the main window forward.
    static constexpr char MSG_ACTIVATE[] = "Activate";

    explicit CSingleInstance(QObject* pParent = nullptr);
    ~CSingleInstance() override;

    // The socket's path; empty when there is no private temporary folder or the path would not
    // fit a local socket address, and always on Windows, which has the window instead.
    static QString GetServerPath();
    // "fileslist.lst" in the private temporary folder; empty when there is none (on Windows also
    // when the path would not fit the system's path limit).
    static CString GetHandOverPath();
    // Whether the hand-over file may be read: a plain file of this user (not a link; on Windows
    // a file, not a folder or a link, in the user's own temporary folder).
    static BOOL IsHandOverFileSafe(const CString& strPath);
    // Writes the paths as a new file only the user can read, replacing any earlier one: a file
    // list (one path a line, names in their bytes on disk; UTF-8 on Windows) or, on Linux when a
    // path holds a line break, each path followed by a NUL. FALSE when it cannot be written.
    static BOOL WriteHandOverFile(const std::vector<CString>& arrPaths);
    // The paths the hand-over file at the path names, in order, of either kind WriteHandOverFile
    // writes (empty lines are skipped). FALSE when it cannot be read.
    static BOOL ReadHandOverList(const CString& strPath, std::vector<CString>& arrPaths);
    // The hand-over list's paths, the file removed once read (a file that is not safe counts as
    // missing: no paths); no value when there is no hand-over path at all.
    static std::optional<std::vector<CString>> TakeHandOverList();

    // Waits for the start-up turn, held until EndStartup or the end of this object. Without a
    // private folder (or when the lock cannot be had) the start goes on unguarded.
    void BeginStartup();
    void EndStartup();

    // --- A later start ---

    // TRUE when a main instance answers on the socket (the connection is kept for SendRequest).
    // A leftover socket that nobody answers is removed; another user's is never connected to.
    // On Windows: TRUE when a window of the window class exists.
    BOOL FindOtherInstance();
    // Sends MSG_FILE_OPEN (bFileOpen) or MSG_ACTIVATE and waits for the answer. FALSE when the main
    // instance went away first. On Windows the main window is brought forward from here, and only
    // MSG_FILE_OPEN is sent.
    BOOL SendRequest(BOOL bFileOpen);

    // --- The main instance ---

    // Starts listening, in place of a leftover socket or another user's; FALSE when the socket
    // cannot be made (the program then runs alone). On Windows: creates the hidden window, which
    // keeps the handle (not the object) of pMainWindow for later starts to bring forward.
    BOOL Listen(const QWidget* pMainWindow = nullptr);
    // The paths of a request that hands files over: no value when there is no hand-over path.
    using HandOverList = std::optional<std::vector<CString>>;
    // Requests that arrived and wait (bFileOpen tells the request; paths holds its hand-over
    // list): for each, handler runs (it must not show anything, so no events run meanwhile), the
    // request is answered and its connection closed, and then show runs with what the handler
    // collected. The caller holds requests back while busy or while a dialog is open. On Windows
    // the list was read and the request answered when it arrived.
    void ProcessPending(const std::function<void(BOOL bFileOpen, const HandOverList& paths,
                                                 CDiagnosticMessages& diag)>& handler,
                        const std::function<void(const CDiagnosticMessages& diag)>& show);
    BOOL HasPending() const { return !m_pending.empty(); }

signals:
    // A request arrived (ProcessPending handles it). Always queued: it never runs inside the
    // socket's own signal.
    void requestPending();

private:
#ifdef _WIN32
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
    // "FileOpen" arrived: the list is read at once, so that the next start may write it again.
    void OnFileOpen();

    HANDLE m_hStartupMutex = nullptr;
    // The main instance's hidden window; the window a later start found.
    HWND m_hWnd = nullptr;
    HWND m_hOtherWindow = nullptr;
    UINT m_nFileOpenMessage = 0;
    struct tagREQUEST
    {
        BOOL bFileOpen = FALSE;
        HandOverList paths;
    };
#else
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* pSocket);

    int m_nLockFile = -1;
    std::unique_ptr<QLocalSocket> m_pClient;
    std::unique_ptr<QLocalServer> m_pServer;
    struct tagREQUEST
    {
        QPointer<QLocalSocket> pSocket;
        BOOL bFileOpen = FALSE;
    };
#endif
    std::vector<tagREQUEST> m_pending;
};
