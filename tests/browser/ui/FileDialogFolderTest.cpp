// Where the file dialogs open: the folder last used while it exists, else the user's music
// folder; and the playlist dialog keeps the folder of the file chosen in it.
#include "UiFiles.h"

#include "base/UserFolders.h"
#include "browser/ui/FileDialogFolder.h"
#include "browser/ui/PlaylistFileDialog.h"
#include "browser/ui/QtString.h"
#include "fixtures/TempDir.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <filesystem>

class FileDialogFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        UiFiles::PrepareRuntimeDir();
        std::filesystem::create_directories(m_dir.PathOf("home/Music"));
        std::filesystem::create_directories(m_dir.PathOf("lists"));
        qputenv("HOME", QFile::encodeName(Path("home")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Path("home/.config")));
    }

    void startsInTheLastFolderElseTheMusicFolder()
    {
        CString strLast;
        const CFileDialogFolder folder([&] { return strLast; },
                                       [&](const CString& str) { strLast = str; });
        QCOMPARE(folder.GetStartFolder(), MusicFolder());
        QCOMPARE(CFileDialogFolder().GetStartFolder(), MusicFolder());
        strLast = ToCString(Path("lists"));
        QCOMPARE(folder.GetStartFolder(), Path("lists"));
        // A folder that has gone, or a relative one, is no place to start.
        strLast = ToCString(Path("gone"));
        QCOMPARE(folder.GetStartFolder(), MusicFolder());
        strLast = u"lists";
        QCOMPARE(folder.GetStartFolder(), MusicFolder());
        folder.Remember(Path("lists/a.m3u"));
        QCOMPARE(ToQString(strLast), QDir::toNativeSeparators(Path("lists")));
    }

    void thePlaylistDialogOpensThereAndKeepsTheChosenFolder()
    {
        CString strLast;
        CPlaylistFileDialog dialog(FALSE);
        dialog.SetFolder(
            CFileDialogFolder([&] { return strLast; }, [&](const CString& str) { strLast = str; }));
        QCOMPARE(dialog.directory().absolutePath(), QDir::fromNativeSeparators(MusicFolder()));
        QTimer::singleShot(0, &dialog,
                           [&]
                           {
                               auto* pName =
                                   dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                               QVERIFY(pName);
                               pName->setText(Path("lists/new.m3u"));
                               QTest::keyClick(pName, Qt::Key_Return);
                           });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(ToQString(strLast), QDir::toNativeSeparators(Path("lists")));

        CPlaylistFileDialog again(FALSE);
        again.SetFolder(CFileDialogFolder([&] { return strLast; }, {}));
        QCOMPARE(again.directory().absolutePath(), Path("lists"));
    }

private:
    // The user's music folder as the program looks it up: on Linux the one under $HOME set
    // above; on Windows the shell's, which no environment variable moves.
    QString MusicFolder() const
    {
#ifdef _WIN32
        return ToQString(UserFolders::GetMusicFolder());
#else
        return Path("home/Music");
#endif
    }

    QString Path(const char* szRelative) const
    {
        return QDir::cleanPath(QString::fromStdString(m_dir.PathOf(szRelative).string()));
    }

    Fixtures::CTempDir m_dir;
};

QTEST_MAIN(FileDialogFolderTest)
#include "FileDialogFolderTest.moc"
