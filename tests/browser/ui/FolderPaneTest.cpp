// The folder pane driven as a person would: clicks and keys on the real tree over real folders,
// the toolbar's buttons, and the default-path message box.

#include "browser/ui/FolderBar.h"
#include "browser/ui/FolderPaneSettings.h"
#include "browser/ui/FolderToolBar.h"
#include "browser/ui/FolderTreeModel.h"
#include "browser/ui/FolderView.h"
#include "browser/ui/QtString.h"
#include "fixtures/FileBytes.h"
#include "fixtures/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace
{

// The application's three options, as plain members.
struct tagTESTSETTINGS
{
    // Path written by the Set Default Path button; the pane starts here when
    // m_bContinueFromLastPath is FALSE, as the second case of startFolderIsSelectedButNotLoaded
    // shows.
    CString m_strUserPath;
    // Start folder when m_bContinueFromLastPath is TRUE. The pane rewrites it on each load, but
    // not when the selection only moves with the arrow keys.
    CString m_strLastPath;
    BOOL m_bContinueFromLastPath = TRUE;
};

// One folderActivated emission as received, kept so tests can check both the order and the flags
// of the loads.
struct tagLOAD
{
    CString strPath;
    bool bIncludeSubfolders;
    bool bAppend;
};

// A pane over a temporary folder with three visible folders, a hidden one and a file, with
// every load it hands out recorded.
class CPaneFixture
{
public:
    // Arguments are names relative to the temporary folder; an empty name leaves that setting
    // empty. The settings are filled before the bar is built, because the tests read the start
    // selection right after construction with nothing else called.
    explicit CPaneFixture(bool bContinue = TRUE, const std::string& strLast = "",
                          const std::string& strUser = "")
        : m_adapter(m_settings)
    {
        // "Beta/Inner" gives Beta a child, so only Beta shows an expand button; create_directories
        // makes Beta on the way, and ".hidden" must never appear in the tree.
        for (const char* pszName : {"Alpha", "Beta", "Beta/Inner", "Gamma", ".hidden"})
            std::filesystem::create_directories(m_dir.PathOf(pszName));
        // A plain file beside the folders, so tests can check that the tree lists folders only.
        std::filesystem::path file = m_dir.PathOf("song.mp3");
        Fixtures::WriteFileBytes(file, Fixtures::BytesOf("not really audio"));

        m_settings.m_bContinueFromLastPath = bContinue;
        if (!strLast.empty())
            m_settings.m_strLastPath = Path(strLast);
        if (!strUser.empty())
            m_settings.m_strUserPath = Path(strUser);

        // A single root over the temporary folder, so row 0 of the model is always this folder in
        // tests that use the fixture.
        std::vector<tagFOLDERROOT> arrRoots = {
            {tagFOLDERROOT::ROOT_HOME, QStringLiteral("Test"), ToQString(m_dir.StrPath())}};
        m_pBar = std::make_unique<CFolderBar>(&m_adapter,
                                              std::make_unique<CFolderView>(arrRoots, nullptr));
        // Connected before show so no load is missed; the lambda captures this, so the fixture
        // must outlive the bar, which member order ensures.
        QObject::connect(m_pBar.get(), &CFolderBar::folderActivated,
                         [this](const CString& strPath, bool bInclude, bool bAppend) {
                             m_arrLoads.push_back({strPath, bInclude, bAppend});
                         });
        // Tall enough that every row of the small tree fits, so clicks land on visible rows.
        m_pBar->resize(320, 480);
        m_pBar->show();
    }

    CString Path(const std::string& strName) const { return m_dir.StrPathOf(strName); }
    CFolderBar& Bar() { return *m_pBar; }
    CFolderView& View() { return *m_pBar->GetFolderView(); }
    QAction& Button(UINT nID) { return *m_pBar->GetToolBar()->GetAction(nID); }

    // Returns an invalid index when the path is not in the model, for example a folder under a
    // collapsed parent not yet read.
    QModelIndex IndexOf(const std::string& strName)
    {
        return View().GetFolderModel()->FindPath(ToQString(Path(strName)));
    }

    // Ancestors are expanded and the row scrolled into view first, because visualRect of a hidden
    // row is empty and the click would miss. A failing QVERIFY here returns only from this helper.
    void Click(const std::string& strName, Qt::MouseButton nButton = Qt::LeftButton)
    {
        const QModelIndex index = IndexOf(strName);
        QVERIFY(index.isValid());
        for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
            View().expand(parent);
        View().scrollTo(index);
        QTest::mouseClick(View().viewport(), nButton, {}, View().visualRect(index).center());
    }

    // Paths are compared as QString so QCOMPARE can print both sides on failure.
    void VerifyLoad(size_t nIndex, const std::string& strName, bool bInclude, bool bAppend)
    {
        QVERIFY(nIndex < m_arrLoads.size());
        QCOMPARE(ToQString(m_arrLoads[nIndex].strPath), ToQString(Path(strName)));
        QCOMPARE(m_arrLoads[nIndex].bIncludeSubfolders, bInclude);
        QCOMPARE(m_arrLoads[nIndex].bAppend, bAppend);
    }

    // Declaration order matters: m_settings is built before m_adapter, which refers to it, and on
    // destruction the bar goes first, then the settings it writes to, and the folder last.
    Fixtures::CTempDir m_dir;
    tagTESTSETTINGS m_settings;
    CFolderPaneSettings<tagTESTSETTINGS> m_adapter;
    std::unique_ptr<CFolderBar> m_pBar;
    std::vector<tagLOAD> m_arrLoads;
};

// Acts on the first modal dialog that appears: records a message box's text and icon and
// closes it with OK.
class CMessageBoxCloser : public QObject
{
public:
    // The timer fires every 10 ms, also inside the nested event loop a modal message box runs,
    // which is how Poll reaches the box while exec is still blocking the test.
    CMessageBoxCloser()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
        m_timer.start();
    }

    // Ignores modal widgets that are not message boxes. Clicking OK closes the box, so each box is
    // counted once, and a test with no box keeps m_nShown at 0.
    void Poll()
    {
        auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!pBox)
            return;
        ++m_nShown;
        m_strText = pBox->text();
        m_nIcon = pBox->icon();
        pBox->button(QMessageBox::Ok)->click();
    }

    QTimer m_timer;
    int m_nShown = 0;
    QString m_strText;
    QMessageBox::Icon m_nIcon = QMessageBox::NoIcon;
};

} // namespace

class CFolderPaneTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void treeHasHomeRootAndVolumes();
    void aRootEndingInASeparatorHoldsTheFoldersBelowIt();
    void mountedVolumesAreRealFileSystemsUnderMediaAndMnt();
    void treeListsVisibleFoldersAndReadsThemAgainOnExpand();
    void startFolderIsSelectedButNotLoaded();
    void startFolderIsReachedFromTheFileSystemRoot();
    void clickLoadsTheFolderAndSetsLastPath();
    void arrowKeysMoveTheSelectionAndEnterLoads();
    void otherButtonsNeitherSelectNorLoad();
    void expandButtonAndDoubleClick();
    void itemWithoutPathLoadsNothing();
    void toolbarButtonsTextsAndStates();
    void includeSubdirectoriesIsOneShot();
    void appendStaysUntilToggled();
    void setDefaultPathWithoutSelectionDoesNothing();
    void setDefaultPathShowsMessageAndChangesSettings();
    void focusOnThePaneGoesToTheTree();
};

// Creates XDG_RUNTIME_DIR with mode 0700 when it is set, because Qt checks that the runtime
// directory exists with those permissions and warns otherwise.
void CFolderPaneTest::initTestCase()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
    {
        QDir().mkpath(QString::fromLocal8Bit(runtime));
        ::chmod(runtime.constData(), 0700);
    }
}

// A default-built view uses the machine's real roots, so the checks depend on the host and compare
// only what holds on any machine.
void CFolderPaneTest::treeHasHomeRootAndVolumes()
{
    CFolderView view;
    const QAbstractItemModel* pModel = view.model();
    QStringList arrPaths;
    for (int nRow = 0; nRow < pModel->rowCount(); ++nRow)
        arrPaths << ToQString(view.GetItemPath(pModel->index(nRow, 0)));
#ifdef _WIN32
    // Home, then every drive, in the system's spelling.
    QCOMPARE(arrPaths.first(), QDir::toNativeSeparators(QDir::cleanPath(QDir::homePath())));
    // On Windows the roots are home, then every drive from QDir::drives in order, all with native
    // separators.
    QStringList arrDrives;
    for (const QFileInfo& drive : QDir::drives())
        arrDrives << QDir::toNativeSeparators(drive.absoluteFilePath());
    QCOMPARE(arrPaths.mid(1), arrDrives);
#else
    // On POSIX, "/" is always a root. Home is first unless home is "/" itself, and mid(2) skips
    // home and "/" before checking that the rest lie under the mount folders.
    QVERIFY(arrPaths.contains(QStringLiteral("/")));
    if (QDir::cleanPath(QDir::homePath()) != u"/")
        QCOMPARE(arrPaths.first(), QDir::cleanPath(QDir::homePath()));
    // Every further root is a mounted volume.
    for (const QString& strPath : arrPaths.mid(2))
        QVERIFY(strPath.startsWith(u"/media") || strPath.startsWith(u"/mnt") ||
                strPath.startsWith(u"/run/media/"));
#endif
}

// The root string ends in '/', and SelectPath must still match deeper paths against it and expand
// the root on the way.
void CFolderPaneTest::aRootEndingInASeparatorHoldsTheFoldersBelowIt()
{
    // As a drive's root ("C:/") does.
    Fixtures::CTempDir dir;
    std::filesystem::create_directories(dir.PathOf("Music/Rock"));
    const QString strRoot = QDir::fromNativeSeparators(ToQString(dir.StrPath())) + u'/';
    CFolderView view({{tagFOLDERROOT::ROOT_VOLUME, QStringLiteral("Drive"), strRoot}}, nullptr);
    QVERIFY(view.SelectPath(dir.StrPathOf("Music/Rock")));
    QCOMPARE(ToQString(view.GetSelectedPath()), ToQString(dir.StrPathOf("Music/Rock")));
    QVERIFY(view.isExpanded(view.model()->index(0, 0)));
}

void CFolderPaneTest::mountedVolumesAreRealFileSystemsUnderMediaAndMnt()
{
#ifdef _WIN32
    QSKIP("Linux's mounts table");
#endif
    // A mounts table in the /proc/mounts format: device, mount point, type, options and two
    // numbers. Spaces and backslashes in paths appear as the octal escapes \040 and \134.
    const QString strMounts = QStringLiteral("/dev/sda2 / ext4 rw,relatime 0 0\n"
                                             "proc /proc proc rw 0 0\n"
                                             "/dev/sdb1 /media/ann/USB\\040Stick vfat rw 0 0\n"
                                             "systemd-1 /mnt/auto autofs rw 0 0\n"
                                             "nas:/music /mnt/nas nfs4 rw 0 0\n"
                                             "/dev/sdc1 /run/media/ann/Back\\134up ext4 rw 0 0\n"
                                             "/dev/sdd1 /mediafiles ext4 rw 0 0\n"
                                             "tmpfs /run/user/1000 tmpfs rw 0 0\n"
                                             "nas:/music /mnt/nas nfs4 rw 0 0\n"
                                             "/dev/sde1 /mnt ext4 rw 0 0\n"
                                             "short line\n");
    // Kept, traced line by line: the escaped USB path with the space restored, the network mount
    // /mnt/nas, the escaped path under /run/media with its backslash restored, and /mnt itself.
    // Dropped: "/", /proc, the autofs mount, /mediafiles (the prefix needs a separator), the tmpfs
    // under /run/user, the second /mnt/nas as a duplicate, and the line with too few fields.
    const std::vector<QString> arrVolumes = FolderRoots::ParseMountedVolumes(strMounts);
    const std::vector<QString> arrExpected = {
        QStringLiteral("/media/ann/USB Stick"), QStringLiteral("/mnt/nas"),
        QStringLiteral("/run/media/ann/Back\\up"), QStringLiteral("/mnt")};
    QCOMPARE(arrVolumes, arrExpected);
}

void CFolderPaneTest::treeListsVisibleFoldersAndReadsThemAgainOnExpand()
{
    CPaneFixture pane;
    CFolderView& view = pane.View();
    // Row 0 is the temporary folder, the fixture's only root.
    const QModelIndex root = view.model()->index(0, 0);
    view.expand(root);
    auto names = [&]
    {
        QStringList arrNames;
        for (int nRow = 0; nRow < view.model()->rowCount(root); ++nRow)
            arrNames << view.model()->index(nRow, 0, root).data().toString();
        return arrNames;
    };
    // .hidden and song.mp3 are absent, and the folders come in name order.
    QCOMPARE(names(), (QStringList{"Alpha", "Beta", "Gamma"}));
    // Beta has Inner below it and Alpha has nothing, so only Beta reports children.
    QVERIFY(view.model()->hasChildren(pane.IndexOf("Beta")));
    QVERIFY(!view.model()->hasChildren(pane.IndexOf("Alpha")));

    // The disk changes behind the model. Collapsing and expanding again must read the folder anew:
    // alpha2 appears and Gamma goes. "alpha2" sorts between "Alpha" and "Beta", so the order
    // ignores case; plain byte order would put it after "Beta".
    std::filesystem::create_directories(pane.m_dir.PathOf("alpha2"));
    std::filesystem::remove(pane.m_dir.PathOf("Gamma"));
    view.collapse(root);
    view.expand(root);
    QCOMPARE(names(), (QStringList{"Alpha", "alpha2", "Beta"}));
}

void CFolderPaneTest::startFolderIsSelectedButNotLoaded()
{
    {
        // Continue is TRUE, so the last path wins over the user path Gamma; Beta is expanded to
        // reveal Inner, yet nothing is loaded.
        CPaneFixture pane(TRUE, "Beta/Inner", "Gamma");
        QCOMPARE(ToQString(pane.View().GetSelectedPath()), ToQString(pane.Path("Beta/Inner")));
        QVERIFY(pane.View().isExpanded(pane.IndexOf("Beta")));
        QVERIFY(pane.m_arrLoads.empty());
        // Selecting the start folder leaves the last path unchanged.
        QCOMPARE(ToQString(pane.m_settings.m_strLastPath), ToQString(pane.Path("Beta/Inner")));
    }
    {
        // Continue is FALSE, so the user path is the start folder.
        CPaneFixture pane(FALSE, "Beta/Inner", "Gamma");
        QCOMPARE(ToQString(pane.View().GetSelectedPath()), ToQString(pane.Path("Gamma")));
        QVERIFY(pane.m_arrLoads.empty());
    }
    {
        // A start folder that is gone selects nothing.
        CPaneFixture pane(TRUE, "Missing");
        QVERIFY(pane.View().GetSelectedPath().IsEmpty());
    }
}

// The bar is built without a view, so it gets the real roots and must reach the temporary folder
// by descending from the file system root.
void CFolderPaneTest::startFolderIsReachedFromTheFileSystemRoot()
{
    Fixtures::CTempDir dir;
    std::filesystem::create_directories(dir.PathOf("Music/Rock"));
    tagTESTSETTINGS settings;
    settings.m_strLastPath = dir.StrPathOf("Music/Rock");
    CFolderPaneSettings<tagTESTSETTINGS> adapter(settings);
    CFolderBar bar(&adapter);
    QCOMPARE(ToQString(bar.GetSelectedPath()), ToQString(dir.StrPathOf("Music/Rock")));
}

void CFolderPaneTest::clickLoadsTheFolderAndSetsLastPath()
{
    CPaneFixture pane;
    // Mouse events need the window mapped; otherwise visualRect and the clicks would not match
    // what is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&pane.Bar()));
    pane.Click("Alpha");
    QCOMPARE(pane.m_arrLoads.size(), size_t(1));
    pane.VerifyLoad(0, "Alpha", false, false);
    QCOMPARE(ToQString(pane.m_settings.m_strLastPath), ToQString(pane.Path("Alpha")));

    // A click on the folder that is selected already is not a new choice.
    pane.Click("Alpha");
    QCOMPARE(pane.m_arrLoads.size(), size_t(1));

    pane.Click("Beta");
    QCOMPARE(pane.m_arrLoads.size(), size_t(2));
    pane.VerifyLoad(1, "Beta", false, false);
    QCOMPARE(ToQString(pane.m_settings.m_strLastPath), ToQString(pane.Path("Beta")));
}

// Down from Alpha moves to Beta, and Down then Up returns there. Moving the selection neither
// loads nor updates the last path; only Enter does.
void CFolderPaneTest::arrowKeysMoveTheSelectionAndEnterLoads()
{
    CPaneFixture pane(TRUE, "Alpha");
    QVERIFY(QTest::qWaitForWindowExposed(&pane.Bar()));
    CFolderView& view = pane.View();
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Down);
    QCOMPARE(ToQString(view.GetSelectedPath()), ToQString(pane.Path("Beta")));
    QTest::keyClick(&view, Qt::Key_Down);
    QTest::keyClick(&view, Qt::Key_Up);
    QCOMPARE(ToQString(view.GetSelectedPath()), ToQString(pane.Path("Beta")));
    QVERIFY(pane.m_arrLoads.empty());
    QCOMPARE(ToQString(pane.m_settings.m_strLastPath), ToQString(pane.Path("Alpha")));

    QTest::keyClick(&view, Qt::Key_Return);
    QCOMPARE(pane.m_arrLoads.size(), size_t(1));
    pane.VerifyLoad(0, "Beta", false, false);
    QCOMPARE(ToQString(pane.m_settings.m_strLastPath), ToQString(pane.Path("Beta")));
    // Enter loads the selected folder again, also from the keypad.
    QTest::keyClick(&view, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(pane.m_arrLoads.size(), size_t(2));
    pane.VerifyLoad(1, "Beta", false, false);

    // Nothing selected: Enter does nothing.
    view.ClearFolderSelection();
    QTest::keyClick(&view, Qt::Key_Return);
    QCOMPARE(pane.m_arrLoads.size(), size_t(2));
}

void CFolderPaneTest::otherButtonsNeitherSelectNorLoad()
{
    CPaneFixture pane(TRUE, "Alpha");
    QVERIFY(QTest::qWaitForWindowExposed(&pane.Bar()));
    // Right and middle clicks on Gamma leave the selection on Alpha and emit nothing.
    pane.Click("Gamma", Qt::RightButton);
    pane.Click("Gamma", Qt::MiddleButton);
    QVERIFY(pane.m_arrLoads.empty());
    QCOMPARE(ToQString(pane.View().GetSelectedPath()), ToQString(pane.Path("Alpha")));
    // So the next left click on it is still a choice.
    pane.Click("Gamma");
    QCOMPARE(pane.m_arrLoads.size(), size_t(1));
}

// The start folder Alpha is selected, and Beta is collapsed with an expand button, because it
// holds Inner.
void CFolderPaneTest::expandButtonAndDoubleClick()
{
    CPaneFixture pane(TRUE, "Alpha");
    QVERIFY(QTest::qWaitForWindowExposed(&pane.Bar()));
    CFolderView& view = pane.View();
    const QModelIndex beta = pane.IndexOf("Beta");
    QVERIFY(!view.isExpanded(beta));
    // The expand button opens the folder without choosing it.
    const QRect rect = view.visualRect(beta);
    // Half an indentation left of the row's rect lands on the branch indicator, which expands
    // without selecting.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      QPoint(rect.left() - view.indentation() / 2, rect.center().y()));
    QVERIFY(view.isExpanded(beta));
    QVERIFY(pane.m_arrLoads.empty());
    QCOMPARE(ToQString(view.GetSelectedPath()), ToQString(pane.Path("Alpha")));

    // A double click chooses the folder once and opens or closes it.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(pane.m_arrLoads.size(), size_t(1));
    pane.VerifyLoad(0, "Beta", false, false);
}

// An item with an empty path must be selectable yet load nothing, neither on Enter nor through Set
// Default Path.
void CFolderPaneTest::itemWithoutPathLoadsNothing()
{
    Fixtures::CTempDir dir;
    std::filesystem::create_directories(dir.PathOf("Alpha"));
    tagTESTSETTINGS settings;
    settings.m_strLastPath = dir.StrPathOf("Alpha");
    CFolderPaneSettings<tagTESTSETTINGS> adapter(settings);
    // A first root with an empty path, so row 0 is an item without a path; the second root gives
    // the pane a real start folder.
    std::vector<tagFOLDERROOT> arrRoots = {
        {tagFOLDERROOT::ROOT_FILE_SYSTEM, QStringLiteral("Network"), QString()},
        {tagFOLDERROOT::ROOT_HOME, QStringLiteral("Test"), ToQString(dir.StrPath())}};
    CFolderBar bar(&adapter, std::make_unique<CFolderView>(arrRoots, nullptr));
    std::vector<tagLOAD> arrLoads;
    QObject::connect(&bar, &CFolderBar::folderActivated,
                     [&](const CString& strPath, bool bInclude, bool bAppend) {
                         arrLoads.push_back({strPath, bInclude, bAppend});
                     });
    bar.resize(320, 480);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));

    CFolderView& view = *bar.GetFolderView();
    // Has no children because it has no folder to read.
    const QModelIndex network = view.model()->index(0, 0);
    QVERIFY(!view.model()->hasChildren(network));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(network).center());
    QCOMPARE(view.GetSelectedItem(), network);
    QTest::keyClick(&view, Qt::Key_Return);
    // The closer starts after the Return key, so only a box from Set Default Path could be
    // counted.
    CMessageBoxCloser closer;
    bar.GetToolBar()->GetAction(CFolderToolBar::ID_SET_DEFAULT_PATH)->trigger();
    // Gives the 10 ms poll time to see any message box before the count is checked.
    QTest::qWait(50);
    QCOMPARE(closer.m_nShown, 0);
    QVERIFY(arrLoads.empty());
    // The last path and the user path are untouched, so the empty path was never stored.
    QCOMPARE(ToQString(settings.m_strLastPath), ToQString(dir.StrPathOf("Alpha")));
    QVERIFY(settings.m_strUserPath.IsEmpty());
}

void CFolderPaneTest::toolbarButtonsTextsAndStates()
{
    CPaneFixture pane;
    QCOMPARE(pane.Bar().windowTitle(), QStringLiteral("Folders"));
    const QList<QAction*> arrActions = pane.Bar().GetToolBar()->actions();
    // Four actions: the two toggles, a separator, then the Set Default Path command.
    QCOMPARE(arrActions.size(), 4);
    QCOMPARE(arrActions[0], &pane.Button(CFolderToolBar::ID_INCLUDE_SUBDIRECTORIES));
    QCOMPARE(arrActions[1], &pane.Button(CFolderToolBar::ID_APPEND_TO_LIST));
    QVERIFY(arrActions[2]->isSeparator());
    QCOMPARE(arrActions[3], &pane.Button(CFolderToolBar::ID_SET_DEFAULT_PATH));
    // An ID one past the last button yields nullptr, not some other action.
    QCOMPARE(pane.Bar().GetToolBar()->GetAction(323), nullptr);

    // For each raw command ID: the expected tooltip and status-bar prompt.
    struct
    {
        UINT nID;
        const char* pszTip;
        const char* pszPrompt;
    } const arrExpected[] = {
        {320, "Include Subdirectories", "Include subdirectorues"},
        {321, "Append to the Files List", "Append to the current list of files"},
        {322, "Set Default Path", "Set selected directory as the default path"},
    };
    for (const auto& expected : arrExpected)
    {
        QAction& button = pane.Button(expected.nID);
        QCOMPARE(button.toolTip(), QString::fromUtf8(expected.pszTip));
        QCOMPARE(button.statusTip(), QString::fromUtf8(expected.pszPrompt));
        QVERIFY(button.isEnabled());
        QVERIFY(!button.isChecked());
        QVERIFY(!button.icon().isNull());
        QWidget* pWidget = pane.Bar().GetToolBar()->widgetForAction(&button);
        QVERIFY(pWidget);
        // Each button has a fixed size of 22 by 21 pixels.
        QCOMPARE(pWidget->size(), QSize(22, 21));
    }
    QVERIFY(!pane.Bar().GetToolBar()->isMovable());

    // trigger flips the checked state of a checkable action. The bar's IsIncludeSubfolders follows
    // the button both ways.
    pane.Button(CFolderToolBar::ID_INCLUDE_SUBDIRECTORIES).trigger();
    QVERIFY(pane.Button(CFolderToolBar::ID_INCLUDE_SUBDIRECTORIES).isChecked());
    QVERIFY(pane.Bar().IsIncludeSubfolders());
    pane.Button(CFolderToolBar::ID_INCLUDE_SUBDIRECTORIES).trigger();
    QVERIFY(!pane.Button(CFolderToolBar::ID_INCLUDE_SUBDIRECTORIES).isChecked());
    QVERIFY(!pane.Bar().IsIncludeSubfolders());
    // Set Default Path is a command, never a pressed state.
    QVERIFY(!pane.Button(CFolderToolBar::ID_SET_DEFAULT_PATH).isCheckable());
}

// Include Subdirectories applies to the next load only, by click or by Enter, and then unchecks
// itself.
void CFolderPaneTest::includeSubdirectoriesIsOneShot()
{
    CPaneFixture pane;
    QVERIFY(QTest::qWaitForWindowExposed(&pane.Bar()));
    QAction& include = pane.Button(CFolderToolBar::ID_INCLUDE_SUBDIRECTORIES);
    pane.Click("Beta");
    QCOMPARE(pane.m_arrLoads.size(), size_t(1));

    // Pressing the button clears the selection, so a click on the same folder loads it again,
    // now with its subfolders.
    QTest::mouseClick(pane.Bar().GetToolBar()->widgetForAction(&include), Qt::LeftButton);
    QVERIFY(include.isChecked());
    QVERIFY(pane.View().GetSelectedPath().IsEmpty());
    pane.Click("Beta");
    QCOMPARE(pane.m_arrLoads.size(), size_t(2));
    pane.VerifyLoad(1, "Beta", true, false);
    // The load consumed the option, so the button and the bar both read unchecked again, and Gamma
    // then loads without subfolders.
    QVERIFY(!include.isChecked());
    QVERIFY(!pane.Bar().IsIncludeSubfolders());

    pane.Click("Gamma");
    QCOMPARE(pane.m_arrLoads.size(), size_t(3));
    pane.VerifyLoad(2, "Gamma", false, false);

    // Enter counts as a load too.
    include.trigger();
    pane.View().SelectPath(pane.Path("Alpha"));
    QTest::keyClick(&pane.View(), Qt::Key_Return);
    pane.VerifyLoad(3, "Alpha", true, false);
    QVERIFY(!include.isChecked());
}

// Append to the Files List persists across loads until toggled off, and unlike Include it does not
// clear the selection.
void CFolderPaneTest::appendStaysUntilToggled()
{
    CPaneFixture pane;
    QVERIFY(QTest::qWaitForWindowExposed(&pane.Bar()));
    QAction& append = pane.Button(CFolderToolBar::ID_APPEND_TO_LIST);
    pane.Click("Alpha");
    pane.VerifyLoad(0, "Alpha", false, false);

    QTest::mouseClick(pane.Bar().GetToolBar()->widgetForAction(&append), Qt::LeftButton);
    QVERIFY(append.isChecked());
    // The selection stays: a click on the selected folder is still no choice.
    QCOMPARE(ToQString(pane.View().GetSelectedPath()), ToQString(pane.Path("Alpha")));
    // Both loads carry bAppend while the button stays checked.
    pane.Click("Beta");
    pane.Click("Gamma");
    QCOMPARE(pane.m_arrLoads.size(), size_t(3));
    pane.VerifyLoad(1, "Beta", false, true);
    pane.VerifyLoad(2, "Gamma", false, true);
    QVERIFY(append.isChecked());

    // With both options: subfolders once, appending throughout.
    pane.Button(CFolderToolBar::ID_INCLUDE_SUBDIRECTORIES).trigger();
    pane.Click("Beta");
    pane.Click("Alpha");
    pane.VerifyLoad(3, "Beta", true, true);
    pane.VerifyLoad(4, "Alpha", false, true);

    // Turned off, the next load (Gamma, index 5) replaces the list again.
    append.trigger();
    QVERIFY(!append.isChecked());
    pane.Click("Gamma");
    pane.VerifyLoad(5, "Gamma", false, false);
}

// With no selection, Set Default Path shows no box and keeps the user path Gamma and continue
// TRUE.
void CFolderPaneTest::setDefaultPathWithoutSelectionDoesNothing()
{
    CPaneFixture pane(TRUE, "Alpha", "Gamma");
    pane.View().ClearFolderSelection();
    CMessageBoxCloser closer;
    pane.Button(CFolderToolBar::ID_SET_DEFAULT_PATH).trigger();
    QTest::qWait(50);
    QCOMPARE(closer.m_nShown, 0);
    QCOMPARE(ToQString(pane.m_settings.m_strUserPath), ToQString(pane.Path("Gamma")));
    QVERIFY(pane.m_settings.m_bContinueFromLastPath);
    QVERIFY(pane.m_arrLoads.empty());
}

void CFolderPaneTest::setDefaultPathShowsMessageAndChangesSettings()
{
    // The start folder Beta/Inner is selected from the last path, and that selection is what the
    // button stores.
    CPaneFixture pane(TRUE, "Beta/Inner", "Gamma");
    QVERIFY(QTest::qWaitForWindowExposed(&pane.Bar()));
    CMessageBoxCloser closer;
    QToolButton* pButton = qobject_cast<QToolButton*>(pane.Bar().GetToolBar()->widgetForAction(
        &pane.Button(CFolderToolBar::ID_SET_DEFAULT_PATH)));
    QVERIFY(pButton);
    // The click returns only after the modal box closes; the closer presses OK from inside the
    // box's event loop, so the counts are final here.
    QTest::mouseClick(pButton, Qt::LeftButton);

    QCOMPARE(closer.m_nShown, 1);
    QCOMPARE(closer.m_nIcon, QMessageBox::Information);
    QCOMPARE(closer.m_strText,
             QStringLiteral("Path '") + ToQString(pane.Path("Beta/Inner")) +
                 QStringLiteral("' is set as the program default path. To change the settings "
                                "goto Tools menu, Options, General tab."));
    // The user path becomes the selection and continue turns FALSE, so the next start uses it. The
    // last path stays, and nothing is loaded.
    QCOMPARE(ToQString(pane.m_settings.m_strUserPath), ToQString(pane.Path("Beta/Inner")));
    QVERIFY(!pane.m_settings.m_bContinueFromLastPath);
    QCOMPARE(ToQString(pane.m_settings.m_strLastPath), ToQString(pane.Path("Beta/Inner")));
    QVERIFY(pane.m_arrLoads.empty());
    // A command button, so it never stays pressed after use.
    QVERIFY(!pane.Button(CFolderToolBar::ID_SET_DEFAULT_PATH).isChecked());
}

void CFolderPaneTest::focusOnThePaneGoesToTheTree()
{
    CPaneFixture pane;
    QVERIFY(QTest::qWaitForWindowExposed(&pane.Bar()));
    // Focus is given only to an active window, so activation is awaited before setFocus.
    pane.Bar().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&pane.Bar()));
    pane.Bar().setFocus();
    // Polled, because the bar passes focus to the tree through events that may arrive late.
    QTRY_VERIFY(pane.View().hasFocus());
}

QTEST_MAIN(CFolderPaneTest)
#include "FolderPaneTest.moc"
