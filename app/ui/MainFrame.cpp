/*
 * Builds the main window from static tables. The menus and the Standard toolbar become QActions
 * keyed by command id, each routed through RouteCommand to the file view, then the window, then
 * the application. Their states are refreshed through QueryCommandState whenever the event loop is
 * about to block or a menu opens. The status bar has a message pane, which SetStatusText paints at
 * a limited rate while the busy pump runs, and a second slot that SetBusyMode switches between the
 * item count and an Esc pane. The window also feeds the file view from drops, the folder pane and
 * hand-over lists, and holds the application's deferred requests back until no command, modal
 * dialog or pop-up is running.
 */
#include "app/ui/MainFrame.h"

#include "app/ui/App.h"
#include "app/ui/BusyPump.h"
#include "app/ui/CommandIcons.h"
#include "app/ui/CommandIds.h"
#include "app/ui/FileCommandHost.h"
#include "app/ui/OptionsDialog.h"
#include "app/ui/SingleInstance.h"
#include "base/ProfileStore.h"
#include "browser/DiagnosticMessages.h"
#include "browser/ui/DiagnosticDialog.h"
#include "browser/ui/FileView.h"
#include "browser/ui/FolderBar.h"
#include "browser/ui/QtString.h"
#include "res/StringTable.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

namespace
{

// One entry of menu 128: a command, or a separator (id 0).
struct tagMENUITEM
{
    // Command id, or 0 for a separator. The tab-separated shortcut in pszText is only shown; key
    // is what triggers the command.
    UINT nID;
    const char16_t* pszText;
    QKeySequence key = QKeySequence();
};

struct tagMENU
{
    const char16_t* pszTitle;
    std::vector<tagMENUITEM> items;
};

// Built on the first call and kept for the program's life; an & in a caption marks its mnemonic.
const std::vector<tagMENU>& GetMenu128()
{
    static const std::vector<tagMENU> menus = {
        {u"&File",
         {{Cmd::ID_EDIT_TAG, u"&Edit Tag..."},
          {Cmd::ID_REMOVE_TAG, u"Remo&ve Tag..."},
          {Cmd::ID_CONVERT_CASE, u"Conver&t Case...\tCtrl+Shift+C",
           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
          // Every letter of "Replace" marks another entry here: it shares P with Properties,
          // which has Alt+Enter besides, rather than C with Create Playlist, which has no key.
          {Cmd::ID_REPLACE, u"Re&place...\tCtrl+H", QKeySequence(Qt::CTRL | Qt::Key_H)},
          {Cmd::ID_NUMBER_TRACKS, u"Num&ber Tracks...\tCtrl+Shift+T",
           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T)},
          {Cmd::ID_EXPORT_LIST, u"Exp&ort...\tCtrl+Shift+E",
           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)},
          {Cmd::ID_IMPORT_LIST, u"&Import...\tCtrl+Shift+M",
           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M)},
          {0, nullptr, QKeySequence()},
          {Cmd::ID_LOAD_PLAYLIST, u"Load Play&list..."},
          {Cmd::ID_CREATE_PLAYLIST, u"&Create Playlist..."},
          {0, nullptr, QKeySequence()},
          {Cmd::ID_AUTO_RENAME, u"&Auto Rename...\tCtrl+F2", QKeySequence(Qt::CTRL | Qt::Key_F2)},
          {Cmd::ID_TAGS_FROM_NAME, u"Tags from File &Name...\tCtrl+Shift+F2",
           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F2)},
          {0, nullptr, QKeySequence()},
          {Cmd::ID_RENAME, u"&Rename\tF2", QKeySequence(Qt::Key_F2)},
          {Cmd::ID_PROPERTIES, u"&Properties", QKeySequence(Qt::ALT | Qt::Key_Return)},
          {0, nullptr, QKeySequence()},
          {Cmd::ID_APP_EXIT, u"E&xit"}}},
        {u"&Edit",
         {{Cmd::ID_EDIT_UNDO, u"&Undo\tCtrl+Z", QKeySequence(Qt::CTRL | Qt::Key_Z)},
          {0, nullptr, QKeySequence()},
          {Cmd::ID_SELECT_ALL, u"Select &All\tCtrl+A", QKeySequence(Qt::CTRL | Qt::Key_A)},
          {Cmd::ID_INVERT_SELECTION, u"&Invert Selection\tCtrl+Shift+I",
           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I)},
          {0, nullptr, QKeySequence()},
          {Cmd::ID_REMOVE_FROM_LIST, u"&Remove from List\tDelete", QKeySequence(Qt::Key_Delete)},
          {Cmd::ID_MOVE_UP, u"Move Up\tCtrl+Up", QKeySequence(Qt::CTRL | Qt::Key_Up)},
          {Cmd::ID_MOVE_DOWN, u"Move Down\tCtrl+Down", QKeySequence(Qt::CTRL | Qt::Key_Down)}}},
        {u"&View",
         {{Cmd::ID_VIEW_TOOLBAR, u"&Toolbar"},
          {Cmd::ID_VIEW_STATUS_BAR, u"&Status Bar"},
          {Cmd::ID_VIEW_FOLDERS, u"&Folders\tCtrl+E", QKeySequence(Qt::CTRL | Qt::Key_E)},
          {0, nullptr, QKeySequence()},
          {Cmd::ID_CHOOSE_COLUMNS, u"C&hoose Columns..."},
          {Cmd::ID_VIEW_REFRESH, u"&Refresh\tF5", QKeySequence(Qt::Key_F5)}}},
        {u"&Tools", {{Cmd::ID_TOOLS_OPTIONS, u"&Options..."}}},
        {u"&Help",
         {{Cmd::ID_VERSION_HISTORY, u"&Version History"},
          {Cmd::ID_TERM_OF_USE, u"&Term of Use"},
          {0, nullptr, QKeySequence()},
          {Cmd::ID_APP_ABOUT, u"&About Tagwright..."}}},
    };
    return menus;
}

// Toolbar "Standard", in its order (0: separator), with the buttons' tool tips.
struct tagBUTTON
{
    UINT nID;
    const char* pszTip;
};

// An id with no menu action gets an action of its own in CreateToolBar, captioned with its tip.
const tagBUTTON kStandardButtons[] = {
    {Cmd::ID_VIEW_FOLDERS, "Folders"},
    {Cmd::ID_VIEW_REFRESH, "Refresh"},
    {0, nullptr},
    {Cmd::ID_LOAD_PLAYLIST, "Load Playlist"},
    {Cmd::ID_CREATE_PLAYLIST, "Create Playlist"},
    {0, nullptr},
    {Cmd::ID_EDIT_TAG, "Edit Tag"},
    {Cmd::ID_REMOVE_TAG, "Remove Tag"},
    {0, nullptr},
    {Cmd::ID_PLAY, "Play"},
    {Cmd::ID_PROPERTIES, "Properties"},
    {Cmd::ID_AUTO_RENAME, "Auto Rename"},
    {0, nullptr},
    {Cmd::ID_TOOLS_OPTIONS, "Options"},
};

// Entry names under SECTION_PRO for the saved geometry and the saved dock and toolbar state.
const char kGeometryEntry[] = "MainFrameGeometry";
const char kStateEntry[] = "MainFrameState";

CString FromLatin(const char* psz)
{
    return ToCString(QString::fromLatin1(psz));
}

} // namespace

CMainFrame::CMainFrame(CApp& app, QWidget* pParent)
    : QMainWindow(pParent), m_app(app), m_pPump(std::make_unique<CBusyPump>())
{
    setObjectName(QStringLiteral("MainFrame"));
    setWindowTitle(ToQString(Res::LoadResourceString(Cmd::IDR_MAINFRAME)));
    setWindowIcon(CommandIcons::GetAppIcon());
    setAcceptDrops(true);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);

    // The order matters: the menus create the actions the toolbar reuses, and SetBusyMode needs
    // the status panes. SetBusyMode runs before the file view exists, so the count shows as 0 item
    // until the view reports.
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    SetBusyMode(FALSE);
    SetStatusText(Res::LoadResourceString(Res::IDS_READY));

    // The host is made before the view, which is given it at once; this window is its owner for
    // modal dialogs.
    m_pFileCommands = std::make_unique<CFileCommandHost>(app, this);
    m_pFileView = std::make_unique<CFileView>(app.GetBusyState(), app.GetProfileStore(), this);
    m_pFileView->SetCommandHost(m_pFileCommands.get());
    m_pFileView->SetTagCodePage(app.m_nTagCodePage);
    // The playlist options are read through a callback each time, so changes made in the Options
    // dialog apply without another call.
    m_pFileView->SetPlaylistOptions(
        [&app] {
            return tagPLAYLISTOPTIONS{app.m_bPlaylistWriteFullPath, app.m_bPlaylistWriteExtInfo};
        });
    m_pFileView->SetPlaylistFolders(
        CFileDialogFolder([&app] { return app.m_strPlaylistLoadFolder; },
                          [&app](const CString& strFolder)
                          { app.m_strPlaylistLoadFolder = strFolder; }),
        CFileDialogFolder([&app] { return app.m_strPlaylistSaveFolder; },
                          [&app](const CString& strFolder)
                          { app.m_strPlaylistSaveFolder = strFolder; }));
    m_pFileView->SetPlaylistOptionsHandler(
        [&app](QWidget* pOwner) { app.RunOptionsDialog(COptionsDialog::PAGE_PLAYLIST, pOwner); });
    m_pFileView->setObjectName(QStringLiteral("FileView"));
    setCentralWidget(m_pFileView.get());
    setFocusProxy(m_pFileView.get());
    // The application reaches the view through this pointer, which the destructor clears again.
    app.m_pFileView = m_pFileView.get();
    connect(m_pFileView.get(), &CFileView::itemCountChanged, this, &CMainFrame::UpdateItemCount);
    connect(m_pFileView.get(), &CFileView::commandFinished, this, &CMainFrame::OnCommandFinished);

    CreateFolderPane();
    resize(1100, 680);

    // Whenever the program goes idle, the command states follow its state, as menu items and
    // buttons are expected to, and the status bar takes the newest progress text (a dialog's
    // own event loop during a long operation goes idle too).
    if (QAbstractEventDispatcher* pDispatcher = QAbstractEventDispatcher::instance())
    {
        connect(pDispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                &CMainFrame::UpdateCommandUI);
        connect(pDispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                &CMainFrame::ShowPendingStatusText);
    }
    // One pass now, since no idle notice has come yet; it needs the file view and the folder bar
    // made above.
    UpdateCommandUI();
}

CMainFrame::~CMainFrame()
{
    // The pump ends before the last pending text is shown. The application's pointer is cleared
    // only while it still names this window's view.
    m_pPump->End();
    ShowPendingStatusText();
    if (m_app.m_pFileView == m_pFileView.get())
        m_app.m_pFileView = nullptr;
}

// Each action is named ID_ followed by its decimal id and carries the id as data. m_actions stores
// it under that id and replaces any earlier action with the same id, which is why callers check
// GetAction first. Adding it to the window as well keeps its WindowShortcut key working wherever
// the focus is in the window.
QAction* CMainFrame::CreateAction(UINT nID, const QString& strText, const QKeySequence& key)
{
    auto* pAction = new QAction(strText, this);
    pAction->setObjectName(QStringLiteral("ID_%1").arg(nID));
    pAction->setData(nID);
    if (!key.isEmpty())
    {
        pAction->setShortcut(key);
        pAction->setShortcutContext(Qt::WindowShortcut);
    }
    const QIcon icon = CommandIcons::GetCommandIcon(nID);
    if (!icon.isNull())
        pAction->setIcon(icon);
    // Alt+Enter on the keypad as well as the main keyboard.
    if (nID == Cmd::ID_PROPERTIES)
        pAction->setShortcuts({key, QKeySequence(Qt::ALT | Qt::Key_Enter)});
    // A triggered action goes through RouteCommand, which drops it if the command is disabled at
    // that moment.
    connect(pAction, &QAction::triggered, this, [this, nID] { RouteCommand(nID); });
    m_actions[nID] = pAction;
    addAction(pAction);
    return pAction;
}

void CMainFrame::CreateMenus()
{
    QMenuBar* pBar = menuBar();
    pBar->setObjectName(QStringLiteral("MenuBar"));
    for (const tagMENU& menu : GetMenu128())
    {
        QMenu* pMenu = pBar->addMenu(ToQString(CString(menu.pszTitle)));
        // Opening a menu refreshes every action's state first, so its items show the current
        // state.
        connect(pMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
        for (const tagMENUITEM& item : menu.items)
        {
            if (item.nID == 0)
            {
                pMenu->addSeparator();
                continue;
            }
            QAction* pAction = CreateAction(item.nID, ToQString(CString(item.pszText)), item.key);
            pMenu->addAction(pAction);
        }
    }
}

void CMainFrame::CreateToolBar()
{
    m_pToolBar = new QToolBar(ToQString(Res::LoadResourceString(Res::IDS_TOOLBAR_STANDARD)), this);
    m_pToolBar->setObjectName(QStringLiteral("Standard"));
    m_pToolBar->setIconSize(QSize(16, 16));
    m_pToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Buttons reuse the menu actions, so a button and its menu item share enabled state, icon and
    // shortcut; the tip is set on the shared action.
    for (const tagBUTTON& button : kStandardButtons)
    {
        if (button.nID == 0)
        {
            m_pToolBar->addSeparator();
            continue;
        }
        QAction* pAction = GetAction(button.nID);
        if (!pAction)
            // Play has no item in menu 128; its button has an action of its own.
            pAction = CreateAction(button.nID, QString::fromLatin1(button.pszTip), QKeySequence());
        pAction->setToolTip(QString::fromLatin1(button.pszTip));
        m_pToolBar->addAction(pAction);
    }
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    // The list's context menu shows images for these three as well.
    for (UINT nID : {Cmd::ID_OPEN_FILE_LOCATION, Cmd::ID_MOVE_UP, Cmd::ID_MOVE_DOWN})
        if (!GetAction(nID))
            CreateAction(nID, QString(), QKeySequence());
}

void CMainFrame::CreateStatusBar()
{
    QStatusBar* pBar = statusBar();
    pBar->setObjectName(QStringLiteral("StatusBar"));
    m_pMessagePane = new QLabel(pBar);
    m_pMessagePane->setObjectName(QStringLiteral("MessagePane"));
    pBar->addWidget(m_pMessagePane, 1);

    m_pItemsPane = new QLabel(pBar);
    m_pItemsPane->setObjectName(QStringLiteral("ItemsPane"));
    m_pItemsPane->setFixedWidth(90);
    m_pItemsPane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pBar->addPermanentWidget(m_pItemsPane);

    m_pBusyPane = new QWidget(pBar);
    m_pBusyPane->setObjectName(QStringLiteral("BusyPane"));
    m_pBusyPane->setFixedWidth(140);
    auto* pLayout = new QHBoxLayout(m_pBusyPane);
    pLayout->setContentsMargins(2, 0, 2, 0);
    pLayout->setSpacing(4);
    auto* pIcon = new QLabel(m_pBusyPane);
    pIcon->setObjectName(QStringLiteral("BusyIcon"));
    pIcon->setPixmap(CommandIcons::GetInformationPixmap());
    auto* pText =
        new QLabel(ToQString(Res::LoadResourceString(Res::IDS_PRESS_ESC_TO_CANCEL)), m_pBusyPane);
    pText->setObjectName(QStringLiteral("BusyText"));
    pLayout->addWidget(pIcon);
    pLayout->addWidget(pText, 1);
    pBar->addPermanentWidget(m_pBusyPane);
}

void CMainFrame::CreateFolderPane()
{
    // The pane selects the start folder itself, without loading it.
    m_pFolderSettings = std::make_unique<CFolderPaneSettings<CAppSettings>>(m_app);
    m_pFolderBar = std::make_unique<CFolderBar>(m_pFolderSettings.get(), this);
    m_pFolderBar->setObjectName(QStringLiteral("Folders"));
    m_pFolderBar->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    m_pFolderBar->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                              QDockWidget::DockWidgetFloatable);
    addDockWidget(Qt::LeftDockWidgetArea, m_pFolderBar.get());
    // Starts docked on the left, 200 pixels wide; a state restored in LoadWindowState can place it
    // otherwise.
    resizeDocks({m_pFolderBar.get()}, {200}, Qt::Horizontal);
    connect(m_pFolderBar.get(), &CFolderBar::folderActivated, this, &CMainFrame::OnFolderActivated);
}

void CMainFrame::OnFolderActivated(const CString& strPath, bool bIncludeSubfolders, bool bAppend)
{
    // A plain activation replaces the list; with bAppend the folder's files are added to what is
    // already listed.
    if (!bAppend)
        ClearFileList();
    AddFolder(strPath, bIncludeSubfolders ? TRUE : FALSE, nullptr);
}

QAction* CMainFrame::GetAction(UINT nID) const
{
    const auto it = m_actions.find(nID);
    return it == m_actions.end() ? nullptr : it->second;
}

// --- Busy state ---

void CMainFrame::SetBusyMode(BOOL bBusy)
{
    // Requests of later starts and a termination signal that came in meanwhile run once the
    // operation has returned to the event loop.
    if (m_bBusyLayout && !bBusy)
        QTimer::singleShot(0, this, [this] { m_app.ProcessDeferred(); });
    m_bBusyLayout = bBusy;
    // The busy pane takes the item count's place. Leaving busy mode writes the current count at
    // once, because UpdateItemCount does nothing while m_bBusyLayout is set.
    m_pItemsPane->setVisible(!bBusy);
    m_pBusyPane->setVisible(bBusy != FALSE);
    if (!bBusy)
        m_pItemsPane->setText(FormatItemCount(m_pFileView ? m_pFileView->GetItemCount() : 0));
}

void CMainFrame::SetStatusText(const CString& strText)
{
    // Painted now: during a long operation the queue runs only now and then, and the text
    // tells what the operation is doing at this moment. Within a run of fast steps, though,
    // painting (or even laying out) every text would cost more than the steps themselves: there
    // the pane is painted at once only a few times a second, and takes the newest text at the
    // latest when the queue next runs.
    m_strPendingStatus = strText;
    m_bStatusPending = TRUE;
    // Paint budget: when STATUS_PAINT_INTERVAL has passed, a new interval starts and its paint
    // count resets to 0. While the pump is active, once STATUS_PAINTS_PER_INTERVAL paints have
    // happened in the interval, the text only stays pending. It is shown at the next idle notice,
    // in PollEscape when the pump is due, or in EndWaitCursor. Outside a pumped operation every
    // call paints.
    const auto now = std::chrono::steady_clock::now();
    if (now - m_statusPaintStart >= STATUS_PAINT_INTERVAL)
    {
        m_statusPaintStart = now;
        m_nStatusPaints = 0;
    }
    if (m_pPump->IsActive() && m_nStatusPaints >= STATUS_PAINTS_PER_INTERVAL)
        return;
    ShowPendingStatusText();
    if (m_pMessagePane->isVisible())
    {
        // repaint paints at once instead of waiting for the queue; a hidden pane is not painted
        // and uses no budget.
        m_pMessagePane->repaint();
        if (m_pPump->IsActive())
            ++m_nStatusPaints;
    }
}

// Shared by SetStatusText, the idle notice, PollEscape and EndWaitCursor. The pending flag keeps
// repeated calls from setting the same text twice.
void CMainFrame::ShowPendingStatusText()
{
    if (!m_bStatusPending)
        return;
    m_bStatusPending = FALSE;
    const QString strText = ToQString(m_strPendingStatus);
    // An unchanged text costs the status bar no new layout and no painting.
    if (m_pMessagePane->text() != strText)
        m_pMessagePane->setText(strText);
}

void CMainFrame::BeginWaitCursor()
{
    // Each operation starts with a fresh paint budget.
    m_nStatusPaints = 0;
    m_statusPaintStart = std::chrono::steady_clock::now();
    m_pPump->Begin();
}

void CMainFrame::EndWaitCursor()
{
    m_pPump->End();
    ShowPendingStatusText();
}

BOOL CMainFrame::PollEscape()
{
    if (m_pPump->IsDue())
        ShowPendingStatusText();
    // The pump's Poll result is passed on as a BOOL; the pending text is shown first when the pump
    // reports it is due.
    return m_pPump->Poll() ? TRUE : FALSE;
}

QString CMainFrame::FormatItemCount(int nCount)
{
    // Fewer than two takes the singular: 0 item, 1 item, 2 items.
    return nCount < 2 ? QStringLiteral("%1 item").arg(nCount)
                      : QStringLiteral("%1 items").arg(nCount);
}

QString CMainFrame::GetMessageText() const
{
    // What the pane shows at the queue's next run.
    return m_bStatusPending ? ToQString(m_strPendingStatus) : m_pMessagePane->text();
}

QString CMainFrame::GetSecondPaneText() const
{
    // While busy, the second slot shows the BusyText label made in CreateStatusBar.
    if (m_bBusyLayout)
        return m_pBusyPane->findChild<QLabel*>(QStringLiteral("BusyText"))->text();
    return m_pItemsPane->text();
}

// --- Commands ---

class CMainFrame::CCommandScope
{
public:
    // Counts nested commands in m_nCommandDepth. Only the end of the outermost scope calls
    // OnCommandFinished, so deferred requests are released once, after every nested command is
    // done.
    explicit CCommandScope(CMainFrame& frame) : m_frame(frame) { ++m_frame.m_nCommandDepth; }
    ~CCommandScope()
    {
        if (--m_frame.m_nCommandDepth == 0)
            m_frame.OnCommandFinished();
    }
    CCommandScope(const CCommandScope&) = delete;
    CCommandScope& operator=(const CCommandScope&) = delete;

private:
    CMainFrame& m_frame;
};

BOOL CMainFrame::RouteCommand(UINT nID)
{
    // The state is queried afresh rather than taken from the action's enabled flag.
    if (!QueryCommandState(nID).bEnabled)
        return FALSE;
    // The scope opens only after the check, so a refused command never calls OnCommandFinished.
    const CCommandScope scope(*this);
    // The list first, then this window, then the application.
    if (m_pFileView && CFileView::HasCommand(nID))
        return m_pFileView->OnCommand(nID);
    if (OnCommand(nID))
        return TRUE;
    return m_app.OnCommand(nID);
}

tagCMDSTATE CMainFrame::QueryCommandState(UINT nID)
{
    tagCMDSTATE state;
    // List commands take only the enabled flag from the view, never a checked state. Other
    // commands ask the window, then the application, and a command neither one claims stays
    // disabled.
    if (m_pFileView && CFileView::HasCommand(nID))
    {
        state.bEnabled = m_pFileView->IsCommandEnabled(nID);
        return state;
    }
    if (OnUpdateCommand(nID, state) || m_app.OnUpdateCommand(nID, state))
        return state;
    state.bEnabled = FALSE;
    return state;
}

void CMainFrame::UpdateCommandUI()
{
    for (const auto& [nID, pAction] : m_actions)
    {
        const tagCMDSTATE state = QueryCommandState(nID);
        pAction->setEnabled(state.bEnabled != FALSE);
        // The Undo caption names the step it takes back: an undo text T becomes "&T" followed by a
        // tab and Ctrl+Z, or plain &Undo when the text is empty. setText runs only when the text
        // differs, because this loop runs at every idle.
        if (nID == Cmd::ID_EDIT_UNDO)
        {
            // The item says what it takes back.
            const CString strUndo = m_pFileView->GetUndoText();
            const QString strText =
                (strUndo.IsEmpty() ? QStringLiteral("&Undo") : u'&' + ToQString(strUndo)) +
                QStringLiteral("\tCtrl+Z");
            if (pAction->text() != strText)
                pAction->setText(strText);
        }
        // Only the three view toggles are checkable, and their check mark follows bChecked.
        const bool bCheckable = nID == Cmd::ID_VIEW_TOOLBAR || nID == Cmd::ID_VIEW_STATUS_BAR ||
                                nID == Cmd::ID_VIEW_FOLDERS;
        pAction->setCheckable(bCheckable);
        if (bCheckable)
            pAction->setChecked(state.bChecked != FALSE);
    }
    // The item count is refreshed along with the commands; UpdateItemCount skips this while busy.
    UpdateItemCount();
}

void CMainFrame::UpdateItemCount()
{
    if (m_bBusyLayout)
        return;
    const QString strCount = FormatItemCount(m_pFileView->GetItemCount());
    if (m_pItemsPane->text() != strCount)
        m_pItemsPane->setText(strCount);
}

BOOL CMainFrame::OnCommand(UINT nID)
{
    switch (nID)
    {
    case Cmd::ID_APP_EXIT:
        // close() goes through closeEvent, which refuses while the application is busy.
        close();
        return TRUE;
    case Cmd::ID_VIEW_TOOLBAR:
        m_pToolBar->setVisible(!m_pToolBar->isVisible());
        return TRUE;
    case Cmd::ID_VIEW_STATUS_BAR:
        statusBar()->setVisible(!statusBar()->isVisible());
        return TRUE;
    case Cmd::ID_VIEW_FOLDERS:
        OnViewFolders();
        return TRUE;
    case Cmd::ID_VIEW_REFRESH:
        OnViewRefresh();
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CMainFrame::OnUpdateCommand(UINT nID, tagCMDSTATE& state)
{
    switch (nID)
    {
    // Exit and Refresh are claimed with the state left as constructed.
    case Cmd::ID_APP_EXIT:
    case Cmd::ID_VIEW_REFRESH:
        return TRUE;
    case Cmd::ID_VIEW_TOOLBAR:
        state.bChecked = m_pToolBar->isVisible();
        return TRUE;
    case Cmd::ID_VIEW_STATUS_BAR:
        state.bChecked = statusBar()->isVisible();
        return TRUE;
    case Cmd::ID_VIEW_FOLDERS:
        state.bChecked = m_pFolderBar->isVisible();
        return TRUE;
    default:
        return FALSE;
    }
}

void CMainFrame::OnViewFolders()
{
    m_pFolderBar->setVisible(!m_pFolderBar->isVisible());
}

void CMainFrame::OnViewRefresh()
{
    // The folder selected in the pane; none selected: nothing happens.
    const CString strPath = m_pFolderBar->GetSelectedPath();
    if (strPath.IsEmpty())
        return;
    // The refreshed folder becomes the application's last path.
    m_app.m_strLastPath = strPath;
    ClearFileList();
    // The scan in the busy state with painting suspended, no subfolders, nothing reported.
    m_pFileView->AddFolder(strPath, FALSE, nullptr);
}

// --- The file list ---

CFileList& CMainFrame::GetFileList()
{
    return m_pFileView->GetFileList();
}

void CMainFrame::ClearFileList()
{
    // Along with the items, the sort is set back with column -1.
    m_pFileView->DeleteAllItems();
    m_pFileView->SortByColumn(-1, FALSE);
}

BOOL CMainFrame::OpenPath(const CString& strPath, CDiagnosticMessages* pDiag)
{
    return m_pFileView->OpenPath(strPath, pDiag);
}

BOOL CMainFrame::AddFolder(const CString& strPath, BOOL bIncludeSubfolders,
                           CDiagnosticMessages* pDiag)
{
    return m_pFileView->AddFolder(strPath, bIncludeSubfolders, pDiag);
}

// Full paths of the items, in list order.
std::vector<CString> CMainFrame::GetListedPaths() const
{
    std::vector<CString> arrPaths;
    for (int i = 0; i < m_pFileView->GetItemCount(); ++i)
        arrPaths.push_back(m_pFileView->GetRecord(i)->GetFullPath());
    return arrPaths;
}

void CMainFrame::ShowDiagnostics(const CDiagnosticMessages& messages)
{
    // An empty set opens no dialog.
    if (messages.GetCount() == 0)
        return;
    CDiagnosticDialog dialog(this);
    dialog.setObjectName(QStringLiteral("DiagnosticDialog"));
    for (const CString& strLine : messages.GetMessages())
        dialog.AddMessage(strLine);
    dialog.exec();
}

// --- Drops, hand-over ---

std::vector<CString> CMainFrame::GetDroppedPaths(const QMimeData* pData)
{
    // Only local-file URLs count. Other URLs are skipped, and data without URLs gives an empty
    // list.
    std::vector<CString> arrPaths;
    if (!pData || !pData->hasUrls())
        return arrPaths;
    for (const QUrl& url : pData->urls())
        if (url.isLocalFile())
            arrPaths.push_back(ToCString(url.toLocalFile()));
    return arrPaths;
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* pEvent)
{
    // The drag is accepted, on enter and on every move, only when it holds at least one local
    // file.
    if (!GetDroppedPaths(pEvent->mimeData()).empty())
        pEvent->acceptProposedAction();
}

void CMainFrame::dragMoveEvent(QDragMoveEvent* pEvent)
{
    if (!GetDroppedPaths(pEvent->mimeData()).empty())
        pEvent->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* pEvent)
{
    const std::vector<CString> arrPaths = GetDroppedPaths(pEvent->mimeData());
    if (arrPaths.empty())
        return;
    pEvent->acceptProposedAction();
    // The window is activated before the files are added. The scope holds deferred requests back
    // until the add and its diagnostics dialog are both done.
    activateWindow();
    const CCommandScope scope(*this);
    CDiagnosticMessages diag;
    m_pFileView->AddDroppedFiles(arrPaths, &diag);
    ShowDiagnostics(diag);
}

void CMainFrame::OnFileOpenMessage()
{
    CDiagnosticMessages diag;
    // The list is taken from CSingleInstance and loaded; any problems found are shown afterwards.
    LoadHandOver(CSingleInstance::TakeHandOverList(), diag);
    ShowDiagnostics(diag);
}

void CMainFrame::LoadHandOver(const std::optional<std::vector<CString>>& paths,
                              CDiagnosticMessages& diag)
{
    // No list at all leaves the window's list as it is.
    if (!paths)
        return;
    const std::vector<CString>& arrPaths = *paths;
    if (arrPaths.empty())
    {
        // A request without a list still replaces the list.
        ClearFileList();
        return;
    }
    // Each path as if it came on the command line, into a list of its own first: paths of
    // which none can be opened are reported and leave the window's list alone.
    CFileList incoming(m_app.GetBusyState());
    incoming.SetTagCodePage(m_app.m_nTagCodePage);
    incoming.OpenPaths(arrPaths, &diag);
    // If nothing opened, the old list stays and diag holds the reasons; otherwise the old list is
    // cleared and the new records are appended.
    if (incoming.GetCount() == 0)
        return;
    ClearFileList();
    GetFileList().AppendFrom(incoming);
}

// --- Requests from outside wait for commands and dialogs ---

void CMainFrame::OnCommandFinished()
{
    // Deferred requests run from the event loop once nothing interactive is left. Otherwise they
    // wait for a later command end or for a watched modal widget to hide.
    if (!IsInteractionRunning())
        QTimer::singleShot(0, this, [this] { m_app.ProcessDeferred(); });
}

BOOL CMainFrame::IsInteractionRunning() const
{
    // Any one of these holds the requests back: an open command scope, a command the view runs
    // itself, a modal dialog or a pop-up.
    return m_nCommandDepth > 0 || m_pFileView->IsRunningCommand() ||
           QApplication::activeModalWidget() || QApplication::activePopupWidget();
}

void CMainFrame::CancelModalDialogs()
{
    // The innermost first, so that each returns to the one that opened it.
    while (QWidget* pModal = QApplication::activeModalWidget())
    {
        // A message box is answered with its escape button, so its caller sees a normal cancel;
        // other dialogs are rejected. A widget still modal after that is hidden. One that stays
        // modal even when hidden ends the loop, which would otherwise spin on it.
        if (auto* pBox = qobject_cast<QMessageBox*>(pModal); pBox && pBox->escapeButton())
            pBox->escapeButton()->click();
        else if (auto* pDialog = qobject_cast<QDialog*>(pModal))
            pDialog->reject();
        if (QApplication::activeModalWidget() == pModal)
            pModal->hide();
        if (QApplication::activeModalWidget() == pModal)
            break;
    }
    // A pop-up, such as an open menu, is closed last.
    if (QWidget* pPopup = QApplication::activePopupWidget())
        pPopup->close();
}

void CMainFrame::ResumeDeferredLater()
{
    // Commands report their end themselves; a dialog or pop-up is watched until it closes.
    QWidget* pModal = QApplication::activePopupWidget();
    if (!pModal)
        pModal = QApplication::activeModalWidget();
    if (!pModal || pModal == m_pWatchedModal)
        return;
    if (m_pWatchedModal)
        m_pWatchedModal->removeEventFilter(this);
    m_pWatchedModal = pModal;
    pModal->installEventFilter(this);
}

bool CMainFrame::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // Hiding the watched widget ends the watch and schedules the deferred requests; the event
    // itself goes on unchanged.
    if (pWatched == m_pWatchedModal && pEvent->type() == QEvent::Hide)
    {
        m_pWatchedModal->removeEventFilter(this);
        m_pWatchedModal = nullptr;
        QTimer::singleShot(0, this, [this] { m_app.ProcessDeferred(); });
    }
    return QMainWindow::eventFilter(pWatched, pEvent);
}

void CMainFrame::ActivateFrame()
{
    if (!isVisible())
        show();
    raise();
    activateWindow();
}

void CMainFrame::focusInEvent(QFocusEvent* pEvent)
{
    // Focus given to the frame moves on to the file view.
    QMainWindow::focusInEvent(pEvent);
    m_pFileView->setFocus();
}

void CMainFrame::closeEvent(QCloseEvent* pEvent)
{
    // While the application is busy the close is ignored, whether it comes from Exit or from the
    // title bar.
    if (m_app.IsBusy())
    {
        pEvent->ignore();
        return;
    }
    QMainWindow::closeEvent(pEvent);
}

// --- Window state ---

void CMainFrame::LoadWindowState(const IProfileStore& store)
{
    // Each blob is restored only when the store has its entry; one buffer serves both reads.
    std::vector<BYTE> bytes;
    if (store.GetProfileBinary(CString(Settings::SECTION_PRO), FromLatin(kGeometryEntry), bytes))
        restoreGeometry(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                   static_cast<qsizetype>(bytes.size())));
    if (store.GetProfileBinary(CString(Settings::SECTION_PRO), FromLatin(kStateEntry), bytes))
        restoreState(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                static_cast<qsizetype>(bytes.size())));
}

void CMainFrame::SaveWindowState(IProfileStore& store) const
{
    // Geometry and state are written as raw bytes under the same entries LoadWindowState reads.
    const QByteArray geometry = saveGeometry();
    const QByteArray state = saveState();
    store.WriteProfileBinary(CString(Settings::SECTION_PRO), FromLatin(kGeometryEntry),
                             reinterpret_cast<const BYTE*>(geometry.constData()),
                             static_cast<UINT>(geometry.size()));
    store.WriteProfileBinary(CString(Settings::SECTION_PRO), FromLatin(kStateEntry),
                             reinterpret_cast<const BYTE*>(state.constData()),
                             static_cast<UINT>(state.size()));
}
