// What comes from outside while the main window is in the middle of something: a later start's
// hand-over while a modal dialog is open, handed-over paths the list does not take, and keys
// typed during a busy operation.
#include "AppTestEnv.h"

#include "app/ui/App.h"
#include "app/ui/MainFrame.h"
#include "app/ui/SingleInstance.h"
#include "browser/ui/FileView.h"
#include "browser/ui/QtString.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace
{

// Turns the frame's listed paths into a QStringList, so a whole list, order included, can be
// checked with a single QCOMPARE against the paths the fixtures returned.
QStringList ListedPaths(CMainFrame& frame)
{
    QStringList paths;
    for (const CString& strPath : frame.GetListedPaths())
        paths << ToQString(strPath);
    return paths;
}

// Counts the Esc key presses that reach it.
class EscCounter : public QObject
{
public:
    int m_nCount = 0;

protected:
    // Counts in event() itself, not through a filter, so only key events posted straight to this
    // object are counted. It still hands every event on to QObject::event.
    bool event(QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(pEvent)->key() == Qt::Key_Escape)
            ++m_nCount;
        return QObject::event(pEvent);
    }
};

// Notes the text a label shows whenever it paints.
class PaintWatch : public QObject
{
public:
    QString m_strPainted;

protected:
    // Returns false, so the label still paints. The text noted is the one the label held at its
    // latest paint, which shows whether a change was painted at once or left to a later event.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint)
            m_strPainted = static_cast<QLabel*>(pWatched)->text();
        return false;
    }
};

} // namespace

class HandOverTest : public QObject
{
    Q_OBJECT

private slots:
    // Hand-over b arrives while an application-modal dialog is open: it must wait, and the list
    // still holds a.
    void handOverWaitsForAModalDialog()
    {
        CAppTestEnv env;
        const QString a = env.MakeMp3(QStringLiteral("a.mp3"));
        const QString b = env.MakeMp3(QStringLiteral("b.mp3"));
        CApp app;
        QVERIFY(app.InitInstance(Args({a})));
        CMainFrame& frame = *app.GetMainFrame();
        QVERIFY(CSingleInstance::WriteHandOverFile({ToCString(b)}));

        QDialog dialog;
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        CHandOverRequest request;
        QVERIFY(request.Send());
        // Fifty 1 ms waits let the loop deliver the request while the dialog is modal. The request
        // counts as answered by now only where the platform answers on reading.
        for (int i = 0; i < 50; ++i)
            QTest::qWait(1);
        QCOMPARE(ListedPaths(frame), QStringList({a}));
        QCOMPARE(request.IsAnswered(), CHandOverRequest::ANSWERED_WHEN_READ);
        // Carried out once the dialog has closed.
        dialog.reject();
        // Once the dialog is closed, the deferred hand-over runs: first the answer comes, then the
        // list becomes exactly b.
        QVERIFY(QTest::qWaitFor([&request] { return request.IsAnswered(); }, 30000));
        QTRY_COMPARE_WITH_TIMEOUT(ListedPaths(frame), QStringList({b}), 30000);
        app.ExitInstance();
    }

    // The handed-over list names an empty text file and a path that was never created, so none of
    // its entries can be listed.
    void handOverOfNothingThatOpensKeepsTheList()
    {
        CAppTestEnv env;
        const QString a = env.MakeMp3(QStringLiteral("a.mp3"));
        const QString strText = env.PathOf(QStringLiteral("notes.txt"));
        QFile text(strText);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.close();
        CApp app;
        QVERIFY(app.InitInstance(Args({a})));
        CMainFrame& frame = *app.GetMainFrame();
        QVERIFY(CSingleInstance::WriteHandOverFile(
            {ToCString(strText), ToCString(env.PathOf(QStringLiteral("gone.mp3")))}));
        QString strShown;
        // OnFileOpenMessage runs synchronously. This zero timer fires inside the modal loop it
        // opens, notes the dialog's object name and closes it so the call can return. If no modal
        // dialog shows, strShown stays empty and the check fails.
        QTimer::singleShot(0,
                           [&strShown]
                           {
                               if (QWidget* pModal = QApplication::activeModalWidget())
                               {
                                   strShown = pModal->objectName();
                                   pModal->close();
                               }
                           });
        frame.OnFileOpenMessage();
        QCOMPARE(strShown, QStringLiteral("DiagnosticDialog"));
        // A hand-over that yields nothing keeps the list, unlike a hand-over that names a valid
        // file, which replaces it.
        QCOMPARE(ListedPaths(frame), QStringList({a}));
        app.ExitInstance();
    }

    void escTwiceWhileBusyLeavesTheSecondForLater()
    {
        CAppTestEnv env;
        CApp app;
        QVERIFY(app.InitInstance(Args({env.MakeMp3(QStringLiteral("a.mp3"))})));
        EscCounter counter;
        app.BeginBusy();
        // The two presses are posted, not sent, so they wait in the queue until something
        // processes events.
        for (int i = 0; i < 2; ++i)
            QCoreApplication::postEvent(
                &counter, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        // While busy, IsCancelRequested drains the queue: the first Esc becomes the cancel
        // request, and neither press reaches the counter.
        QVERIFY(app.IsCancelRequested());
        QCOMPARE(counter.m_nCount, 0);
        app.EndBusy();
        // After EndBusy, one processEvents delivers the held-back second Esc, so the count is
        // exactly 1, not 0 or 2.
        QCoreApplication::processEvents();
        QCOMPARE(counter.m_nCount, 1);
        app.ExitInstance();
    }

    void statusTextPaintsAtOnce()
    {
        CAppTestEnv env;
        CApp app;
        QVERIFY(app.InitInstance(Args({env.MakeMp3(QStringLiteral("a.mp3"))})));
        CMainFrame& frame = *app.GetMainFrame();
        // The frame must be exposed before the label can paint at all; otherwise m_strPainted
        // would stay empty whatever SetStatusText did.
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        auto* pPane = frame.findChild<QLabel*>(QStringLiteral("MessagePane"));
        QVERIFY(pPane);
        PaintWatch watch;
        pPane->installEventFilter(&watch);
        app.BeginBusy();
        // No event runs between the call and the check.
        frame.SetStatusText(CString(u"Reading step 1"));
        // While busy, SetStatusText must repaint the pane synchronously. A paint that was only
        // scheduled would leave m_strPainted empty here.
        QCOMPARE(watch.m_strPainted, QStringLiteral("Reading step 1"));
        app.EndBusy();
        app.ExitInstance();
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs each private slot as one test, in
// declaration order.
QTEST_MAIN(HandOverTest)
#include "HandOverTest.moc"
