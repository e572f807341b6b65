// The "Tags" dialog for one file, driven as a person would: fields, the frame list, the menus,
// the keyboard, and what OK writes to the file on disk.
#include "editor/ui/SingleTagEditDialog.h"
#include "base/Path.h"
#include "browser/ui/NotifyVSListBox.h"
#include "browser/ui/QtString.h"
#include "editor/ui/BalloonTip.h"
#include "fixtures/FileBytes.h"
#include "fixtures/Mp3Builder.h"
#include "fixtures/ReadLock.h"
#include "fixtures/TempDir.h"
#include "res/StringTable.h"
#include "tags/file/MpegFile.h"
#include "tags/id3v1/ID3v1.h"
#include "tags/id3v2/ID3v2.h"
#include "tags/id3v2/frames/CommentsFrame.h"
#include "tags/id3v2/frames/PopularimeterFrame.h"
#include "tags/id3v2/frames/PrivateFrame.h"
#include "tags/id3v2/frames/TextFrame.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Fixtures;
using namespace Tags;
using namespace Tags::ID3v2Tag;

namespace
{

// Builds a text frame holding the single value strValue, for appending to an ID3v2 tag here and in
// the tests.
std::unique_ptr<CTextFrame> Text(const char* szID, const CString& strValue)
{
    auto pFrame = std::make_unique<CTextFrame>(szID, 4);
    pFrame->SetValues({strValue});
    return pFrame;
}

// A file with an ID3v1 tag (title, genre Rock, track 5) and a 2.3 tag with a title, an artist,
// a comment and a rating.
void WriteTaggedFile(const CString& strPath, const CString& strV2Title = u"Song")
{
    // Eight MPEG frames of the default spec give CMpegFile audio to open before any tag exists.
    CMp3Builder builder;
    builder.AddFrames(CMp3Builder::FrameSpec(), 8);
    WriteFileBytes(std::filesystem::path(strPath.ToUtf8()), builder.Build());
    CMpegFile file(strPath, FALSE);
    // Readers later pass FALSE and expect this tag to exist; here TRUE is passed while the tag is
    // first set up.
    ID3v1Tag::CID3v1* pV1 = file.GetID3v1(TRUE);
    pV1->SetTitle(u"Old title");
    // Genre 17 is what the dialog shows as "Rock" in the first test.
    pV1->m_nGenre = 17;
    pV1->m_nTrack = 5;
    CID3v2* pV2 = file.GetID3v2(TRUE);
    // Version 3 makes the ID3v2 tag the 2.3 tag named above.
    pV2->m_pHeader->m_nVersion = 3;
    pV2->AddTail(Text("TIT2", strV2Title));
    pV2->AddTail(Text("TPE1", u"Singer"));
    auto pComment = std::make_unique<CCommentsFrame>();
    pComment->m_strText = u"Nice";
    pV2->AddTail(std::move(pComment));
    auto pRating = std::make_unique<CPopularimeterFrame>();
    // The rating 200 is what tells this frame apart from the one added in
    // addEditAndSaveThroughTheFrameDialogs, which is found by its counter instead.
    pRating->m_nRating = 200;
    pV2->AddTail(std::move(pRating));
    // QVERIFY in a void helper marks the test failed and returns only from this helper, so the
    // calling slot goes on.
    QVERIFY(file.SaveTags(TAG_ID3V1 | TAG_ID3V2));
}

// Both tag kinds are written unless a test asks otherwise; the other members keep what the default
// construction of tagTAGOPTIONS gives them.
tagTAGOPTIONS Options(BOOL bWriteID3v1 = TRUE, BOOL bWriteID3v2 = TRUE)
{
    tagTAGOPTIONS options;
    options.bWriteID3v1 = bWriteID3v1;
    options.bWriteID3v2 = bWriteID3v2;
    return options;
}

// findChild searches all descendants by object name and returns null when none matches, so each
// name used below must exist in the dialog or frame dialog.
template <class T> T* Child(QWidget* pParent, const char* pszName)
{
    return pParent->findChild<T*>(QString::fromLatin1(pszName));
}

// Runs the dialog; body runs inside it, active, and ends it (OK or Cancel); a body that stops
// early (a failed check) leaves it to be cancelled.
int Run(CSingleTagEditDialog& dialog, const std::function<void()>& body)
{
    // A zero timer runs the body only once DoModal's event loop has started, so the dialog is
    // shown and modal when the body touches it.
    QTimer::singleShot(
        0, &dialog,
        [&dialog, body]
        {
            // A unique_ptr with a custom deleter serves as a scope guard: on every way out of the
            // lambda, including a QVERIFY or QCOMPARE that returns early, the dialog is rejected
            // if still visible, so DoModal returns instead of waiting forever.
            const std::unique_ptr<CSingleTagEditDialog, void (*)(CSingleTagEditDialog*)> end(
                &dialog,
                [](CSingleTagEditDialog* p)
                {
                    if (p->isVisible())
                        p->reject();
                });
            // Key clicks go to the active window, so the body waits until the dialog really is
            // active.
            dialog.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            body();
        });
    // The result is QDialog::Accepted or QDialog::Rejected, as the tests compare it.
    return dialog.DoModal();
}

// Closes the next modal message box (or other modal window) and keeps its text.
void CatchModal(QString* pText)
{
    // The call that opens the box blocks in the box's own event loop; this zero timer, queued
    // before that call, fires inside that loop where the box is the active modal widget.
    QTimer::singleShot(0,
                       [pText]
                       {
                           QWidget* pModal = QApplication::activeModalWidget();
                           // Only a QMessageBox yields text; any other modal window is closed and
                           // leaves *pText as it was.
                           if (auto* pBox = qobject_cast<QMessageBox*>(pModal))
                               *pText = pBox->text();
                           // With no modal window up, the timer does nothing and *pText stays
                           // unchanged.
                           if (pModal)
                               pModal->close();
                       });
}

// Flattens the frame list into strings: each visible group as "[name]" followed by one
// "label=value" per child, from columns 0 and 1; a hidden group is skipped with all its children.
QStringList RowTexts(const QTreeWidget& list)
{
    QStringList arr;
    for (int nGroup = 0; nGroup < list.topLevelItemCount(); ++nGroup)
    {
        const QTreeWidgetItem* pGroup = list.topLevelItem(nGroup);
        if (pGroup->isHidden())
            continue;
        arr.append(QStringLiteral("[") + pGroup->text(0) + QStringLiteral("]"));
        for (int n = 0; n < pGroup->childCount(); ++n)
            arr.append(pGroup->child(n)->text(0) + QStringLiteral("=") + pGroup->child(n)->text(1));
    }
    return arr;
}

} // namespace

// Each slot gets a fresh directory and a freshly tagged song.mp3 from init, and cleanup removes
// them, so no test sees another's changes.
class SingleTagEditDialogTest : public QObject
{
    Q_OBJECT

private:
    // Owns the temporary directory; resetting it in cleanup deletes the directory and the file.
    std::unique_ptr<CTempDir> m_pDir;
    // The path of song.mp3 inside m_pDir, handed to every dialog.
    CString m_strPath;

private slots:
    // Qt expects the runtime directory to exist with mode 0700; this makes it so when the variable
    // is set.
    void initTestCase()
    {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (!runtime.isEmpty())
        {
            std::filesystem::create_directories(runtime.toStdString());
            ::chmod(runtime.constData(), 0700);
        }
    }

    void init()
    {
        m_pDir = std::make_unique<CTempDir>();
        m_strPath = m_pDir->StrPathOf("song.mp3");
        // WriteTaggedFile lays down the ID3v1 and ID3v2 tags that the checks below count on.
        WriteTaggedFile(m_strPath);
    }

    void cleanup() { m_pDir.reset(); }

    void showsTheFieldsAndTheFramesByGroupAndCancelWritesNothing()
    {
        // The bytes before the dialog opens, compared with the bytes after it is gone to prove
        // that Cancel writes nothing.
        const Bytes before = ReadFileBytes(m_pDir->PathOf("song.mp3"));
        // The dialog holds its file for itself until it is destroyed (on Windows no other
        // program may even read it meanwhile): the bytes are read once it is gone.
        auto pDialog = std::make_unique<CSingleTagEditDialog>();
        CSingleTagEditDialog& dialog = *pDialog;
        dialog.SetFilePath(m_strPath);
        // SetTagOptions takes a callable returning the options; here both tags are to be written.
        dialog.SetTagOptions([] { return Options(); });
        const int nResult = Run(
            dialog,
            [&]
            {
                QCOMPARE(dialog.windowTitle(), QStringLiteral("Tags"));
                QCOMPARE(Child<QLineEdit>(&dialog, "1010")->text(), QStringLiteral("Old title"));
                QCOMPARE(Child<QComboBox>(&dialog, "1034")->currentText(), QStringLiteral("Rock"));
                QCOMPARE(Child<QLineEdit>(&dialog, "1033")->text(), QStringLiteral("5"));
                // The Popularimeter value is read back from the list itself, so only the layout is
                // checked, not how a rating is shown. Its group is top-level item 3 while RowTexts
                // lists only two groups, so items 1 and 2 are hidden.
                QCOMPARE(
                    RowTexts(*dialog.GetFrameList()),
                    (QStringList{"[Basic Informations]", "Title=Song", "Artist=Singer",
                                 "Comments=Nice", "[Rating]",
                                 "Popularimeter=" +
                                     dialog.GetFrameList()->topLevelItem(3)->child(0)->text(1)}));
                // With no row selected, buttons 4 and 7 are disabled; selecting the Artist row,
                // child 1 of the first group, enables 4 and 5.
                QVERIFY(!Child<QPushButton>(&dialog, "4")->isEnabled());
                QVERIFY(!Child<QPushButton>(&dialog, "7")->isEnabled());
                dialog.GetFrameList()->setCurrentItem(
                    dialog.GetFrameList()->topLevelItem(0)->child(1));
                QVERIFY(Child<QPushButton>(&dialog, "4")->isEnabled());
                QVERIFY(Child<QPushButton>(&dialog, "5")->isEnabled());
                // A change is typed so that Escape has something to throw away.
                Child<QLineEdit>(&dialog, "1010")->setText(QStringLiteral("Changed"));
                QTest::keyClick(&dialog, Qt::Key_Escape);
            });
        QCOMPARE(nResult, int(QDialog::Rejected));
        // Destroying the dialog releases its file before the bytes are read again.
        pDialog.reset();
        QCOMPARE(ReadFileBytes(m_pDir->PathOf("song.mp3")), before);
    }

    void theAddMenuAndTheFieldMenus()
    {
        // No tag options are set: this test only inspects menus and ends by rejecting.
        CSingleTagEditDialog dialog;
        dialog.SetFilePath(m_strPath);
        Run(dialog,
            [&]
            {
                QMenu* pMenu = dialog.GetAddMenu();
                const QList<QAction*> arrTop = pMenu->actions();
                // Nineteen actions, four of them separators; the last two are a separator and the
                // "All" submenu with 65 entries, and the first is Title.
                QCOMPARE(arrTop.size(), 19);
                QCOMPARE(std::count_if(arrTop.begin(), arrTop.end(),
                                       [](QAction* p) { return p->isSeparator(); }),
                         4);
                QVERIFY(arrTop[17]->isSeparator());
                QCOMPARE(arrTop[18]->text(), QStringLiteral("All"));
                QCOMPARE(arrTop[18]->menu()->actions().size(), 65);
                QCOMPARE(arrTop[0]->text(), QStringLiteral("Title"));
                // Alt+A opens it from the keyboard; Esc closes it again.
                bool bShown = false;
                // After 300 ms the menu has had time to pop up from Alt+A; the check and the
                // Escape come from a timer because the open menu runs its own loop.
                QTimer::singleShot(300,
                                   [&bShown, pMenu]
                                   {
                                       bShown = pMenu->isVisible();
                                       QTest::keyClick(pMenu, Qt::Key_Escape);
                                   });
                QTest::keyClick(&dialog, Qt::Key_A, Qt::AltModifier);
                // QTRY_VERIFY polls the event loop until the flag is set or its timeout runs out.
                QTRY_VERIFY(bShown);
                QTRY_VERIFY(!pMenu->isVisible());
                // Every field's menu: &Copy from ID3v2, a separator, &Keep (disabled here).
                QMenu* pField = dialog.GetFieldButton(FIELD_ALBUM)->menu();
                QCOMPARE(pField->actions().size(), 3);
                QCOMPARE(pField->actions()[0]->text(), QStringLiteral("&Copy from ID3v2"));
                QVERIFY(!pField->actions()[2]->isEnabled());
                dialog.reject();
            });
    }

    void theTrackCheck()
    {
        // Refused: the balloon tip, the focus on Track, the dialog stays open.
        for (const char* pszTrack : {"256", "-1", "999"})
        {
            CSingleTagEditDialog dialog;
            dialog.SetFilePath(m_strPath);
            dialog.SetTagOptions([] { return Options(); });
            Run(dialog,
                [&]
                {
                    QLineEdit* pTrack = Child<QLineEdit>(&dialog, "1033");
                    pTrack->setText(QString::fromLatin1(pszTrack));
                    // The button named "1" acts as OK throughout these tests.
                    QTest::mouseClick(Child<QPushButton>(&dialog, "1"), Qt::LeftButton);
                    QVERIFY(dialog.isVisible());
                    // The balloon tip is looked up by its object name among the dialog's
                    // descendants.
                    auto* pTip = dialog.findChild<CBalloonTip*>(QStringLiteral("BalloonTip"));
                    QVERIFY(pTip);
                    QCOMPARE(pTip->GetTitle(), QStringLiteral("Invalid value"));
                    QCOMPARE(pTip->GetText(),
                             ToQString(Res::LoadResourceString(Res::IDS_TRACK_RANGE)));
                    // After the refusal, focus goes back to the Track field so it can be
                    // corrected.
                    QCOMPARE(QApplication::focusWidget(), pTrack);
                    dialog.reject();
                });
        }
        // Accepted and written: 0, 255 and an empty text (no track).
        for (const auto& [pszTrack, nStored] : {std::pair{"0", 0}, {"255", 255}, {"", 0}})
        {
            CSingleTagEditDialog dialog;
            dialog.SetFilePath(m_strPath);
            dialog.SetTagOptions([] { return Options(); });
            const int nResult = Run(dialog,
                                    [&]
                                    {
                                        QLineEdit* pTrack = Child<QLineEdit>(&dialog, "1033");
                                        pTrack->setText(QString::fromLatin1(pszTrack));
                                        // Return in a field presses OK.
                                        QTest::keyClick(pTrack, Qt::Key_Return);
                                    });
            QCOMPARE(nResult, int(QDialog::Accepted));
            // The file is opened anew after the dialog returns, so the check reads what was
            // written to disk.
            CMpegFile file(m_strPath, FALSE);
            QCOMPARE(file.GetID3v1(FALSE)->m_nTrack, nStored);
        }
    }

    void aYearAgainstTheRulesIsKeptButTypingDoesNotExtendIt()
    {
        {
            // The year is set in the file directly, bypassing the dialog, which could not produce
            // such a value.
            CMpegFile file(m_strPath, FALSE);
            file.GetID3v1(FALSE)->SetYear(u"19??");
            QVERIFY(file.SaveTags(TAG_ID3V1));
        }
        CSingleTagEditDialog dialog;
        dialog.SetFilePath(m_strPath);
        dialog.SetTagOptions([] { return Options(); });
        const int nResult = Run(dialog,
                                [&]
                                {
                                    QLineEdit* pYear = Child<QLineEdit>(&dialog, "1031");
                                    QCOMPARE(pYear->text(), QStringLiteral("19??"));
                                    pYear->setFocus();
                                    pYear->end(false);
                                    QTest::keyClicks(pYear, QStringLiteral("5"));
                                    QCOMPARE(pYear->text(), QStringLiteral("19??"));
                                    // Unchanged, it is written as the file had it.
                                    QTest::keyClick(pYear, Qt::Key_Return);
                                });
        QCOMPARE(nResult, int(QDialog::Accepted));
        CMpegFile file(m_strPath, FALSE);
        QCOMPARE(ToQString(file.GetID3v1(FALSE)->GetYear()), QStringLiteral("19??"));
    }

    void copyFromID3v2()
    {
        // A 40-character ID3v2 title, longer than the 30 bytes an ID3v1 title holds.
        WriteTaggedFile(m_strPath, CString(u'x', 40));
        {
            CMpegFile file(m_strPath, FALSE);
            // A TCON text that matches no entry of the genre table.
            file.GetID3v2(FALSE)->AddTail(Text("TCON", u"Not a genre of the table"));
            QVERIFY(file.SaveTags(TAG_ID3V2));
        }
        CSingleTagEditDialog dialog;
        dialog.SetFilePath(m_strPath);
        Run(dialog,
            [&]
            {
                // An album typed first shows that each Copy touches only its own field.
                Child<QLineEdit>(&dialog, "1029")->setText(QStringLiteral("Typed album"));
                // Action 0 of a field's menu is "&Copy from ID3v2"; the 40 x's come over cut to
                // 30.
                dialog.GetFieldButton(FIELD_TITLE)->menu()->actions()[0]->trigger();
                QCOMPARE(Child<QLineEdit>(&dialog, "1010")->text(), QString(30, QLatin1Char('x')));
                dialog.GetFieldButton(FIELD_GENRE)->menu()->actions()[0]->trigger();
                // A genre outside the table leaves the combo with no selection, index -1.
                QCOMPARE(Child<QComboBox>(&dialog, "1034")->currentIndex(), -1);
                // The other fields keep what was typed.
                QCOMPARE(Child<QLineEdit>(&dialog, "1029")->text(), QStringLiteral("Typed album"));
                dialog.reject();
            });
    }

    // The Artist row is removed with the Delete key and the remaining frames are saved.
    void removeByKeyboardAndSave()
    {
        CSingleTagEditDialog dialog;
        dialog.SetFilePath(m_strPath);
        dialog.SetTagOptions([] { return Options(); });
        const int nResult =
            Run(dialog,
                [&]
                {
                    QTreeWidget* pList = dialog.GetFrameList();
                    pList->setFocus();
                    // Child 1 of the first group is Artist, as in the first test.
                    dialog.GetFrameList()->setCurrentItem(pList->topLevelItem(0)->child(1));
                    QTest::keyClick(pList, Qt::Key_Delete);
                    // The row below takes the selection.
                    QCOMPARE(pList->currentItem()->text(0), QStringLiteral("Comments"));
                    // Title and Comments remain in the first group.
                    QCOMPARE(pList->topLevelItem(0)->childCount(), 2);
                    QTest::mouseClick(Child<QPushButton>(&dialog, "1"), Qt::LeftButton);
                });
        QCOMPARE(nResult, int(QDialog::Accepted));
        CMpegFile file(m_strPath, FALSE);
        CID3v2* pTag = file.GetID3v2(FALSE);
        QVERIFY(pTag);
        // Four frames less Artist: title, comment and rating.
        QCOMPARE(pTag->m_frames.size(), size_t(3));
        QCOMPARE(ToQString(pTag->GetArtist()), QString());
        QCOMPARE(ToQString(pTag->GetTitle()), QStringLiteral("Song"));
    }

    // Frames are added and edited through their own dialogs; the Private frame added first has no
    // dialog.
    void addEditAndSaveThroughTheFrameDialogs()
    {
        {
            CMpegFile file(m_strPath, FALSE);
            file.GetID3v2(FALSE)->AddTail(std::make_unique<CPrivateFrame>());
            QVERIFY(file.SaveTags(TAG_ID3V2));
        }
        CSingleTagEditDialog dialog;
        dialog.SetFilePath(m_strPath);
        dialog.SetTagOptions([] { return Options(); });
        // Each frame dialog, when it comes up, gets its values and OK.
        const auto answerNext = [](const std::function<void(QWidget*)>& fill)
        {
            QTimer::singleShot(0,
                               [fill]
                               {
                                   QWidget* pModal = QApplication::activeModalWidget();
                                   QVERIFY(pModal);
                                   fill(pModal);
                                   Child<QPushButton>(pModal, "1")->click();
                               });
        };
        const int nResult =
            Run(dialog,
                [&]
                {
                    QTreeWidget* pList = dialog.GetFrameList();
                    // Add a comment from the Add menu.
                    answerNext(
                        [](QWidget* pFrameDialog)
                        {
                            Child<QLineEdit>(pFrameDialog, "1013")->setText(QStringLiteral("Note"));
                            auto* pText = Child<QPlainTextEdit>(pFrameDialog, "1018");
                            // Return inside the plain-text field inserts a line break rather than
                            // pressing OK, giving "Two\nlines".
                            QTest::keyClicks(pText, QStringLiteral("Two"));
                            QTest::keyClick(pText, Qt::Key_Return);
                            QTest::keyClicks(pText, QStringLiteral("lines"));
                        });
                    // Entry 6 of the Add menu opens the comment dialog; the new row becomes
                    // current.
                    dialog.GetAddMenu()->actions()[6]->trigger();
                    QCOMPARE(pList->currentItem()->text(1), QStringLiteral("Two\nlines"));
                    // A rating from the Popularimeter entry.
                    answerNext(
                        [](QWidget* pFrameDialog)
                        {
                            // Rating 128 and counter 7; the counter is what finds this frame after
                            // saving, since the file's own rating has 200.
                            Child<QSlider>(pFrameDialog, "1021")->setValue(128);
                            Child<QLineEdit>(pFrameDialog, "1022")->setText(QStringLiteral("7"));
                        });
                    // Entry 12 of the Add menu opens the Popularimeter dialog.
                    dialog.GetAddMenu()->actions()[12]->trigger();
                    // Enter on the title row edits it.
                    pList->setFocus();
                    // Child 0 of the first group is the Title row, edited through the frame
                    // dialog's list box, item 0.
                    pList->setCurrentItem(pList->topLevelItem(0)->child(0));
                    answerNext(
                        [](QWidget* pFrameDialog) {
                            Child<CNotifyVSListBox>(pFrameDialog, "1011")
                                ->SetItemText(0, QStringLiteral("Renamed"));
                        });
                    QTest::keyClick(pList, Qt::Key_Return);
                    QCOMPARE(pList->topLevelItem(0)->child(0)->text(1), QStringLiteral("Renamed"));
                    // A frame without a dialog can only be removed.
                    QString strMessage;
                    // Group 5 holds the Private frame added before the dialog opened.
                    pList->setCurrentItem(pList->topLevelItem(5)->child(0));
                    CatchModal(&strMessage);
                    // F2 on a frame without a dialog shows IDS_UNSUPPORTED_FIELD, which CatchModal
                    // catches and closes.
                    QTest::keyClick(pList, Qt::Key_F2);
                    QCOMPARE(strMessage,
                             ToQString(Res::LoadResourceString(Res::IDS_UNSUPPORTED_FIELD)));
                    QTest::mouseClick(Child<QPushButton>(&dialog, "1"), Qt::LeftButton);
                });
        QCOMPARE(nResult, int(QDialog::Accepted));
        CMpegFile file(m_strPath, FALSE);
        CID3v2* pTag = file.GetID3v2(FALSE);
        QVERIFY(pTag);
        QCOMPARE(ToQString(pTag->GetTitle()), QStringLiteral("Renamed"));
        // Exactly one comment has the description "Note", so the Add entry created it once; the
        // added rating is the one whose counter is 7.
        int nComments = 0;
        const CPopularimeterFrame* pAddedRating = nullptr;
        for (const auto& pFrame : pTag->m_frames)
        {
            if (auto* pComment = dynamic_cast<const CCommentsFrame*>(pFrame.get()))
                nComments += pComment->m_strDescription == u"Note" ? 1 : 0;
            if (auto* pRating = dynamic_cast<const CPopularimeterFrame*>(pFrame.get()))
                pAddedRating = pRating->m_nCounter == 7 ? pRating : pAddedRating;
        }
        QCOMPARE(nComments, 1);
        QVERIFY(pAddedRating);
        QCOMPARE(pAddedRating->m_nRating, 128);
    }

    void aFileHeldByAnotherProgramStaysOpenWithTheMessage()
    {
        // Another holder keeps the file locked for the whole dialog; IsHeld confirms the lock was
        // taken.
        auto pLock = std::make_unique<Fixtures::CReadLock>(Path::ToNative(m_strPath));
        QVERIFY(pLock->IsHeld());
        // Read with the lock held, so the comparison at the end covers the whole time of the
        // dialog.
        const Bytes before = ReadFileBytes(m_pDir->PathOf("song.mp3"));
        CSingleTagEditDialog dialog;
        dialog.SetFilePath(m_strPath);
        dialog.SetTagOptions([] { return Options(); });
        QString strMessage;
        const int nResult =
            Run(dialog,
                [&]
                {
                    Child<QLineEdit>(&dialog, "1010")->setText(QStringLiteral("New"));
                    CatchModal(&strMessage);
                    QTest::mouseClick(Child<QPushButton>(&dialog, "1"), Qt::LeftButton);
                    // The failed write leaves the dialog open with the typed title, so nothing is
                    // lost.
                    QVERIFY(dialog.isVisible());
                    QCOMPARE(Child<QLineEdit>(&dialog, "1010")->text(), QStringLiteral("New"));
                    dialog.reject();
                });
        // The lock is released before the file is read back and the message checked.
        pLock.reset();
        QCOMPARE(nResult, int(QDialog::Rejected));
        // The message is the in-use write failure formatted for this path, and the file's bytes
        // are unchanged.
        QCOMPARE(strMessage,
                 ToQString(Res::FormatWriteFailure(m_strPath, CString(Tags::FAILURE_IN_USE))));
        QCOMPARE(ReadFileBytes(m_pDir->PathOf("song.mp3")), before);
    }

    void aWriteOfAnotherProgramMeanwhileIsNotWrittenOver()
    {
#ifdef _WIN32
        // On Windows the test is skipped, as the message says.
        QSKIP("On Windows the open dialog holds its file for itself: no other program can write "
              "it meanwhile.");
#endif
        // What another tagger, one that does not lock, makes of the file: an album and a
        // composer more.
        const std::filesystem::path theirs = m_pDir->PathOf("theirs.mp3");
        // A copy is changed by a tagger that does not lock, and its bytes are put in song.mp3
        // while the dialog is open.
        std::filesystem::copy_file(m_pDir->PathOf("song.mp3"), theirs);
        {
            CMpegFile file(m_pDir->StrPathOf("theirs.mp3"), FALSE);
            file.GetID3v2(FALSE)->AddTail(Text("TALB", u"Their album"));
            file.GetID3v2(FALSE)->AddTail(Text("TCOM", u"Their composer"));
            QVERIFY(file.SaveTags(TAG_ID3V2));
        }
        const Bytes theirBytes = ReadFileBytes(theirs);
        CSingleTagEditDialog dialog;
        dialog.SetFilePath(m_strPath);
        dialog.SetTagOptions([] { return Options(); });
        QString strMessage;
        const int nResult =
            Run(dialog,
                [&]
                {
                    // Swapped in after the dialog has read the file, so on OK the dialog finds the
                    // file changed.
                    WriteFileBytes(m_pDir->PathOf("song.mp3"), theirBytes);
                    Child<QLineEdit>(&dialog, "1010")->setText(QStringLiteral("Mine"));
                    CatchModal(&strMessage);
                    QTest::mouseClick(Child<QPushButton>(&dialog, "1"), Qt::LeftButton);
                    // Still open with what was typed, to be copied or cancelled.
                    QVERIFY(dialog.isVisible());
                    QCOMPARE(Child<QLineEdit>(&dialog, "1010")->text(), QStringLiteral("Mine"));
                    dialog.reject();
                });
        QCOMPARE(nResult, int(QDialog::Rejected));
        // OK reports IDS_FILE_CHANGED_MEANWHILE for this path and leaves the other program's bytes
        // in place.
        QCOMPARE(strMessage,
                 ToQString(Res::FormatResourceString(Res::IDS_FILE_CHANGED_MEANWHILE, m_strPath)));
        QCOMPARE(ReadFileBytes(m_pDir->PathOf("song.mp3")), theirBytes);
    }

    void aFileThatVanishedIsReported()
    {
        // The file is gone before the dialog opens, so reading it fails.
        std::filesystem::remove(m_pDir->PathOf("song.mp3"));
        CSingleTagEditDialog dialog;
        dialog.SetFilePath(m_strPath);
        QString strMessage;
        // Queued before DoModal, so it fires inside the message box that DoModal shows when
        // reading fails; DoModal then returns Rejected without the dialog being used.
        CatchModal(&strMessage);
        QCOMPARE(dialog.DoModal(), int(QDialog::Rejected));
        QCOMPARE(strMessage,
                 ToQString(Res::FormatResourceString(Res::IDS_FAILED_READING_FILE, m_strPath)));
        // Reporting the failure does not create the file again.
        QVERIFY(!std::filesystem::exists(m_pDir->PathOf("song.mp3")));
    }
};

// QTEST_MAIN creates the QApplication and runs the private slots, with init and cleanup around
// each; the moc include that follows is needed because the Q_OBJECT class is declared in this
// file.
QTEST_MAIN(SingleTagEditDialogTest)
#include "SingleTagEditDialogTest.moc"
