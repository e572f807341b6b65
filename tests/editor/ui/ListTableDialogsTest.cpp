// The dialogs of Export and Import: the export choices' defaults, their keys and what OK gives
// back; the import dialog's status naming the table and how many rows name listed files.
#include "editor/ui/ExportDialog.h"
#include "editor/ui/ImportDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace
{

template <class T> T* Child(QWidget* pParent, const char* pszName)
{
    return pParent->findChild<T*>(QString::fromLatin1(pszName));
}

// Runs the dialog; body runs inside it, active, and ends it; a body that stops early (a failed
// check) leaves it to be cancelled.
int Run(QDialog& dialog, const std::function<void()>& body)
{
    QTimer::singleShot(0, &dialog,
                       [&dialog, body]
                       {
                           dialog.activateWindow();
                           if (QTest::qWaitForWindowActive(&dialog))
                               body();
                           if (dialog.isVisible())
                               dialog.reject();
                       });
    return dialog.exec();
}

bool IsChecked(QWidget* pDialog, const char* pszName)
{
    return Child<QRadioButton>(pDialog, pszName)->isChecked();
}

} // namespace

class ListTableDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void exportChoicesFollowTheSelection()
    {
        // The selected files when there are several; none: that choice cannot be made.
        for (const int nSelected : {3, 1, 0})
        {
            CExportDialog dialog(nSelected, 5);
            Run(dialog,
                [&]
                {
                    QCOMPARE(IsChecked(&dialog, "SelectedFiles"), nSelected > 1);
                    QCOMPARE(IsChecked(&dialog, "AllFiles"), nSelected <= 1);
                    QCOMPARE(Child<QRadioButton>(&dialog, "SelectedFiles")->isEnabled(),
                             nSelected > 0);
                    QVERIFY(IsChecked(&dialog, "ShownColumns"));
                });
        }

        CExportDialog dialog(3, 5);
        const int nResult = Run(dialog,
                                [&]
                                {
                                    QTest::keyClick(&dialog, Qt::Key_A, Qt::AltModifier);
                                    QTest::keyClick(&dialog, Qt::Key_E, Qt::AltModifier);
                                    QTRY_VERIFY(IsChecked(&dialog, "EveryField"));
                                    QVERIFY(IsChecked(&dialog, "AllFiles"));
                                    QTest::keyClick(&dialog, Qt::Key_Return);
                                });
        QCOMPARE(nResult, int(QDialog::Accepted));
        QCOMPARE(dialog.m_bSelectedOnly, FALSE);
        QCOMPARE(dialog.m_bEveryField, TRUE);
    }

    void importStatusNamesTheTableAndItsRows()
    {
        CImportDialog dialog;
        tagBATCHFILE file{u"/music/a.mp3", {}, {}, TRUE};
        file.before[BATCH_TITLE] = u"Old";
        file.before[BATCH_FILENAME] = u"a";
        dialog.m_files = {file};
        tagIMPORTMAP map;
        map.nPathColumn = 0;
        map.arrColumns = {{1, BATCH_TITLE, FALSE}};
        dialog.SetTable(u"list.csv", map, {{u"/music/a.mp3", u"New"}}, 3, 1);
        Run(dialog,
            [&]
            {
                QCOMPARE(Child<QLabel>(&dialog, "Status")->text(),
                         QStringLiteral("list.csv: 1 of 3 rows name listed files.\n"
                                        "1 of 1 files change."));
                QVERIFY(Child<QPushButton>(&dialog, "IDOK")->isEnabled());
            });
        QCOMPARE(dialog.m_files.front().after[BATCH_TITLE], CString(u"New"));
    }
};

QTEST_MAIN(ListTableDialogsTest)
#include "ListTableDialogsTest.moc"
