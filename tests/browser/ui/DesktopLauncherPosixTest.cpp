// The file manager request of Open File Location over a real, private D-Bus: a bus daemon of
// the test's own, with a stand-in file manager registered on it.
#include "UiFiles.h"

#include "browser/ui/DesktopLauncher.h"

#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <memory>

// Answers ShowItems as a file manager would and keeps what it was asked.
class CFakeFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    // Filled in by ShowItems. QTRY_COMPARE polls m_nCalls while the call crosses the bus.
    QStringList m_arrItems;
    QString m_strStartupId;
    int m_nCalls = 0;

public slots:
    // ExportAllSlots makes this slot a D-Bus method of the interface named in Q_CLASSINFO, so a
    // ShowItems call sent to org.freedesktop.FileManager1 reaches it.
    void ShowItems(const QStringList& arrUris, const QString& strStartupId)
    {
        ++m_nCalls;
        m_arrItems = arrUris;
        m_strStartupId = strStartupId;
    }
};

class DesktopLauncherTest : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that it is made in initTestCase and removed in cleanupTestCase. This
    // happens only after the daemon has stopped, since the bus's socket lives in this folder.
    std::unique_ptr<Fixtures::CTempDir> m_pDir;
    QProcess m_daemon;
    QString m_strAddress;

private slots:
    void initTestCase()
    {
        UiFiles::PrepareRuntimeDir();
        m_pDir = std::make_unique<Fixtures::CTempDir>();
        // A bus that starts no services: only what the test registers is there.
        const QString strConfig = QString::fromStdString(m_pDir->PathOf("bus.conf").string());
        // The session bus listens on a Unix socket in the temporary folder and allows every send
        // and every name. It has no service files, so nothing but the test's own objects can
        // answer.
        QFile config(strConfig);
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral(
                         "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                         "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/"
                         "busconfig.dtd\">\n<busconfig><type>session</type>"
                         "<listen>unix:dir=%1</listen><auth>EXTERNAL</auth>"
                         "<policy context=\"default\">"
                         "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                         "<allow eavesdrop=\"true\"/>"
                         "<allow own=\"*\"/></policy></busconfig>\n")
                         .arg(QString::fromStdString(m_pDir->GetPath().string()))
                         .toUtf8());
        config.close();
        // --nofork keeps the daemon a child of QProcess, so terminate stops it. --print-address
        // writes the bus address as a line on standard output.
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                        QStringLiteral("--config-file=") + strConfig});
        // waitForStarted is false when the program cannot be run.
        if (!m_daemon.waitForStarted())
            QSKIP("dbus-daemon is not installed");
        // Reads until a whole line has arrived, or until waiting fails; readLine then takes the
        // address.
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead())
        {
        }
        m_strAddress = QString::fromUtf8(m_daemon.readLine()).trimmed();
        QVERIFY(!m_strAddress.isEmpty());
        // There are two named connections to the one bus: "launcher" for CDesktopLauncher and
        // "filemanager" for the fake. The request therefore travels through the daemon, as between
        // two processes.
        QVERIFY(
            QDBusConnection::connectToBus(m_strAddress, QStringLiteral("launcher")).isConnected());
        QVERIFY(QDBusConnection::connectToBus(m_strAddress, QStringLiteral("filemanager"))
                    .isConnected());
    }

    void cleanupTestCase()
    {
        // Both connections are dropped before the daemon is terminated.
        QDBusConnection::disconnectFromBus(QStringLiteral("launcher"));
        QDBusConnection::disconnectFromBus(QStringLiteral("filemanager"));
        if (m_daemon.state() != QProcess::NotRunning)
        {
            m_daemon.terminate();
            m_daemon.waitForFinished();
        }
        m_pDir.reset();
    }

    void fileManagerShowsTheItem()
    {
        CFakeFileManager manager;
        QDBusConnection bus(QStringLiteral("filemanager"));
        // The object path and the service name are in place before ShowItem, so the call finds an
        // owner.
        QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                   QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.FileManager1")));

        CDesktopLauncher launcher(QStringLiteral("launcher"));
        int nFailures = 0;
        // The spaces, accented letters and "#" in the path must all arrive percent-encoded in the
        // file URI.
        launcher.ShowItem(QStringLiteral("/music/new songs/\u00E9t\u00E9 #1.mp3"),
                          [&] { ++nFailures; });
        QTRY_COMPARE(manager.m_nCalls, 1);
        // One URI, encoded; no start-up id.
        QCOMPARE(manager.m_arrItems,
                 QStringList{"file:///music/new%20songs/%C3%A9t%C3%A9%20%231.mp3"});
        QVERIFY(manager.m_strStartupId.isEmpty());
        // Gives any late error reply a chance to run the failure callback before checking that it
        // never ran.
        QCoreApplication::processEvents();
        QCOMPARE(nFailures, 0);

        // The name and the object are removed, so the next test finds no file manager on the bus.
        QVERIFY(bus.unregisterService(QStringLiteral("org.freedesktop.FileManager1")));
        bus.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
    }

    void noFileManagerRunsTheFallback()
    {
        CDesktopLauncher launcher(QStringLiteral("launcher"));
        int nFailures = 0;
        // No one owns the file manager's name, so the bus answers with an error. The callback runs
        // only when that reply is processed.
        launcher.ShowItem(QStringLiteral("/music/a.mp3"), [&] { ++nFailures; });
        // Not at once: the bus answers later.
        QCOMPARE(nFailures, 0);
        QTRY_COMPARE(nFailures, 1);

        // No bus at all: at once.
        CDesktopLauncher offline(QStringLiteral("no such connection"));
        offline.ShowItem(QStringLiteral("/music/a.mp3"), [&] { ++nFailures; });
        QCOMPARE(nFailures, 2);
    }
};

QTEST_MAIN(DesktopLauncherTest)
#include "DesktopLauncherPosixTest.moc"
