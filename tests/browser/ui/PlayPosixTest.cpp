// Play and Open File Location: what the list hands to the desktop (recorded, nothing started),
// the temporary playlist's bytes, and the error box when nothing could be opened.
#include "UiFiles.h"

#include "app/BusyState.h"
#include "base/ProfileStore.h"
#include "browser/FileAssocData.h"
#include "browser/Playlist.h"
#include "browser/ui/DiagnosticDialog.h"
#include "browser/ui/FileView.h"
#include "browser/ui/FileViewCommands.h"
#include "browser/ui/QtString.h"
#include "res/StringTable.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <memory>
#include <sys/stat.h>

using Fixtures::CTempDir;

namespace
{

// Returns the file's bytes, or the marker "<missing>" when it cannot be opened, so a comparison
// against expected contents fails with a value that shows what went wrong rather than matching an
// empty file.
QByteArray ReadAll(const QString& strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

// The message boxes shown meanwhile, closed at once.
struct tagBOXES
{
    // The three lists run in parallel: entry n of each holds the text, title and icon of the n-th
    // message box the command showed, in the order they appeared.
    QStringList arrTexts;
    QStringList arrTitles;
    QList<QMessageBox::Icon> arrIcons;
};

} // namespace

class PlayTest : public QObject
{
    Q_OBJECT

private:
    // Created anew in init and dropped in cleanup, so every test starts with its own run folder
    // and the same three files in music.
    std::unique_ptr<CTempDir> m_pDir;
    CBusyState m_busy;
    CMemoryProfileStore m_profile;
    std::unique_ptr<CFileView> m_pView;
    // Owned by the view.
    UiFiles::CRecordingLauncher* m_pLauncher = nullptr;
    // The run folder's path as put into XDG_RUNTIME_DIR; the temporary playlist is expected under
    // it, in a "tagwright" subfolder.
    QByteArray m_runtimeDir;

    QString PathOf(const std::string& strName) const
    {
        return QString::fromStdString(m_pDir->PathOf(strName).string());
    }

    // Selects the rows, then moves the current index with NoUpdate so the selection stays as
    // given; the current item may therefore lie outside the selection, which Open File Location
    // depends on.
    void Select(const std::vector<int>& arrRows, int nCurrent)
    {
        m_pView->SelectRows(arrRows);
        m_pView->selectionModel()->setCurrentIndex(m_pView->model()->index(nCurrent, 0),
                                                   QItemSelectionModel::NoUpdate);
    }

    // Runs the command with every message box recorded and closed.
    tagBOXES Run(UINT nID)
    {
        // The handler lives only for this call. Its lambda fills boxes by reference and accepts
        // each message box, so the command's modal loop returns and the test does not hang.
        tagBOXES boxes;
        UiFiles::CModalHandler handler(
            [&](QWidget* pModal)
            {
                if (auto* pBox = qobject_cast<QMessageBox*>(pModal))
                {
                    boxes.arrTexts.append(pBox->text());
                    boxes.arrTitles.append(pBox->windowTitle());
                    boxes.arrIcons.append(pBox->icon());
                    pBox->accept();
                }
            });
        m_pView->OnCommand(nID);
        return boxes;
    }

    // Expected location of the playlist Play writes for several files: the run folder, then
    // "tagwright/Tagwright.m3u".
    QString TempPlaylist() const
    {
        return QString::fromUtf8(m_runtimeDir) + QStringLiteral("/tagwright/Tagwright.m3u");
    }

private slots:
    // Runs once, before init of the first test.
    void initTestCase() { UiFiles::PrepareRuntimeDir(); }

    void init()
    {
        m_pDir = std::make_unique<CTempDir>();
        // A temporary folder of this test's own, so no other program's run touches its playlist.
        std::filesystem::create_directories(m_pDir->PathOf("run"));
        ::chmod(m_pDir->PathOf("run").c_str(), 0700);
        // The folder was made owner-only (mode 0700) just above; the path is kept as bytes for
        // qputenv and for building expected paths.
        m_runtimeDir = QByteArray::fromStdString(m_pDir->PathOf("run").string());
        qputenv("XDG_RUNTIME_DIR", m_runtimeDir);
        std::filesystem::create_directories(m_pDir->PathOf("music"));
        // Listed in name order, so row 0 is a.mp3, row 1 is "b c.mp3" and row 2 the third file;
        // the tests below rely on these row numbers.
        QVERIFY(UiFiles::WriteMp3(*m_pDir, "music/a.mp3", {u"A", u"X", u"", u"", 0}));
        QVERIFY(UiFiles::WriteMp3(*m_pDir, "music/b c.mp3", {u"B", u"X", u"", u"", 0}));
        QVERIFY(
            UiFiles::WriteMp3(*m_pDir, "music/\xC3\xA9t\xC3\xA9.mp3", {u"C", u"X", u"", u"", 0}));
        m_pView = std::make_unique<CFileView>(m_busy, &m_profile);
        // The view takes ownership of the launcher; the raw pointer is kept only to read what the
        // launcher recorded.
        auto pLauncher = std::make_unique<UiFiles::CRecordingLauncher>();
        m_pLauncher = pLauncher.get();
        m_pView->SetDesktopLauncher(std::move(pLauncher));
        m_pView->resize(700, 300);
        m_pView->show();
        QVERIFY(m_pView->AddFolder(m_pDir->StrPathOf("music"), FALSE, nullptr));
        QCOMPARE(m_pView->GetItemCount(), 3);
    }

    void cleanup()
    {
        // The view goes first because it owns the launcher; m_pLauncher dangles from here and is
        // cleared, and the folder is removed last, after nothing uses its files.
        m_pView.reset();
        m_pLauncher = nullptr;
        m_pDir.reset();
    }

    // The new file becomes row 3. With two rows selected Play goes through the playlist: only
    // a.mp3 is written into it, the playlist is still opened, and the line-break name is reported
    // once in the diagnostics dialog.
    void aNameWithALineBreakIsListedNotLeftOutSilently()
    {
        QVERIFY(UiFiles::WriteMp3(*m_pDir, "music/two\nlines.mp3", {u"D", u"X", u"", u"", 0}));
        QVERIFY(m_pView->AddFile(m_pDir->StrPathOf("music/two\nlines.mp3")));
        Select({0, 3}, 0);
        QStringList arrLines;
        UiFiles::CModalHandler handler(
            [&](QWidget* pModal)
            {
                if (auto* pDiag = qobject_cast<CDiagnosticDialog*>(pModal))
                {
                    for (const CString& strLine : pDiag->GetMessages())
                        arrLines.append(ToQString(strLine));
                    pDiag->accept();
                }
            });
        m_pView->OnCommand(Cmd::ID_PLAY);
        QCOMPARE(m_pLauncher->m_arrOpened, QList<QUrl>{QUrl::fromLocalFile(TempPlaylist())});
        QCOMPARE(ReadAll(TempPlaylist()), "#EXTM3U\r\n" + PathOf("music/a.mp3").toUtf8() + "\r\n");
        QCOMPARE(arrLines,
                 QStringList(ToQString(Res::FormatResourceString(
                     Res::IDS_NAME_HAS_LINE_BREAK, m_pDir->StrPathOf("music/two\nlines.mp3")))));
    }

    void playOneFileOpensTheFileItself()
    {
        // Row 1 alone: the file's own URL, space included, goes to the launcher and no playlist is
        // written.
        Select({1}, 1);
        const tagBOXES boxes = Run(Cmd::ID_PLAY);
        QVERIFY(boxes.arrTexts.isEmpty());
        QCOMPARE(m_pLauncher->m_arrOpened,
                 QList<QUrl>{QUrl::fromLocalFile(PathOf("music/b c.mp3"))});
        // No playlist is needed for one file.
        QVERIFY(!QFile::exists(TempPlaylist()));
    }

    void playSeveralGoesThroughTheTemporaryPlaylist()
    {
        // Checks the path the program computes against the one this test derives from
        // XDG_RUNTIME_DIR.
        QCOMPARE(ToQString(GetTempPlaylistPath()), TempPlaylist());
        // Rows 0 and 2 in list order, the current item elsewhere; UTF-8 although ".m3u".
        Select({2, 0}, 1);
        // Expected: header, then rows 0 and 2 in list order although row 2 was selected first,
        // each line ended by CR LF.
        tagBOXES boxes = Run(Cmd::ID_PLAY);
        QVERIFY(boxes.arrTexts.isEmpty());
        QCOMPARE(m_pLauncher->m_arrOpened, QList<QUrl>{QUrl::fromLocalFile(TempPlaylist())});
        const QString strFirst = ToQString(m_pView->GetRecord(0)->GetFullPath());
        const QString strLast = ToQString(m_pView->GetRecord(2)->GetFullPath());
        QVERIFY(strLast.endsWith(QString::fromUtf8("\xC3\xA9t\xC3\xA9.mp3")));
        QCOMPARE(ReadAll(TempPlaylist()),
                 "#EXTM3U\r\n" + strFirst.toUtf8() + "\r\n" + strLast.toUtf8() + "\r\n");
        // Private to the user.
        QCOMPARE(QFile::permissions(QString::fromUtf8(m_runtimeDir) + "/tagwright") &
                     (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());

        // The next Play writes it afresh.
        Select({0, 1}, 0);
        // Rows 0 and 1 now: the playlist is rewritten rather than added to, and the launcher has
        // been called twice in all.
        boxes = Run(Cmd::ID_PLAY);
        QVERIFY(boxes.arrTexts.isEmpty());
        QCOMPARE(ReadAll(TempPlaylist()), "#EXTM3U\r\n" + strFirst.toUtf8() + "\r\n" +
                                              PathOf("music/b c.mp3").toUtf8() + "\r\n");
        QCOMPARE(m_pLauncher->m_arrOpened.size(), 2);
    }

    void nothingOpenedGivesTheErrorBox()
    {
        const QString strMessage = QStringLiteral(
            "Couldn't create playlist or play the file. Make sure Windows Media Player or another "
            "appropriate application is installed on your system.");
        // The recording launcher now reports failure. For one file and for three, exactly one open
        // is tried (the file itself or the playlist), followed by one critical box titled with the
        // application's title.
        m_pLauncher->m_bOpenSucceeds = false;
        for (const std::vector<int>& arrRows : {std::vector<int>{0}, std::vector<int>{0, 1, 2}})
        {
            m_pLauncher->m_arrOpened.clear();
            Select(arrRows, 0);
            const tagBOXES boxes = Run(Cmd::ID_PLAY);
            QCOMPARE(m_pLauncher->m_arrOpened.size(), 1);
            QCOMPARE(boxes.arrTexts, QStringList{strMessage});
            QCOMPARE(boxes.arrIcons, QList<QMessageBox::Icon>{QMessageBox::Critical});
            QCOMPARE(boxes.arrTitles,
                     QStringList{ToQString(Res::LoadResourceString(Res::IDS_APP_TITLE))});
        }

        // The playlist cannot be written (its name is taken by a folder): nothing is opened,
        // not even an old playlist, and the box says so.
        m_pLauncher->m_bOpenSucceeds = true;
        m_pLauncher->m_arrOpened.clear();
        // Removing the old playlist and making a folder at its path makes the write fail; the
        // launcher list must stay empty.
        QFile::remove(TempPlaylist());
        std::filesystem::create_directories(TempPlaylist().toStdString());
        Select({0, 2}, 0);
        const tagBOXES boxes = Run(Cmd::ID_PLAY);
        QVERIFY(m_pLauncher->m_arrOpened.isEmpty());
        QCOMPARE(boxes.arrTexts, QStringList{strMessage});
    }

    void playNeedsASelection()
    {
        // With no selection both commands are disabled; neither OnCommand nor the direct handlers
        // reach the launcher or create the playlist.
        m_pView->selectionModel()->clearSelection();
        QVERIFY(!m_pView->IsCommandEnabled(Cmd::ID_PLAY));
        QVERIFY(!m_pView->IsCommandEnabled(Cmd::ID_OPEN_FILE_LOCATION));
        Run(Cmd::ID_PLAY);
        m_pView->OnPlay();
        Run(Cmd::ID_OPEN_FILE_LOCATION);
        m_pView->OnOpenFileLocation();
        QVERIFY(m_pLauncher->m_arrOpened.isEmpty());
        QVERIFY(m_pLauncher->m_arrShown.isEmpty());
        QVERIFY(!QFile::exists(TempPlaylist()));
    }

    void playFromTheItemMenu()
    {
        // Row 2 alone; only the menu action whose data equals ID_PLAY is triggered, and it opens
        // that file directly.
        Select({2}, 2);
        std::unique_ptr<QMenu> pMenu = m_pView->CreateItemMenu();
        for (QAction* pAction : pMenu->actions())
        {
            if (pAction->data().toUInt() == Cmd::ID_PLAY)
                pAction->trigger();
        }
        QCOMPARE(m_pLauncher->m_arrOpened,
                 QList<QUrl>{QUrl::fromLocalFile(ToQString(m_pView->GetRecord(2)->GetFullPath()))});
    }

    void openFileLocationShowsTheFocusedSelectedItem()
    {
        // Row 1 is both selected and current, so its path goes to the launcher's show list and
        // nothing is opened.
        Select({0, 1}, 1);
        Run(Cmd::ID_OPEN_FILE_LOCATION);
        QCOMPARE(m_pLauncher->m_arrShown, QStringList{PathOf("music/b c.mp3")});
        QVERIFY(m_pLauncher->m_arrOpened.isEmpty());

        // The current item is not selected: nothing happens.
        Select({0}, 2);
        QVERIFY(m_pView->IsCommandEnabled(Cmd::ID_OPEN_FILE_LOCATION));
        Run(Cmd::ID_OPEN_FILE_LOCATION);
        QCOMPARE(m_pLauncher->m_arrShown.size(), 1);

        // No file manager took it: the file's folder is opened instead.
        m_pLauncher->m_bFileManager = false;
        // With m_bFileManager false the show request is still recorded, and the view then opens
        // the file's folder as a URL ending in a slash.
        Select({2}, 2);
        const tagBOXES boxes = Run(Cmd::ID_OPEN_FILE_LOCATION);
        QVERIFY(boxes.arrTexts.isEmpty());
        QCOMPARE(m_pLauncher->m_arrShown.size(), 2);
        QCOMPARE(m_pLauncher->m_arrShown.last(), ToQString(m_pView->GetRecord(2)->GetFullPath()));
        QCOMPARE(m_pLauncher->m_arrOpened,
                 QList<QUrl>{QUrl::fromLocalFile(PathOf("music") + QStringLiteral("/"))});
    }

    void commandsReachTheLauncherOnce()
    {
        // One selected file: each command must reach the launcher exactly once, so one open and
        // one show.
        Select({0}, 0);
        Run(Cmd::ID_PLAY);
        Run(Cmd::ID_OPEN_FILE_LOCATION);
        QCOMPARE(m_pLauncher->m_arrOpened.size(), 1);
        QCOMPARE(m_pLauncher->m_arrShown.size(), 1);
    }
};

// QTEST_MAIN supplies main(), creating the application object the widgets need and running each
// private slot as a test.
QTEST_MAIN(PlayTest)
#include "PlayPosixTest.moc"
