// The frame edit dialogs and their value list, driven through their controls.
#include "browser/ui/NotifyVSListBox.h"
#include "browser/ui/QtString.h"
#include "editor/ui/CommentsFrameDialog.h"
#include "editor/ui/PictureFrameDialog.h"
#include "editor/ui/PopularimeterDialog.h"
#include "editor/ui/PresetDialog.h"
#include "editor/ui/TermOfUseFrameDialog.h"
#include "editor/ui/TextFrameDialog.h"
#include "editor/ui/UnsynchronizedLyricsFrameDialog.h"
#include "editor/ui/UrlLinkFrameDialog.h"
#include "tags/file/RenderBuffer.h"
#include "tags/id3v2/frames/CommentsFrame.h"
#include "tags/id3v2/frames/PictureFrame.h"
#include "tags/id3v2/frames/PopularimeterFrame.h"
#include "tags/id3v2/frames/TermOfUseFrame.h"
#include "tags/id3v2/frames/UnsynchronizedLyricsFrame.h"
#include "tags/id3v2/frames/UrlLinkFrame.h"
#include "tags/id3v2/frames/UserTextFrame.h"
#include "tags/id3v2/frames/UserUrlLinkFrame.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <cstring>
#include <functional>
#include <utility>

using namespace Tags::ID3v2Tag;

namespace
{

// Finds a descendant by object name; the tests look up controls by names such as "1010" and
// buttons by names such as "New". Returns null when no descendant of type T has that name.
template <typename T> T* Child(const QWidget& parent, const char* szName)
{
    return parent.findChild<T*>(QString::fromLatin1(szName));
}

// The first QListWidget inside the box is its list, which gets the focus, the clicks and the key
// presses.
QListWidget* ListOf(const CNotifyVSListBox& box)
{
    return box.findChild<QListWidget*>();
}

// Reads the items through the box's own GetCount and GetItemText, so the tests see what the box
// reports.
QStringList Items(const CNotifyVSListBox& box)
{
    QStringList arr;
    for (int n = 0; n < box.GetCount(); ++n)
        arr.append(box.GetItemText(n));
    return arr;
}

// Converts the frame's stored values for QCOMPARE; for TXXX the first entry is the field name, as
// the first test shows.
QStringList Values(const CTextFrame& frame)
{
    QStringList arr;
    for (const CString& str : frame.m_values)
        arr.append(ToQString(str));
    return arr;
}

// Renders the frame to its bytes, so a whole frame can be compared before and after a dialog,
// whatever members it has.
QByteArray Bytes(const CFrame& frame)
{
    Tags::CRenderBuffer buffer;
    frame.Render(buffer);
    return QByteArray(reinterpret_cast<const char*>(buffer.GetData()),
                      static_cast<qsizetype>(buffer.GetLength()));
}

// The browse button on the value list's in-place editor, or null.
QToolButton* BrowseButton(const CNotifyVSListBox& box)
{
    // GetEditor is null while no in-place edit is open.
    QLineEdit* pEditor = box.GetEditor();
    if (!pEditor)
        return nullptr;
    // The button is found by the object name of its default action, "Browse", not by its text or
    // position.
    for (QToolButton* pButton : pEditor->findChildren<QToolButton*>())
    {
        if (pButton->defaultAction() &&
            pButton->defaultAction()->objectName() == QStringLiteral("Browse"))
            return pButton;
    }
    return nullptr;
}

// A press and release, then the double-click (the test's double-click alone has no press).
void DoubleClick(QWidget* pWidget, const QPoint& pos)
{
    QTest::mouseClick(pWidget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(pWidget, Qt::LeftButton, {}, pos);
}

void ClickRow(QListWidget& list, int nRow)
{
    // Scrolling first keeps the row's rectangle inside the viewport, so the click lands on it.
    list.scrollToItem(list.item(nRow));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(list.item(nRow)).center());
}

// Runs act on the next modal window to open (a picker or a message box) while it is open.
template <typename T> void OnNextModal(const std::function<void(T&)>& act)
{
    // A zero-delay single shot runs once the event loop turns, which happens inside the modal
    // window's own loop after the caller's click or key opens it, so the lambda sees that window.
    QTimer::singleShot(0, qApp,
                       [act]
                       {
                           auto* pModal = qobject_cast<T*>(QApplication::activeModalWidget());
                           // QVERIFY returns only from this lambda, not from the test slot.
                           QVERIFY(pModal);
                           act(*pModal);
                       });
}

// Runs the dialog on the frame and act while it is open and active; a dialog act left open is
// cancelled. Returns what EditFrame returned.
BOOL RunDialog(CFrameBaseDialog& dialog, CFrame& frame, const std::function<void()>& act)
{
    // bRan tells whether the timer fired at all, that is, whether EditFrame ever showed the
    // dialog.
    bool bRan = false;
    // The timer is queued before EditFrame, so it fires from inside the dialog's modal loop;
    // because it is parented to the dialog it goes away with it.
    QTimer::singleShot(0, &dialog,
                       [&]
                       {
                           bRan = true;
                           // The inner lambda gives QCOMPARE and QVERIFY a void function to return
                           // from, so a failed check still reaches the reject below.
                           [&]
                           {
                               QCOMPARE(QApplication::activeModalWidget(), &dialog);
                               dialog.activateWindow();
                               QVERIFY(QTest::qWaitForWindowActive(&dialog));
                               act();
                           }();
                           // Rejecting a dialog that act left open lets EditFrame return instead
                           // of waiting for input.
                           if (dialog.isVisible())
                               dialog.reject();
                       });
    // Returns only after the dialog has closed; in these tests OK gives TRUE and Esc or Cancel
    // gives FALSE.
    const BOOL bResult = dialog.EditFrame(&frame);
    if (!bRan)
        qWarning("The dialog did not open.");
    return bResult;
}

} // namespace

// Each private slot is one test case, run in declaration order by QTEST_MAIN.
class FrameDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    // For TXXX the first value is the field name shown in the line edit, and the rest fill the
    // value list.
    void txxxShowsFieldAndValuesAndKeepsThemOnOk()
    {
        CUserTextFrame frame;
        frame.SetValues({u"MOOD", u"calm", u"slow"});
        CTextFrameDialog dialog;
        const BOOL bOk = RunDialog(
            dialog, frame,
            [&]
            {
                QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit tag"));
                // In this dialog 1010 is the field line edit and 1011 the value list box.
                auto* pField = Child<QLineEdit>(dialog, "1010");
                auto* pValues = Child<CNotifyVSListBox>(dialog, "1011");
                QVERIFY(pField->isEnabled());
                QCOMPARE(pField->text(), QStringLiteral("MOOD"));
                QCOMPARE(Items(*pValues), (QStringList{"calm", "slow"}));
                QVERIFY(pValues->findChild<QLabel*>()->text() == QStringLiteral("Values:"));
                // Each standard list button must be visible and carry a tooltip.
                for (const char* szButton : {"New", "Delete", "Move Up", "Move Down"})
                {
                    auto* pButton = Child<QToolButton>(*pValues, szButton);
                    QVERIFY(pButton && pButton->isVisible() && !pButton->toolTip().isEmpty());
                }
                // A TXXX value has no browse button; only the TCON tests below expect one.
                QVERIFY(!pValues->HasBrowseButton());
                // Return in the Field presses OK.
                QTest::keyClick(pField, Qt::Key_Return);
                // Return in a single-line field accepts the dialog, so it is already hidden when
                // act returns.
                QVERIFY(!dialog.isVisible());
            });
        QVERIFY(bOk);
        // Accepting writes the unchanged field and values back in the same order.
        QCOMPARE(Values(frame), (QStringList{"MOOD", "calm", "slow"}));
    }

    void txxxEditsFieldAndValuesByKeyboard()
    {
        CUserTextFrame frame;
        frame.SetValues({u"MOOD", u"calm", u"slow"});
        CTextFrameDialog dialog;
        const BOOL bOk = RunDialog(
            dialog, frame,
            [&]
            {
                auto* pField = Child<QLineEdit>(dialog, "1010");
                auto* pValues = Child<CNotifyVSListBox>(dialog, "1011");
                QListWidget* pList = ListOf(*pValues);
                // The spy counts notify signals; only a committed change is expected to emit one
                // here.
                QSignalSpy notified(pValues, &CNotifyVSListBox::notify);
                // Alt+F must move the focus to the field edit, as its label's mnemonic.
                QTest::keyClick(&dialog, Qt::Key_F, Qt::AltModifier);
                QCOMPARE(QApplication::focusWidget(), pField);
                pField->selectAll();
                QTest::keyClicks(pField, QStringLiteral("TEMPO"));

                // Insert adds an item and edits it; Return commits it without closing the
                // dialog.
                pList->setFocus();
                // Insert appends after the last item, so "fast" ends up third.
                QTest::keyClick(pList, Qt::Key_Insert);
                QVERIFY(pValues->GetEditor());
                QTest::keyClicks(pValues->GetEditor(), QStringLiteral("fast"));
                QTest::keyClick(pValues->GetEditor(), Qt::Key_Return);
                QVERIFY(dialog.isVisible());
                QCOMPARE(Items(*pValues), (QStringList{"calm", "slow", "fast"}));
                // One notify signal, with NOTIFY_ITEM_CHANGED as its first argument, for the
                // committed item.
                QCOMPARE(notified.count(), 1);
                QCOMPARE(notified.at(0).at(0).toInt(), CNotifyVSListBox::NOTIFY_ITEM_CHANGED);

                // F2 edits the selected item; Esc cancels the edit, not the dialog.
                QTest::keyClick(pList, Qt::Key_Up);
                // Two presses of Up from the new last item, index 2, reach index 0.
                QTest::keyClick(pList, Qt::Key_Up);
                QCOMPARE(pValues->GetSelItem(), 0);
                QTest::keyClick(pList, Qt::Key_F2);
                QTest::keyClicks(pValues->GetEditor(), QStringLiteral("xyz"));
                QTest::keyClick(pValues->GetEditor(), Qt::Key_Escape);
                QVERIFY(dialog.isVisible());
                // After Esc the editor is gone and the item keeps its text.
                QVERIFY(!pValues->GetEditor());
                QCOMPARE(pValues->GetItemText(0), QStringLiteral("calm"));
                QTest::keyClick(pList, Qt::Key_F2);
                // selectAll makes the typed text replace "calm" rather than append to it.
                pValues->GetEditor()->selectAll();
                QTest::keyClicks(pValues->GetEditor(), QStringLiteral("quiet"));
                QTest::keyClick(pValues->GetEditor(), Qt::Key_Return);

                // Alt+Down moves it below "slow".
                QTest::keyClick(pList, Qt::Key_Down, Qt::AltModifier);
                // Alt+Down swaps the selected item with the one below, and the selection follows
                // it to index 1.
                QCOMPARE(Items(*pValues), (QStringList{"slow", "quiet", "fast"}));
                QCOMPARE(pValues->GetSelItem(), 1);
                // Button "1" accepts the dialog.
                QTest::mouseClick(Child<QPushButton>(dialog, "1"), Qt::LeftButton);
            });
        QVERIFY(bOk);
        // The field typed after Alt+F replaces MOOD.
        QCOMPARE(Values(frame), (QStringList{"TEMPO", "slow", "quiet", "fast"}));
    }

    // The list box is tested on its own in a plain window, with no dialog OK or Cancel around it.
    void valueListEditsInPlace()
    {
        QWidget window;
        auto* pValues = new CNotifyVSListBox(&window);
        // SetStandardButtons adds the New, Delete, Move Up and Move Down buttons looked up below.
        pValues->SetStandardButtons();
        for (const char* szText : {"one", "two", "three"})
            pValues->AddItem(QString::fromLatin1(szText));
        window.resize(300, 240);
        pValues->resize(300, 240);
        window.show();
        window.activateWindow();
        // The key and mouse events below need an active window.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QListWidget* pList = ListOf(*pValues);
        QSignalSpy notified(pValues, &CNotifyVSListBox::notify);

        // New left empty adds nothing, whether it ends with Return, Esc or a click elsewhere.
        auto* pNew = Child<QToolButton>(*pValues, "New");
        QTest::mouseClick(pNew, Qt::LeftButton);
        // An empty new item committed with Return is dropped.
        QTest::keyClick(pValues->GetEditor(), Qt::Key_Return);
        QTest::mouseClick(pNew, Qt::LeftButton);
        QTest::keyClicks(pValues->GetEditor(), QStringLiteral("typed"));
        // Esc drops the new item even with text typed into it.
        QTest::keyClick(pValues->GetEditor(), Qt::Key_Escape);
        QTest::mouseClick(pNew, Qt::LeftButton);
        // Clicking a row ends the third new edit, which had no text.
        ClickRow(*pList, 0);
        QVERIFY(!pValues->GetEditor());
        QCOMPARE(Items(*pValues), (QStringList{"one", "two", "three"}));
        // None of the three attempts emits notify.
        QCOMPARE(notified.count(), 0);

        // A double-click edits; an emptied text leaves the item as it was.
        DoubleClick(pList->viewport(), pList->visualItemRect(pList->item(1)).center());
        QVERIFY(pValues->GetEditor());
        QCOMPARE(pValues->GetEditor()->text(), QStringLiteral("two"));
        // A cleared text committed with Return keeps "two", and no notify is sent.
        pValues->GetEditor()->clear();
        QTest::keyClick(pValues->GetEditor(), Qt::Key_Return);
        QCOMPARE(pValues->GetItemText(1), QStringLiteral("two"));
        QCOMPARE(notified.count(), 0);

        // Delete removes the selected item; the buttons follow the selection.
        auto* pUp = Child<QToolButton>(*pValues, "Move Up");
        auto* pDown = Child<QToolButton>(*pValues, "Move Down");
        ClickRow(*pList, 0);
        // With the first row selected, Move Up is disabled and Move Down enabled.
        QVERIFY(!pUp->isEnabled());
        QVERIFY(pDown->isEnabled());
        QTest::mouseClick(pDown, Qt::LeftButton);
        // Move Down swaps rows 0 and 1, and the selection follows "one" to row 1, which Delete
        // then removes.
        QCOMPARE(Items(*pValues), (QStringList{"two", "one", "three"}));
        QTest::keyClick(pList, Qt::Key_Delete);
        QCOMPARE(Items(*pValues), (QStringList{"two", "three"}));
        // Only the Delete is counted, so the move emitted no notify signal.
        QCOMPARE(notified.count(), 1);
        // After row 1 is deleted the selection stays at row 1, now the last row "three", so Move
        // Down is disabled.
        QCOMPARE(pValues->GetSelItem(), 1);
        QVERIFY(!pDown->isEnabled());
        QTest::mouseClick(pUp, Qt::LeftButton);
        // Move Up then puts "three" first.
        QCOMPARE(Items(*pValues), (QStringList{"three", "two"}));
    }

    void tconBrowseChoosesGenreIntoEditedItem()
    {
        CTextFrame frame("TCON", 4);
        frame.SetValues({u"Rock", u"Pop"});
        CTextFrameDialog dialog;
        const BOOL bOk = RunDialog(
            dialog, frame,
            [&]
            {
                // For a frame other than TXXX the field shows a fixed name and is disabled.
                QCOMPARE(Child<QLineEdit>(dialog, "1010")->text(), QStringLiteral("Genre"));
                QVERIFY(!Child<QLineEdit>(dialog, "1010")->isEnabled());
                auto* pValues = Child<CNotifyVSListBox>(dialog, "1011");
                QListWidget* pList = ListOf(*pValues);
                // Row 1 is selected and opened for editing, so the picker's choice replaces "Pop".
                ClickRow(*pList, 1);
                QTest::keyClick(pList, Qt::Key_F2);
                QToolButton* pBrowse = BrowseButton(*pValues);
                QVERIFY(pBrowse && pBrowse->isVisible());

                // Queued before the click that opens the picker, so it runs inside the picker's
                // modal loop.
                OnNextModal<CPresetDialog>(
                    [](CPresetDialog& picker)
                    {
                        QCOMPARE(picker.windowTitle(), QStringLiteral("Genres"));
                        auto* pGenres = Child<QTreeWidget>(picker, "1025");
                        // The genre tree is flat, holds 148 entries and starts with nothing
                        // selected.
                        QCOMPARE(pGenres->topLevelItemCount(), 148);
                        QVERIFY(pGenres->isHeaderHidden());
                        QVERIFY(pGenres->selectedItems().isEmpty());
                        QTreeWidgetItem* pJazz =
                            pGenres->findItems(QStringLiteral("Jazz"), Qt::MatchExactly).value(0);
                        QCOMPARE(pGenres->indexOfTopLevelItem(pJazz), 8);
                        // Scrolling keeps Jazz's rectangle visible so the double-click hits it.
                        pGenres->scrollToItem(pJazz);
                        const QPoint pos = pGenres->visualItemRect(pJazz).center();
                        // A double-click only selects.
                        DoubleClick(pGenres->viewport(), pos);
                        // The double-click must not close the picker; Return then accepts the
                        // current item.
                        QVERIFY(picker.isVisible());
                        QTest::keyClick(pGenres, Qt::Key_Return);
                        QVERIFY(!picker.isVisible());
                        // m_strSelected holds the chosen name after the picker closes.
                        QCOMPARE(ToQString(picker.m_strSelected), QStringLiteral("Jazz"));
                    });
                QTest::mouseClick(pBrowse, Qt::LeftButton);
                // The chosen genre replaces the edited item in place, and the selection stays on
                // it.
                QCOMPARE(Items(*pValues), (QStringList{"Rock", "Jazz"}));
                QCOMPARE(pValues->GetSelItem(), 1);
                QTest::mouseClick(Child<QPushButton>(dialog, "1"), Qt::LeftButton);
            });
        QVERIFY(bOk);
        QCOMPARE(Values(frame), (QStringList{"Rock", "Jazz"}));
    }

    void newThenBrowseGivesOneNewItem()
    {
        CTextFrame frame("TCON", 4);
        frame.SetValues({u"Rock"});
        CTextFrameDialog dialog;
        const BOOL bOk = RunDialog(
            dialog, frame,
            [&]
            {
                auto* pValues = Child<CNotifyVSListBox>(dialog, "1011");
                auto* pNew = Child<QToolButton>(*pValues, "New");
                // A cancelled picker leaves no empty item behind.
                QTest::mouseClick(pNew, Qt::LeftButton);
                // This picker is rejected at once.
                OnNextModal<CPresetDialog>([](CPresetDialog& picker) { picker.reject(); });
                QTest::mouseClick(BrowseButton(*pValues), Qt::LeftButton);
                // Cancelling the picker also drops the empty new item and closes its editor.
                QCOMPARE(Items(*pValues), QStringList{"Rock"});
                QVERIFY(!pValues->GetEditor());

                // F4 browses from the editor too; the choice becomes the one new item.
                QTest::mouseClick(pNew, Qt::LeftButton);
                // New adds a second, empty item with its editor open.
                QCOMPARE(pValues->GetCount(), 2);
                // The dialog is made the active window again after the picker closed, so the F4
                // key below reaches the editor.
                dialog.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&dialog));
                OnNextModal<CPresetDialog>(
                    [](CPresetDialog& picker)
                    {
                        auto* pGenres = Child<QTreeWidget>(picker, "1025");
                        // Sets the first entry as current without a click, then presses the
                        // picker's button "1" to accept it, which gives Blues.
                        pGenres->setCurrentItem(pGenres->topLevelItem(0));
                        QTest::mouseClick(Child<QPushButton>(picker, "1"), Qt::LeftButton);
                    });
                QTest::keyClick(pValues->GetEditor(), Qt::Key_F4);
                // The new item becomes Blues and stays selected, with no extra empty item left.
                QCOMPARE(Items(*pValues), (QStringList{"Rock", "Blues"}));
                QCOMPARE(pValues->GetSelItem(), 1);
                QTest::mouseClick(Child<QPushButton>(dialog, "1"), Qt::LeftButton);
            });
        QVERIFY(bOk);
        QCOMPARE(Values(frame), (QStringList{"Rock", "Blues"}));
    }

    void tpe1DeletesOneOfTwoValues()
    {
        CTextFrame frame("TPE1", 4);
        frame.SetValues({u"Ann", u"Bob"});
        CTextFrameDialog dialog;
        const BOOL bOk = RunDialog(
            dialog, frame,
            [&]
            {
                QCOMPARE(Child<QLineEdit>(dialog, "1010")->text(), QStringLiteral("Artist"));
                auto* pValues = Child<CNotifyVSListBox>(dialog, "1011");
                QCOMPARE(Items(*pValues), (QStringList{"Ann", "Bob"}));
                QListWidget* pList = ListOf(*pValues);
                ClickRow(*pList, 0);
                QTest::keyClick(pList, Qt::Key_F2);
                // A TPE1 value opens an editor without a browse button.
                QVERIFY(pValues->GetEditor() && !BrowseButton(*pValues));
                // Esc closes the edit so that Delete acts on the selected row, "Ann".
                QTest::keyClick(pValues->GetEditor(), Qt::Key_Escape);
                QTest::mouseClick(Child<QToolButton>(*pValues, "Delete"), Qt::LeftButton);
                QCOMPARE(Items(*pValues), QStringList{"Bob"});
                QTest::mouseClick(Child<QPushButton>(dialog, "1"), Qt::LeftButton);
            });
        QVERIFY(bOk);
        QCOMPARE(Values(frame), QStringList{"Bob"});
    }

    void commentsKeepLanguageAndTakeNewLines()
    {
        CCommentsFrame frame;
        // The language is copied straight into the frame's buffer, and after OK it must still be
        // "deu".
        std::strcpy(frame.m_szLanguage, "deu");
        frame.m_strDescription = u"short";
        frame.m_strText = u"first";
        CCommentsFrameDialog dialog;
        const BOOL bOk = RunDialog(dialog, frame,
                                   [&]
                                   {
                                       auto* pDescription = Child<QLineEdit>(dialog, "1013");
                                       auto* pText = Child<QPlainTextEdit>(dialog, "1018");
                                       QCOMPARE(pDescription->text(), QStringLiteral("short"));
                                       QCOMPARE(pText->toPlainText(), QStringLiteral("first"));
                                       // Alt+T moves the focus to the text box.
                                       QTest::keyClick(&dialog, Qt::Key_T, Qt::AltModifier);
                                       QCOMPARE(QApplication::focusWidget(), pText);
                                       pText->moveCursor(QTextCursor::End);
                                       // Return makes a new line; the dialog stays open.
                                       QTest::keyClick(pText, Qt::Key_Return);
                                       QTest::keyClicks(pText, QStringLiteral("second"));
                                       QVERIFY(dialog.isVisible());
                                       // Appends "er" to "short"; Return in this single-line field
                                       // then accepts the dialog.
                                       QTest::keyClicks(pDescription, QStringLiteral("er"));
                                       QTest::keyClick(pDescription, Qt::Key_Return);
                                   });
        QVERIFY(bOk);
        QCOMPARE(ToQString(frame.m_strDescription), QStringLiteral("shorter"));
        // The text box stores the new line as a single \n.
        QCOMPARE(ToQString(frame.m_strText), QStringLiteral("first\nsecond"));
        QCOMPARE(QString::fromLatin1(frame.m_szLanguage), QStringLiteral("deu"));
    }

    void lyricsAndTermsOfUseWriteTheirText()
    {
        CUnsynchronizedLyricsFrame lyrics;
        lyrics.m_strText = u"la\r\nla";
        CUnsynchronizedLyricsFrameDialog lyricsDialog;
        QVERIFY(RunDialog(
            lyricsDialog, lyrics,
            [&]
            {
                // Typed into the empty description of a new lyrics frame.
                QTest::keyClicks(Child<QLineEdit>(lyricsDialog, "1013"), QStringLiteral("verse"));
                QTest::mouseClick(Child<QPushButton>(lyricsDialog, "1"), Qt::LeftButton);
            }));
        QCOMPARE(ToQString(lyrics.m_strDescription), QStringLiteral("verse"));
        // Line breaks stay as they were.
        QCOMPARE(ToQString(lyrics.m_strText), QStringLiteral("la\r\nla"));

        CTermOfUseFrame terms;
        CTermOfUseFrameDialog termsDialog;
        QVERIFY(RunDialog(termsDialog, terms,
                          [&]
                          {
                              auto* pText = Child<QPlainTextEdit>(termsDialog, "1018");
                              QTest::keyClicks(pText, QStringLiteral("Free"));
                              QTest::keyClick(pText, Qt::Key_Return);
                              QTest::keyClicks(pText, QStringLiteral("use"));
                              QTest::mouseClick(Child<QPushButton>(termsDialog, "1"),
                                                Qt::LeftButton);
                          }));
        // Return inside the text box adds a line break, stored as \n.
        QCOMPARE(ToQString(terms.m_strText), QStringLiteral("Free\nuse"));
        // The language after OK is "ENG", though the test set none.
        QCOMPARE(QString::fromLatin1(terms.m_szLanguage), QStringLiteral("ENG"));
    }

    void urlDialogEditsWxxxDescriptionButNotWoars()
    {
        // WOAR is a URL frame with a fixed ID, so its description field shows a name and is
        // disabled.
        CUrlLinkFrame frame("WOAR", 4);
        frame.m_strUrl = u"http://old.example";
        CUrlLinkFrameDialog dialog;
        const BOOL bOk =
            RunDialog(dialog, frame,
                      [&]
                      {
                          auto* pDescription = Child<QLineEdit>(dialog, "1013");
                          auto* pUrl = Child<QLineEdit>(dialog, "1019");
                          QCOMPARE(pDescription->text(), QStringLiteral("URL- Artist"));
                          QVERIFY(!pDescription->isEnabled());
                          QCOMPARE(pUrl->text(), QStringLiteral("http://old.example"));
                          // Alt+U moves the focus to the URL field.
                          QTest::keyClick(&dialog, Qt::Key_U, Qt::AltModifier);
                          QCOMPARE(QApplication::focusWidget(), pUrl);
                          pUrl->selectAll();
                          QTest::keyClicks(pUrl, QStringLiteral("http://new.example"));
                          // Return in the URL field accepts the dialog.
                          QTest::keyClick(pUrl, Qt::Key_Return);
                      });
        QVERIFY(bOk);
        QCOMPARE(ToQString(frame.m_strUrl), QStringLiteral("http://new.example"));
        // The frame ID stays WOAR; only the URL changes.
        QCOMPARE(QString::fromLatin1(frame.GetID()), QStringLiteral("WOAR"));

        // A user URL frame with its own description, which the same dialog must let the user edit.
        CUserUrlLinkFrame user;
        user.m_strDescription = u"Shop";
        CUrlLinkFrameDialog userDialog;
        QVERIFY(RunDialog(userDialog, user,
                          [&]
                          {
                              auto* pDescription = Child<QLineEdit>(userDialog, "1013");
                              QVERIFY(pDescription->isEnabled());
                              QCOMPARE(pDescription->text(), QStringLiteral("Shop"));
                              // The text starts selected, as the first field's does.
                              QCOMPARE(pDescription->selectedText(), QStringLiteral("Shop"));
                              // End clears the selection, so the typed "s" is appended.
                              QTest::keyClick(pDescription, Qt::Key_End);
                              QTest::keyClicks(pDescription, QStringLiteral("s"));
                              QTest::keyClicks(Child<QLineEdit>(userDialog, "1019"),
                                               QStringLiteral("http://x.example"));
                              // Return in the description accepts the dialog after the URL field
                              // was filled.
                              QTest::keyClick(pDescription, Qt::Key_Return);
                          }));
        QCOMPARE(ToQString(user.m_strDescription), QStringLiteral("Shops"));
        QCOMPARE(ToQString(user.m_strUrl), QStringLiteral("http://x.example"));
    }

    void popularimeterWritesEmailRatingAndCounter()
    {
        CPopularimeterFrame frame;
        frame.m_strEmail = u"me@example.org";
        frame.m_nRating = 128;
        frame.m_nCounter = 42;
        CPopularimeterDialog dialog;
        const BOOL bOk = RunDialog(
            dialog, frame,
            [&]
            {
                auto* pRating = Child<QSlider>(dialog, "1021");
                auto* pCounter = Child<QLineEdit>(dialog, "1022");
                QCOMPARE(Child<QLineEdit>(dialog, "1020")->text(),
                         QStringLiteral("me@example.org"));
                // The rating slider spans 0 to 255.
                QCOMPARE(pRating->minimum(), 0);
                QCOMPARE(pRating->maximum(), 255);
                QCOMPARE(pRating->value(), 128);
                QCOMPARE(pCounter->text(), QStringLiteral("42"));
                // Both labels, 1023 and 1024, are drawn in the palette's highlight colour.
                const QColor highlight = dialog.palette().color(QPalette::Highlight);
                for (const char* szLabel : {"1023", "1024"})
                    QCOMPARE(Child<QLabel>(dialog, szLabel)->palette().color(QPalette::WindowText),
                             highlight);

                QTest::keyClick(&dialog, Qt::Key_R, Qt::AltModifier);
                QCOMPARE(QApplication::focusWidget(), pRating);
                // End moves to 255 and Left steps back by one, to 254.
                QTest::keyClick(pRating, Qt::Key_End);
                QTest::keyClick(pRating, Qt::Key_Left);
                QCOMPARE(pRating->value(), 254);
                // The tooltip follows the slider value.
                QCOMPARE(pRating->toolTip(), QStringLiteral("254"));
                // Typed letters do not go in; a counter of 0 is accepted.
                pCounter->selectAll();
                // The letters are dropped as they are typed, so only "0" goes in.
                QTest::keyClicks(pCounter, QStringLiteral("x0y"));
                QCOMPARE(pCounter->text(), QStringLiteral("0"));
                QTest::keyClick(pCounter, Qt::Key_Return);
            });
        QVERIFY(bOk);
        QCOMPARE(ToQString(frame.m_strEmail), QStringLiteral("me@example.org"));
        QCOMPARE(frame.m_nRating, 254);
        QCOMPARE(frame.m_nCounter, 0u);
    }

    void popularimeterRefusesCounterThatIsNotA32BitNumber()
    {
        CPopularimeterFrame frame;
        frame.m_nCounter = 42;
        // The frame's bytes before the dialog, to show that a refused OK writes nothing.
        const QByteArray before = Bytes(frame);
        CPopularimeterDialog dialog;
        QStringList arrMessages;
        // Records each warning box's text, checks its icon and closes it with accept.
        const auto refuse = [&arrMessages](QMessageBox& box)
        {
            arrMessages.append(box.text());
            QCOMPARE(box.icon(), QMessageBox::Warning);
            box.accept();
        };
        const BOOL bOk = RunDialog(dialog, frame,
                                   [&]
                                   {
                                       auto* pCounter = Child<QLineEdit>(dialog, "1022");
                                       auto* pOk = Child<QPushButton>(dialog, "1");
                                       pCounter->selectAll();
                                       // 4294967296 is one past the largest 32-bit unsigned value.
                                       QTest::keyClicks(pCounter, QStringLiteral("4294967296"));
                                       // Queued before the OK click, so it answers the warning
                                       // that OK opens.
                                       OnNextModal<QMessageBox>(refuse);
                                       QTest::mouseClick(pOk, Qt::LeftButton);
                                       QVERIFY(dialog.isVisible());
                                       // After the refusal the dialog stays open and the focus
                                       // goes back to the counter.
                                       QCOMPARE(dialog.focusWidget(), pCounter);
                                       QCOMPARE(Bytes(frame), before);

                                       // Pasted text is not filtered as typing is, but OK refuses
                                       // it all the same.
                                       QApplication::clipboard()->setText(QStringLiteral("12ab"));
                                       pCounter->selectAll();
                                       QTest::keyClick(pCounter, Qt::Key_V, Qt::ControlModifier);
                                       QCOMPARE(pCounter->text(), QStringLiteral("12ab"));
                                       OnNextModal<QMessageBox>(refuse);
                                       QTest::keyClick(pCounter, Qt::Key_Return);
                                       QVERIFY(dialog.isVisible());

                                       pCounter->selectAll();
                                       // 4294967295, the largest 32-bit unsigned value, is
                                       // accepted, and Return closes the dialog.
                                       QTest::keyClicks(pCounter, QStringLiteral("4294967295"));
                                       QTest::keyClick(pCounter, Qt::Key_Return);
                                   });
        QVERIFY(bOk);
        // Both refusals show the same warning text.
        QCOMPARE(arrMessages, QStringList(2, QStringLiteral("Enter a positive integer.")));
        QCOMPARE(frame.m_nCounter, 4294967295u);
    }

    void focusStartsOnTheFirstFieldAndTabEndsOnTheButtons()
    {
        CUserTextFrame txxx;
        CTextFrame tpe1("TPE1", 4);
        CCommentsFrame comments;
        CUnsynchronizedLyricsFrame lyrics;
        CTermOfUseFrame terms;
        CUrlLinkFrame woar("WOAR", 4);
        CPopularimeterFrame rating;
        CPictureFrame picture;
        CTextFrameDialog txxxDialog;
        CTextFrameDialog tpe1Dialog;
        CCommentsFrameDialog commentsDialog;
        CUnsynchronizedLyricsFrameDialog lyricsDialog;
        CTermOfUseFrameDialog termsDialog;
        CUrlLinkFrameDialog woarDialog;
        CPopularimeterDialog ratingDialog;
        CPictureFrameDialog pictureDialog;
        struct
        {
            CFrameBaseDialog* pDialog;
            CFrame* pFrame;
            const char* szFirst; // the field that has the focus ("" for the value list)
        } const arrCases[] = {
            {&txxxDialog, &txxx, "1010"},         {&tpe1Dialog, &tpe1, ""},
            {&commentsDialog, &comments, "1013"}, {&lyricsDialog, &lyrics, "1013"},
            {&termsDialog, &terms, "1018"},       {&woarDialog, &woar, "1019"},
            {&ratingDialog, &rating, "1020"},     {&pictureDialog, &picture, "1012"}};

        // Each dialog is run in turn on its frame; only focus and tab order are checked, and the
        // EditFrame result is ignored.
        for (const auto& test : arrCases)
        {
            CFrameBaseDialog& dialog = *test.pDialog;
            // The dialog's object name and the first field's name label a failing case.
            const QByteArray strCase = dialog.objectName().toLatin1() + ' ' + test.szFirst;
            RunDialog(dialog, *test.pFrame,
                      [&]
                      {
                          // An empty name means the value list's QListWidget holds the first
                          // focus, as for TPE1, whose field is disabled.
                          QWidget* pFirst = *test.szFirst
                                                ? Child<QWidget>(dialog, test.szFirst)
                                                : ListOf(*Child<CNotifyVSListBox>(dialog, "1011"));
                          QVERIFY2(QApplication::focusWidget() == pFirst, strCase.constData());
                          // Space goes into the field (a list of types would drop down);
                          // the dialog stays open.
                          if (!qobject_cast<QComboBox*>(pFirst))
                              QTest::keyClick(pFirst, Qt::Key_Space);
                          QVERIFY2(dialog.isVisible(), strCase.constData());
                          // Shift+Tab from the first field goes back round to Cancel.
                          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
                          // Button "2" is the Cancel button that the comment above expects to get
                          // the focus.
                          QVERIFY2(QApplication::focusWidget() == Child<QWidget>(dialog, "2"),
                                   strCase.constData());
                      });
        }
    }

    void cancelLeavesEveryFrameUntouched()
    {
        CUserTextFrame text;
        text.SetValues({u"MOOD", u"calm"});
        CCommentsFrame comments;
        comments.m_strText = u"text";
        CUnsynchronizedLyricsFrame lyrics;
        CTermOfUseFrame terms;
        CUserUrlLinkFrame url;
        url.m_strUrl = u"http://a.example";
        CPopularimeterFrame rating;
        CTextFrameDialog textDialog;
        CCommentsFrameDialog commentsDialog;
        CUnsynchronizedLyricsFrameDialog lyricsDialog;
        CTermOfUseFrameDialog termsDialog;
        CUrlLinkFrameDialog urlDialog;
        CPopularimeterDialog ratingDialog;
        const std::pair<CFrameBaseDialog*, CFrame*> arrCases[] = {
            {&textDialog, &text},   {&commentsDialog, &comments}, {&lyricsDialog, &lyrics},
            {&termsDialog, &terms}, {&urlDialog, &url},           {&ratingDialog, &rating}};

        for (const auto& [pDialog, pFrame] : arrCases)
        {
            // The bytes before the dialog; each frame must render the same after Esc.
            const QByteArray before = Bytes(*pFrame);
            CFrameBaseDialog& dialog = *pDialog;
            const BOOL bOk =
                RunDialog(dialog, *pFrame,
                          [&]
                          {
                              // Change every control, then Esc.
                              for (QLineEdit* pEdit : dialog.findChildren<QLineEdit*>())
                                  QTest::keyClicks(pEdit, QStringLiteral("9"));
                              for (QPlainTextEdit* pEdit : dialog.findChildren<QPlainTextEdit*>())
                                  QTest::keyClicks(pEdit, QStringLiteral("changed"));
                              for (QSlider* pSlider : dialog.findChildren<QSlider*>())
                                  QTest::keyClick(pSlider, Qt::Key_End);
                              // Only the text dialog has a value list; deleting its one item,
                              // "calm", empties it.
                              if (auto* pValues = dialog.findChild<CNotifyVSListBox*>())
                              {
                                  ClickRow(*ListOf(*pValues), 0);
                                  QTest::keyClick(ListOf(*pValues), Qt::Key_Delete);
                                  QCOMPARE(pValues->GetCount(), 0);
                              }
                              // Esc rejects the dialog inside act, so RunDialog has nothing left
                              // to reject.
                              QTest::keyClick(&dialog, Qt::Key_Escape);
                              QVERIFY(!dialog.isVisible());
                          });
            // EditFrame returns FALSE for every cancelled dialog.
            QVERIFY2(!bOk, dialog.objectName().toLatin1().constData());
            QCOMPARE(Bytes(*pFrame), before);
        }

        // A frame of a class the dialog does not edit is left alone without opening it.
        CTextFrameDialog otherDialog;
        // A CTextFrameDialog given a comments frame returns FALSE and is not shown.
        QVERIFY(!otherDialog.EditFrame(&comments));
        QVERIFY(!otherDialog.isVisible());
    }
};

// QTEST_MAIN creates the QApplication that the dialogs and the clipboard need, then runs each
// private slot.
QTEST_MAIN(FrameDialogsTest)
#include "FrameDialogsTest.moc"
