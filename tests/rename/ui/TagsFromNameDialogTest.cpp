// "Tags from File Name" driven through its controls: the preview following the pattern as it is
// typed, the token menu, the recent patterns, and the keys that end it.
#include "rename/ui/TagsFromNameDialog.h"
#include "browser/ui/QtString.h"

#include "fixtures/TempDir.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QBrush>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <functional>

namespace
{

// Child finds a descendant by object name and type; findChild returns null when none exists, so a
// renamed control shows up as a failed dereference later, not at the lookup.
template <typename T> T* Child(const QWidget* pParent, const char* pszName)
{
    return pParent->findChild<T*>(QString::fromLatin1(pszName));
}

// Reads a preview cell's display text through the tree's model; the tests treat the row as the
// file's place in m_files and column 0 as its name.
QString Cell(const QWidget* pDialog, int nRow, int nColumn)
{
    const QAbstractItemModel* pModel = Child<QTreeView>(pDialog, "Preview")->model();
    return pModel->index(nRow, nColumn).data().toString();
}

// Any foreground brush set on column 0 counts as greyed, so this checks only that some brush was
// set, never its colour.
bool IsGreyed(const QWidget* pDialog, int nRow)
{
    const QAbstractItemModel* pModel = Child<QTreeView>(pDialog, "Preview")->model();
    return pModel->index(nRow, 0).data(Qt::ForegroundRole).isValid();
}

// Runs the dialog with fn acting on it once it is shown; a dialog fn left open is cancelled.
int RunDialog(CTagsFromNameDialog& dialog, const std::function<void()>& fn)
{
    // The zero-delay timer fires only once exec has started its event loop, so fn sees a shown
    // dialog; with the dialog as context, the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, &dialog,
                       [&dialog, &fn]
                       {
                           dialog.activateWindow();
                           // If the window never becomes active, fn is skipped and the dialog is
                           // rejected, so the test fails on its later checks instead of hanging.
                           if (QTest::qWaitForWindowActive(&dialog))
                               fn();
                           if (dialog.isVisible())
                               dialog.reject();
                       });
    return dialog.exec();
}

// Chooses the token of the command from the menu the button opens, by mouse or, with the focus
// on the button, by the space bar.
void ChooseToken(QToolButton* pButton, UINT nID, bool bKeyboard = false)
{
    QTimer::singleShot(0, pButton,
                       [nID]
                       {
                           auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                           QVERIFY(pMenu);
                           for (QAction* pAction : pMenu->actions())
                           {
                               // Actions are matched on the command ID stored in their data, not
                               // on their text.
                               if (pAction->data().toUInt() == nID)
                               {
                                   QTest::mouseClick(pMenu, Qt::LeftButton, {},
                                                     pMenu->actionGeometry(pAction).center());
                                   return;
                               }
                           }
                           // Closing the menu when no action carries the ID lets the button click
                           // return, so the caller's comparison reports the miss instead of the
                           // test stalling.
                           pMenu->close();
                       });
    // The menu runs its own event loop inside this click, so the choosing step above has to be
    // queued before it.
    if (bKeyboard)
        QTest::keyClick(pButton, Qt::Key_Space);
    else
        QTest::mouseClick(pButton, Qt::LeftButton);
}

} // namespace

class TagsFromNameDialogTest : public QObject
{
    Q_OBJECT

private slots:
    // Only the first file has the pattern's separators. Under "<track> - <artist> - <title>", "01
    // - Artist - Title - Live.mp3" gives track 01 and artist Artist, and the last field takes the
    // rest, "Title - Live", without the extension.
    void typingUpdatesThePreviewAndMarksNamesThatDoNotMatch()
    {
        Fixtures::CTempDir dir;
        CTagsFromNameDialog dialog;
        dialog.m_files = {dir.StrPathOf("01 - Artist - Title - Live.mp3"),
                          dir.StrPathOf("Other.mp3")};
        const int nResult = RunDialog(
            dialog,
            [&dialog]
            {
                auto* pEdit = Child<QComboBox>(&dialog, "Pattern")->lineEdit();
                auto* pOK = Child<QPushButton>(&dialog, "1");
                QCOMPARE(pEdit->text(), QString());
                // With the pattern still empty, OK starts disabled while the preview already lists
                // the names.
                QVERIFY(!pOK->isEnabled());
                QCOMPARE(Cell(&dialog, 0, 0), QStringLiteral("01 - Artist - Title - Live.mp3"));

                QTest::keyClicks(pEdit, QStringLiteral("<track> - <artist> - <title>"));
                QCOMPARE(Cell(&dialog, 0, 1), QStringLiteral("Title - Live"));
                QCOMPARE(Cell(&dialog, 0, 2), QStringLiteral("Artist"));
                QCOMPARE(Cell(&dialog, 0, 4), QStringLiteral("01"));
                // A row that fails the pattern shows the marker text in the title column instead
                // of tags.
                QCOMPARE(Cell(&dialog, 1, 1), QStringLiteral("(does not match)"));
                QVERIFY(!IsGreyed(&dialog, 0));
                QVERIFY(IsGreyed(&dialog, 1));
                QCOMPARE(Child<QLabel>(&dialog, "Status")->text(),
                         QStringLiteral("1 of 2 files match the pattern."));
                QVERIFY(pOK->isEnabled());

                // Two fields with nothing between them: refused, the preview empty.
                pEdit->setText(QStringLiteral("<track><title>"));
                QVERIFY(!pOK->isEnabled());
                QCOMPARE(Cell(&dialog, 0, 1), QString());
                QCOMPARE(Child<QLabel>(&dialog, "Status")->text(),
                         QStringLiteral("Two fields need some text between them."));
                // Valid, but no file matches.
                pEdit->setText(QStringLiteral("[<title>]"));
                // The brackets are literal text that neither name contains, so the pattern is
                // valid but nothing matches and OK stays off.
                QVERIFY(!pOK->isEnabled());

                // Return on a disabled OK does nothing; the mnemonics reach every control.
                QTest::keyClick(pEdit, Qt::Key_Return);
                QVERIFY(dialog.isVisible());
                QTest::keyClick(&dialog, Qt::Key_F, Qt::AltModifier);
                QCOMPARE(QApplication::focusWidget(), Child<QTreeView>(&dialog, "Preview"));
                QTest::keyClick(&dialog, Qt::Key_P, Qt::AltModifier);
                QCOMPARE(QApplication::focusWidget(), Child<QWidget>(&dialog, "Pattern"));
                // Escape closes the dialog, which is why the result is Rejected.
                QTest::keyClick(&dialog, Qt::Key_Escape);
            });
        QCOMPARE(nResult, int(QDialog::Rejected));
    }

    void tokenMenuInsertsAtTheSelection()
    {
        CTagsFromNameDialog dialog;
        dialog.m_files = {CString(u"/m/x.mp3")};
        RunDialog(dialog,
                  [&dialog]
                  {
                      auto* pEdit = Child<QComboBox>(&dialog, "Pattern")->lineEdit();
                      auto* pButton = Child<QToolButton>(&dialog, "Tokens");
                      QTest::keyClicks(pEdit, QStringLiteral("X - Y"));
                      // Through the keyboard: Tab takes the focus, not the selection, away.
                      pEdit->setSelection(4, -3);
                      QTest::keyClick(pEdit, Qt::Key_Tab);
                      QCOMPARE(QApplication::focusWidget(), pButton);
                      ChooseToken(pButton, 33001, true); // <title>
                      QCOMPARE(pEdit->text(), QStringLiteral("X<title>Y"));
                      // With the mouse, which leaves the focus in the pattern.
                      pEdit->setText(QStringLiteral("X - Y"));
                      // Position 0, length 1 covers "X"; "<artist>" replaces it to give "<artist>
                      // - Y".
                      pEdit->setSelection(0, 1);
                      ChooseToken(pButton, 33003); // <artist>
                      QCOMPARE(pEdit->text(), QStringLiteral("<artist> - Y"));
                      // "<artist>" is 8 characters and " - " brings the index to 11, which is the
                      // "Y" that <skip> replaces.
                      pEdit->setSelection(11, 1);
                      ChooseToken(pButton, 33007); // <skip>
                      QCOMPARE(pEdit->text(), QStringLiteral("<artist> - <skip>"));
                      // The cursor ends after the inserted token, and the focus is back in the
                      // pattern.
                      QCOMPARE(pEdit->cursorPosition(), pEdit->text().size());
                      QCOMPARE(dialog.focusWidget(), Child<QWidget>(&dialog, "Pattern"));
                  });
    }

    void recentPatternsAreOfferedAndReturnPressesOK()
    {
        CTagsFromNameDialog dialog;
        dialog.m_files = {CString(u"/m/Artist - Song.mp3")};
        // The first recent pattern becomes the current text, so the preview is filled before any
        // typing: "Artist - Song" under "<artist> - <title>" gives the title "Song".
        dialog.m_arrRecent = {CString(u"<artist> - <title>"), CString(u"<title>")};
        const int nResult =
            RunDialog(dialog,
                      [&dialog]
                      {
                          auto* pCombo = Child<QComboBox>(&dialog, "Pattern");
                          QCOMPARE(pCombo->count(), 2);
                          QCOMPARE(pCombo->itemText(1), QStringLiteral("<title>"));
                          QCOMPARE(pCombo->currentText(), QStringLiteral("<artist> - <title>"));
                          QCOMPARE(Cell(&dialog, 0, 1), QStringLiteral("Song"));
                          // The second entry chosen with the keyboard, then Return.
                          QTest::keyClick(pCombo->lineEdit(), Qt::Key_Down);
                          QCOMPARE(pCombo->currentText(), QStringLiteral("<title>"));
                          QCOMPARE(Cell(&dialog, 0, 1), QStringLiteral("Artist - Song"));
                          // Spaces around the pattern are typed in on purpose; the pattern stored
                          // once the dialog is accepted comes back trimmed.
                          pCombo->lineEdit()->setText(QStringLiteral(" <title> "));
                          // Return here triggers OK, so exec ends with Accepted.
                          QTest::keyClick(pCombo->lineEdit(), Qt::Key_Return);
                      });
        QCOMPARE(nResult, int(QDialog::Accepted));
        QCOMPARE(ToQString(dialog.m_strPattern), QStringLiteral("<title>"));
    }
};

// QTEST_MAIN makes the QApplication the dialogs need and runs each private slot in turn; the moc
// include gives the Q_OBJECT code for a class defined in this source file.
QTEST_MAIN(TagsFromNameDialogTest)
#include "TagsFromNameDialogTest.moc"
