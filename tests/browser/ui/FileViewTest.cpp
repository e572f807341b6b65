// The file list driven as a person would: real files, real widgets, offscreen.
#include "UiFiles.h"

#include "app/BusyState.h"
#include "base/ProfileStore.h"
#include "browser/UndoHistory.h"
#include "browser/ui/FileView.h"
#include "browser/ui/FileViewCommands.h"
#include "browser/ui/QtString.h"
#include "fixtures/Mp3Builder.h"
#include "fixtures/TempDir.h"
#include "res/StringTable.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProxyStyle>
#include <QSet>
#include <QSignalSpy>
#include <QStyleOptionHeader>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <memory>

using Fixtures::CTempDir;
using UiFiles::tagTAGS;

namespace
{

// The list column that shows a table index (the header item's data value).
int ColumnOf(const CFileView& view, int nTableIndex)
{
    // A table index is not a column position. By default the titles sit in column 4 (see
    // aNewCodePageReadsTheListedFilesAgain) while their header data is 7. The loop returns the
    // first column whose data matches, or -1.
    for (int n = 0; n < view.GetColumns().GetColumnCount(); ++n)
    {
        if (view.GetColumns().GetColumnData(n) == nTableIndex)
            return n;
    }
    return -1;
}

// The names as the folder lists them: where the file system ignores case, exists() cannot tell
// "b.mp3" from "B.mp3".
QStringList ListedNames(const std::filesystem::path& folder)
{
    // Sorted, so that the contains checks do not depend on the order in which the directory lists
    // its entries.
    QStringList arr;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        arr.append(QString::fromStdU16String(entry.path().filename().u16string()));
    arr.sort();
    return arr;
}

// Reads the display text of each row in model order, so the result follows the current sort and
// moves.
QStringList ColumnTexts(const CFileView& view, int nTableIndex)
{
    QStringList arr;
    const int nColumn = ColumnOf(view, nTableIndex);
    for (int n = 0; n < view.model()->rowCount(); ++n)
        arr.append(view.model()->index(n, nColumn).data().toString());
    return arr;
}

QStringList Names(const CFileView& view)
{
    return ColumnTexts(view, 0);
}

// The click point is the middle of the section in header viewport coordinates. This still hits the
// right section after it has been moved or resized.
void ClickHeader(CFileView& view, int nTableIndex)
{
    QHeaderView* pHeader = view.horizontalHeader();
    const int nColumn = ColumnOf(view, nTableIndex);
    const QPoint pt(pHeader->sectionViewportPosition(nColumn) + pHeader->sectionSize(nColumn) / 2,
                    pHeader->height() / 2);
    QTest::mouseClick(pHeader->viewport(), Qt::LeftButton, Qt::NoModifier, pt);
}

// x = 20 falls inside the first column. The y value is the row's middle shifted by nDy, so a
// negative nDy such as -2 lands in the row's upper half.
QPoint RowPoint(const CFileView& view, int nRow, int nDy = 0)
{
    return QPoint(20, view.rowViewportPosition(nRow) + view.rowHeight(nRow) / 2 + nDy);
}

// Separators become "-", so whole menus compare as one list.
QStringList ActionTexts(const QMenu& menu)
{
    QStringList arr;
    for (const QAction* pAction : menu.actions())
        arr.append(pAction->isSeparator() ? QStringLiteral("-") : pAction->text());
    return arr;
}

// Records the sort marks a header asks to be drawn.
class CMarkStyle : public QProxyStyle
{
public:
    // Only header arrows are recorded, one entry for each time a header paints its sort mark. The
    // base style still draws them. m_arrMarks is mutable because drawPrimitive is const.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* pOption, QPainter* pPainter,
                       const QWidget* pWidget) const override
    {
        if (element == PE_IndicatorHeaderArrow)
        {
            if (const auto* pHeader = qstyleoption_cast<const QStyleOptionHeader*>(pOption))
                m_arrMarks.push_back(pHeader->sortIndicator);
        }
        QProxyStyle::drawPrimitive(element, pOption, pPainter, pWidget);
    }

    mutable std::vector<QStyleOptionHeader::SortIndicator> m_arrMarks;
};

// A mouse event as the window system delivers it: to the window, from where the application
// finds the widget (the one holding the mouse, if any).
void WindowMouse(QWidget& widget, QTest::MouseAction action, const QPoint& pt)
{
    // The widget point is mapped through global coordinates into the top-level window. The event
    // then enters at the window, and QApplication picks the receiver, honouring any mouse grab.
    QWindow* pWindow = widget.window()->windowHandle();
    const QPoint ptWindow = pWindow->mapFromGlobal(widget.mapToGlobal(pt));
    if (action == QTest::MouseMove)
        QTest::mouseMove(pWindow, ptWindow);
    else
        QTest::mouseEvent(action, pWindow, Qt::LeftButton, Qt::NoModifier, ptWindow);
    // Handles whatever the event posted before the next step is checked.
    QApplication::processEvents();
}

// The program's side of Edit Tag, Remove Tag and the renames, recording what the list asks.
class CRecordingHost : public IFileCommandHost
{
public:
    // Ignores which command is asked and allows it only when m_bCanRun is set and at least one
    // record is selected.
    BOOL CanRunCommand(EFileCommand, int nRecords) const override
    {
        return m_bCanRun && nRecords > 0;
    }
    std::vector<CString> GetRenamePresets() const override { return m_arrPresets; }
    CUndoHistory* GetUndoHistory() override { return m_pHistory.get(); }
    void ExportList(const tagLISTEXPORT&) override {}
    std::vector<CFileAssocData*> RunCommand(EFileCommand command, int nPreset,
                                            const std::vector<CFileAssocData*>& arrRecords) override
    {
        // The records are the command's own: only their paths outlive the call.
        std::vector<CString> arrPaths;
        for (const CFileAssocData* pRecord : arrRecords)
            arrPaths.push_back(pRecord->GetFullPath());
        // The call is recorded before m_change runs, so arrPaths holds the paths as they were when
        // the command was asked.
        m_arrCalls.push_back({command, nPreset, arrPaths});
        // Without m_change, nothing is reported back as changed.
        return m_change ? m_change(arrRecords) : std::vector<CFileAssocData*>();
    }

    struct tagCALL
    {
        EFileCommand command;
        int nPreset;
        std::vector<CString> arrPaths;
    };
    // Reset in init by assigning a fresh host, which also replaces the undo history with an empty
    // one.
    BOOL m_bCanRun = TRUE;
    std::vector<CString> m_arrPresets;
    std::vector<tagCALL> m_arrCalls;
    std::function<std::vector<CFileAssocData*>(const std::vector<CFileAssocData*>&)> m_change;
    std::unique_ptr<CUndoHistory> m_pHistory = std::make_unique<CUndoHistory>();
};

} // namespace

class FileViewTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CTempDir> m_pDir;
    UiFiles::CTestBusyHost m_host;
    std::unique_ptr<CBusyState> m_pBusy;
    CMemoryProfileStore m_profile;
    CRecordingHost m_commands;
    std::unique_ptr<CFileView> m_pView;

    // Five tagged files: a.mp3 to e.mp3.
    void MakeFiles()
    {
        QVERIFY(UiFiles::WriteMp3(*m_pDir, "c.mp3", {u"Gamma", u"Bob", u"X", u"2001", 3}));
        QVERIFY(UiFiles::WriteMp3(*m_pDir, "a.mp3", {u"Beta", u"Alice", u"X", u"1999", 10}));
        QVERIFY(UiFiles::WriteMp3(*m_pDir, "e.mp3", {u"Alpha", u"Carol", u"Y", u"2005", 1}));
        QVERIFY(UiFiles::WriteMp3(*m_pDir, "b.mp3", {u"Delta", u"Alice", u"Y", u"1980", 2}));
        QVERIFY(UiFiles::WriteMp3(*m_pDir, "d.mp3", {u"Epsilon", u"Bob", u"Z", u"1970", 20}));
    }

    void Fill()
    {
        MakeFiles();
        QVERIFY(m_pView->AddFolder(m_pDir->StrPath(), FALSE, nullptr));
        QCOMPARE(Names(*m_pView), (QStringList{"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3"}));
    }

    void Select(const std::vector<int>& arrRows, int nCurrent = -1)
    {
        // With NoUpdate the current index moves without changing the selection SelectRows has just
        // made.
        m_pView->SelectRows(arrRows);
        if (nCurrent >= 0)
            m_pView->selectionModel()->setCurrentIndex(m_pView->model()->index(nCurrent, 0),
                                                       QItemSelectionModel::NoUpdate);
    }

private slots:
    void initTestCase() { UiFiles::PrepareRuntimeDir(); }

    void init()
    {
        // Each test gets its own temporary folder, busy state, command host and view, so names
        // such as a.mp3 can be reused.
        m_pDir = std::make_unique<CTempDir>();
        m_pBusy = std::make_unique<CBusyState>(&m_host);
        m_commands = CRecordingHost();
        m_pView = std::make_unique<CFileView>(*m_pBusy, &m_profile);
        m_pView->SetCommandHost(&m_commands);
        m_pView->resize(900, 400);
        m_pView->show();
        // The view is shown and exposed before any test clicks at row and header positions
        // computed from its geometry.
        QVERIFY(QTest::qWaitForWindowExposed(m_pView.get()));
    }

    void cleanup()
    {
        // The view goes first because it refers to the busy state and the profile. Destroying it
        // stores the column layout into m_profile, which columnLayoutIsStoredAndRestored relies
        // on. Clearing the profile afterwards gives the next test the default columns.
        m_pView.reset();
        m_pBusy.reset();
        m_pDir.reset();
        m_profile = CMemoryProfileStore();
    }

    void defaultColumns()
    {
        QStringList arrTitles;
        // GetColumnOrder gives column numbers in the order the header shows them, so the titles
        // come out as a user sees them.
        for (const int n : m_pView->GetColumns().GetColumnOrder())
            arrTitles.append(m_pView->model()->headerData(n, Qt::Horizontal).toString());
        QCOMPARE(arrTitles, (QStringList{"Filename", "Size", "Date modified", "Tag", "Title",
                                         "Artist", "Album", "Genre", "Year", "Comment", "Track#",
                                         "Length", "Bitrate", "Sample rate", "Channels"}));
        QCOMPARE(m_pView->GetColumns().GetColumnWidth(0), 200);
    }

    void aNewCodePageReadsTheListedFilesAgain()
    {
        Fixtures::CMp3Builder::Id3v1Fields fields;
        fields.m_strTitle = "\xCA\xE8\xED\xEE"; // "Кино" in Windows-1251
        Fixtures::CMp3Builder().AddFrames({}, 2).AddId3v1(fields).WriteTo(m_pDir->PathOf("k.mp3"));
        QVERIFY(m_pView->AddFile(m_pDir->StrPathOf("k.mp3")));
        const QModelIndex title = m_pView->model()->index(0, 4);
        // Before the change, each byte shows as the code point of the same value.
        QCOMPARE(title.data().toString(), QStringLiteral("\u00CA\u00E8\u00ED\u00EE"));
        // Changing the code page reads the listed file again, so the same model index now shows
        // the Cyrillic title.
        m_pView->SetTagCodePage(1251);
        QCOMPARE(title.data().toString(), QStringLiteral("Кино"));
        QCOMPARE(m_pView->GetFileList().GetTagCodePage(), 1251U);
    }

    void aStoppedReReadSaysHowManyRowsShowTheOldCodePage()
    {
        Fixtures::CMp3Builder::Id3v1Fields fields;
        fields.m_strTitle = "\xCA\xE8\xED\xEE"; // "Кино" in Windows-1251
        for (const char* pszName : {"a.mp3", "b.mp3", "c.mp3"})
        {
            Fixtures::CMp3Builder().AddFrames({}, 2).AddId3v1(fields).WriteTo(
                m_pDir->PathOf(pszName));
            QVERIFY(m_pView->AddFile(m_pDir->StrPathOf(pszName)));
        }
        QString strShown;
        UiFiles::CModalHandler boxes(
            [&strShown](QWidget* pModal)
            {
                if (auto* pBox = qobject_cast<QMessageBox*>(pModal))
                {
                    strShown = pBox->text();
                    pBox->button(QMessageBox::Ok)->click();
                }
            });
        // Escape is pressed through the host's event filter while the files are read again.
        // Removing the filter at once keeps it from touching later steps.
        m_host.PressEscapeAfter(1, m_pView.get());
        m_pView->SetTagCodePage(1251);
        QApplication::instance()->removeEventFilter(&m_host);
        QVERIFY2(strShown.startsWith(QStringLiteral("Reading the files again was stopped: 2 of")),
                 qPrintable(strShown));
        // Row 0 was read before the stop and shows the new page.
        QCOMPARE(m_pView->model()->index(0, 4).data().toString(), QStringLiteral("Кино"));
        // The next close of Options, the page unchanged, reads the rest.
        strShown.clear();
        // The same page set again reads only the rows left over, here row 2. No message is shown
        // when nothing is stopped.
        m_pView->SetTagCodePage(1251);
        QCOMPARE(m_pView->model()->index(2, 4).data().toString(), QStringLiteral("Кино"));
        QVERIFY(strShown.isEmpty());
    }

    void anEmptyListShowsAHint()
    {
        // Something is drawn into the empty list; without the hint it stays a plain area.
        const auto isPlain = [this]
        {
            // The viewport is grabbed and every pixel compared with the one at (1, 1). A single
            // different pixel means something was drawn.
            const QImage image = m_pView->viewport()->grab().toImage();
            const QRgb background = image.pixel(1, 1);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixel(x, y) != background)
                        return false;
            return true;
        };
        QVERIFY(!m_pView->GetEmptyText().isEmpty());
        QVERIFY(!isPlain());
        m_pView->SetEmptyText(QString());
        QVERIFY(isPlain());
    }

    void fillsFromFolder()
    {
        // itemCountChanged is spied from the start to count how often it fires during one folder
        // load.
        QSignalSpy count(m_pView.get(), &CFileView::itemCountChanged);
        MakeFiles();
        std::filesystem::create_directory(m_pDir->PathOf("sub"));
        // The subfolder file and the .m3u file are both left out of a non-recursive load, so five
        // rows remain.
        QVERIFY(UiFiles::WriteUntagged(*m_pDir, "sub/f.mp3"));
        QVERIFY(UiFiles::WriteUntagged(*m_pDir, "list.m3u"));
        QVERIFY(m_pView->AddFolder(m_pDir->StrPath(), FALSE, nullptr));
        QCOMPARE(m_pView->GetItemCount(), 5);
        QCOMPARE(m_pView->model()->rowCount(), 5);
        // Painting was suspended: the rows arrive at once.
        QCOMPARE(count.count(), 1);
        QCOMPARE(count.last().at(0).toInt(), 5);
        QCOMPARE(ColumnTexts(*m_pView, 7),
                 (QStringList{"Beta", "Delta", "Gamma", "Epsilon", "Alpha"}));
        QCOMPARE(ColumnTexts(*m_pView, 13), (QStringList{"10", "2", "3", "20", "1"}));
        QVERIFY(!m_pView->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
        // Reading the folder switched the busy state on at least once.
        QVERIFY(m_host.m_nBusyModes > 0);
        // Twice adds nothing; with subfolders adds the one below.
        QVERIFY(m_pView->AddFolder(m_pDir->StrPath(), FALSE, nullptr));
        QCOMPARE(m_pView->model()->rowCount(), 5);
        // TRUE also scans subfolders. The files already listed are skipped as duplicates, and only
        // sub/f.mp3 is appended at the end.
        QVERIFY(m_pView->AddFolder(m_pDir->StrPath(), TRUE, nullptr));
        QCOMPARE(m_pView->model()->rowCount(), 6);
        QCOMPARE(Names(*m_pView).last(), QStringLiteral("f.mp3"));
        // One file outside a bulk add.
        QVERIFY(UiFiles::WriteUntagged(*m_pDir, "g.mp3"));
        QVERIFY(m_pView->AddFile(m_pDir->StrPathOf("g.mp3")));
        QCOMPARE(m_pView->model()->rowCount(), 7);
        QCOMPARE(count.last().at(0).toInt(), 7);
        m_pView->DeleteAllItems();
        QCOMPARE(m_pView->model()->rowCount(), 0);
    }

    void sortsByHeaderWithTheDirectionRule()
    {
        Fill();
        QSignalSpy spy(m_pView.get(), &CFileView::itemCountChanged);
        // The direction starts ascending and flips on the first click: descending.
        ClickHeader(*m_pView, 7);
        QCOMPARE(ColumnTexts(*m_pView, 7),
                 (QStringList{"Gamma", "Epsilon", "Delta", "Beta", "Alpha"}));
        QCOMPARE(m_pView->horizontalHeader()->sortIndicatorSection(), ColumnOf(*m_pView, 7));
        QCOMPARE(m_pView->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        QVERIFY(m_pView->horizontalHeader()->isSortIndicatorShown());
        // Another column flips again: ascending; equal artists keep their order.
        ClickHeader(*m_pView, 8);
        QCOMPARE(ColumnTexts(*m_pView, 8), (QStringList{"Alice", "Alice", "Bob", "Bob", "Carol"}));
        QCOMPARE(ColumnTexts(*m_pView, 7),
                 (QStringList{"Delta", "Beta", "Gamma", "Epsilon", "Alpha"}));
        // Numbers by value, not text.
        ClickHeader(*m_pView, 13);
        QCOMPARE(ColumnTexts(*m_pView, 13), (QStringList{"20", "10", "3", "2", "1"}));
        ClickHeader(*m_pView, 11);
        QCOMPARE(ColumnTexts(*m_pView, 11), (QStringList{"1970", "1980", "1999", "2001", "2005"}));
        // Emptied and refilled: the mark goes with the direction descending, so the next click
        // sorts ascending.
        m_pView->DeleteAllItems();
        // -1 clears the sort column and its mark. The direction left behind is descending, so the
        // next header click flips to ascending.
        m_pView->SortByColumn(-1, FALSE);
        QVERIFY(!m_pView->horizontalHeader()->isSortIndicatorShown());
        QVERIFY(m_pView->OpenPath(m_pDir->StrPath(), nullptr));
        QCOMPARE(m_pView->GetSortColumn(), -1);
        ClickHeader(*m_pView, 0);
        QCOMPARE(Names(*m_pView), (QStringList{"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3"}));
        ClickHeader(*m_pView, 0);
        QCOMPARE(Names(*m_pView), (QStringList{"e.mp3", "d.mp3", "c.mp3", "b.mp3", "a.mp3"}));
    }

    void selectionFollowsItsRecordsWhenSorted()
    {
        Fill();
        // Rows 0 and 1 hold a and b. After a descending name sort the order is e, d, c, b, a, so b
        // lands on row 3 and a on row 4, and the current index follows b.
        Select({0, 1}, 1); // a and b
        m_pView->SortByColumn(0, FALSE);
        QCOMPARE(m_pView->GetSelectedRows(), (std::vector<int>{3, 4}));
        QCOMPARE(m_pView->currentIndex().row(), 3);
    }

    void movesUpAndDown()
    {
        Fill();
        Select({1, 2}, 2);
        m_pView->setFocus();
        // Ctrl+Up moves b and c above a. The selection moves with them to rows 0 and 1.
        QTest::keyClick(m_pView.get(), Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(Names(*m_pView), (QStringList{"b.mp3", "c.mp3", "a.mp3", "d.mp3", "e.mp3"}));
        QCOMPARE(m_pView->GetSelectedRows(), (std::vector<int>{0, 1}));
        // A block touching the top stays.
        QTest::keyClick(m_pView.get(), Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(Names(*m_pView), (QStringList{"b.mp3", "c.mp3", "a.mp3", "d.mp3", "e.mp3"}));
        // The same block moved back down by command number restores a to e.
        QVERIFY(m_pView->OnCommand(Cmd::ID_MOVE_DOWN));
        QCOMPARE(Names(*m_pView), (QStringList{"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3"}));
        // The last two of the list do not move down.
        Select({3, 4}, 4);
        QTest::keyClick(m_pView.get(), Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(Names(*m_pView), (QStringList{"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3"}));
        // Separate items move each.
        Select({0, 2, 4}, 4);
        // Each selected item moves one place unless the item below it is also blocked at the end.
        // Here a passes b, c passes d, and e stays last, giving b, a, d, c, e with the selection
        // on 1, 3 and 4.
        m_pView->OnMoveDown();
        QCOMPARE(Names(*m_pView), (QStringList{"b.mp3", "a.mp3", "d.mp3", "c.mp3", "e.mp3"}));
        QCOMPARE(m_pView->GetSelectedRows(), (std::vector<int>{1, 3, 4}));
    }

    void dragsTheSelectionToANewPlace()
    {
        Fill();
        Select({3, 4}, 3); // d and e
        QWidget* pViewport = m_pView->viewport();
        QTest::mousePress(pViewport, Qt::LeftButton, Qt::NoModifier, RowPoint(*m_pView, 3));
        // The selection stays while the button is down.
        QCOMPARE(m_pView->GetSelectedRows(), (std::vector<int>{3, 4}));
        // The move carries the left button in its buttons state, as during a real drag. Crossing
        // from row 3 to row 2 starts the drag.
        QMouseEvent move1(QEvent::MouseMove, RowPoint(*m_pView, 2),
                          pViewport->mapToGlobal(RowPoint(*m_pView, 2)), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pViewport, &move1);
        QVERIFY(m_pView->IsDragging());
        // Upper half of item 1: the mark stands before it.
        const QPoint ptTarget = RowPoint(*m_pView, 1, -2);
        QMouseEvent move2(QEvent::MouseMove, ptTarget, pViewport->mapToGlobal(ptTarget),
                          Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pViewport, &move2);
        bool bAfter = true;
        QCOMPARE(m_pView->GetInsertMark(&bAfter), 1);
        QVERIFY(!bAfter);
        // Dropping before b moves d and e there, keeps them selected on rows 1 and 2, and clears
        // the insert mark.
        QTest::mouseRelease(pViewport, Qt::LeftButton, Qt::NoModifier, ptTarget);
        QVERIFY(!m_pView->IsDragging());
        QCOMPARE(m_pView->GetInsertMark(), -1);
        QCOMPARE(Names(*m_pView), (QStringList{"a.mp3", "d.mp3", "e.mp3", "b.mp3", "c.mp3"}));
        QCOMPARE(m_pView->GetSelectedRows(), (std::vector<int>{1, 2}));
    }

    void dragsWithTheMouseAsTheWindowSystemDeliversIt()
    {
        Fill();
        Select({0}, 0);
        QWidget* pViewport = m_pView->viewport();
        // The press on an unselected item selects it, and the drag takes it along.
        WindowMouse(*pViewport, QTest::MousePress, RowPoint(*m_pView, 3));
        QCOMPARE(m_pView->GetSelectedRows(), (std::vector<int>{3}));
        // The growing upward offsets move the pointer far enough from the press point for a drag
        // to start.
        for (const int nDy : {-4, -10, -16})
            WindowMouse(*pViewport, QTest::MouseMove, RowPoint(*m_pView, 3, nDy));
        QVERIFY(m_pView->IsDragging());
        WindowMouse(*pViewport, QTest::MouseMove, RowPoint(*m_pView, 1, -2));
        WindowMouse(*pViewport, QTest::MouseRelease, RowPoint(*m_pView, 1, -2));
        QVERIFY(!m_pView->IsDragging());
        // No widget keeps the mouse after the release, so the next click reaches the row under it.
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        QCOMPARE(Names(*m_pView), (QStringList{"a.mp3", "d.mp3", "b.mp3", "c.mp3", "e.mp3"}));
        // The next click selects where it lands.
        WindowMouse(*pViewport, QTest::MouseClick, RowPoint(*m_pView, 4));
        QCOMPARE(m_pView->GetSelectedRows(), (std::vector<int>{4}));
    }

    void sortMarkPointsUpForAscending()
    {
        Fill();
        CMarkStyle style;
        QHeaderView* pHeader = m_pView->horizontalHeader();
        // The header paints through the recording style only while it is set. It is taken out
        // again before the local style is destroyed at the end of the test.
        pHeader->setStyle(&style);
        m_pView->SortByColumn(ColumnOf(*m_pView, 7), TRUE);
        // grab() forces a paint, so each sort state records its mark at once.
        pHeader->grab();
        m_pView->SortByColumn(ColumnOf(*m_pView, 7), FALSE);
        pHeader->grab();
        pHeader->setStyle(nullptr);
        QCOMPARE(style.m_arrMarks, (std::vector<QStyleOptionHeader::SortIndicator>{
                                       QStyleOptionHeader::SortUp, QStyleOptionHeader::SortDown}));
    }

    void dropsThatChangeNothing()
    {
        Fill();
        // Onto a selected item, or onto the lower half of the item just above.
        Select({1, 2}, 1);
        // The target row 2 lies inside the moved selection, so the order stays.
        m_pView->MoveSelectionTo(2);
        QCOMPARE(Names(*m_pView), (QStringList{"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3"}));
        Select({2}, 2);
        m_pView->MoveSelectionTo(2);
        m_pView->MoveSelectionTo(-1);
        QCOMPARE(Names(*m_pView), (QStringList{"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3"}));
        // To the end.
        Select({0}, 0);
        // 5, one past the last row, moves the selection to the end.
        m_pView->MoveSelectionTo(5);
        QCOMPARE(Names(*m_pView), (QStringList{"b.mp3", "c.mp3", "d.mp3", "e.mp3", "a.mp3"}));
    }

    void clickOnASelectedItemSelectsItAlone()
    {
        Fill();
        Select({1, 2, 3}, 1);
        // A plain click without a drag on one of several selected rows leaves that row alone
        // selected and current.
        QTest::mouseClick(m_pView->viewport(), Qt::LeftButton, Qt::NoModifier,
                          RowPoint(*m_pView, 2));
        QCOMPARE(m_pView->GetSelectedRows(), (std::vector<int>{2}));
        QCOMPARE(m_pView->currentIndex().row(), 2);
    }

    void dragLabel()
    {
        QCOMPARE(CDragDropListCtrl::GetDragLabel(1), QStringLiteral("1 item"));
        QCOMPARE(CDragDropListCtrl::GetDragLabel(3), QStringLiteral("3 items"));
        QRect rect;
        // The image is 96×96 and the label's rectangle is centred in it. The pixel just inside the
        // rectangle's corner is checked against the given colour.
        const QPixmap pixmap = m_pView->CreateDragImage(3, &rect);
        QCOMPARE(pixmap.size(), QSize(96, 96));
        QVERIFY(pixmap.rect().contains(rect));
        QCOMPARE(rect.center(), pixmap.rect().center());
        QCOMPARE(pixmap.toImage().pixelColor(rect.left() + 1, rect.top() + 1).rgb(),
                 QColor(53, 180, 240).rgb());
    }

    void selectAllInvertAndRemoveByKeyboard()
    {
        Fill();
        m_pView->setFocus();
        QTest::keyClick(m_pView.get(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(m_pView->GetSelectedCount(), 5);
        Select({0, 3}, 0);
        // Inverting rows 0 and 3 selects 1, 2 and 4, which Delete then removes, leaving a and d.
        QTest::keyClick(m_pView.get(), Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_pView->GetSelectedRows(), (std::vector<int>{1, 2, 4}));
        QTest::keyClick(m_pView.get(), Qt::Key_Delete);
        QCOMPARE(Names(*m_pView), (QStringList{"a.mp3", "d.mp3"}));
        // The removed files can come back: their paths left the duplicate test.
        QVERIFY(m_pView->AddFolder(m_pDir->StrPath(), FALSE, nullptr));
        QCOMPARE(m_pView->GetItemCount(), 5);
    }

    void removeByMenu()
    {
        Fill();
        Select({1}, 1);
        std::unique_ptr<QMenu> pMenu = m_pView->CreateItemMenu();
        for (QAction* pAction : pMenu->actions())
        {
            // Actions are matched by their full text, including the tab and the shortcut shown
            // after it.
            if (pAction->text() == QStringLiteral("&Remove from List\tDelete"))
                pAction->trigger();
        }
        QCOMPARE(Names(*m_pView), (QStringList{"a.mp3", "c.mp3", "d.mp3", "e.mp3"}));
        // Invert through the command number, as the main window routes it.
        QVERIFY(m_pView->OnCommand(Cmd::ID_INVERT_SELECTION));
        QCOMPARE(m_pView->GetSelectedCount(), 4);
        // A number the view does not handle returns false.
        QVERIFY(!m_pView->OnCommand(32772));
    }

    void removesAScatteredLargeSelection()
    {
        // Two-digit names keep the name order the same as the number order, so removing the even
        // rows leaves f01 first and f79 last.
        for (int n = 0; n < 80; ++n)
            QVERIFY(UiFiles::WriteUntagged(
                *m_pDir, QStringLiteral("f%1.mp3").arg(n, 2, 10, QLatin1Char('0')).toStdString()));
        QVERIFY(m_pView->AddFolder(m_pDir->StrPath(), FALSE, nullptr));
        std::vector<int> arrEven;
        for (int n = 0; n < 80; n += 2)
            arrEven.push_back(n);
        Select(arrEven);
        m_pView->OnRemoveFromList();
        QCOMPARE(m_pView->model()->rowCount(), 40);
        QCOMPARE(Names(*m_pView).first(), QStringLiteral("f01.mp3"));
        QCOMPARE(Names(*m_pView).last(), QStringLiteral("f79.mp3"));
    }

    void enabledStates()
    {
        Fill();
        m_pView->selectionModel()->clearSelection();
        // Each of these needs a selection and is disabled without one, while the list-wide
        // commands after them stay enabled.
        for (const UINT nID :
             {Cmd::ID_EDIT_TAG, Cmd::ID_REMOVE_TAG, Cmd::ID_PLAY, Cmd::ID_OPEN_FILE_LOCATION,
              Cmd::ID_AUTO_RENAME, Cmd::ID_RENAME, Cmd::ID_REMOVE_FROM_LIST, Cmd::ID_PROPERTIES,
              Cmd::ID_MOVE_UP, Cmd::ID_MOVE_DOWN})
        {
            QVERIFY(CFileView::HasCommand(nID));
            QVERIFY(!m_pView->IsCommandEnabled(nID));
        }
        for (const UINT nID : {Cmd::ID_SELECT_ALL, Cmd::ID_INVERT_SELECTION, Cmd::ID_CHOOSE_COLUMNS,
                               Cmd::ID_SIZE_ALL_COLUMNS, Cmd::ID_RESET_COLUMNS})
            QVERIFY(m_pView->IsCommandEnabled(nID));
        Select({2}, 2);
        QVERIFY(m_pView->IsCommandEnabled(Cmd::ID_EDIT_TAG));
        QVERIFY(m_pView->IsCommandEnabled(Cmd::ID_MOVE_DOWN));
        // HasCommand tells which numbers the view handles. An unknown number is neither handled
        // nor enabled.
        QVERIFY(!CFileView::HasCommand(32772));
        QVERIFY(!m_pView->IsCommandEnabled(32772));
    }

    void enterAndDoubleClickAskForEditTag()
    {
        Fill();
        m_pView->setFocus();
        QTest::keyClick(m_pView.get(), Qt::Key_Return);
        // Return with nothing selected asks the host nothing.
        QCOMPARE(m_commands.m_arrCalls.size(), size_t(0)); // nothing selected
        Select({1}, 1);
        QTest::keyClick(m_pView.get(), Qt::Key_Return);
        QCOMPARE(m_commands.m_arrCalls.size(), size_t(1));
        QCOMPARE(m_commands.m_arrCalls.back().command, EFileCommand::EditTag);
        QTest::mouseDClick(m_pView->viewport(), Qt::LeftButton, Qt::NoModifier,
                           RowPoint(*m_pView, 3));
        QCOMPARE(m_commands.m_arrCalls.size(), size_t(2));
        QCOMPARE(m_commands.m_arrCalls.back().command, EFileCommand::EditTag);
        QCOMPARE(m_commands.m_arrCalls.back().arrPaths,
                 std::vector<CString>{m_pView->GetRecord(1)->GetFullPath()});
        // Alt+Enter shows the properties of the focused, selected file.
        QString strTitle;
        // The zero-delay timer runs inside the properties dialog's modal loop, records its title
        // and closes it. Alt+Return therefore returns and adds no host call.
        QTimer::singleShot(0,
                           [&strTitle]
                           {
                               if (QWidget* pModal = QApplication::activeModalWidget())
                               {
                                   strTitle = pModal->windowTitle();
                                   pModal->close();
                               }
                           });
        QTest::keyClick(m_pView.get(), Qt::Key_Return, Qt::AltModifier);
        QCOMPARE(m_commands.m_arrCalls.size(), size_t(2));
        const QString strName = ToQString(
            m_pView->GetFileList().GetRecord(m_pView->currentIndex().row())->m_strFileName);
        QCOMPARE(strTitle, strName + QStringLiteral(" Properties"));
    }

    void itemMenu()
    {
        Fill();
        Select({0}, 0);
        std::unique_ptr<QMenu> pMenu = m_pView->CreateItemMenu();
        QCOMPARE(ActionTexts(*pMenu), (QStringList{"&Edit Tag...",
                                                   "Remo&ve Tag...",
                                                   "Conver&t Case...\tCtrl+Shift+C",
                                                   "Repla&ce...\tCtrl+H",
                                                   "Num&ber Tracks...\tCtrl+Shift+T",
                                                   "E&xport...\tCtrl+Shift+E",
                                                   "&Import...\tCtrl+Shift+M",
                                                   "-",
                                                   "P&lay",
                                                   "&Open File Location",
                                                   "-",
                                                   "&Auto Rename...\tCtrl+F2",
                                                   "Tags from File &Name...\tCtrl+Shift+F2",
                                                   "Rename Pre&sets",
                                                   "-",
                                                   "&Remove from List\tDelete",
                                                   "Move &Up\tCtrl+Up",
                                                   "Move &Down\tCtrl+Down",
                                                   "-",
                                                   "Rena&me\tF2",
                                                   "&Properties"}));
        QVERIFY(pMenu->defaultAction());
        QCOMPARE(pMenu->defaultAction()->text(), QStringLiteral("&Edit Tag..."));
        QCOMPARE(pMenu->defaultAction()->data().toUInt(), Cmd::ID_EDIT_TAG);
        QVERIFY(pMenu->defaultAction()->isEnabled());

        std::unique_ptr<QMenu> pHeader = m_pView->CreateHeaderMenu();
        QCOMPARE(ActionTexts(*pHeader), (QStringList{"&Size All Columns to Fit", "-",
                                                     "C&hoose Columns...", "&Reset to Default"}));
        // Every item of both menus has a key of its own.
        for (const QMenu* pEach : {pMenu.get(), pHeader.get()})
        {
            QSet<QChar> keys;
            for (const QAction* pAction : pEach->actions())
            {
                if (pAction->isSeparator())
                    continue;
                const QString strText = pAction->text();
                // The letter after the first '&' is taken in lower case. A missing or repeated
                // letter fails with the text of the item.
                const qsizetype nAmp = strText.indexOf(QLatin1Char('&'));
                QVERIFY2(nAmp >= 0 && nAmp + 1 < strText.size(), qPrintable(strText));
                QVERIFY2(!keys.contains(strText[nAmp + 1].toLower()), qPrintable(strText));
                keys.insert(strText[nAmp + 1].toLower());
            }
        }
    }

    void hostCarriesOutTheOtherSubsystemsCommands()
    {
        Fill();
        // Two presets, which appear in the Rename Presets submenu in this order.
        m_commands.m_arrPresets = {u"<artist> - <title>", u"<counter>"};
        // Rows 1 and 3 selected: the host gets their records in list order; it retitles the
        // first and loses the file of the second, which leaves the list.
        m_commands.m_change = [](const std::vector<CFileAssocData*>& arrRecords)
        {
            arrRecords[0]->m_strTitle = u"Changed";
            arrRecords[1]->m_bStale = TRUE;
            return arrRecords;
        };
        // The rows are given as 3 and 1, but the host receives them in list order: b (row 1)
        // first, then d (row 3). m_change retitles b and marks d stale, so d leaves the list.
        Select({3, 1}, 1);
        std::unique_ptr<QMenu> pMenu = m_pView->CreateItemMenu();
        QMenu* pPresets = nullptr;
        // The only action that carries a submenu is Rename Presets.
        for (QAction* pAction : pMenu->actions())
        {
            if (pAction->menu())
                pPresets = pAction->menu();
        }
        QVERIFY(pPresets && pPresets->isEnabled());
        QCOMPARE(ActionTexts(*pPresets), (QStringList{"<artist> - <title>", "<counter>"}));
        CFileAssocData* pFirst = m_pView->GetRecord(1);
        const CString strFirst = pFirst->GetFullPath();
        // The second preset gives nPreset 1 in the recorded call.
        pPresets->actions().at(1)->trigger();
        QCOMPARE(m_commands.m_arrCalls.size(), size_t(1));
        QCOMPARE(m_commands.m_arrCalls[0].command, EFileCommand::RenamePreset);
        QCOMPARE(m_commands.m_arrCalls[0].nPreset, 1);
        QCOMPARE(m_commands.m_arrCalls[0].arrPaths.size(), size_t(2));
        QCOMPARE(m_commands.m_arrCalls[0].arrPaths[0], strFirst);
        // The listed record itself took the change.
        QCOMPARE(m_pView->GetRecord(1), pFirst);
        QCOMPARE(Names(*m_pView), (QStringList{"a.mp3", "b.mp3", "c.mp3", "e.mp3"}));
        QCOMPARE(ColumnTexts(*m_pView, 7).at(1), QStringLiteral("Changed"));

        // Each of the other three commands reaches the host by its number.
        m_commands.m_change = nullptr;
        Select({0}, 0);
        for (const UINT nID : {Cmd::ID_REMOVE_TAG, Cmd::ID_AUTO_RENAME, Cmd::ID_EDIT_TAG})
            QVERIFY(m_pView->OnCommand(nID));
        QCOMPARE(m_commands.m_arrCalls.size(), size_t(4));
        QCOMPARE(m_commands.m_arrCalls[1].command, EFileCommand::RemoveTag);
        QCOMPARE(m_commands.m_arrCalls[2].command, EFileCommand::AutoRename);
        QCOMPARE(m_commands.m_arrCalls[3].command, EFileCommand::EditTag);

        // A host that cannot run them, or none, leaves them disabled and never asked.
        m_commands.m_bCanRun = FALSE;
        for (const UINT nID : {Cmd::ID_EDIT_TAG, Cmd::ID_REMOVE_TAG, Cmd::ID_AUTO_RENAME,
                               Cmd::ID_RENAME_PRESET_FIRST})
            QVERIFY(!m_pView->IsCommandEnabled(nID));
        // Without a host, Return asks nothing and the Rename Presets submenu, the action at index
        // 13, is disabled.
        m_pView->SetCommandHost(nullptr);
        QVERIFY(!m_pView->IsCommandEnabled(Cmd::ID_EDIT_TAG));
        QTest::keyClick(m_pView.get(), Qt::Key_Return);
        QCOMPARE(m_commands.m_arrCalls.size(), size_t(4));
        pMenu = m_pView->CreateItemMenu();
        QVERIFY(pMenu->actions().at(13)->menu() && !pMenu->actions().at(13)->isEnabled());
    }

    void itemMenuShownOnlyOverItems()
    {
        Fill();
        QStringList arrShown;
        // The watcher records the object name of any open popup menu and closes it. That lets a
        // blocking menu return control to the test.
        auto watch = [&arrShown]
        {
            if (auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            {
                arrShown.append(pMenu->objectName());
                pMenu->close();
            }
        };
        QWidget* pViewport = m_pView->viewport();
        // Empty space below the items.
        m_pView->selectionModel()->clearSelection();
        const QPoint ptEmpty(20, pViewport->height() - 5);
        // The timer fires during qWait even when no menu opens, and then finds nothing to record.
        QTimer::singleShot(50, this, watch);
        QContextMenuEvent empty(QContextMenuEvent::Mouse, ptEmpty, pViewport->mapToGlobal(ptEmpty));
        QApplication::sendEvent(pViewport, &empty);
        QTest::qWait(100);
        QCOMPARE(arrShown.size(), 0);
        // The keyboard without a selection.
        QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, QPoint(), QPoint());
        QApplication::sendEvent(pViewport, &keyboard);
        QTest::qWait(100);
        QCOMPARE(arrShown.size(), 0);
        // Over an item.
        QTimer::singleShot(50, this, watch);
        QContextMenuEvent onItem(QContextMenuEvent::Mouse, RowPoint(*m_pView, 1),
                                 pViewport->mapToGlobal(RowPoint(*m_pView, 1)));
        QApplication::sendEvent(pViewport, &onItem);
        // The item menu's object name is "322". QTRY waits until the timer has closed it.
        QTRY_COMPARE(arrShown, QStringList{"322"});
        // The keyboard with a selection.
        Select({2}, 2);
        QTimer::singleShot(50, this, watch);
        QApplication::sendEvent(pViewport, &keyboard);
        QTRY_COMPARE(arrShown.size(), 2);
        // Shift+F10 as the menu key.
        QTimer::singleShot(50, this, watch);
        QTest::keyClick(m_pView.get(), Qt::Key_F10, Qt::ShiftModifier);
        QTRY_COMPARE(arrShown.size(), 3);
    }

    void renamesInPlace()
    {
        Fill();
        Select({0}, 0);
        QTest::keyClick(m_pView.get(), Qt::Key_F2);
        QLineEdit* pEdit = m_pView->GetLabelEditor();
        QVERIFY(pEdit);
        QCOMPARE(pEdit->text(), QStringLiteral("a.mp3"));
        // Only the part before the extension is selected. Typing replaces "a" and keeps ".mp3",
        // giving Renamed.mp3.
        QCOMPARE(pEdit->selectedText(), QStringLiteral("a"));
        QTest::keyClicks(pEdit, QStringLiteral("Renamed"));
        QTest::keyClick(pEdit, Qt::Key_Return);
        QTRY_VERIFY(std::filesystem::exists(m_pDir->PathOf("Renamed.mp3")));
        // Return ended the edit and went no further: the list did not take it for Edit Tag.
        QVERIFY(m_commands.m_arrCalls.empty());
        QVERIFY(!std::filesystem::exists(m_pDir->PathOf("a.mp3")));
        QTRY_COMPARE(m_pView->model()->index(0, 0).data().toString(),
                     QStringLiteral("Renamed.mp3"));
        // The row keeps its record, so the title read from the file stays the same.
        QCOMPARE(ColumnTexts(*m_pView, 7).first(), QStringLiteral("Beta"));
        // The old name left the duplicate test, the new one joined it.
        QVERIFY(!m_pView->FindFile(m_pDir->StrPathOf("a.mp3")));
        QVERIFY(m_pView->FindFile(m_pDir->StrPathOf("Renamed.mp3")));

        // Undo gives the file and its row the old name back.
        QCOMPARE(m_pView->GetUndoText(), CString(u"Undo Rename (1 file)"));
        QVERIFY(m_pView->OnCommand(Cmd::ID_EDIT_UNDO));
        QVERIFY(std::filesystem::exists(m_pDir->PathOf("a.mp3")));
        QCOMPARE(m_pView->model()->index(0, 0).data().toString(), QStringLiteral("a.mp3"));
        QVERIFY(m_pView->FindFile(m_pDir->StrPathOf("a.mp3")));
        QVERIFY(!m_pView->IsCommandEnabled(Cmd::ID_EDIT_UNDO));
    }

    void renamesByCaseOnly()
    {
        Fill();
        Select({1}, 1);
        m_pView->OnRename();
        QLineEdit* pEdit = m_pView->GetLabelEditor();
        QVERIFY(pEdit);
        // Typing "B" replaces the selected stem "b", a change of case only. The folder listing is
        // read, because exists() cannot tell the two names apart where case is ignored.
        QTest::keyClicks(pEdit, QStringLiteral("B"));
        QTest::keyClick(pEdit, Qt::Key_Return);
        QTRY_COMPARE(m_pView->model()->index(1, 0).data().toString(), QStringLiteral("B.mp3"));
        const QStringList arrNames = ListedNames(m_pDir->PathOf(""));
        QVERIFY(arrNames.contains(QStringLiteral("B.mp3")));
        QVERIFY(!arrNames.contains(QStringLiteral("b.mp3")));
    }

    void renameRefusedWhenTheTargetExists()
    {
        Fill();
        Select({0}, 0);
        m_pView->OnRename();
        QLineEdit* pEdit = m_pView->GetLabelEditor();
        QVERIFY(pEdit);
        pEdit->selectAll();
        QTest::keyClicks(pEdit, QStringLiteral("b.mp3"));
        QString strShown;
        // A repeating timer answers the message box whenever it opens during the Return handling,
        // and keeps the text it showed.
        QTimer timer;
        connect(&timer, &QTimer::timeout, this,
                [&strShown]
                {
                    if (auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    {
                        strShown = pBox->text();
                        pBox->button(QMessageBox::Ok)->click();
                    }
                });
        timer.start(20);
        QTest::keyClick(pEdit, Qt::Key_Return);
        QTRY_VERIFY(!strShown.isEmpty());
        const QString strOld = ToQString(m_pDir->StrPathOf("a.mp3"));
        const QString strNew = ToQString(m_pDir->StrPathOf("b.mp3"));
        QVERIFY2(
            strShown.startsWith(
                QStringLiteral("Couldn't rename file from '%1' to '%2'\n\n").arg(strOld, strNew)),
            qPrintable(strShown));
        // More than 40 characters beyond the two paths follow the "\n\n", so the box explains the
        // refusal as well.
        QVERIFY(strShown.length() > strOld.length() + strNew.length() + 40);
        QVERIFY(std::filesystem::exists(m_pDir->PathOf("a.mp3")));
        QCOMPARE(Names(*m_pView), (QStringList{"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3"}));
    }

    void renameRefusesANameOutsideTheFolder()
    {
        Fill();
        std::filesystem::create_directory(m_pDir->PathOf("sub"));
        Select({2}, 2);
        m_pView->OnRename();
        QLineEdit* pEdit = m_pView->GetLabelEditor();
        QVERIFY(pEdit);
        pEdit->selectAll();
        // A name containing a slash would move the file into sub. The rename is refused with the
        // same message start, and the file stays where it was.
        QTest::keyClicks(pEdit, QStringLiteral("sub/c.mp3"));
        bool bShown = false;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this,
                [&bShown]
                {
                    if (auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    {
                        bShown = pBox->text().startsWith(QStringLiteral("Couldn't rename file"));
                        pBox->button(QMessageBox::Ok)->click();
                    }
                });
        timer.start(20);
        QTest::keyClick(pEdit, Qt::Key_Return);
        QTRY_VERIFY(bShown);
        QVERIFY(std::filesystem::exists(m_pDir->PathOf("c.mp3")));
        QVERIFY(!std::filesystem::exists(m_pDir->PathOf("sub/c.mp3")));
    }

    void cancelledOrUnchangedRenameDoesNothing()
    {
        Fill();
        Select({3}, 3);
        m_pView->OnRename();
        QLineEdit* pEdit = m_pView->GetLabelEditor();
        QVERIFY(pEdit);
        QTest::keyClicks(pEdit, QStringLiteral("zzz"));
        // Escape ends the edit without renaming, even though text was typed.
        QTest::keyClick(pEdit, Qt::Key_Escape);
        QTest::qWait(20);
        QVERIFY(std::filesystem::exists(m_pDir->PathOf("d.mp3")));
        // Without a current selected item F2 does nothing.
        m_pView->selectionModel()->clearSelection();
        m_pView->OnRename();
        QTest::qWait(20);
        QVERIFY(!m_pView->GetLabelEditor() || !m_pView->GetLabelEditor()->isVisible());
    }

    void escapeCancelsALongScan()
    {
        for (int n = 0; n < 30; ++n)
            QVERIFY(UiFiles::WriteUntagged(
                *m_pDir, QStringLiteral("s%1.mp3").arg(n, 2, 10, QLatin1Char('0')).toStdString()));
        // Escape arrives while the folder is read. The scan stops after three files, and those
        // rows stay listed in name order.
        m_host.PressEscapeAfter(3, m_pView.get());
        QVERIFY(m_pView->AddFolder(m_pDir->StrPath(), FALSE, nullptr));
        QApplication::instance()->removeEventFilter(&m_host);
        QCOMPARE(m_pView->model()->rowCount(), 3);
        QCOMPARE(Names(*m_pView).last(), QStringLiteral("s02.mp3"));
    }

    void columnLayoutIsStoredAndRestored()
    {
        // Drag the "Title" header to the front, narrow "Size", and close the list.
        QHeaderView* pHeader = m_pView->horizontalHeader();
        // The Title column (table index 7) is moved to the front and Size is narrowed. Destroying
        // the view stores this layout in m_profile.
        pHeader->moveSection(pHeader->visualIndex(ColumnOf(*m_pView, 7)), 0);
        pHeader->resizeSection(ColumnOf(*m_pView, 1), 70);
        m_pView.reset();
        QVERIFY(m_profile.HasValue(u"Settings", u"ColumnsOrder"));
        // A new view reading the same profile starts with Title first, then Filename, and Size at
        // 70.
        m_pView = std::make_unique<CFileView>(*m_pBusy, &m_profile);
        const std::vector<int> arrOrder = m_pView->GetColumns().GetColumnOrder();
        QCOMPARE(m_pView->GetColumns().GetColumnData(arrOrder[0]), 7);
        QCOMPARE(m_pView->GetColumns().GetColumnData(arrOrder[1]), 0);
        QCOMPARE(m_pView->GetColumns().GetColumnWidth(ColumnOf(*m_pView, 1)), 70);
        // Narrower than the minimum is refused.
        m_pView->horizontalHeader()->resizeSection(ColumnOf(*m_pView, 1), 10);
        // A width of 10 is raised to the minimum of 60.
        QCOMPARE(m_pView->GetColumns().GetColumnWidth(ColumnOf(*m_pView, 1)), 60);
        // Reset to Default through the header menu's command.
        QVERIFY(m_pView->OnCommand(Cmd::ID_RESET_COLUMNS));
        QCOMPARE(m_pView->GetColumns().GetColumnData(m_pView->GetColumns().GetColumnOrder()[0]), 0);
        QCOMPARE(m_pView->GetColumns().GetColumnCount(), 15);
    }

    void sizesColumnsToTheirContents()
    {
        Fill();
        const int nFolder = ColumnOf(*m_pView, 7);
        m_pView->horizontalHeader()->resizeSection(nFolder, 300);
        // Sizing to fit shrinks the widened Title column to its contents, but never below the 60
        // minimum.
        QVERIFY(m_pView->OnCommand(Cmd::ID_SIZE_ALL_COLUMNS));
        QVERIFY(m_pView->GetColumns().GetColumnWidth(nFolder) < 300);
        QVERIFY(m_pView->GetColumns().GetColumnWidth(nFolder) >= 60);
    }
};

QTEST_MAIN(FileViewTest)
#include "FileViewTest.moc"
