// "Tags from File Name" from the main window's list: the dialog over the selection, the fields
// of the matching names written into both tags, a file whose name does not match left as it
// was and listed, the rows shown again and the pattern kept among the recent ones.
#include "AppTestEnv.h"

#include "app/ui/App.h"
#include "app/ui/MainFrame.h"
#include "browser/FileAssocData.h"
#include "browser/ui/DiagnosticDialog.h"
#include "browser/ui/FileView.h"
#include "browser/ui/FileViewCommands.h"
#include "browser/ui/QtString.h"
#include "fixtures/FileBytes.h"
#include "fixtures/Mp3Builder.h"
#include "rename/ui/TagsFromNameDialog.h"
#include "res/StringTable.h"
#include "tags/file/MpegFile.h"
#include "tags/id3v1/ID3v1.h"
#include "tags/id3v2/ID3v2.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>

namespace
{

// An MP3 file of the album with an ID3v1 tag holding only the album's name.
QString MakeTrack(const CAppTestEnv& env, const QString& strName)
{
    // create_directories does nothing when the folder already exists, so each of the four calls
    // can make it.
    std::filesystem::create_directories(QFile::encodeName(env.PathOf("album")).constData());
    Fixtures::CMp3Builder::Id3v1Fields fields;
    fields.m_strAlbum = "Album";
    const QString strPath = env.PathOf(QStringLiteral("album/") + strName);
    // Only the album is set in ID3v1, so title, artist and track start empty; the undo check
    // relies on this when it expects row 0's title to be empty again.
    Fixtures::CMp3Builder().AddFrames({}, 4).AddId3v1(fields).WriteTo(
        QFile::encodeName(strPath).constData());
    return strPath;
}

// Hands every new modal widget to fn once.
class CModalScript : public QObject
{
public:
    // Polling starts from the event loop, not in the constructor, so the first check runs only
    // once the test waits in an event loop, such as a modal dialog's.
    explicit CModalScript(std::function<void(QWidget*)> fn) : m_fn(std::move(fn))
    {
        QTimer::singleShot(0, this, &CModalScript::Check);
    }

private:
    void Check()
    {
        // The next check is scheduled first, so polling goes on even when the QVERIFY below fails
        // and returns from this method.
        QTimer::singleShot(5, this, &CModalScript::Check);
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal || !pModal->isVisible() || m_handled.contains(pModal))
            return;
        // qWaitFor below processes events, so further checks run in the meantime; because the
        // dialog is recorded first, those checks return at once instead of handing it over again.
        m_handled.append(pModal);
        pModal->activateWindow();
        // Keys go to the focus window's widgets, and a dialog counts as active as soon as its
        // owner is (qWaitForWindowActive): wait until the dialog itself has the focus.
        QVERIFY(QTest::qWaitFor([pModal] { return QApplication::activeWindow() == pModal; }));
        m_fn(pModal);
        // A dialog that fn left open is closed so the command can go on instead of waiting for it.
        if (pModal->isVisible() && QApplication::activeModalWidget() == pModal)
            pModal->close();
    }

    std::function<void(QWidget*)> m_fn;
    // QPointers turn null when their dialog is deleted, so a later widget created at the same
    // address is not mistaken for one already handled.
    QList<QPointer<QWidget>> m_handled;
};

} // namespace

class TagsFromNameCommandTest : public QObject
{
    Q_OBJECT

private slots:
    void ctrlShiftF2WritesTheFieldsOfTheMatchingNames()
    {
        CAppTestEnv env;
        const QStringList arrPaths = {MakeTrack(env, QStringLiteral("01 - Artist - Intro.mp3")),
                                      MakeTrack(env, QStringLiteral("02 - Artist - Song.mp3")),
                                      MakeTrack(env, QStringLiteral("03 - Band - Outro.mp3")),
                                      MakeTrack(env, QStringLiteral("Unnamed.mp3"))};
        // Unnamed.mp3 has no " - " parts, so the pattern cannot match it; its bytes are kept to
        // show that it is left as it was.
        const auto unnamed = std::filesystem::path(QFile::encodeName(arrPaths[3]).constData());
        const Fixtures::Bytes before = Fixtures::ReadFileBytes(unnamed);
        // The bytes of all four files, for the byte-for-byte check after undo.
        std::vector<Fixtures::Bytes> arrBefore;
        for (const QString& strPath : arrPaths)
            arrBefore.push_back(Fixtures::ReadFileBytes(
                std::filesystem::path(QFile::encodeName(strPath).constData())));
        CApp app;
        QVERIFY(app.InitInstance(Args({env.PathOf(QStringLiteral("album"))})));
        CFileView& view = *app.GetMainFrame()->GetFileView();
        // The loop below expects rows 0 to 2 to be the files 01, 02 and 03, in that order.
        view.SelectRows({0, 1, 2, 3});

        QStringList arrMessages;
        CModalScript script(
            [&arrMessages](QWidget* pModal)
            {
                // The pattern dialog: the pattern is typed into the combo box's edit field, and
                // Return accepts it.
                if (qobject_cast<CTagsFromNameDialog*>(pModal))
                {
                    QLineEdit* pEdit = pModal->findChild<QComboBox*>()->lineEdit();
                    QTest::keyClicks(pEdit, QStringLiteral("<track> - <artist> - <title>"));
                    QTest::keyClick(pEdit, Qt::Key_Return);
                }
                else if (auto* pDiag = qobject_cast<CDiagnosticDialog*>(pModal))
                {
                    for (const CString& strMessage : pDiag->GetMessages())
                        arrMessages.append(ToQString(strMessage));
                    QTest::keyClick(pModal, Qt::Key_Escape);
                }
            });
        // The main frame must be active and the view focused, or the shortcut would reach another
        // widget.
        app.GetMainFrame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(app.GetMainFrame()));
        view.setFocus();
        // The checks that follow run right after this call, so both dialogs must have been
        // answered by the script while the command was still running.
        QTest::keyClick(&view, Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier);

        // Exactly one message, and it names only the file that did not match.
        QCOMPARE(arrMessages, QStringList{ToQString(Res::FormatResourceString(
                                  Res::IDS_NAME_DOES_NOT_MATCH, ToCString(arrPaths[3])))});
        QVERIFY(Fixtures::ReadFileBytes(unnamed) == before);
        const char* const kTitles[] = {"Intro", "Song", "Outro"};
        const char* const kArtists[] = {"Artist", "Artist", "Band"};
        for (int i = 0; i < 3; ++i)
        {
            // Each matching file now has an ID3v2 tag it did not have before, and its ID3v1 tag
            // has the new title and track while keeping the album.
            Tags::CMpegFile file(ToCString(arrPaths[i]), TRUE);
            const Tags::ID3v2Tag::CID3v2* pV2 = file.GetID3v2(FALSE);
            QVERIFY(pV2);
            QCOMPARE(pV2->GetTitle().ToUtf8(), std::string(kTitles[i]));
            QCOMPARE(pV2->GetArtist().ToUtf8(), std::string(kArtists[i]));
            QCOMPARE(pV2->GetTrack(), i + 1);
            const Tags::ID3v1Tag::CID3v1* pV1 = file.GetID3v1(FALSE);
            QVERIFY(pV1);
            QCOMPARE(pV1->GetTitle().ToUtf8(), std::string(kTitles[i]));
            QCOMPARE(pV1->GetAlbum().ToUtf8(), std::string("Album"));
            QCOMPARE(pV1->m_nTrack, i + 1);
            // The row shows the new title, so the records were read again after writing.
            QCOMPARE(ToQString(view.GetRecord(i)->m_strTitle), QString::fromLatin1(kTitles[i]));
        }
        // The pattern that was used is stored once among the recent patterns.
        QCOMPARE(app.m_arrNamePatterns.size(), size_t{1});
        QCOMPARE(ToQString(app.m_arrNamePatterns.front()),
                 QStringLiteral("<track> - <artist> - <title>"));

        // Ctrl+Z: every file as it was, byte for byte, and the rows with it.
        app.GetMainFrame()->UpdateCommandUI();
        QCOMPARE(app.GetMainFrame()->GetAction(Cmd::ID_EDIT_UNDO)->text(),
                 QStringLiteral("&Undo Tags from File Name (3 files)\tCtrl+Z"));
        app.GetMainFrame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(app.GetMainFrame()));
        QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
        // Undo restores every file's bytes, including the unmatched file that was never touched.
        for (int i = 0; i < arrPaths.size(); ++i)
            QVERIFY(Fixtures::ReadFileBytes(std::filesystem::path(
                        QFile::encodeName(arrPaths[i]).constData())) == arrBefore[size_t(i)]);
        // Row 0's title is empty again, as it was when only the album was set.
        QCOMPARE(ToQString(view.GetRecord(0)->m_strTitle), QString());
        app.ExitInstance();
    }
};

QTEST_MAIN(TagsFromNameCommandTest)
#include "TagsFromNameCommandTest.moc"
