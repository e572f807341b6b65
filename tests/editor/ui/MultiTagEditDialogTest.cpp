// The "Tags" dialog for several files, driven as a person would: the rows and fields it starts
// with, Add, Edit, Remove and Keep on the rows, the field menus, and what OK writes to each file.
#include "editor/ui/MultiTagEditDialog.h"
#include "base/BusyState.h"
#include "browser/DiagnosticMessages.h"
#include "browser/ui/NotifyVSListBox.h"
#include "browser/ui/QtString.h"
#include "editor/ui/BalloonTip.h"
#include "base/Path.h"
#include "fixtures/ReadLock.h"
#include "fixtures/FileBytes.h"
#include "fixtures/Mp3Builder.h"
#include "fixtures/TempDir.h"
#include "res/StringTable.h"
#include "tags/file/MpegFile.h"
#include "tags/id3v1/ID3v1.h"
#include "tags/id3v2/ID3v2.h"
#include "tags/id3v2/frames/CommentsFrame.h"
#include "tags/id3v2/frames/PrivateFrame.h"
#include "tags/id3v2/frames/TextFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>
#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Fixtures;
using namespace Tags;
using namespace Tags::ID3v2Tag;

namespace
{

// The application's busy state as far as the editor sees it: Esc "arrives" at a chosen poll.
class CTestBusy : public IBusyState
{
public:
    // Each busy phase starts clean: a cancel left over from the previous phase is dropped and the
    // poll count restarts. So m_nEscAtPoll counts polls from the latest BeginBusy, not from the
    // start of the test.
    void BeginBusy() override
    {
        m_bBusy = TRUE;
        m_bCancel = FALSE;
        m_nPolls = 0;
    }
    void EndBusy() override { m_bBusy = FALSE; }
    // Only polls made while busy are counted. Once the chosen poll is reached the cancel sticks,
    // and every later poll returns TRUE until the next BeginBusy. Example: with m_nEscAtPoll = 2,
    // the first poll returns FALSE and the second and all after it return TRUE.
    BOOL IsCancelRequested() override
    {
        // The pre-increment makes the first counted poll 1, so the default of 0 never matches and
        // no cancel is ever raised.
        if (m_bBusy && ++m_nPolls == m_nEscAtPoll)
            m_bCancel = TRUE;
        return m_bCancel;
    }
    BOOL IsBusy() const override { return m_bBusy; }
    // Keeps every status text in order, so a test can count them or check the last one written.
    void SetStatusText(const CString& strText) override { m_texts.push_back(strText); }

    // Public so that a test can choose the poll after init; init resets it along with the recorded
    // texts.
    int m_nEscAtPoll = 0; // 0: never
    std::vector<CString> m_texts;

private:
    BOOL m_bBusy = FALSE;
    BOOL m_bCancel = FALSE;
    int m_nPolls = 0;
};

// Appends a text frame holding exactly one value. The tag takes ownership of the frame through the
// unique_ptr.
void AddText(CID3v2& tag, const char* szID, const CString& strValue)
{
    auto pFrame = std::make_unique<CTextFrame>(szID, 4);
    pFrame->SetValues({strValue});
    tag.AddTail(std::move(pFrame));
}

// A file whose ID3v1 and 2.3 tags carry the title; bExtra adds the frames that tell a, b and c
// apart: a has an artist and a comment, b an album, c a comment and a private frame.
CString MakeFile(const CTempDir& dir, const char* pszName, const CString& strTitle)
{
    // Audio bytes come first, so the file exists and parses as MPEG before any tag is attached to
    // it.
    CMp3Builder builder;
    builder.AddFrames(CMp3Builder::FrameSpec(), 4);
    WriteFileBytes(dir.PathOf(pszName), builder.Build());
    const CString strPath = dir.StrPathOf(pszName);
    // The TRUE arguments create the ID3v1 and ID3v2 tags when the fresh file has none.
    CMpegFile file(strPath, FALSE);
    file.GetID3v1(TRUE)->SetTitle(strTitle);
    CID3v2* pTag = file.GetID3v2(TRUE);
    // Forces the new ID3v2 tag to version 2.3 before frames are added and saved.
    pTag->m_pHeader->m_nVersion = 3;
    AddText(*pTag, "TIT2", strTitle);
    const std::string strName = pszName;
    // Resulting frames: a has TIT2, TPE1 and a comment; b has TIT2 and TALB; c has TIT2, a comment
    // and a private frame. The dialog's expected row order, Title, Artist, Comments, Album,
    // Private, follows the order in which the frames first appear across a, b and c.
    if (strName == "a.mp3")
        AddText(*pTag, "TPE1", u"Singer");
    if (strName == "b.mp3")
        AddText(*pTag, "TALB", u"Album");
    if (strName == "a.mp3" || strName == "c.mp3")
    {
        auto pComment = std::make_unique<CCommentsFrame>();
        pComment->m_strText = u"Old " + strTitle;
        pTag->AddTail(std::move(pComment));
    }
    if (strName == "c.mp3")
        pTag->AddTail(std::make_unique<CPrivateFrame>());
    // Both flags are passed, so the title is stored in ID3v1 as well as in ID3v2.
    file.SaveTags(TAG_ID3V1 | TAG_ID3V2);
    return strPath;
}

// What a test reads back from a file on disk. Strings stay empty when the tag they come from is
// absent.
struct tagTAGS
{
    QString strTitle, strArtist, strV1Title, strV1Artist;
    QStringList arrComments;
};

// Opens the file anew on every call with FALSE, so no tag is created. The values reflect only what
// was saved.
tagTAGS ReadTags(const CString& strPath)
{
    CMpegFile file(strPath, FALSE);
    tagTAGS tags;
    if (const CID3v2* pTag = file.GetID3v2(FALSE))
    {
        tags.strTitle = ToQString(pTag->GetTitle());
        tags.strArtist = ToQString(pTag->GetArtist());
        // Collects comments in frame order, so a test can tell that a comment was replaced and not
        // added.
        for (const auto& pFrame : pTag->m_frames)
        {
            if (auto* pComment = dynamic_cast<const CCommentsFrame*>(pFrame.get()))
                tags.arrComments.append(ToQString(pComment->m_strText));
        }
    }
    if (const ID3v1Tag::CID3v1* pV1 = file.GetID3v1(FALSE))
    {
        tags.strV1Title = ToQString(pV1->GetTitle());
        tags.strV1Artist = ToQString(pV1->GetArtist());
    }
    return tags;
}

// Both tag kinds are switched on, so OK writes ID3v1 and ID3v2 to each file.
tagTAGOPTIONS Options()
{
    tagTAGOPTIONS options;
    options.bWriteID3v1 = TRUE;
    options.bWriteID3v2 = TRUE;
    return options;
}

// Finds a descendant by object name; the dialogs name their controls by id. Returns null when no
// child of type T has that name.
template <class T> T* Child(QWidget* pParent, const char* pszName)
{
    return pParent->findChild<T*>(QString::fromLatin1(pszName));
}

// Runs the dialog; body runs inside it, active, and ends it; a body that stops early (a failed
// check) leaves it to be cancelled.
int Run(CMultiTagEditDialog& dialog, const std::function<void()>& body)
{
    // A zero timer runs only once an event loop is running. The first such loop is the one DoModal
    // enters, so the body runs with the dialog already up.
    QTimer::singleShot(
        0, &dialog,
        [&dialog, body]
        {
            // A scope guard with a function-pointer deleter. However the lambda ends, including an
            // early return from a failed QVERIFY, a dialog that is still visible is rejected, so
            // DoModal returns and the test goes on.
            const std::unique_ptr<CMultiTagEditDialog, void (*)(CMultiTagEditDialog*)> end(
                &dialog,
                [](CMultiTagEditDialog* p)
                {
                    if (p->isVisible())
                        p->reject();
                });
            dialog.activateWindow();
            // Fails the test, and through the guard ends the dialog, if the window never becomes
            // active.
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            body();
        });
    // Returns the dialog's result code, which the tests compare with QDialog::Accepted or
    // Rejected.
    return dialog.DoModal();
}

// Answers the next modal window with fill (a message box: the button; a frame dialog: its
// values and OK) and keeps a message box's text.
void AnswerNext(const std::function<void(QWidget*)>& fill, QString* pText = nullptr)
{
    // The timer fires in the next event loop to run, which is the nested loop of the modal window
    // opened right after this call. That is why each call is made just before the action that
    // opens the window.
    QTimer::singleShot(0,
                       [fill, pText]
                       {
                           QWidget* pModal = QApplication::activeModalWidget();
                           // Fails the test, leaving the modal window open, when nothing modal is
                           // active at that moment.
                           QVERIFY(pModal);
                           // The text is taken before fill runs, because clicking a button can
                           // close and delete the box.
                           if (auto* pBox = qobject_cast<QMessageBox*>(pModal); pBox && pText)
                               *pText = pBox->text();
                           fill(pModal);
                       });
}

void Answer(QWidget* pBox, QMessageBox::StandardButton button)
{
    // The widget must be a QMessageBox that offers this button; there is no check for either.
    qobject_cast<QMessageBox*>(pBox)->button(button)->click();
}

// A text frame dialog gets one value and OK.
void FillText(QWidget* pFrameDialog, const QString& strValue)
{
    auto* pList = Child<CNotifyVSListBox>(pFrameDialog, "1011");
    QVERIFY(pList);
    // The frame dialog must open with no values; this check is what proves the dialog starts
    // empty.
    QCOMPARE(pList->GetCount(), 0);
    pList->AddItem(strValue);
    // Button "1" is OK, which accepts the frame dialog with the single value just added.
    Child<QPushButton>(pFrameDialog, "1")->click();
}

void FillComment(QWidget* pFrameDialog, const QString& strValue)
{
    // Real key clicks, so the text arrives through the editor's input handling rather than by
    // setText.
    QTest::keyClicks(Child<QPlainTextEdit>(pFrameDialog, "1018"), strValue);
    Child<QPushButton>(pFrameDialog, "1")->click();
}

// The Add menu's entry, on top or in "All".
QAction* AddEntry(const QMenu& menu, const QString& strText)
{
    // Depth first: each action's text is checked, then its submenu is searched, before the next
    // action is tried. The first match in that order is returned.
    for (QAction* pAction : menu.actions())
    {
        if (pAction->text() == strText)
            return pAction;
        if (QAction* pFound = pAction->menu() ? AddEntry(*pAction->menu(), strText) : nullptr)
            return pFound;
    }
    return nullptr;
}

QAction* AddEntry(CMultiTagEditDialog& dialog, const QString& strText)
{
    QAction* pAction = AddEntry(*dialog.GetAddMenu(), strText);
    // qFatal ends the whole test process, so a missing entry never leads to a null action being
    // triggered.
    if (!pAction)
        qFatal("no Add entry %s", qPrintable(strText));
    return pAction;
}

QStringList RowTexts(const QTreeWidget& list)
{
    QStringList arr;
    // Flattens the tree into "name=value" strings from columns 0 and 1, group by group. The group
    // rows themselves are left out, so an index into the result runs across groups.
    for (int nGroup = 0; nGroup < list.topLevelItemCount(); ++nGroup)
    {
        const QTreeWidgetItem* pGroup = list.topLevelItem(nGroup);
        for (int n = 0; n < pGroup->childCount(); ++n)
            arr.append(pGroup->child(n)->text(0) + QStringLiteral("=") + pGroup->child(n)->text(1));
    }
    return arr;
}

// No bounds check is made; the group and row must exist.
QTreeWidgetItem* Row(const QTreeWidget& list, int nGroup, int nRow)
{
    return list.topLevelItem(nGroup)->child(nRow);
}

// What a field shows: its text, or the placeholder it holds greyed.
QString Shown(QWidget* pDialog, const char* pszEdit)
{
    const auto* pEdit = Child<QLineEdit>(pDialog, pszEdit);
    return pEdit->text().isEmpty() ? pEdit->placeholderText() : pEdit->text();
}

// Types into the field after a click at x (negative: from its right edge).
void ClickAndType(QWidget* pDialog, const char* pszEdit, int nX, const QString& strText)
{
    auto* pEdit = Child<QLineEdit>(pDialog, pszEdit);
    // A negative x counts back from the right edge. For example, -4 on a 100-pixel-wide field
    // clicks at x = 96.
    const int nClickX = nX < 0 ? pEdit->width() + nX : nX;
    QTest::mouseClick(pEdit, Qt::LeftButton, Qt::NoModifier, QPoint(nClickX, pEdit->height() / 2));
    // Typing is only sent once the click has given the field focus. If it has not, the helper
    // stops here and the test fails.
    QVERIFY(pEdit->hasFocus());
    QTest::keyClicks(pEdit, strText);
}

} // namespace

class MultiTagEditDialogTest : public QObject
{
    Q_OBJECT

private:
    // Created anew for every test, so each test starts from its own three fresh files.
    std::unique_ptr<CTempDir> m_pDir;
    std::vector<CString> m_files;
    // One busy state shared by every dialog in a test; init replaces it, clearing m_nEscAtPoll and
    // the recorded texts.
    CTestBusy m_busy;

    // Every dialog gets the current file list and the options with both tag kinds switched on.
    void Prepare(CMultiTagEditDialog& dialog)
    {
        dialog.m_files = m_files;
        dialog.SetTagOptions([] { return Options(); });
    }

private slots:
    // Creates the runtime folder when the environment names one and limits it to owner-only
    // access. When the variable is unset, nothing is done.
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
        // Files a, b and c with titles A, B and C; see MakeFile for the frames that set them
        // apart.
        m_files = {MakeFile(*m_pDir, "a.mp3", u"A"), MakeFile(*m_pDir, "b.mp3", u"B"),
                   MakeFile(*m_pDir, "c.mp3", u"C")};
        m_busy = CTestBusy();
    }

    void cleanup() { m_pDir.reset(); }

    void startsAtKeepWithTheUnionOfTheFramesAndTheFieldMenusSetPlaceholders()
    {
        // Bytes taken before the dialog opens, to prove that cancelling writes nothing.
        const Bytes before = ReadFileBytes(m_pDir->PathOf("b.mp3"));
        CMultiTagEditDialog dialog(m_busy);
        Prepare(dialog);
        const int nResult =
            Run(dialog,
                [&]
                {
                    QCOMPARE(RowTexts(*dialog.GetFrameList()),
                             (QStringList{"Title=<Keep>", "Artist=<Keep>", "Comments=<Keep>",
                                          "Album=<Keep>", "Private=<Keep>"}));
                    // Every text field in the list starts with the <Keep> placeholder.
                    for (const char* pszEdit : {"1010", "1029", "1030", "1031", "1033", "1032"})
                        QCOMPARE(Shown(&dialog, pszEdit), QStringLiteral("<Keep>"));
                    auto* pGenre = Child<QComboBox>(&dialog, "1034");
                    // The test expects 150 entries, with index 149 holding "<Copy from ID3v2>" and
                    // index 148 selected at the start. Below, the Keep action returns the box to
                    // 148.
                    QCOMPARE(pGenre->count(), 150);
                    QCOMPARE(pGenre->currentIndex(), 148);
                    QCOMPARE(pGenre->itemText(149), QStringLiteral("<Copy from ID3v2>"));
                    // Button "7" is the one that marks a row Keep, as the row test below shows.
                    QVERIFY(Child<QPushButton>(&dialog, "7")->isEnabled());
                    QVERIFY(dialog.GetFieldButton(FIELD_TITLE)->menu()->actions()[2]->isEnabled());
                    // Three status texts were recorded while the three files were read, before the
                    // dialog showed.
                    QCOMPARE(m_busy.m_texts.size(), size_t(3));

                    // A field's menu sets that field; what was typed into the others stays.
                    Child<QLineEdit>(&dialog, "1010")->setText(QStringLiteral("Typed"));
                    // A menu's first action sets its field to copy from ID3v2, and its third sets
                    // it back to <Keep>, as the checks below show.
                    dialog.GetFieldButton(FIELD_ARTIST)->menu()->actions()[0]->trigger();
                    dialog.GetFieldButton(FIELD_GENRE)->menu()->actions()[0]->trigger();
                    QCOMPARE(Child<QLineEdit>(&dialog, "1010")->text(), QStringLiteral("Typed"));
                    QCOMPARE(Shown(&dialog, "1030"), QStringLiteral("<Copy from ID3v2>"));
                    QCOMPARE(pGenre->currentIndex(), 149);
                    // Resets the field typed into above, so it shows the placeholder again.
                    dialog.GetFieldButton(FIELD_TITLE)->menu()->actions()[2]->trigger();
                    dialog.GetFieldButton(FIELD_GENRE)->menu()->actions()[2]->trigger();
                    QCOMPARE(Shown(&dialog, "1010"), QStringLiteral("<Keep>"));
                    QCOMPARE(pGenre->currentIndex(), 148);
                    // Esc rejects the dialog; the result and the unchanged bytes are checked after
                    // DoModal returns.
                    QTest::keyClick(&dialog, Qt::Key_Escape);
                });
        QCOMPARE(nResult, int(QDialog::Rejected));
        QCOMPARE(ReadFileBytes(m_pDir->PathOf("b.mp3")), before);
    }

    void addEditRemoveAndKeepOnTheRows()
    {
        CMultiTagEditDialog dialog(m_busy);
        Prepare(dialog);
        Run(dialog,
            [&]
            {
                QTreeWidget& list = *dialog.GetFrameList();
                // The question asked when an ID that already has a row is added again.
                const QString strQuestion =
                    ToQString(Res::LoadResourceString(Res::IDS_USE_SAME_FIELD));
                // Adding an ID that has a row asks first; No leaves the row alone.
                QString strAsked;
                // Answering No must leave the existing row's value alone.
                AnswerNext([](QWidget* pBox) { Answer(pBox, QMessageBox::No); }, &strAsked);
                AddEntry(dialog, QStringLiteral("Title"))->trigger();
                QCOMPARE(strAsked, strQuestion);
                QCOMPARE(Row(list, 0, 0)->text(1), QStringLiteral("<Keep>"));
                // Yes, then the frame dialog starts empty and its value goes to the row.
                AnswerNext(
                    [](QWidget* pBox)
                    {
                        // Queued before Yes is clicked, so it fires in the frame dialog that Yes
                        // opens.
                        AnswerNext([](QWidget* pFrame)
                                   { FillText(pFrame, QStringLiteral("New")); });
                        Answer(pBox, QMessageBox::Yes);
                    });
                AddEntry(dialog, QStringLiteral("Title"))->trigger();
                QCOMPARE(Row(list, 0, 0)->text(1), QStringLiteral("New"));
                // The new value's row becomes the current item.
                QCOMPARE(list.currentItem(), Row(list, 0, 0));
                // A set row is edited without the question, from its own frame.
                AnswerNext(
                    [](QWidget* pFrame)
                    {
                        auto* pValues = Child<CNotifyVSListBox>(pFrame, "1011");
                        QCOMPARE(pValues->GetItemText(0), QStringLiteral("New"));
                        pValues->SetItemText(0, QStringLiteral("Newer"));
                        Child<QPushButton>(pFrame, "1")->click();
                    });
                // Return on the list edits the current row. It already holds a set value, so no
                // question comes and the frame dialog shows "New".
                list.setFocus();
                QTest::keyClick(&list, Qt::Key_Return);
                QCOMPARE(Row(list, 0, 0)->text(1), QStringLiteral("Newer"));
                // An ID without a row gets one at the end of its group, without the question.
                AnswerNext([](QWidget* pFrame) { FillText(pFrame, QStringLiteral("Bach")); });
                AddEntry(dialog, QStringLiteral("Composer"))->trigger();
                // Index 4 in the flattened list: Composer is appended after the four rows of group
                // 0.
                QCOMPARE(RowTexts(list).at(4), QStringLiteral("Composer=Bach"));
                // A frame without a dialog can only be removed or kept.
                QString strMessage;
                // A row in a later group whose frame has no dialog; Edit (button "4") answers with
                // the unsupported-field message.
                list.setCurrentItem(Row(list, 5, 0));
                AnswerNext([](QWidget* pBox) { Answer(pBox, QMessageBox::Ok); }, &strMessage);
                QTest::mouseClick(Child<QPushButton>(&dialog, "4"), Qt::LeftButton);
                QCOMPARE(strMessage,
                         ToQString(Res::LoadResourceString(Res::IDS_UNSUPPORTED_FIELD)));

                // Remove and Keep walk down the rows.
                list.setCurrentItem(Row(list, 0, 0));
                // Remove (button "5") and Delete each mark the current row <Remove> and move down
                // one row; Keep (button "7") does the same with <Keep>. Trace: Title is removed
                // and Artist becomes current; Artist is removed and Comments becomes current;
                // Comments is kept and Album (row 3) becomes current.
                QTest::mouseClick(Child<QPushButton>(&dialog, "5"), Qt::LeftButton);
                QTest::keyClick(&list, Qt::Key_Delete);
                QTest::mouseClick(Child<QPushButton>(&dialog, "7"), Qt::LeftButton);
                QCOMPARE(RowTexts(list).mid(0, 4),
                         (QStringList{"Title=<Remove>", "Artist=<Remove>", "Comments=<Keep>",
                                      "Album=<Keep>"}));
                QCOMPARE(list.currentItem(), Row(list, 0, 3));
                // A removed row's action holds no frame.
                QVERIFY(!dialog.GetActions()->FindAction("TIT2")->m_pFrame);
                // A removed row is edited without the question, from an empty frame.
                list.setCurrentItem(Row(list, 0, 1));
                AnswerNext([](QWidget* pFrame) { FillText(pFrame, QStringLiteral("Solo")); });
                // F2 edits too; the removed row opens an empty frame dialog, and filling it turns
                // the action back into a set.
                QTest::keyClick(&list, Qt::Key_F2);
                QCOMPARE(Row(list, 0, 1)->text(1), QStringLiteral("Solo"));
                QCOMPARE(dialog.GetActions()->FindAction("TPE1")->m_nType, int(ACTION_SET));
                // Cancelling discards every change made above, so the artist on disk is still the
                // one MakeFile wrote.
                dialog.reject();
            });
        QCOMPARE(ReadTags(m_files[0]).strArtist, QStringLiteral("Singer"));
    }

    // OK must apply the rows and fields to all three files: titles kept, artist set in both tags,
    // one shared comment.
    void okWritesEveryFileAndKeepsWhatWasKept()
    {
        CMultiTagEditDialog dialog(m_busy);
        CDiagnosticMessages diagnostics;
        Prepare(dialog);
        // Write failures are collected here; the test expects none.
        dialog.SetDiagnostics(&diagnostics);
        const int nResult =
            Run(dialog,
                [&]
                {
                    QTreeWidget& list = *dialog.GetFrameList();
                    // A track out of range is refused before anything is written.
                    auto* pTrack = Child<QLineEdit>(&dialog, "1033");
                    pTrack->setText(QStringLiteral("300"));
                    // OK is clicked with the out-of-range value; the dialog must stay open and
                    // show a balloon tip.
                    QTest::mouseClick(Child<QPushButton>(&dialog, "1"), Qt::LeftButton);
                    QVERIFY(dialog.isVisible());
                    QVERIFY(dialog.findChild<CBalloonTip*>(QStringLiteral("BalloonTip")));
                    // No status text was added, so no file was written.
                    QVERIFY(m_busy.m_texts.size() == 3);
                    // Puts the field back to <Keep> so the next OK can pass.
                    dialog.GetFieldButton(FIELD_TRACK)->menu()->actions()[2]->trigger();

                    // The artist row for every file, the ID3v1 artist copied from it, one comment.
                    list.setCurrentItem(Row(list, 0, 1));
                    // The artist row is Keep, not set, so Edit asks the question first; Yes opens
                    // the frame dialog.
                    AnswerNext(
                        [](QWidget* pBox)
                        {
                            AnswerNext([](QWidget* pFrame)
                                       { FillText(pFrame, QStringLiteral("New Artist")); });
                            Answer(pBox, QMessageBox::Yes);
                        });
                    QTest::mouseClick(Child<QPushButton>(&dialog, "4"), Qt::LeftButton);
                    // The ID3v1 artist field copies from the ID3v2 artist instead of keeping its
                    // own value.
                    dialog.GetFieldButton(FIELD_ARTIST)->menu()->actions()[0]->trigger();
                    AnswerNext(
                        [](QWidget* pBox)
                        {
                            AnswerNext([](QWidget* pFrame)
                                       { FillComment(pFrame, QStringLiteral("Shared")); });
                            Answer(pBox, QMessageBox::Yes);
                        });
                    // Comments already has a row, so adding it asks first. Yes replaces each
                    // file's comment, giving exactly one comment per file.
                    AddEntry(dialog, QStringLiteral("Comments"))->trigger();
                    // Return in a field presses the default button, OK, which ends the dialog as
                    // accepted.
                    QTest::keyClick(Child<QLineEdit>(&dialog, "1029"), Qt::Key_Return);
                });
        QCOMPARE(nResult, int(QDialog::Accepted));
        QCOMPARE(diagnostics.GetCount(), 0);
        // The last status text names the third file, so all files were written in list order.
        QCOMPARE(m_busy.m_texts.back(),
                 FormatString(Res::LoadResourceString(Res::IDS_WRITING_FILE), m_files[2]));
        const QStringList arrTitles = {"A", "B", "C"};
        for (size_t i = 0; i < m_files.size(); ++i)
        {
            const tagTAGS tags = ReadTags(m_files[i]);
            QCOMPARE(tags.strTitle, arrTitles[int(i)]);
            // The titles were kept, so each file still carries its own title in both tags.
            QCOMPARE(tags.strV1Title, arrTitles[int(i)]);
            QCOMPARE(tags.strArtist, QStringLiteral("New Artist"));
            QCOMPARE(tags.strV1Artist, QStringLiteral("New Artist"));
            // A and C each had an old comment and B had none; all three now hold only "Shared".
            QCOMPARE(tags.arrComments, QStringList{QStringLiteral("Shared")});
        }
    }

    void whatIsTypedReplacesThePlaceholderHoweverTheFieldIsEntered()
    {
        CMultiTagEditDialog dialog(m_busy);
        Prepare(dialog);
        Run(dialog,
            [&]
            {
                // A click inside the placeholder or beside it; a letter among the year's digits
                // is refused.
                ClickAndType(&dialog, "1030", 4, QStringLiteral("New artist"));
                // The x is refused, so the field ends as "2005".
                ClickAndType(&dialog, "1031", 4, QStringLiteral("20x05"));
                ClickAndType(&dialog, "1033", -4, QStringLiteral("5"));
                // Paste, and Backspace, which leaves an empty comment.
                QGuiApplication::clipboard()->setText(QStringLiteral("Pasted album"));
                auto* pAlbum = Child<QLineEdit>(&dialog, "1029");
                pAlbum->setFocus();
                // Ctrl+V pastes the clipboard into the field while it shows its placeholder.
                QTest::keyClick(pAlbum, Qt::Key_V, Qt::ControlModifier);
                auto* pComment = Child<QLineEdit>(&dialog, "1032");
                pComment->setFocus();
                // Backspace on a field that shows only its placeholder clears the placeholder as
                // well. Shown then returns an empty string, and an empty comment is written.
                QTest::keyClick(pComment, Qt::Key_Backspace);
                // What is typed and deleted again gives the placeholder back.
                ClickAndType(&dialog, "1010", -4, QStringLiteral("x"));
                // Deleting the only typed character brings the placeholder back, so that field
                // stays <Keep>.
                QTest::keyClick(Child<QLineEdit>(&dialog, "1010"), Qt::Key_Backspace);
                QCOMPARE(Shown(&dialog, "1010"), QStringLiteral("<Keep>"));
                QCOMPARE(Shown(&dialog, "1030"), QStringLiteral("New artist"));
                QCOMPARE(Shown(&dialog, "1031"), QStringLiteral("2005"));
                QCOMPARE(Shown(&dialog, "1033"), QStringLiteral("5"));
                QCOMPARE(Shown(&dialog, "1029"), QStringLiteral("Pasted album"));
                QCOMPARE(Shown(&dialog, "1032"), QString());
                // OK writes the typed values to every file's ID3v1 tag; the title is left as it
                // was.
                QTest::mouseClick(Child<QPushButton>(&dialog, "1"), Qt::LeftButton);
            });
        const QStringList arrTitles = {"A", "B", "C"};
        for (size_t i = 0; i < m_files.size(); ++i)
        {
            CMpegFile file(m_files[i], FALSE);
            const ID3v1Tag::CID3v1* pTag = file.GetID3v1(FALSE);
            QVERIFY(pTag);
            QCOMPARE(ToQString(pTag->GetTitle()), arrTitles[int(i)]);
            QCOMPARE(ToQString(pTag->GetArtist()), QStringLiteral("New artist"));
            QCOMPARE(ToQString(pTag->GetAlbum()), QStringLiteral("Pasted album"));
            QCOMPARE(ToQString(pTag->GetYear()), QStringLiteral("2005"));
            QCOMPARE(pTag->GetTrack(), 5);
            // The field cleared by Backspace writes an empty comment, not the old one.
            QCOMPARE(ToQString(pTag->GetComment()), QString());
        }
    }

    void okRefusesAYearOrTrackThatBreaksTheFieldRules()
    {
        // Bytes of a, taken before the dialog opens, to prove that a refused OK writes nothing.
        const Bytes before = ReadFileBytes(m_pDir->PathOf("a.mp3"));
        CMultiTagEditDialog dialog(m_busy);
        Prepare(dialog);
        Run(dialog,
            [&]
            {
                // Texts no typing gives, set as they once were stored.
                struct
                {
                    const char* pszEdit;
                    const char* pszText;
                    UINT nMessage;
                } const cases[] = {{"1031", "<Keep>2005", Res::IDS_YEAR_DIGITS},
                                   {"1033", "<Keep>5", Res::IDS_TRACK_RANGE}};
                // setText bypasses the input checks, so OK's own check must refuse the value and
                // show the message matching the case.
                for (const auto& [pszEdit, pszText, nMessage] : cases)
                {
                    auto* pEdit = Child<QLineEdit>(&dialog, pszEdit);
                    pEdit->setText(QString::fromLatin1(pszText));
                    QTest::mouseClick(Child<QPushButton>(&dialog, "1"), Qt::LeftButton);
                    QVERIFY(dialog.isVisible());
                    // The refused field receives the focus.
                    QVERIFY(pEdit->hasFocus());
                    auto* pTip = dialog.findChild<CBalloonTip*>(QStringLiteral("BalloonTip"));
                    QVERIFY(pTip);
                    QCOMPARE(pTip->GetText(), ToQString(Res::LoadResourceString(nMessage)));
                    // The tip is deleted, so the next case's findChild cannot return this one.
                    delete pTip;
                    // Cleared so that only the next case's field fails its check.
                    pEdit->clear();
                }
                // Cancels; the file bytes are compared after DoModal returns.
                dialog.reject();
            });
        QCOMPARE(ReadFileBytes(m_pDir->PathOf("a.mp3")), before);
    }

    void escAfterTheFirstOfFiftyFilesStopsTheLoop()
    {
        m_files.clear();
        // Fifty files, each titled "Own", replace the usual three.
        for (int n = 0; n < 50; ++n)
        {
            const std::string strName = "f" + std::to_string(n) + ".mp3";
            m_files.push_back(MakeFile(*m_pDir, strName.c_str(), u"Own"));
        }
        CMultiTagEditDialog dialog(m_busy);
        Prepare(dialog);
        const int nResult =
            Run(dialog,
                [&]
                {
                    Child<QLineEdit>(&dialog, "1010")->setText(QStringLiteral("T"));
                    // Esc comes while the first file is written.
                    m_busy.m_nEscAtPoll = 2;
                    // OK starts writing with the cancel armed. The dialog still ends as accepted,
                    // as checked below.
                    QTest::mouseClick(Child<QPushButton>(&dialog, "1"), Qt::LeftButton);
                });
        QCOMPARE(nResult, int(QDialog::Accepted));
        QCOMPARE(ReadTags(m_files[0]).strV1Title, QStringLiteral("T"));
        // Only the first file changed; writing stopped before any later file.
        for (size_t i = 1; i < m_files.size(); ++i)
            QCOMPARE(ReadTags(m_files[i]).strV1Title, QStringLiteral("Own"));
    }

    void aLockedFileIsListedAndTheOthersAreWritten()
    {
        // Holds a read lock on b for as long as pLock lives; the test needs the lock to be held.
        auto pLock = std::make_unique<Fixtures::CReadLock>(Path::ToNative(m_files[1]));
        QVERIFY(pLock->IsHeld());
        CMultiTagEditDialog dialog(m_busy);
        CDiagnosticMessages diagnostics;
        Prepare(dialog);
        // The failure for b is collected here rather than stopping the loop.
        dialog.SetDiagnostics(&diagnostics);
        Run(dialog,
            [&]
            {
                Child<QLineEdit>(&dialog, "1010")->setText(QStringLiteral("T"));
                QTest::mouseClick(Child<QPushButton>(&dialog, "1"), Qt::LeftButton);
            });
        // The lock is released before the files are read back.
        pLock.reset();
        // Exactly one message: b's write failure, with the in-use failure text.
        QCOMPARE(diagnostics.GetMessages(), std::vector<CString>{Res::FormatWriteFailure(
                                                m_files[1], CString(Tags::FAILURE_IN_USE))});
        QCOMPARE(ReadTags(m_files[0]).strV1Title, QStringLiteral("T"));
        // B keeps its title; a and c receive the new one.
        QCOMPARE(ReadTags(m_files[1]).strV1Title, QStringLiteral("B"));
        QCOMPARE(ReadTags(m_files[2]).strV1Title, QStringLiteral("T"));
    }

    void theScanStopsTheEditorBeforeItShows()
    {
        // A file that does not open: string 140, no dialog.
        std::filesystem::remove(m_pDir->PathOf("b.mp3"));
        {
            // b.mp3 is gone, so DoModal must report it and return Rejected without showing the
            // dialog.
            CMultiTagEditDialog dialog(m_busy);
            Prepare(dialog);
            QString strMessage;
            // The only modal window is the error box, which is answered with OK.
            AnswerNext([](QWidget* pBox) { Answer(pBox, QMessageBox::Ok); }, &strMessage);
            QCOMPARE(dialog.DoModal(), int(QDialog::Rejected));
            // The message names the missing second file.
            QCOMPARE(strMessage, ToQString(Res::FormatResourceString(Res::IDS_FAILED_READING_FILE,
                                                                     m_files[1])));
        }
        // Esc during the scan: no dialog, no message.
        CMultiTagEditDialog dialog(m_busy);
        // A fresh dialog with the same busy state; the count of polls restarts at the scan's
        // BeginBusy.
        Prepare(dialog);
        m_busy.m_nEscAtPoll = 2;
        bool bShown = false;
        // Records whether any modal window is up when the queued timer runs.
        QTimer::singleShot(0, [&bShown] { bShown = QApplication::activeModalWidget() != nullptr; });
        QCOMPARE(dialog.DoModal(), int(QDialog::Rejected));
        // Makes sure the timer has fired before its flag is checked.
        QCoreApplication::processEvents();
        QVERIFY(!bShown);
    }
};

// Builds a main function that creates the application and runs every private slot of the test
// class.
QTEST_MAIN(MultiTagEditDialogTest)
#include "MultiTagEditDialogTest.moc"
