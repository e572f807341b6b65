// A folder loaded into the file list is laid out before painting resumes, so that the list is
// painted once in its new shape rather than once more when its scroll bar appears.
#include "UiFiles.h"

#include "app/BusyState.h"
#include "base/ProfileStore.h"
#include "browser/ui/FileView.h"

#include <QScrollBar>
#include <QTest>

#include <memory>
#include <string>

class FileViewLoadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { UiFiles::PrepareRuntimeDir(); }

    void aLoadedFolderIsLaidOutWhenPaintingResumes()
    {
        Fixtures::CTempDir dir;
        for (int n = 0; n < 40; ++n)
            QVERIFY(UiFiles::WriteMp3(dir, "track" + std::to_string(n) + ".mp3", {}));
        UiFiles::CTestBusyHost host;
        CBusyState busy(&host);
        CMemoryProfileStore profile;
        CFileView view(busy, &profile);
        view.resize(600, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.verticalScrollBar()->maximum(), 0);

        // No event has run since the load: the scroll range already spans the new rows.
        QVERIFY(view.AddFolder(dir.StrPath(), FALSE, nullptr));
        QCOMPARE(view.GetItemCount(), 40);
        QVERIFY(view.updatesEnabled());
        QVERIFY(view.verticalScrollBar()->maximum() > 0);

        // The same after the list was emptied and loaded again.
        view.DeleteAllItems();
        QVERIFY(view.AddFolder(dir.StrPath(), FALSE, nullptr));
        QVERIFY(view.verticalScrollBar()->maximum() > 0);
    }
};

QTEST_MAIN(FileViewLoadTest)
#include "FileViewLoadTest.moc"
