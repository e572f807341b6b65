// The main window as a person meets it: its menu, toolbar and status bar, the command route, the
// busy state with Esc, the start-up paths, drops, the hand-over request and the settings kept
// between two starts.
#include "AppTestEnv.h"

#include "app/ui/App.h"
#include "app/ui/CommandIds.h"
#include "app/ui/MainFrame.h"
#include "app/ui/SingleInstance.h"
#include "browser/ui/FileView.h"
#include "browser/ui/FolderBar.h"
#include "browser/ui/FolderView.h"
#include "browser/ui/QtString.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <memory>

#include <unistd.h>

namespace
{

// Same helper as in the hand-over tests: the frame's paths as QStrings, so one QCOMPARE checks
// content and order.
QStringList ListedPaths(CMainFrame& frame)
{
    QStringList paths;
    for (const CString& strPath : frame.GetListedPaths())
        paths << ToQString(strPath);
    return paths;
}

// The menus as "title|text|id|shortcut" lines, separators as "-".
QStringList DescribeMenus(const CMainFrame& frame)
{
    // Walks menu bar actions and then each menu's actions. Every top-level menu gives its title
    // line, and each item gives "text|id|shortcut", where the id is the unsigned number kept in
    // the action's data. An item without a shortcut ends in "|".
    QStringList lines;
    for (QAction* pMenuAction : frame.menuBar()->actions())
    {
        lines << pMenuAction->text();
        for (QAction* pAction : pMenuAction->menu()->actions())
        {
            // The text keeps its "\t" and the shortcut it shows, while the third field is the
            // action's real shortcut in portable text, so the two can differ.
            if (pAction->isSeparator())
                lines << QStringLiteral("-");
            else
                lines << QStringLiteral("%1|%2|%3")
                             .arg(pAction->text())
                             .arg(pAction->data().toUInt())
                             .arg(pAction->shortcut().toString(QKeySequence::PortableText));
        }
    }
    return lines;
}

// Answers the next modal dialog with its default button, noting its text.
void CloseNextDialog(QString* pText)
{
    // The zero timer fires inside the modal loop the next call opens. Only a QMessageBox has its
    // text copied, but any modal widget is closed, so the blocking call returns.
    QTimer::singleShot(0,
                       [pText]
                       {
                           QWidget* pModal = QApplication::activeModalWidget();
                           if (auto* pBox = qobject_cast<QMessageBox*>(pModal))
                               *pText = pBox->text();
                           if (pModal)
                               pModal->close();
                       });
}

} // namespace

// Stands in for the desktop's file opener.
class UrlCatcher : public QObject
{
    Q_OBJECT

public slots:
    // Registered through QDesktopServices::setUrlHandler, which calls this slot by name with the
    // URL, so its name and signature must stay as they are.
    void open(const QUrl& url) { m_urls << url; }

public:
    QList<QUrl> m_urls;
};

class MainFrameTest : public QObject
{
    Q_OBJECT

private slots:
    // Pins every menu's order, texts, ids and shortcuts. Properties shows no shortcut in its text
    // yet has Alt+Return as its action's shortcut.
    void menu128()
    {
        CAppTestEnv env;
        CApp app;
        QVERIFY(app.InitInstance(Args({env.DataDir()})));
        const QStringList expected = {
            QStringLiteral("&File"),
            QStringLiteral("&Edit Tag...|32901|"),
            QStringLiteral("Remo&ve Tag...|32902|"),
            QStringLiteral("Conver&t Case...\tCtrl+Shift+C|32961|Ctrl+Shift+C"),
            QStringLiteral("Re&place...\tCtrl+H|32962|Ctrl+H"),
            QStringLiteral("Num&ber Tracks...\tCtrl+Shift+T|32963|Ctrl+Shift+T"),
            QStringLiteral("Exp&ort...\tCtrl+Shift+E|32964|Ctrl+Shift+E"),
            QStringLiteral("&Import...\tCtrl+Shift+M|32965|Ctrl+Shift+M"),
            QStringLiteral("-"),
            QStringLiteral("Load Play&list...|32910|"),
            QStringLiteral("&Create Playlist...|32903|"),
            QStringLiteral("-"),
            QStringLiteral("&Auto Rename...\tCtrl+F2|32874|Ctrl+F2"),
            QStringLiteral("Tags from File &Name...\tCtrl+Shift+F2|32875|Ctrl+Shift+F2"),
            QStringLiteral("-"),
            QStringLiteral("&Rename\tF2|32907|F2"),
            QStringLiteral("&Properties|32908|Alt+Return"),
            QStringLiteral("-"),
            QStringLiteral("E&xit|57665|"),
            QStringLiteral("&Edit"),
            QStringLiteral("&Undo\tCtrl+Z|57643|Ctrl+Z"),
            QStringLiteral("-"),
            QStringLiteral("Select &All\tCtrl+A|57642|Ctrl+A"),
            QStringLiteral("&Invert Selection\tCtrl+Shift+I|32845|Ctrl+Shift+I"),
            QStringLiteral("-"),
            QStringLiteral("&Remove from List\tDelete|32906|Del"),
            QStringLiteral("Move Up\tCtrl+Up|32929|Ctrl+Up"),
            QStringLiteral("Move Down\tCtrl+Down|32930|Ctrl+Down"),
            QStringLiteral("&View"),
            QStringLiteral("&Toolbar|59392|"),
            QStringLiteral("&Status Bar|59393|"),
            QStringLiteral("&Folders\tCtrl+E|32771|Ctrl+E"),
            QStringLiteral("-"),
            QStringLiteral("C&hoose Columns...|32775|"),
            QStringLiteral("&Refresh\tF5|32772|F5"),
            QStringLiteral("&Tools"),
            QStringLiteral("&Options...|32811|"),
            QStringLiteral("&Help"),
            QStringLiteral("&Version History|32846|"),
            QStringLiteral("&Term of Use|32873|"),
            QStringLiteral("-"),
            QStringLiteral("&About Tagwright...|57664|"),
        };
        // A single QCOMPARE over the flat list, so an added, moved or renamed item fails here.
        QCOMPARE(DescribeMenus(*app.GetMainFrame()), expected);
        app.ExitInstance();
    }

    // Toolbar ids in order, with separators as "-". Every other button must carry an icon, and a
    // failure names the button by its tooltip.
    void toolbarStandard()
    {
        CAppTestEnv env;
        CApp app;
        QVERIFY(app.InitInstance(Args({env.DataDir()})));
        QToolBar* pBar = app.GetMainFrame()->GetToolBar();
        QCOMPARE(pBar->windowTitle(), QStringLiteral("Standard"));
        QStringList ids;
        for (QAction* pAction : pBar->actions())
        {
            ids << (pAction->isSeparator() ? QStringLiteral("-")
                                           : QString::number(pAction->data().toUInt()));
            if (!pAction->isSeparator())
                QVERIFY2(!pAction->icon().isNull(), qPrintable(pAction->toolTip()));
        }
        // Some ids, such as 32904, appear only on the toolbar and in no menu line above.
        QCOMPARE(ids, QStringList({"32771", "32772", "-", "32910", "32903", "-", "32901", "32902",
                                   "-", "32904", "32908", "32874", "-", "32811"}));
        app.ExitInstance();
    }

    // Starts with only one/a.mp3 listed. Opening b gives two items, and clearing gives none. The
    // texts show that both 0 and 1 take the singular "item".
    void statusBarLayouts()
    {
        CAppTestEnv env;
        CApp app;
        env.MakeMp3(QStringLiteral("one/a.mp3"));
        env.MakeMp3(QStringLiteral("one/b.mp3"));
        QVERIFY(app.InitInstance(Args({env.PathOf(QStringLiteral("one/a.mp3"))})));
        CMainFrame& frame = *app.GetMainFrame();
        QCOMPARE(frame.GetMessageText(), QStringLiteral("Ready"));
        QCOMPARE(frame.GetSecondPaneText(), QStringLiteral("1 item"));
        frame.OpenPath(ToCString(env.PathOf(QStringLiteral("one/b.mp3"))), nullptr);
        // The count pane is read after UpdateCommandUI each time, so each check sees the refreshed
        // text.
        frame.UpdateCommandUI();
        QCOMPARE(frame.GetSecondPaneText(), QStringLiteral("2 items"));
        frame.ClearFileList();
        frame.UpdateCommandUI();
        QCOMPARE(frame.GetSecondPaneText(), QStringLiteral("0 item"));

        // BeginBusy switches the status bar to its busy layout: the wait message, the Esc hint, a
        // 16x16 busy icon, and a wait cursor set as the override cursor.
        app.BeginBusy();
        QVERIFY(frame.IsBusyLayout());
        QCOMPARE(frame.GetMessageText(), QStringLiteral("Please wait..."));
        QCOMPARE(frame.GetSecondPaneText(), QStringLiteral("Press [Esc] to cancel"));
        auto* pIcon = frame.findChild<QLabel*>(QStringLiteral("BusyIcon"));
        QVERIFY(pIcon && pIcon->pixmap().size() == QSize(16, 16));
        QVERIFY(QApplication::overrideCursor() &&
                QApplication::overrideCursor()->shape() == Qt::WaitCursor);
        // While busy the pane takes the newest progress text when the queue next runs at the
        // latest.
        auto* pMessage = frame.findChild<QLabel*>(QStringLiteral("MessagePane"));
        frame.SetStatusText(CString(u"Step"));
        QCOMPARE(frame.GetMessageText(), QStringLiteral("Step"));
        // Called only to let queued work run. After it, the label itself, not just GetMessageText,
        // must show "Step".
        app.IsCancelRequested();
        QCOMPARE(pMessage->text(), QStringLiteral("Step"));
        // EndBusy restores the normal layout, removes the override cursor, and brings back "Ready"
        // with the current count, here 0 after ClearFileList.
        app.EndBusy();
        QVERIFY(!frame.IsBusyLayout());
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(frame.GetMessageText(), QStringLiteral("Ready"));
        QCOMPARE(pMessage->text(), QStringLiteral("Ready"));
        QCOMPARE(frame.GetSecondPaneText(), QStringLiteral("0 item"));
        // An EndBusy without a BeginBusy changes nothing.
        frame.SetStatusText(CString(u"Custom"));
        // A second EndBusy after the busy state has ended leaves the custom text alone instead of
        // resetting it to "Ready".
        app.EndBusy();
        QCOMPARE(frame.GetMessageText(), QStringLiteral("Custom"));
        app.ExitInstance();
    }

    // Forty files are made so that a scan stopped early is visible as a count below 40.
    void escCancelsALongScan()
    {
        CAppTestEnv env;
        const QString strFolder = env.MakeFolder(QStringLiteral("many"), 40);
        CApp app;
        QVERIFY(app.InitInstance(Args({env.PathOf(QStringLiteral("many/track000.mp3"))})));
        CMainFrame& frame = *app.GetMainFrame();
        // The list is emptied first, so the count that follows measures only what AddFolder added.
        frame.ClearFileList();
        // The key waits in the queue; the scan's first poll finds it.
        QCoreApplication::postEvent(
            frame.GetFileView(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        // AddFolder runs to its return in this call. The queued Esc stops it, so it comes back
        // with the cancel flag set, fewer than 40 items, and the busy state already ended.
        frame.AddFolder(ToCString(strFolder), FALSE, nullptr);
        QVERIFY(app.IsCancelRequested());
        QVERIFY(frame.GetFileView()->GetItemCount() < 40);
        QVERIFY(!app.IsBusy());
        // Without Esc the same scan runs to its end.
        frame.ClearFileList();
        // The same folder without an Esc yields all 40, so the first short count came from the
        // cancel and not from the scan itself.
        frame.AddFolder(ToCString(strFolder), FALSE, nullptr);
        QCOMPARE(frame.GetFileView()->GetItemCount(), 40);
        app.ExitInstance();
    }

    // Starts on DataDir, which holds a.mp3, so the list has one file to select and remove.
    void commandRouteAndStates()
    {
        CAppTestEnv env;
        env.MakeMp3(QStringLiteral("a.mp3"));
        CApp app;
        QVERIFY(app.InitInstance(Args({env.DataDir()})));
        CMainFrame& frame = *app.GetMainFrame();
        frame.activateWindow();
        // Keyboard shortcuts sent through QTest::keyClick reach the frame only once it is the
        // active window.
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        // These commands must be enabled with no selection in the list.
        for (UINT nID :
             {Cmd::ID_APP_EXIT, Cmd::ID_VIEW_REFRESH, Cmd::ID_VIEW_FOLDERS, Cmd::ID_VERSION_HISTORY,
              Cmd::ID_TERM_OF_USE, Cmd::ID_SELECT_ALL, Cmd::ID_TOOLS_OPTIONS, Cmd::ID_APP_ABOUT})
            QVERIFY(frame.QueryCommandState(nID).bEnabled);
        // The list decides its own commands: Remove from List needs a selection.
        QVERIFY(!frame.QueryCommandState(Cmd::ID_REMOVE_FROM_LIST).bEnabled);
        // RouteCommand passes Select All to the list. Its selection is what turns Remove from List
        // on.
        QVERIFY(frame.RouteCommand(Cmd::ID_SELECT_ALL));
        QVERIFY(frame.QueryCommandState(Cmd::ID_REMOVE_FROM_LIST).bEnabled);
        frame.UpdateCommandUI();
        // The action's enabled state only follows the queried state after UpdateCommandUI.
        QVERIFY(frame.GetAction(Cmd::ID_REMOVE_FROM_LIST)->isEnabled());
        // Triggering the action removes the single selected file, leaving zero items.
        frame.GetAction(Cmd::ID_REMOVE_FROM_LIST)->trigger();
        QCOMPARE(frame.GetFileView()->GetItemCount(), 0);

        // Folders (Ctrl+E) hides and shows the pane; its item is checked while it shows.
        QVERIFY(frame.GetFolderPane()->isVisible());
        // Each Ctrl+E flips the pane. The check mark is read only after UpdateCommandUI, both
        // after hiding and after showing.
        QTest::keyClick(&frame, Qt::Key_E, Qt::ControlModifier);
        QVERIFY(!frame.GetFolderPane()->isVisible());
        frame.UpdateCommandUI();
        QVERIFY(!frame.GetAction(Cmd::ID_VIEW_FOLDERS)->isChecked());
        QTest::keyClick(&frame, Qt::Key_E, Qt::ControlModifier);
        QVERIFY(frame.GetFolderPane()->isVisible());
        frame.UpdateCommandUI();
        QVERIFY(frame.GetAction(Cmd::ID_VIEW_FOLDERS)->isChecked());
        // The toolbar's and status bar's items toggle them.
        frame.GetAction(Cmd::ID_VIEW_TOOLBAR)->trigger();
        // The Toolbar item toggles visibility directly; the second trigger shows the toolbar
        // again.
        QVERIFY(!frame.GetToolBar()->isVisible());
        frame.GetAction(Cmd::ID_VIEW_TOOLBAR)->trigger();
        QVERIFY(frame.GetToolBar()->isVisible());
        app.ExitInstance();
    }

    // Folder r holds three files, and the start lists only other.mp3, so an item count of 3 tells
    // that the refresh loaded r.
    void refreshLoadsTheSelectedFolder()
    {
        CAppTestEnv env;
        const QString strFolder = env.MakeFolder(QStringLiteral("r"), 3);
        const QString strOther = env.MakeMp3(QStringLiteral("other.mp3"));
        CApp app;
        QVERIFY(app.InitInstance(Args({strOther})));
        CMainFrame& frame = *app.GetMainFrame();
        frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        // No folder selected: nothing happens, the list stays.
        frame.GetFolderPane()->GetFolderView()->clearSelection();
        frame.GetFolderPane()->GetFolderView()->setCurrentIndex(QModelIndex());
        // Clearing the selection may still leave the pane reporting a path. The "F5 does nothing"
        // check runs only when it truly reports none.
        if (frame.GetFolderPane()->GetSelectedPath().IsEmpty())
        {
            QTest::keyClick(&frame, Qt::Key_F5);
            QCOMPARE(ListedPaths(frame), QStringList({strOther}));
        }
        QVERIFY(frame.GetFolderPane()->SelectFolder(ToCString(strFolder)));
        // The selected path is compared in the same native spelling that PathOf uses.
        QCOMPARE(ToQString(frame.GetFolderPane()->GetSelectedPath()), strFolder);
        // The frame is activated again before F5, so the key reaches the frame.
        frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QTest::keyClick(&frame, Qt::Key_F5);
        QCOMPARE(frame.GetFileView()->GetItemCount(), 3);
        // Refresh also records the loaded folder as the application's last path.
        QCOMPARE(ToQString(app.m_strLastPath), strFolder);
        // The list was emptied: no sort mark, and the first header click sorts ascending.
        CFileView& view = *frame.GetFileView();
        QCOMPARE(view.GetSortColumn(), -1);
        QHeaderView* pHeader = view.horizontalHeader();
        // Clicks 10 px inside the first header section, halfway down. After the reload the sort
        // column is -1, so this first click sets column 0, ascending.
        QTest::mouseClick(pHeader->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(pHeader->sectionViewportPosition(0) + 10, pHeader->height() / 2));
        QCOMPARE(view.GetSortColumn(), 0);
        QVERIFY(view.IsSortAscending());
        app.ExitInstance();
    }

    // Paths joined with "|" in one argument are listed in the order given, b before a. The second
    // argument c is not listed.
    void startsWithCommandLineFiles()
    {
        CAppTestEnv env;
        const QString a = env.MakeMp3(QStringLiteral("a.mp3"));
        const QString b = env.MakeMp3(QStringLiteral("b.mp3"));
        const QString c = env.MakeMp3(QStringLiteral("c.mp3"));
        CApp app;
        // One argument joins the paths with "|"; a second plain argument is ignored.
        QVERIFY(app.InitInstance(Args({b + QStringLiteral("|") + a, c})));
        QCOMPARE(ListedPaths(*app.GetMainFrame()), QStringList({b, a}));
        app.ExitInstance();
    }

    void missingCommandLineFileIsReported()
    {
        CAppTestEnv env;
        const QString a = env.MakeMp3(QStringLiteral("a.mp3"));
        CApp app;
        QString strShown;
        // Set before InitInstance, so it fires in the modal loop that InitInstance opens for the
        // missing path.
        QTimer::singleShot(0,
                           [&strShown]
                           {
                               QWidget* pModal = QApplication::activeModalWidget();
                               if (pModal)
                               {
                                   strShown = pModal->objectName();
                                   pModal->close();
                               }
                           });
        QVERIFY(app.InitInstance(
            Args({a + QStringLiteral("|") + env.PathOf(QStringLiteral("nothing.txt"))})));
        // The missing path brings up a dialog named DiagnosticDialog, yet the start still succeeds
        // and lists the path that exists.
        QCOMPARE(strShown, QStringLiteral("DiagnosticDialog"));
        QCOMPARE(ListedPaths(*app.GetMainFrame()), QStringList({a}));
        app.ExitInstance();
    }

    void startsInTheStartFolder()
    {
        CAppTestEnv env;
        // "last" holds 2 files and "user" holds 3, so the item count tells which folder a start
        // opened.
        const QString strLast = env.MakeFolder(QStringLiteral("last"), 2);
        const QString strUser = env.MakeFolder(QStringLiteral("user"), 3);
        {
            // The store is written and released inside its own scope, before any CApp reads it.
            const std::unique_ptr<IProfileStore> pStore = CAppTestEnv::OpenProgramStore();
            pStore->WriteProfileString(CString(u"Settings"), CString(u"LastPath"),
                                       ToCString(strLast));
            pStore->WriteProfileString(CString(u"Settings"), CString(u"UserPath"),
                                       ToCString(strUser));
        }
        {
            CApp app;
            // No arguments: the start folder comes from the stored settings, here LastPath, since
            // the first count is 2.
            QVERIFY(app.InitInstance({}));
            QCOMPARE(app.GetMainFrame()->GetFileView()->GetItemCount(), 2);
            // The pane shows the start folder selected.
            QCOMPARE(ToQString(app.GetMainFrame()->GetFolderPane()->GetSelectedPath()), strLast);
            // Set before ExitInstance so it is saved. The next start then opens UserPath and shows
            // 3 items.
            app.m_bContinueFromLastPath = FALSE;
            app.ExitInstance();
        }
        CApp app;
        QVERIFY(app.InitInstance({}));
        QCOMPARE(app.GetMainFrame()->GetFileView()->GetItemCount(), 3);
        app.ExitInstance();
    }

    void settingsKeptBetweenStarts()
    {
        CAppTestEnv env;
        const QString a = env.MakeMp3(QStringLiteral("a.mp3"));
        QByteArray geometry;
        {
            CApp app;
            QVERIFY(app.InitInstance(Args({a})));
            // A fresh profile starts with write version 3. Setting 4 shows the value was read
            // back, not a default.
            QCOMPARE(app.m_nID3v2WriteVersion, 3);
            app.m_nID3v2WriteVersion = 4;
            app.m_strUserPath = CString(u"/srv/music");
            CMainFrame& frame = *app.GetMainFrame();
            frame.resize(640, 480);
            // Hides the folder pane so its visibility can be checked as restored.
            frame.GetAction(Cmd::ID_VIEW_FOLDERS)->trigger();
            QVERIFY(!frame.GetFolderPane()->isVisible());
            // ExitInstance saves the settings, which must then exist in the store.
            app.ExitInstance();
        }
        QVERIFY(env.HasProgramSettings());
        CApp app;
        QVERIFY(app.InitInstance(Args({a})));
        QCOMPARE(app.m_nID3v2WriteVersion, 4);
        QCOMPARE(ToQString(app.m_strUserPath), QStringLiteral("/srv/music"));
        // Size, write version, user path and pane visibility all return at the second start.
        QCOMPARE(app.GetMainFrame()->size(), QSize(640, 480));
        QVERIFY(!app.GetMainFrame()->GetFolderPane()->isVisible());
        app.ExitInstance();
    }

    void registrationRunHasNoWindow()
    {
        CAppTestEnv env;
        // Three spellings of a registration switch. Each start builds no main window, records a
        // non-zero registration command, and ExitInstance returns 0.
        for (const QString& strSwitch : {QStringLiteral("-install"), QStringLiteral("/Install"),
                                         QStringLiteral("-DisableShellIntegration")})
        {
            CApp app;
            QVERIFY(app.InitInstance(Args({env.DataDir(), strSwitch})));
            QVERIFY(!app.GetMainFrame());
            QVERIFY(app.GetRegistrationCommand() != 0);
            QCOMPARE(app.ExitInstance(), 0);
        }
        // Neither loaded nor saved: no settings.
        QVERIFY(!env.HasProgramSettings());
    }

    void dropAddsFilesAndFolders()
    {
        CAppTestEnv env;
        const QString a = env.MakeMp3(QStringLiteral("a.mp3"));
        const QString strFolder = env.MakeFolder(QStringLiteral("d"), 2);
        CApp app;
        QVERIFY(app.InitInstance(Args({a})));
        CMainFrame& frame = *app.GetMainFrame();
        // The drop carries folder d first and then a, which is already listed.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(strFolder), QUrl::fromLocalFile(a)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        // sendEvent delivers at once. The frame must accept the enter event for these local file
        // URLs.
        QCoreApplication::sendEvent(&frame, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&frame, &drop);
        // a stays in first place and is not listed again. The folder's files follow in name order.
        QCOMPARE(ListedPaths(frame), QStringList({a, env.PathOf(QStringLiteral("d/track000.mp3")),
                                                  env.PathOf(QStringLiteral("d/track001.mp3"))}));
        app.ExitInstance();
    }

    void fileOpenRequestReplacesTheList()
    {
        CAppTestEnv env;
        const QString a = env.MakeMp3(QStringLiteral("a.mp3"));
        const QString b = env.MakeMp3(QStringLiteral("b.mp3"));
        CApp app;
        QVERIFY(app.InitInstance(Args({a})));
        CMainFrame& frame = *app.GetMainFrame();
        QVERIFY(CSingleInstance::WriteHandOverFile({ToCString(b)}));
        // A valid hand-over replaces the list with b.
        frame.OnFileOpenMessage();
        QCOMPARE(ListedPaths(frame), QStringList({b}));
        // Read once: the list goes, and a missing list empties the window's list all the same.
        QVERIFY(!QFileInfo::exists(ToQString(CSingleInstance::GetHandOverPath())));
        // The list file was removed when it was read. A second message finds no list and still
        // empties the window's list.
        frame.OnFileOpenMessage();
        QCOMPARE(frame.GetFileView()->GetItemCount(), 0);
        app.ExitInstance();
    }

    void fileOpenRequestIgnoresAListThatIsNotTheUsers()
    {
#ifdef _WIN32
        QSKIP("Linux's file ownership");
#else
        CAppTestEnv env;
        const QString a = env.MakeMp3(QStringLiteral("a.mp3"));
        const QString b = env.MakeMp3(QStringLiteral("b.mp3"));
        CApp app;
        QVERIFY(app.InitInstance(Args({a})));
        CMainFrame& frame = *app.GetMainFrame();
        // The hand-over file's path is where the link is placed.
        const QString strList = ToQString(CSingleInstance::GetHandOverPath());
        // A link in the list's place, to a list that names b.
        const QString strOther = env.PathOf(QStringLiteral("other.lst"));
        QFile other(strOther);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write(QFile::encodeName(b) + '\n');
        other.close();
        // A symbolic link at the list's place pointing to a file that names b. The message leaves
        // the list empty, so the link's target is not taken, yet the window's list is cleared.
        QVERIFY(QFile::link(strOther, strList));
        frame.OnFileOpenMessage();
        QCOMPARE(frame.GetFileView()->GetItemCount(), 0);
        // Removes the link so the real list can be written at the same path.
        QFile::remove(strList);
        // Only a process running as uid 0 can give the file another owner, so this part runs only
        // then.
        if (::geteuid() == 0)
        {
            // Another user's list.
            QVERIFY(CSingleInstance::WriteHandOverFile({ToCString(b)}));
            // Owner and group 65534 differ from the process's uid 0, so the list is not the user's
            // and must be ignored.
            QCOMPARE(::chown(QFile::encodeName(strList).constData(), 65534, 65534), 0);
            frame.OnFileOpenMessage();
            QCOMPARE(frame.GetFileView()->GetItemCount(), 0);
        }
        app.ExitInstance();
#endif
    }

    void handOverWaitsWhileBusy()
    {
        CAppTestEnv env;
        const QString a = env.MakeMp3(QStringLiteral("a.mp3"));
        const QString b = env.MakeMp3(QStringLiteral("b.mp3"));
        CApp app;
        QVERIFY(app.InitInstance(Args({a})));
        CMainFrame& frame = *app.GetMainFrame();
        QVERIFY(CSingleInstance::WriteHandOverFile({ToCString(b)}));

        // Busy before the request, so the hand-over arrives during the operation.
        app.BeginBusy();
        CHandOverRequest request;
        QVERIFY(request.Send());
        // The operation's steps let events run: the request arrives but is not carried out.
        for (int i = 0; i < 50; ++i)
        {
            // Each step calls IsCancelRequested as a busy operation would, which lets the request
            // be read but not carried out.
            app.IsCancelRequested();
            QTest::qWait(1);
        }
        QCOMPARE(ListedPaths(frame), QStringList({a}));
        QCOMPARE(request.IsAnswered(), CHandOverRequest::ANSWERED_WHEN_READ);
        // Ending the busy state releases the deferred hand-over: answered first, then the list
        // becomes b.
        app.EndBusy();
        QVERIFY(QTest::qWaitFor([&request] { return request.IsAnswered(); }, 30000));
        QTRY_COMPARE_WITH_TIMEOUT(ListedPaths(frame), QStringList({b}), 30000);
        app.ExitInstance();
    }

    void helpTextsOpenBesideTheProgram()
    {
        CAppTestEnv env;
        CApp app;
        // Help files are looked up beside the program, in the application's directory.
        QVERIFY(app.InitInstance(Args({env.DataDir()})));
#ifdef _WIN32
        // The shell opens them, which nothing here can watch; a missing file brings the
        // shell's reason, in the system's words.
        const QString strDir = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
        QString strText;
        CloseNextDialog(&strText);
        app.OpenProgramFile(CString(u"NoSuchHelp.txt"));
        const QString strHead = strDir + QStringLiteral("\\NoSuchHelp.txt\n\n");
        QVERIFY2(strText.startsWith(strHead) && strText.size() > strHead.size() &&
                     !strText.contains(u'%'),
                 qPrintable(strText));
#else
        // Takes over "file" URLs, so no desktop program is started, and records which files would
        // open.
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        app.GetMainFrame()->GetAction(Cmd::ID_VERSION_HISTORY)->trigger();
        app.GetMainFrame()->GetAction(Cmd::ID_TERM_OF_USE)->trigger();
        // Unset while catcher still exists, since the handler is called through catcher.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        const QString strDir = QCoreApplication::applicationDirPath();
        QCOMPARE(catcher.m_urls,
                 QList<QUrl>({QUrl::fromLocalFile(strDir + QStringLiteral("/VersionHistory.txt")),
                              QUrl::fromLocalFile(strDir + QStringLiteral("/TermOfUse.txt"))}));
        // A missing file: an error box names the path and the reason.
        QString strText;
        CloseNextDialog(&strText);
        app.OpenProgramFile(CString(u"NoSuchHelp.txt"));
        // The box text is the full path, a blank line, and then the system's text for a missing
        // file.
        QCOMPARE(strText, strDir + QStringLiteral("/NoSuchHelp.txt\n\nNo such file or directory"));
#endif
        app.ExitInstance();
    }
};

// Each private slot runs as one test with a fresh CAppTestEnv, so settings do not carry from test
// to test.
QTEST_MAIN(MainFrameTest)
#include "MainFrameTest.moc"
