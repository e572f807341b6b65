// The rename dialogs driven through their controls on real files: the pattern with its tokens
// and limits, the counter fields, the presets, the confirmation with its marks and alterations,
// and the command's run with its counters, failures and Esc.
#include "app/BusyState.h"
#include "base/Path.h"
#include "browser/FileAssocData.h"
#include "browser/FileMove.h"
#include "browser/ui/DiagnosticDialog.h"
#include "browser/ui/QtString.h"
#include "rename/AutoRename.h"
#include "rename/AutoRenamePreset.h"
#include "rename/ui/AlterNameDialog.h"
#include "rename/ui/AutoRenameCommand.h"
#include "rename/ui/AutoRenameDialog.h"
#include "rename/ui/RenameImages.h"
#include "rename/ui/RenameListDialog.h"
#include "res/StringTable.h"

#include "fixtures/Mp3Builder.h"
#include "fixtures/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace
{

template <typename T> T* Child(const QWidget* pParent, const char* pszName)
{
    // Searches all descendants, not only direct children, and returns nullptr when no child of
    // type T has that name.
    return pParent->findChild<T*>(QString::fromLatin1(pszName));
}

// An MP3 file with an ID3v1 title and track, and its record.
std::unique_ptr<CFileAssocData> MakeFile(const fs::path& folder, const std::string& strName,
                                         const std::string& strTitle)
{
    Fixtures::CMp3Builder::Id3v1Fields fields;
    fields.m_strTitle = strTitle;
    fields.m_nTrack = 1;
    Fixtures::CMp3Builder().AddFrames({}, 3).AddId3v1(fields).WriteTo(folder / strName);
    auto pRecord = std::make_unique<CFileAssocData>();
    pRecord->Load(Fixtures::ToCString(folder / strName));
    return pRecord;
}

std::vector<CFileAssocData*> Pointers(const std::vector<std::unique_ptr<CFileAssocData>>& records)
{
    std::vector<CFileAssocData*> arrRecords;
    // The pointers are borrowed, and the unique_ptr vector passed in keeps the records alive for
    // the run.
    for (const auto& pRecord : records)
        arrRecords.push_back(pRecord.get());
    return arrRecords;
}

QString Text(UINT nID)
{
    // The expected message comes from the same string table the dialogs load theirs from.
    return ToQString(Res::LoadResourceString(nID));
}

// Hands every new modal widget to fn once, also those opened from inside fn; message boxes
// are answered with their default button after their text is kept.
class CModalScript : public QObject
{
public:
    explicit CModalScript(std::function<void(QWidget*)> fn) : m_fn(std::move(fn))
    {
        // The first check is queued with a zero timer, so it runs once an event loop turns, which
        // happens inside the DoModal that follows.
        QTimer::singleShot(0, this, &CModalScript::Check);
    }

    QStringList m_arrMessages;
    int m_nHandled = 0;

private:
    void Check()
    {
        // A fresh timer reaches the event loop of a dialog that the handler opens.
        QTimer::singleShot(5, this, &CModalScript::Check);
        QWidget* pModal = QApplication::activeModalWidget();
        // m_handled holds guarded pointers. A dialog that has been destroyed becomes null there,
        // so a new dialog at the same address is still handled.
        if (!pModal || !pModal->isVisible() || m_handled.contains(pModal))
            return;
        m_handled.append(pModal);
        ++m_nHandled;
        pModal->activateWindow();
        // Keys and clicks sent before the window is active may go to another window, so the script
        // waits for it.
        QVERIFY(QTest::qWaitForWindowActive(pModal));
        if (auto* pBox = qobject_cast<QMessageBox*>(pModal))
        {
            // The text is kept so the test can compare every message shown, in order.
            m_arrMessages.append(pBox->text());
            pBox->accept();
            return;
        }
        // The handler runs inside this timer slot. A dialog it opens runs its own event loop, and
        // the timer re-armed above fires there.
        m_fn(pModal);
        // A script that stopped early (a failed check) leaves its dialog open: close it so that
        // the test ends.
        if (pModal->isVisible() && QApplication::activeModalWidget() == pModal)
            pModal->close();
    }

    std::function<void(QWidget*)> m_fn;
    // Every modal already handed to the script, so a dialog still open on a later tick is not
    // handled twice.
    QList<QPointer<QWidget>> m_handled;
};

// Chooses the token of the command from the menu that opens when the button is pressed, by
// mouse or, with the focus on the button, by the space bar.
void ChooseToken(QToolButton* pButton, UINT nID, bool bKeyboard)
{
    // The menu runs its own loop inside the button press, so the choice is queued first and picked
    // up from within that loop.
    QTimer::singleShot(0, pButton,
                       [nID]
                       {
                           auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                           QVERIFY(pMenu);
                           for (QAction* pAction : pMenu->actions())
                           {
                               // Each action carries its command ID as data. When no action
                               // matches, the menu is closed so the press returns and the test's
                               // next comparison fails.
                               if (pAction->data().toUInt() == nID)
                               {
                                   QTest::mouseClick(pMenu, Qt::LeftButton, {},
                                                     pMenu->actionGeometry(pAction).center());
                                   return;
                               }
                           }
                           pMenu->close();
                       });
    if (bKeyboard)
        QTest::keyClick(pButton, Qt::Key_Space);
    else
        QTest::mouseClick(pButton, Qt::LeftButton);
}

// Every caption with a mnemonic leads to a control.
void CheckBuddies(const QWidget* pDialog)
{
    for (const QLabel* pLabel : pDialog->findChildren<QLabel*>())
    {
        // A label with a mnemonic needs a buddy to receive the focus. A failure names the label's
        // text.
        if (pLabel->text().contains(QLatin1Char('&')))
            QVERIFY2(pLabel->buddy(), qPrintable(pLabel->text()));
    }
}

QImage ImageOf(const QVariant& decoration)
{
    // Both overloads render at 16x16, so a model's decoration can be compared pixel for pixel with
    // the image for a mark.
    return decoration.value<QIcon>().pixmap(QSize(16, 16)).toImage();
}

QImage ImageOf(ERenameImage nImage)
{
    return RenameImages::CreateImage(nImage).pixmap(QSize(16, 16)).toImage();
}

// The busy state's window side: an Esc key press is posted as the given poll begins and picked
// up by that poll, as the busy pump does.
class CEscapeHost : public QObject, public IBusyHost
{
public:
    explicit CEscapeHost(int nEscapeAtPoll) : m_nEscapeAtPoll(nEscapeAtPoll)
    {
        // Filters the events of the whole application, but only to catch the Esc meant for
        // m_target. The destructor removes the filter.
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~CEscapeHost() override { QCoreApplication::instance()->removeEventFilter(this); }

    void SetBusyMode(BOOL bBusy) override { m_arrModes.append(bBusy != FALSE); }
    void SetStatusText(const CString& strText) override { m_strStatus = ToQString(strText); }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    BOOL PollEscape() override
    {
        // With nEscapeAtPoll 3, the third poll posts Esc and processes events; the filter sets the
        // flag and that same poll returns TRUE. Every other poll returns FALSE.
        if (++m_nPolls == m_nEscapeAtPoll)
            QCoreApplication::postEvent(
                &m_target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        QCoreApplication::processEvents();
        // exchange clears the flag, so each Esc is counted by one poll only.
        return std::exchange(m_bEscape, false) ? TRUE : FALSE;
    }

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        // Only an Esc press sent to m_target is consumed; every other event passes on.
        if (pEvent->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(pEvent)->key() == Qt::Key_Escape && pWatched == &m_target)
        {
            m_bEscape = true;
            return true;
        }
        return QObject::eventFilter(pWatched, pEvent);
    }

    QList<bool> m_arrModes;
    QString m_strStatus;
    int m_nPolls = 0;

private:
    int m_nEscapeAtPoll = 0;
    bool m_bEscape = false;
    // Never shown; it only gives the posted key a receiver that no dialog owns.
    QWidget m_target;
};

} // namespace

class RenameDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void patternTakesTokensAtTheSelectionWithinItsLimit()
    {
        Fixtures::CTempDir dir;
        const auto pRecord = MakeFile(dir.GetPath(), "a.mp3", "Intro");
        CAutoRenamePreset presets;
        CAutoRenameDialog dialog;
        dialog.SetPresets(&presets);
        // The preview record supplies the title "Intro" that the preview label shows.
        dialog.SetPreviewRecord(pRecord.get());
        CModalScript script(
            [&](QWidget* pDialog)
            {
                auto* pEdit = Child<QLineEdit>(pDialog, "1070");
                auto* pButton = Child<QToolButton>(pDialog, "1068");
                auto* pOK = Child<QPushButton>(pDialog, "1");
                auto* pAdd = Child<QPushButton>(pDialog, "1086");
                auto* pPreview = Child<QLabel>(pDialog, "Preview");
                QCOMPARE(pDialog->focusWidget(), pEdit);
                // OK and Add stay disabled while the pattern is empty, and also while it holds
                // only blanks.
                QVERIFY(!pOK->isEnabled() && !pAdd->isEnabled());
                QTest::keyClicks(pEdit, QStringLiteral("   "));
                QVERIFY(!pOK->isEnabled() && !pAdd->isEnabled());

                // Over the selection, chosen with the mouse: the click takes the focus from the
                // edit, and the token replaces what was selected all the same.
                QCOMPARE(QApplication::focusWidget(), pEdit);
                pEdit->setText(QStringLiteral("a-XXb"));
                // Start 4 with length -2 selects "XX" backwards. The token replaces characters 2
                // to 4, giving "a-<title>b" with the caret at 2 + 7 = 9.
                pEdit->setSelection(4, -2);
                ChooseToken(pButton, 32914, false);
                QCOMPARE(pEdit->text(), QStringLiteral("a-<title>b"));
                QCOMPARE(pEdit->cursorPosition(), 9);

                // At the caret, chosen with the mouse; the caret follows the token.
                pEdit->setText(QStringLiteral("a-b"));
                pEdit->setCursorPosition(2);
                ChooseToken(pButton, 32914, false);
                QCOMPARE(pEdit->text(), QStringLiteral("a-<title>b"));
                QCOMPARE(pEdit->cursorPosition(), 9);
                QCOMPARE(pDialog->focusWidget(), pEdit);
                QVERIFY(pOK->isEnabled() && pAdd->isEnabled());
                // The preview substitutes the tag title: "a-" + "Intro" + "b" + ".mp3".
                QCOMPARE(pPreview->text(), QStringLiteral("a-Introb.mp3"));
                // Over the selection, through the keyboard (the edit loses the focus first).
                QVERIFY(QTest::qWaitForWindowActive(pDialog));
                // Characters 2 to 9 are "<title>". After Tab the edit has lost the focus, yet
                // "<year>" still replaces that range: "a-<year>b", caret at 2 + 6 = 8.
                pEdit->setSelection(2, 7);
                QTest::keyClick(pEdit, Qt::Key_Tab);
                QCOMPARE(pDialog->focusWidget(), pButton);
                ChooseToken(pButton, 32918, true);
                QCOMPARE(pEdit->text(), QStringLiteral("a-<year>b"));
                QCOMPARE(pEdit->cursorPosition(), 8);

                // At most 256 characters are typed; a token may go beyond, and such a pattern
                // is refused whole, with the limit named.
                pEdit->clear();
                QTest::keyClicks(pEdit, QString(300, QLatin1Char('x')));
                // Only 256 of the 300 typed characters are kept.
                QCOMPARE(pEdit->text().size(), 256);
                ChooseToken(pButton, 32914, false);
                // The token goes past the typing limit: 256 + 7 = 263.
                QCOMPARE(pEdit->text().size(), 263);
                QTest::keyClick(pEdit, Qt::Key_Y);
                // At 263 characters a typed key is refused.
                QCOMPARE(pEdit->text().size(), 263);
                // OK and Add each show the too-long message, two in all. The dialog stays open and
                // no preset is added.
                pOK->click();
                pAdd->click();
                QCOMPARE(script.m_arrMessages,
                         QStringList(2, Text(Res::IDS_RENAME_FORMAT_TOO_LONG)));
                QVERIFY(pDialog->isVisible());
                QCOMPARE(presets.GetCount(), 0);
                // After the refusal the whole pattern is selected, so the single Backspace below
                // empties it.
                QCOMPARE(pEdit->selectedText().size(), 263);
                QTest::keyClick(pEdit, Qt::Key_Backspace);
                QVERIFY(pEdit->text().isEmpty());

                // Blanks around the pattern are not part of it; Return presses OK.
                QTest::keyClicks(pEdit, QStringLiteral("   <title>   "));
                QTest::keyClick(pEdit, Qt::Key_Return);
            });
        QCOMPARE(dialog.DoModal(), int(QDialog::Accepted));
        QCOMPARE(GetPresetFormat(dialog.m_preset), CString(u"<title>"));
        // The counter fields were never touched, so the preset takes their initial values 0, 1, 3
        // and reset on.
        QCOMPARE(dialog.m_preset.nCounterStart, 0);
        QCOMPARE(dialog.m_preset.nCounterStep, 1);
        QCOMPARE(dialog.m_preset.nLeadingZeros, 3);
        QCOMPARE(dialog.m_preset.bResetPerFolder, TRUE);
    }

    void counterFieldsAreReadInOrderAsBoundFields()
    {
        CAutoRenamePreset presets;
        {
            // Out of range: its message, then the pattern's; the dialog stays.
            CAutoRenameDialog dialog;
            dialog.SetPresets(&presets);
            CModalScript script(
                [&](QWidget* pDialog)
                {
                    auto* pStart = Child<QLineEdit>(pDialog, "1074");
                    auto* pStep = Child<QLineEdit>(pDialog, "1076");
                    auto* pZeros = Child<QLineEdit>(pDialog, "1079");
                    // The fields open with 0, 1 and 3, and the reset box checked.
                    QCOMPARE(pStart->text(), QStringLiteral("0"));
                    QCOMPARE(pStep->text(), QStringLiteral("1"));
                    QCOMPARE(pZeros->text(), QStringLiteral("3"));
                    QVERIFY(Child<QCheckBox>(pDialog, "1073")->isChecked());
                    CheckBuddies(pDialog);
                    // The mnemonic has to move the focus; either of two controls is accepted as
                    // its target.
                    QTest::keyClick(pDialog, Qt::Key_T, Qt::AltModifier);
                    QVERIFY(pDialog->focusWidget() == pStep ||
                            pDialog->focusWidget() == Child<QWidget>(pDialog, "1077"));
                    // The arrows step within the range; only digits are typed.
                    QTest::keyClick(pZeros, Qt::Key_Up);
                    QTest::keyClick(pZeros, Qt::Key_Up);
                    QTest::keyClick(pZeros, Qt::Key_Up);
                    QCOMPARE(pZeros->text(), QStringLiteral("5"));
                    // A letter is refused, so the step keeps "1".
                    QTest::keyClicks(pStep, QStringLiteral("x"));
                    QCOMPARE(pStep->text(), QStringLiteral("1"));

                    Child<QLineEdit>(pDialog, "1070")->setText(QStringLiteral("<title>"));
                    pStart->selectAll();
                    // selectAll makes the typed 70000 replace the initial "0".
                    QTest::keyClicks(pStart, QStringLiteral("70000"));
                    Child<QPushButton>(pDialog, "1")->click();
                    QCOMPARE(script.m_arrMessages,
                             (QStringList{QStringLiteral("Enter an integer between 0 and 65535."),
                                          Text(Res::IDS_INVALID_RENAME_FORMAT)}));
                    QVERIFY(pDialog->isVisible());
                    // After the messages the focus returns to the pattern edit.
                    QCOMPARE(pDialog->focusWidget(), Child<QLineEdit>(pDialog, "1070"));
                    // Esc cancels, so the dialog returns Rejected.
                    QTest::keyClick(pDialog, Qt::Key_Escape);
                });
            QCOMPARE(dialog.DoModal(), int(QDialog::Rejected));
        }

        // Not a number: its message, and OK with the values held before, the reset flag
        // included, as the reading stopped at the first field.
        CAutoRenameDialog dialog;
        dialog.SetPresets(&presets);
        CModalScript script(
            [&](QWidget* pDialog)
            {
                Child<QLineEdit>(pDialog, "1070")->setText(QStringLiteral("<title>"));
                Child<QLineEdit>(pDialog, "1076")->setText(QStringLiteral("5"));
                Child<QCheckBox>(pDialog, "1073")->setChecked(false);
                // An empty start is the first field to fail. The step of 5 and the cleared reset
                // box after it are never read.
                Child<QLineEdit>(pDialog, "1074")->clear();
                Child<QPushButton>(pDialog, "1")->click();
                QCOMPARE(script.m_arrMessages, QStringList{QStringLiteral("Enter an integer.")});
            });
        // OK still accepts after the message, as the run test expects.
        QCOMPARE(dialog.DoModal(), int(QDialog::Accepted));
        // The values are the ones held before the read, not the 5 or the cleared box typed above.
        QCOMPARE(dialog.m_preset.nCounterStart, 0);
        QCOMPARE(dialog.m_preset.nCounterStep, 1);
        QCOMPARE(dialog.m_preset.nLeadingZeros, 3);
        QCOMPARE(dialog.m_preset.bResetPerFolder, TRUE);
    }

    void presetListChangesTheStoreAtOnce()
    {
        CAutoRenamePreset presets;
        presets.AddPreset(CString(u"<title>"));
        // The arguments give the start 7, step 2, zeros 2 and reset off, as the field checks after
        // the row is selected show.
        presets.AddPreset(MakePreset(CString(u"<artist>-<title>"), 7, 2, 2, FALSE));
        CAutoRenameDialog dialog;
        dialog.SetPresets(&presets);
        CModalScript script(
            [&](QWidget* pDialog)
            {
                // The list widget is found inside the container control.
                auto* pList = Child<QWidget>(pDialog, "1085")->findChild<QListWidget*>();
                auto* pEdit = Child<QLineEdit>(pDialog, "1070");
                auto* pAdd = Child<QPushButton>(pDialog, "1086");
                QCOMPARE(pList->count(), 2);
                QVERIFY(pEdit->text().isEmpty());
                // Selecting a row applies its preset.
                pList->setFocus();
                // Selecting row 1 fills the pattern and all four counter controls from that
                // preset.
                pList->setCurrentRow(1);
                QCOMPARE(pEdit->text(), QStringLiteral("<artist>-<title>"));
                QCOMPARE(Child<QLineEdit>(pDialog, "1074")->text(), QStringLiteral("7"));
                QCOMPARE(Child<QLineEdit>(pDialog, "1076")->text(), QStringLiteral("2"));
                QCOMPARE(Child<QLineEdit>(pDialog, "1079")->text(), QStringLiteral("2"));
                QVERIFY(!Child<QCheckBox>(pDialog, "1073")->isChecked());

                pEdit->setText(QStringLiteral("<album>"));
                // Add takes the pattern from the edit together with the counter values shown, so
                // the new preset keeps the start of 7.
                pAdd->click();
                QCOMPARE(presets.GetCount(), 3);
                QCOMPARE(pList->item(2)->text(), QStringLiteral("<album>"));
                QCOMPARE(presets.GetPreset(2)->nCounterStart, 7);
                // Move Up and Delete change the store the same way.
                pList->setFocus();
                pList->setCurrentRow(2);
                // Alt+Up moves row 2 to row 1 in both the list and the store.
                QTest::keyClick(pList, Qt::Key_Up, Qt::AltModifier);
                QCOMPARE(GetPresetFormat(*presets.GetPreset(1)), CString(u"<album>"));
                QCOMPARE(GetPresetFormat(*presets.GetPreset(2)), CString(u"<artist>-<title>"));
                pList->setCurrentRow(0);
                // Delete removes row 0 ("<title>"), so "<album>" becomes the first preset.
                QTest::keyClick(pList, Qt::Key_Delete);
                QCOMPARE(presets.GetCount(), 2);
                QCOMPARE(GetPresetFormat(*presets.GetPreset(0)), CString(u"<album>"));
                QCOMPARE(pList->item(0)->text(), QStringLiteral("<album>"));

                // Equal presets may be added up to sixteen; the seventeenth is refused.
                while (presets.GetCount() < CAutoRenamePreset::MAX_PRESETS)
                    pAdd->click();
                // No message appears while the store is below its limit.
                QVERIFY(script.m_arrMessages.isEmpty());
                pAdd->click();
                QCOMPARE(script.m_arrMessages, QStringList{Text(Res::IDS_TOO_MANY_PRESETS)});
                // After the refusal, the store and the list both hold sixteen entries.
                QCOMPARE(presets.GetCount(), 16);
                QCOMPARE(pList->count(), 16);
                QTest::keyClick(pDialog, Qt::Key_Escape);
            });
        QCOMPARE(dialog.DoModal(), int(QDialog::Rejected));
        // Cancelling keeps what the list changed.
        QCOMPARE(presets.GetCount(), 16);
    }

    void confirmationMarksNamesAndAltersThem()
    {
        Fixtures::CTempDir dir;
        std::vector<std::unique_ptr<CFileAssocData>> records;
        // The titles "Same", "Same", empty and "d" plan "Same.mp3" twice, a name with a field
        // missing for c, and "d.mp3", which is d's own name.
        records.push_back(MakeFile(dir.GetPath(), "a.mp3", "Same"));
        records.push_back(MakeFile(dir.GetPath(), "b.mp3", "Same"));
        records.push_back(MakeFile(dir.GetPath(), "c.mp3", ""));
        records.push_back(MakeFile(dir.GetPath(), "d.mp3", "d"));
        CBusyState busy;
        CAutoRename engine(busy);
        for (size_t i = 0; i < records.size(); ++i)
            engine.AddRecord(records[i].get(), static_cast<int>(i));
        QVERIFY(engine.PlanNames(MakePreset(CString(u"<title>"))));

        CRenameListDialog dialog;
        dialog.SetEngine(&engine);
        // The names typed in each Alter Name, in turn; the last of each is confirmed.
        QList<QStringList> arrAlterations = {
            {QStringLiteral("c2.mp3")},
            {QStringLiteral("a:b.mp3"), QStringLiteral("a<b.mp3"), QStringLiteral("a|b.mp3"),
             QStringLiteral("   "), QStringLiteral("   Unique.mp3  ")},
            {QStringLiteral("same.mp3")},
        };
        CModalScript script(
            [&](QWidget* pModal)
            {
                if (qobject_cast<CAlterNameDialog*>(pModal))
                {
                    auto* pEdit = Child<QLineEdit>(pModal, "1082");
                    auto* pOK = Child<QPushButton>(pModal, "1");
                    CheckBuddies(pModal);
                    // Each Alter Name dialog takes the next list of names in turn.
                    const QStringList arrNames = arrAlterations.takeFirst();
                    for (const QString& strName : arrNames)
                    {
                        pEdit->setText(strName);
                        // A name that leaves OK disabled is skipped. Each other name is entered
                        // with Return, and a refused one keeps the dialog open for the next name
                        // in the list.
                        if (!pOK->isEnabled())
                            continue;
                        QTest::keyClick(pEdit, Qt::Key_Return);
                    }
                    return;
                }
                auto* pList = Child<QTreeView>(pModal, "1081");
                QAbstractItemModel* pModel = pList->model();
                QCOMPARE(pModel->rowCount(), 4);
                QCOMPARE(pModel->headerData(0, Qt::Horizontal).toString(),
                         QStringLiteral("Filename"));
                QCOMPARE(pModel->headerData(1, Qt::Horizontal).toString(),
                         QStringLiteral("New Filename"));
                QCOMPARE(pModel->headerData(2, Qt::Horizontal).toString(),
                         QStringLiteral("Folder"));
                // The folder column opens 500 pixels wide.
                QCOMPARE(pList->columnWidth(2), 500);
                QCOMPARE(pModel->index(1, 0).data().toString(), QStringLiteral("b.mp3"));
                QCOMPARE(pModel->index(1, 1).data().toString(), QStringLiteral("Same.mp3"));
                QCOMPARE(pModel->index(1, 2).data().toString(), ToQString(dir.StrPath()));
                // Each row's decoration is compared with every mark, so a row adds one entry per
                // matching image.
                const auto marks = [pModel]
                {
                    QList<ERenameImage> arrMarks;
                    for (int nRow = 0; nRow < pModel->rowCount(); ++nRow)
                    {
                        for (int n = 0; n < RENAME_IMAGE_COUNT; ++n)
                        {
                            const auto nImage = static_cast<ERenameImage>(n);
                            if (ImageOf(pModel->index(nRow, 1).data(Qt::DecorationRole)) ==
                                ImageOf(nImage))
                                arrMarks.append(nImage);
                        }
                    }
                    return arrMarks;
                };
                // Row 0 shows the arrow mark in the first column.
                QCOMPARE(ImageOf(pModel->index(0, 0).data(Qt::DecorationRole)),
                         ImageOf(RENAME_IMAGE_ARROW));
                // The first of two equal names is usable, the second clashes; an empty title
                // warns; a name that is the file's own clashes with it.
                QCOMPARE(marks(), (QList<ERenameImage>{RENAME_IMAGE_READY, RENAME_IMAGE_CLASH,
                                                       RENAME_IMAGE_PARTIAL, RENAME_IMAGE_CLASH}));

                // F2 on the incomplete row: now complete, and every equal name clashes.
                QCOMPARE(pModal->focusWidget(), pList);
                pList->setCurrentIndex(pModel->index(2, 0));
                // F2 opens Alter Name on row 2, which takes "c2.mp3".
                QTest::keyClick(pList, Qt::Key_F2);
                QCOMPARE(pModel->index(2, 1).data().toString(), QStringLiteral("c2.mp3"));
                QCOMPARE(marks(), (QList<ERenameImage>{RENAME_IMAGE_CLASH, RENAME_IMAGE_CLASH,
                                                       RENAME_IMAGE_READY, RENAME_IMAGE_CLASH}));
                // Altering one of the two equal names clears both crosses; the refused names
                // kept the dialog open with their message.
                pList->setCurrentIndex(pModel->index(0, 0));
                const QPoint pos = pList->visualRect(pModel->index(0, 1)).center();
                // A click on the new-name cell and then a double-click open Alter Name for row 0.
                // Three names are refused with a message each, and "   Unique.mp3  " is taken
                // trimmed.
                QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, pos);
                QTest::mouseDClick(pList->viewport(), Qt::LeftButton, {}, pos);
                QCOMPARE(script.m_arrMessages, QStringList(3, Text(Res::IDS_INVALID_FILE_NAME)));
                QCOMPARE(pModel->index(0, 1).data().toString(), QStringLiteral("Unique.mp3"));
                // With "Unique.mp3", row 1's "Same.mp3" is ready again; row 3 still clashes with
                // its own name.
                QCOMPARE(marks(), (QList<ERenameImage>{RENAME_IMAGE_READY, RENAME_IMAGE_READY,
                                                       RENAME_IMAGE_READY, RENAME_IMAGE_CLASH}));
                // A change of case alone is a change.
                pList->setCurrentIndex(pModel->index(1, 0));
                // Alter Name for row 1 through the button. "same.mp3" differs from "Same.mp3" only
                // in case and is kept.
                Child<QPushButton>(pModal, "1083")->click();
                QCOMPARE(pModel->index(1, 1).data().toString(), QStringLiteral("same.mp3"));
                // All three lists of names have been used.
                QVERIFY(arrAlterations.isEmpty());
                pList->setFocus();
                // Return in the list accepts the confirmation.
                QTest::keyClick(pList, Qt::Key_Return);
            });
        QCOMPARE(dialog.DoModal(), int(QDialog::Accepted));
        QCOMPARE(engine.GetItem(1)->strNewName, CString(u"same.mp3"));
        // The altered name of row 2 counts as complete.
        QCOMPARE(engine.GetItem(2)->bAllFields, TRUE);
    }

    void commandCountsPerFolderAndReportsRefusedRenames()
    {
        Fixtures::CTempDir dir;
        fs::create_directory(dir.PathOf("A"));
        fs::create_directory(dir.PathOf("B"));
        std::vector<std::unique_ptr<CFileAssocData>> records;
        records.push_back(MakeFile(dir.PathOf("A"), "1.mp3", "x"));
        records.push_back(MakeFile(dir.PathOf("B"), "2.mp3", "y"));
        records.push_back(MakeFile(dir.PathOf("A"), "3.mp3", "z"));
        CAutoRenamePreset presets;
        presets.AddPreset(CString(u"<counter> <title>"));
        CBusyState busy;
        CAutoRenameCommand command(busy, presets, nullptr);

        QStringList arrDiagnostics;
        CModalScript script(
            [&](QWidget* pModal)
            {
                if (auto* pDiagnostics = qobject_cast<CDiagnosticDialog*>(pModal))
                {
                    for (const CString& strLine : pDiagnostics->GetMessages())
                        arrDiagnostics.append(ToQString(strLine));
                    pDiagnostics->accept();
                    return;
                }
                // Grouped by folder, each folder counting from the start.
                QAbstractItemModel* pModel = Child<QTreeView>(pModal, "1081")->model();
                QStringList arrNames;
                for (int nRow = 0; nRow < pModel->rowCount(); ++nRow)
                    arrNames.append(pModel->index(nRow, 1).data().toString());
                QCOMPARE(arrNames,
                         (QStringList{QStringLiteral("000 x.mp3"), QStringLiteral("001 z.mp3"),
                                      QStringLiteral("000 y.mp3")}));
                // Another program takes one of the names before OK.
                Fixtures::CMp3Builder().AddFrames({}, 1).WriteTo(dir.PathOf("A/001 z.mp3"));
                Child<QPushButton>(pModal, "1")->click();
            });
        // Run returns the records it showed: all three, including the one left unmoved.
        const std::vector<CFileAssocData*> arrShown = command.Run(0, Pointers(records));
        QCOMPARE(arrShown.size(), size_t(3));
        QVERIFY(fs::exists(dir.PathOf("A/000 x.mp3")));
        QVERIFY(fs::exists(dir.PathOf("B/000 y.mp3")));
        QVERIFY(fs::exists(dir.PathOf("A/3.mp3")));
        QCOMPARE(records[0]->m_strFileName, CString(u"000 x.mp3"));
        // The refused record keeps its old name.
        QCOMPARE(records[2]->m_strFileName, CString(u"3.mp3"));
        // The system's own code for a name already taken.
#ifdef _WIN32
        const LONG lTaken = 183; // ERROR_ALREADY_EXISTS
#else
        const LONG lTaken = EEXIST;
#endif
        // The expected line is the formatted failure message with the source and target paths, a
        // space, and the system's text.
        const CString strExpected =
            Res::FormatResourceString(Res::IDS_RENAME_FAILED, records[2]->GetFullPath(),
                                      records[2]->GetFolder() + Path::chSeparator + u"001 z.mp3") +
            u" " + GetOsErrorText(lTaken);
        QCOMPARE(arrDiagnostics, QStringList{ToQString(strExpected)});
    }

    void namesNoFieldFilledStartUncheckedInTheConfirmation()
    {
        Fixtures::CTempDir dir;
        fs::create_directory(dir.PathOf("A"));
        fs::create_directory(dir.PathOf("B"));
        std::vector<std::unique_ptr<CFileAssocData>> records;
        records.push_back(MakeFile(dir.PathOf("A"), "a.mp3", ""));
        records.push_back(MakeFile(dir.PathOf("A"), "c.mp3", "Song"));
        records.push_back(MakeFile(dir.PathOf("B"), "b.mp3", ""));
        CAutoRenamePreset presets;
        presets.AddPreset(CString(u"<artist> - <title>"));
        CBusyState busy;
        CAutoRenameCommand command(busy, presets, nullptr);
        CModalScript script(
            [&](QWidget* pModal)
            {
                auto* pList = Child<QTreeView>(pModal, "1081");
                QAbstractItemModel* pModel = pList->model();
                const auto checks = [pModel]
                {
                    QList<int> arrChecks;
                    for (int nRow = 0; nRow < pModel->rowCount(); ++nRow)
                        arrChecks.append(pModel->index(nRow, 0).data(Qt::CheckStateRole).toInt());
                    return arrChecks;
                };
                // Neither artist nor title is filled, so a's new name is " - .mp3".
                QCOMPARE(pModel->index(0, 1).data().toString(), QStringLiteral(" - .mp3"));
                // Rows with no field filled start unchecked; c, with a title, starts checked.
                QCOMPARE(checks(), (QList<int>{Qt::Unchecked, Qt::Checked, Qt::Unchecked}));
                // The warning mark stays beside the unchecked name.
                QCOMPARE(ImageOf(pModel->index(0, 1).data(Qt::DecorationRole)),
                         ImageOf(RENAME_IMAGE_PARTIAL));
                // The user may still choose one: Space on the row checks it.
                pList->setCurrentIndex(pModel->index(2, 0));
                // Space on row 2 checks it, and the other rows keep their state.
                QTest::keyClick(pList, Qt::Key_Space);
                QCOMPARE(checks(), (QList<int>{Qt::Unchecked, Qt::Checked, Qt::Checked}));
                Child<QPushButton>(pModal, "1")->click();
            });
        command.Run(0, Pointers(records));
        // Only the confirmation appeared; no diagnostic dialog followed.
        QCOMPARE(script.m_nHandled, 1);
        QVERIFY(fs::exists(dir.PathOf("A/a.mp3")));
        QVERIFY(fs::exists(dir.PathOf("A/ - Song.mp3")));
        // b was checked by hand and renamed to " - .mp3"; a, left unchecked, kept its name.
        QVERIFY(fs::exists(dir.PathOf("B/ - .mp3")));
    }

    void escStopsARunBeforeTheNextFile()
    {
        Fixtures::CTempDir dir;
        std::vector<std::unique_ptr<CFileAssocData>> records;
        for (int i = 0; i < 100; ++i)
        {
            // The 1000 offset pads to three digits: i = 7 gives "1007", and substr(1) gives "007".
            const std::string strNumber = std::to_string(1000 + i).substr(1);
            records.push_back(MakeFile(dir.GetPath(), "f" + strNumber + ".mp3", "T" + strNumber));
        }
        CAutoRenamePreset presets;
        presets.AddPreset(CString(u"<title>"));
        // Esc arrives while the third file is next.
        CEscapeHost host(3);
        CBusyState busy(&host);
        CAutoRenameCommand command(busy, presets, nullptr);
        CModalScript script(
            [](QWidget* pModal)
            {
                auto* pList = Child<QTreeView>(pModal, "1081");
                QTest::keyClick(pList, Qt::Key_Return);
            });
        // Run returns all 100 records, although only two were moved.
        QCOMPARE(command.Run(0, Pointers(records)).size(), size_t(100));
        QVERIFY(fs::exists(dir.PathOf("T000.mp3")));
        QVERIFY(fs::exists(dir.PathOf("T001.mp3")));
        int nLeft = 0;
        for (int i = 2; i < 100; ++i)
            nLeft += fs::exists(dir.PathOf("f" + std::to_string(1000 + i).substr(1) + ".mp3"));
        // f002 to f099 are all still in place: 98 files.
        QCOMPARE(nLeft, 98);
        QCOMPARE(host.m_nPolls, 3);
        QVERIFY(!busy.IsBusy());
        // Busy mode was switched on once and off once.
        QCOMPARE(host.m_arrModes, (QList<bool>{true, false}));
        QCOMPARE(host.m_strStatus, QStringLiteral("Ready"));
    }
};

// Creates the QApplication the dialogs need and runs each private slot as a test case.
QTEST_MAIN(RenameDialogsTest)
#include "RenameDialogsTest.moc"
