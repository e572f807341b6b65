// The "Options" dialog driven as a person would: its pages and their controls, the rules that
// enable them, what OK stores and Cancel leaves alone, the folder picker and the start of the
// registration run for the shell integration.
#include "AppTestEnv.h"

#include "app/AppCommandLineInfo.h"
#include "app/AppSettings.h"
#include "app/DesktopIntegration.h"
#include "app/RegistrationRun.h"
#include "app/ui/App.h"
#include "app/ui/CommandIds.h"
#include "app/ui/OptionsDialog.h"
#include "app/ui/OptionsPage.h"
#include "browser/ui/QtString.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace
{

// Looks up a descendant by object name. The dialog's controls and pages are named by number
// strings such as "1053".
template <typename T> T* Find(const QWidget& parent, const char* szName)
{
    return parent.findChild<T*>(QString::fromLatin1(szName));
}

// A QAbstractButton, so the same lookup serves push buttons, check boxes and radio buttons.
QAbstractButton* Button(const QWidget& parent, const char* szName)
{
    return Find<QAbstractButton>(parent, szName);
}

// A click on the indicator of a check box or radio button, or the middle of a push button.
void Click(QAbstractButton* pButton)
{
    // A QVERIFY failure returns only from this helper; the calling test goes on. Check boxes and
    // radio buttons are hit at most 7 px from the left edge, on the indicator, while push buttons
    // are hit at their centre.
    QVERIFY(pButton);
    const QPoint pt = qobject_cast<QPushButton*>(pButton)
                          ? pButton->rect().center()
                          : QPoint(qMin(7, pButton->width() / 2), pButton->height() / 2);
    QTest::mouseClick(pButton, Qt::LeftButton, Qt::NoModifier, pt);
}

void ClickTab(const COptionsDialog& dialog, int nTab)
{
    // Clicks the centre of tab nTab on the dialog's tab bar. The indexes follow the tab order
    // General 0, Tags 1, Playlist 2 and Integration 3.
    auto* pBar = dialog.findChild<QTabBar*>();
    QVERIFY(pBar);
    QTest::mouseClick(pBar, Qt::LeftButton, Qt::NoModifier, pBar->tabRect(nTab).center());
}

// Values every page shows differently from the defaults.
void Fill(CAppSettings& s)
{
    s.m_bWriteID3v1 = FALSE;
    s.m_bRemoveID3v1 = TRUE;
    s.m_bWriteID3v2 = TRUE;
    s.m_bRemoveID3v2 = FALSE;
    s.m_nID3v2WriteVersion = 4;
    // Version 4 with encoding 3 opens as version 2.4 with the UTF-8 button checked, the one
    // pairing the Tags page allows only with 2.4.
    s.m_nID3v2TextEncoding = 3;
    // Neither path has to exist, because the General page stores paths as typed.
    s.m_strUserPath = CString(u"/music/start");
    s.m_strLastPath = CString(u"/music/last");
    s.m_bContinueFromLastPath = TRUE;
    s.m_bPlaylistWriteFullPath = TRUE;
    s.m_bPlaylistWriteExtInfo = FALSE;
    s.m_bShellIntegrationEnabled = TRUE;
}

// The defaulted == compares member by member. The fields are the ones the four pages store, and
// the code page is left out.
struct tagSNAPSHOT
{
    BOOL bWriteID3v1, bRemoveID3v1, bWriteID3v2, bRemoveID3v2;
    int nVersion, nEncoding;
    QString strUserPath, strLastPath;
    BOOL bContinue, bFullPath, bExtInfo, bShell;

    bool operator==(const tagSNAPSHOT&) const = default;
};

// Paths are turned into QStrings so the defaulted == compares their text.
tagSNAPSHOT Snapshot(const CAppSettings& s)
{
    return {s.m_bWriteID3v1,
            s.m_bRemoveID3v1,
            s.m_bWriteID3v2,
            s.m_bRemoveID3v2,
            s.m_nID3v2WriteVersion,
            s.m_nID3v2TextEncoding,
            ToQString(s.m_strUserPath),
            ToQString(s.m_strLastPath),
            s.m_bContinueFromLastPath,
            s.m_bPlaylistWriteFullPath,
            s.m_bPlaylistWriteExtInfo,
            s.m_bShellIntegrationEnabled};
}

// Notes the starts of the registration run and answers them as told; a run that started
// installs or removes the entries at once.
struct tagSTARTS
{
    // What every start returns. Tests set it to false to make a start fail.
    bool bSucceed = true;
    // What the state query reports. Only a successful start changes it: true when the first
    // argument is "-EnableShellIntegration", otherwise false.
    bool bInstalled = true;
    QStringList arrPrograms;
    QList<QStringList> arrArgs;

    // The lambdas capture this, so the tagSTARTS must outlive any dialog using them. init resets
    // the member by assignment, which keeps its address.
    COptionsIntegrationPage::ProgramStarter Starter()
    {
        return [this](const QString& strProgram, const QStringList& args)
        {
            arrPrograms << strProgram;
            arrArgs << args;
            if (bSucceed)
                bInstalled = args.value(0) == QStringLiteral("-EnableShellIntegration");
            return bSucceed;
        };
    }
    COptionsIntegrationPage::StateQuery Query()
    {
        return [this] { return bInstalled; };
    }
};

} // namespace

class OptionsDialogTest : public QObject
{
    Q_OBJECT

private:
    // Created fresh in init and destroyed in cleanup, so each test has its own settings and
    // runtime folders.
    std::unique_ptr<CAppTestEnv> m_pEnv;
    // Passed to each dialog. The checks after each OK read it, so OK writes back into it.
    CAppSettings m_settings;
    tagSTARTS m_starts;

    // A dialog on the window, open at the page, its registration runs watched.
    std::unique_ptr<COptionsDialog> Open(int nPage)
    {
        // Each dialog gets the recording starter and query, so no real registration run starts.
        auto pDialog = std::make_unique<COptionsDialog>(m_settings, nPage);
        pDialog->SetProgramStarter(m_starts.Starter());
        pDialog->SetStateQuery(m_starts.Query());
        pDialog->show();
        // A value-returning helper cannot use QVERIFY, so a dialog that was not shown only raises
        // a warning.
        if (!QTest::qWaitForWindowExposed(pDialog.get()))
            qWarning("The options dialog was not shown");
        return pDialog;
    }

    // Runs act on the next modal dialog, which is closed afterwards if act left it open.
    // Nothing runs once pContext is gone.
    static void WhenModal(QObject* pContext, const std::function<void(QWidget&)>& act, bool* pRan)
    {
        // The timer is bound to pContext, so it is dropped if the dialog goes first. It fires
        // inside the modal loop the test's next click opens.
        QTimer::singleShot(0, pContext,
                           [act, pRan]
                           {
                               QWidget* pModal = QApplication::activeModalWidget();
                               // No modal widget active: pRan stays false, which the caller's
                               // QVERIFY(bRan) then reports.
                               if (!pModal)
                                   return;
                               *pRan = true;
                               act(*pModal);
                               // act may already have closed the modal through OK, accept or
                               // reject. Closing only if it is still visible avoids a second
                               // close.
                               if (pModal->isVisible())
                                   pModal->close();
                           });
    }

private slots:
    // Set before any dialog is made, so the folder picker is a QFileDialog the tests can find and
    // drive.
    void initTestCase()
    {
        // The folder picker as Qt's own dialog, which a test can drive.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }

    void init()
    {
        m_pEnv = std::make_unique<CAppTestEnv>();
        Fill(m_settings);
        // Reassignment, not a new object, keeps the address the starter and query lambdas
        // captured.
        m_starts = tagSTARTS();
    }

    void cleanup() { m_pEnv.reset(); }

    void pagesButtonsAndTexts()
    {
        // Opening at the General page gives index 0.
        auto pDialog = Open(COptionsDialog::PAGE_GENERAL);
        QCOMPARE(pDialog->windowTitle(), QStringLiteral("Options"));
        auto* pTabs = pDialog->findChild<QTabWidget*>();
        QStringList arrTitles;
        QStringList arrPages;
        for (int n = 0; n < pTabs->count(); ++n)
        {
            arrTitles << pTabs->tabText(n);
            arrPages << pTabs->widget(n)->objectName();
        }
        QCOMPARE(arrTitles, (QStringList{"General", "Tags", "Playlist", "Integration"}));
        // Each tab's widget is named by a number string, which later tests use to find pages.
        QCOMPARE(arrPages, (QStringList{"107", "106", "363", "364"}));
        QCOMPARE(pDialog->GetActiveIndex(), 0);

        QCOMPARE(Button(*pDialog, "1")->text(), QStringLiteral("OK"));
        QCOMPARE(Button(*pDialog, "2")->text(), QStringLiteral("Cancel"));
        QAbstractButton* pApply = Button(*pDialog, "12321");
        // Apply exists but starts disabled.
        QVERIFY(pApply && !pApply->isEnabled());

        const QList<QPair<const char*, QString>> texts = {
            {"1053", "Use &follow path:"},
            {"1054", "Continue from &last visited folder"},
            {"1046", "Write"},
            {"1048", "Remove"},
            {"1047", "Write"},
            {"1049", "Remove"},
            {"1043", "ISO-8859-1 (Latin-1)"},
            {"1044", "UTF-16"},
            {"1045", "UTF-8"},
            {"1061", "&Relative (Default)"},
            {"1060", "&Full qualified"},
            {"1062", "Write &extra information (length, artist-title)"},
            {"1063", "Enable shell integration"}};
        // Each named control must exist and carry its exact text, mnemonics included.
        for (const auto& [szId, strText] : texts)
        {
            QAbstractButton* pButton = Button(*pDialog, szId);
            QVERIFY2(pButton, szId);
            QCOMPARE(pButton->text(), strText);
        }
        QStringList arrGroups;
        for (const QGroupBox* pGroup : pDialog->findChildren<QGroupBox*>())
            arrGroups << pGroup->title();
        // Sorted, so the comparison does not depend on the order in which the groups were created.
        arrGroups.sort();
        QCOMPARE(arrGroups, (QStringList{"&Default Path", "ID3v&1", "ID3v&2", "Write Files Path"}));
        auto* pVersion = Find<QComboBox>(*pDialog, "1042");
        QCOMPARE(pVersion->count(), 2);
        QCOMPARE(pVersion->itemText(0), QStringLiteral("Version 2.3"));
        QCOMPARE(pVersion->itemText(1), QStringLiteral("Version 2.4"));
    }

    void generalPageEnablesThePathAndStoresIt()
    {
        auto pDialog = Open(COptionsDialog::PAGE_GENERAL);
        auto* pEdit = Find<QLineEdit>(*pDialog, "1055");
        QAbstractButton* pBrowse = Button(*pDialog, "1055Browse");
        // Fill sets continue-from-last, so that button is checked and the path edit and its browse
        // button start disabled.
        QVERIFY(Button(*pDialog, "1054")->isChecked());
        QCOMPARE(pEdit->text(), QStringLiteral("/music/start"));
        QVERIFY(!pEdit->isEnabled());
        QVERIFY(!pBrowse->isEnabled());

        // The two buttons act as a pair: the follow-path one enables the edit and browse, and the
        // continue one disables them again.
        Click(Button(*pDialog, "1053"));
        QVERIFY(pEdit->isEnabled());
        QVERIFY(pBrowse->isEnabled());
        Click(Button(*pDialog, "1054"));
        QVERIFY(!pEdit->isEnabled());
        Click(Button(*pDialog, "1053"));

        // Stored as typed, even a folder that does not exist.
        pEdit->selectAll();
        // selectAll first, so the typed text replaces "/music/start".
        QTest::keyClicks(pEdit, QStringLiteral("/no/such/folder"));
        Click(Button(*pDialog, "1"));
        QVERIFY(!pDialog->isVisible());
        QCOMPARE(ToQString(m_settings.m_strUserPath), QStringLiteral("/no/such/folder"));
        // OK stores both the path and the choice of the follow-path button.
        QCOMPARE(m_settings.m_bContinueFromLastPath, FALSE);
        // The last visited folder is not the page's.
        QCOMPARE(ToQString(m_settings.m_strLastPath), QStringLiteral("/music/last"));

        // An empty path is allowed too, and a non-zero flag shows as "continue".
        m_settings.m_bContinueFromLastPath = 7;
        // Reassigning pDialog destroys the previous dialog before the new one opens.
        pDialog = Open(COptionsDialog::PAGE_GENERAL);
        QVERIFY(Button(*pDialog, "1054")->isChecked());
        Click(Button(*pDialog, "1053"));
        // Cleared with the follow-path button chosen, so the empty path is stored as it is.
        Find<QLineEdit>(*pDialog, "1055")->clear();
        Click(Button(*pDialog, "1"));
        QVERIFY(m_settings.m_strUserPath.IsEmpty());
        QCOMPARE(m_settings.m_bContinueFromLastPath, FALSE);
    }

    void generalPageBrowsesForAFolder()
    {
        // Both folders are real, so the picker can start in one and be set to the other.
        const QString strFrom = m_pEnv->PathOf(QStringLiteral("from"));
        const QString strTo = m_pEnv->PathOf(QStringLiteral("to"));
        QVERIFY(QDir().mkpath(strFrom));
        QVERIFY(QDir().mkpath(strTo));
        m_settings.m_strUserPath = ToCString(strFrom);
        m_settings.m_bContinueFromLastPath = FALSE;
        auto pDialog = Open(COptionsDialog::PAGE_GENERAL);
        auto* pEdit = Find<QLineEdit>(*pDialog, "1055");

        // Cancelled: the edit keeps its text.
        bool bRan = false;
        QString strStart;
        WhenModal(
            pDialog.get(),
            [&](QWidget& modal)
            {
                auto* pPicker = qobject_cast<QFileDialog*>(&modal);
                QVERIFY(pPicker);
                // The picker selects folders, not files.
                QCOMPARE(pPicker->fileMode(), QFileDialog::Directory);
                strStart = pPicker->directory().absolutePath();
                // Rejected: the edit must keep the starting path.
                pPicker->reject();
            },
            &bRan);
        // The click opens the picker modally, and the timer set by WhenModal runs inside it.
        Click(Button(*pDialog, "1055Browse"));
        QVERIFY(bRan);
        // The picker speaks Qt's spelling of paths.
        QCOMPARE(strStart, QDir::fromNativeSeparators(strFrom));
        QCOMPARE(pEdit->text(), strFrom);

        // A folder chosen: it goes into the edit, and OK stores it.
        bRan = false;
        WhenModal(
            pDialog.get(),
            [&](QWidget& modal)
            {
                auto* pPicker = qobject_cast<QFileDialog*>(&modal);
                QVERIFY(pPicker);
                // setDirectory with strTo, then accept: the chosen folder comes back into the edit
                // in the native spelling PathOf uses.
                pPicker->setDirectory(strTo);
                static_cast<QDialog*>(pPicker)->accept();
            },
            &bRan);
        Click(Button(*pDialog, "1055Browse"));
        QVERIFY(bRan);
        QCOMPARE(pEdit->text(), strTo);
        Click(Button(*pDialog, "1"));
        QCOMPARE(ToQString(m_settings.m_strUserPath), strTo);
    }

    void tagsPageOffersUtf8OnlyWithVersion24()
    {
        auto pDialog = Open(COptionsDialog::PAGE_TAGS);
        QCOMPARE(pDialog->GetActiveIndex(), 1);
        auto* pVersion = Find<QComboBox>(*pDialog, "1042");
        QAbstractButton* pUtf16 = Button(*pDialog, "1044");
        QAbstractButton* pUtf8 = Button(*pDialog, "1045");
        // Version 4 shows as index 1, Version 2.4.
        QCOMPARE(pVersion->currentIndex(), 1);
        QVERIFY(pUtf8->isChecked());
        QVERIFY(pUtf8->isEnabled());

        // Down to 2.3: UTF-8 gives way to UTF-16 and cannot be chosen.
        QTest::keyClick(pVersion, Qt::Key_Up);
        QCOMPARE(pVersion->currentIndex(), 0);
        QVERIFY(pUtf16->isChecked());
        QVERIFY(!pUtf8->isChecked());
        QVERIFY(!pUtf8->isEnabled());
        // A click on the disabled UTF-8 button changes nothing.
        Click(pUtf8);
        QVERIFY(pUtf16->isChecked());
        // Back to 2.4: UTF-8 can be chosen again, but UTF-16 stays chosen.
        QTest::keyClick(pVersion, Qt::Key_Down);
        QVERIFY(pUtf8->isEnabled());
        QVERIFY(pUtf16->isChecked());
        // Back to 2.3 before OK, so the stored values are version 3 with encoding 1, which is
        // UTF-16.
        QTest::keyClick(pVersion, Qt::Key_Up);

        Click(Button(*pDialog, "1"));
        QCOMPARE(m_settings.m_nID3v2WriteVersion, 3);
        QCOMPARE(m_settings.m_nID3v2TextEncoding, 1);

        // Latin-1 with 2.4 is kept as it is.
        pDialog = Open(COptionsDialog::PAGE_TAGS);
        // The settings now hold 3 and 1, so UTF-8 is disabled when the page opens.
        QVERIFY(!Button(*pDialog, "1045")->isEnabled());
        // Latin-1, encoding 0, is chosen under 2.3 and survives the switch to 2.4.
        Click(Button(*pDialog, "1043"));
        QTest::keyClick(Find<QComboBox>(*pDialog, "1042"), Qt::Key_Down);
        Click(Button(*pDialog, "1"));
        QCOMPARE(m_settings.m_nID3v2WriteVersion, 4);
        QCOMPARE(m_settings.m_nID3v2TextEncoding, 0);

        // An encoding of 2.4 with version 2.3 (never loaded so) opens as UTF-16, not as a
        // choice OK would store unchanged.
        m_settings.m_nID3v2WriteVersion = 3;
        m_settings.m_nID3v2TextEncoding = 3;
        pDialog = Open(COptionsDialog::PAGE_TAGS);
        // Version 3 with encoding 3 opens as UTF-16 checked, and UTF-8 stays disabled.
        QVERIFY(Button(*pDialog, "1044")->isChecked());
        QVERIFY(!Button(*pDialog, "1045")->isEnabled());
    }

    void tagsPageChoosesTheCodePageOfEightBitText()
    {
        // The setting holds the code page number, and the combo shows it by name.
        m_settings.m_nTagCodePage = 20866;
        auto pDialog = Open(COptionsDialog::PAGE_TAGS);
        auto* pCodePage = Find<QComboBox>(*pDialog, "TagCodePage");
        QVERIFY(pCodePage);
        QCOMPARE(pCodePage->currentText(), QStringLiteral("Cyrillic (KOI8-R)"));
        QCOMPARE(pCodePage->itemText(0), QStringLiteral("System default"));
        // A labelled list with a mnemonic.
        bool bLabelled = false;
        // Some label must have the combo as its buddy and an "&" in its text, so a key reaches the
        // list.
        for (const QLabel* pLabel : pDialog->findChildren<QLabel*>())
            bLabelled =
                bLabelled || (pLabel->buddy() == pCodePage && pLabel->text().contains(u'&'));
        QVERIFY(bLabelled);
        pCodePage->setCurrentIndex(
            pCodePage->findText(QStringLiteral("Japanese (Shift-JIS, 932)")));
        Click(Button(*pDialog, "1"));
        // Picking the Shift-JIS entry stores 932. The setting is unsigned, hence 932U.
        QCOMPARE(m_settings.m_nTagCodePage, 932U);
    }

    void tagsPageWriteID3v2EnablesItsOptions()
    {
        auto pDialog = Open(COptionsDialog::PAGE_TAGS);
        QWidget* pVersion = Find<QComboBox>(*pDialog, "1042");
        const QList<QWidget*> arrOptions = {pVersion, Button(*pDialog, "1043"),
                                            Button(*pDialog, "1044"), Button(*pDialog, "1045")};
        // Fill turns ID3v2 writing on, so the version combo and the three encodings start enabled.
        QVERIFY(Button(*pDialog, "1047")->isChecked());
        for (QWidget* p : arrOptions)
            QVERIFY(p->isEnabled());

        Click(Button(*pDialog, "1047"));
        for (QWidget* p : arrOptions)
            QVERIFY(!p->isEnabled());
        // The other check boxes stay usable.
        for (const char* szId : {"1046", "1048", "1049"})
            QVERIFY(Button(*pDialog, szId)->isEnabled());
        Click(Button(*pDialog, "1047"));
        for (QWidget* p : arrOptions)
            QVERIFY(p->isEnabled());
        // The three clicks on 1047 leave ID3v2 writing off. Tracing from Fill (write1 F, remove1
        // T, write2 T, remove2 F): 1046 makes write1 T, 1048 makes remove1 F, 1049 makes remove2
        // T, as checked after OK.
        Click(Button(*pDialog, "1047"));

        // The four flags as checked; version and encoding are stored although disabled.
        Click(Button(*pDialog, "1046"));
        Click(Button(*pDialog, "1048"));
        Click(Button(*pDialog, "1049"));
        Click(Button(*pDialog, "1"));
        QCOMPARE(m_settings.m_bWriteID3v1, TRUE);
        QCOMPARE(m_settings.m_bRemoveID3v1, FALSE);
        QCOMPARE(m_settings.m_bWriteID3v2, FALSE);
        QCOMPARE(m_settings.m_bRemoveID3v2, TRUE);
        QCOMPARE(m_settings.m_nID3v2WriteVersion, 4);
        QCOMPARE(m_settings.m_nID3v2TextEncoding, 3);

        // Opened with ID3v2 "Write" off: all four disabled from the start.
        pDialog = Open(COptionsDialog::PAGE_TAGS);
        // The stored ID3v2 writing flag is now off, so the options open disabled.
        QVERIFY(!Find<QComboBox>(*pDialog, "1042")->isEnabled());
        for (const char* szId : {"1043", "1044", "1045"})
            QVERIFY(!Button(*pDialog, szId)->isEnabled());
        // UTF-8 stays checked although disabled, since version 4 and encoding 3 were stored
        // unchanged.
        QVERIFY(Button(*pDialog, "1045")->isChecked());
    }

    void playlistPageOpensAtIndexTwo()
    {
        auto pDialog = Open(COptionsDialog::PAGE_PLAYLIST);
        QCOMPARE(pDialog->GetActiveIndex(), 2);
        QVERIFY(Find<QWidget>(*pDialog, "363")->isVisible());
        // Fill's full-path TRUE checks 1060, and its extra-info FALSE leaves 1062 clear.
        QVERIFY(Button(*pDialog, "1060")->isChecked());
        QVERIFY(!Button(*pDialog, "1062")->isChecked());
        // Relative and extra info are chosen, so OK stores full path FALSE and extra info TRUE.
        Click(Button(*pDialog, "1061"));
        Click(Button(*pDialog, "1062"));
        Click(Button(*pDialog, "1"));
        QCOMPARE(m_settings.m_bPlaylistWriteFullPath, FALSE);
        QCOMPARE(m_settings.m_bPlaylistWriteExtInfo, TRUE);

        pDialog = Open(COptionsDialog::PAGE_PLAYLIST);
        QVERIFY(Button(*pDialog, "1061")->isChecked());
        QVERIFY(Button(*pDialog, "1062")->isChecked());
        Click(Button(*pDialog, "1060"));
        Click(Button(*pDialog, "1"));
        QCOMPARE(m_settings.m_bPlaylistWriteFullPath, TRUE);

        // An index out of range opens the first page.
        pDialog = Open(9);
        // Page 9 does not exist, so the General page is active.
        QCOMPARE(pDialog->GetActiveIndex(), 0);
    }

    void pagesNeverShownKeepTheirSettings()
    {
        // Values a page would change if it wrote itself back without being shown: flags other
        // than 1, and a version the list cannot show.
        m_settings.m_bWriteID3v1 = 5;
        // Version 0 has no item in the version list, and encoding 2 comes with it.
        m_settings.m_nID3v2WriteVersion = 0;
        m_settings.m_nID3v2TextEncoding = 2;
        m_settings.m_bPlaylistWriteFullPath = 9;
        m_settings.m_bShellIntegrationEnabled = FALSE;
        const tagSNAPSHOT before = Snapshot(m_settings);

        // Only the General page is shown, so only it is initialized.
        auto pDialog = Open(COptionsDialog::PAGE_GENERAL);
        QVERIFY(pDialog->GetPage(COptionsDialog::PAGE_GENERAL)->IsInitialized());
        QVERIFY(!pDialog->GetPage(COptionsDialog::PAGE_TAGS)->IsInitialized());
        Click(Button(*pDialog, "1"));
        // OK leaves every value of the unshown pages untouched, and no registration run starts.
        QVERIFY(Snapshot(m_settings) == before);
        QVERIFY(m_starts.arrArgs.isEmpty());

        // A page once visited is stored even when another is current at OK.
        pDialog = Open(COptionsDialog::PAGE_GENERAL);
        // Visiting Playlist initializes it, so OK stores its flag 9 as TRUE even with General
        // current. Tags was never shown and keeps 5, 0 and 2.
        ClickTab(*pDialog, COptionsDialog::PAGE_PLAYLIST);
        QCOMPARE(pDialog->GetActiveIndex(), 2);
        ClickTab(*pDialog, COptionsDialog::PAGE_GENERAL);
        Click(Button(*pDialog, "1"));
        QCOMPARE(m_settings.m_bPlaylistWriteFullPath, TRUE);
        QCOMPARE(m_settings.m_bWriteID3v1, 5);
        QCOMPARE(m_settings.m_nID3v2WriteVersion, 0);
        QCOMPARE(m_settings.m_nID3v2TextEncoding, 2);
        QVERIFY(m_starts.arrArgs.isEmpty());

        // Shown, the Tags page turns what it cannot show into valid values.
        pDialog = Open(COptionsDialog::PAGE_TAGS);
        // Shown, the Tags page turns flag 5 into TRUE, version 0 into 3, and encoding 2 into 1.
        Click(Button(*pDialog, "1"));
        QCOMPARE(m_settings.m_bWriteID3v1, TRUE);
        QCOMPARE(m_settings.m_nID3v2WriteVersion, 3);
        QCOMPARE(m_settings.m_nID3v2TextEncoding, 1);
    }

    void cancelChangesNothing()
    {
        // The snapshot is taken before any change.
        const tagSNAPSHOT before = Snapshot(m_settings);
        auto pDialog = Open(COptionsDialog::PAGE_GENERAL);
        // A change on each of the four pages, Integration included, all undone by Cancel.
        Click(Button(*pDialog, "1053"));
        Find<QLineEdit>(*pDialog, "1055")->clear();
        ClickTab(*pDialog, COptionsDialog::PAGE_TAGS);
        Click(Button(*pDialog, "1046"));
        Click(Button(*pDialog, "1047"));
        QTest::keyClick(Find<QComboBox>(*pDialog, "1042"), Qt::Key_Up);
        ClickTab(*pDialog, COptionsDialog::PAGE_PLAYLIST);
        Click(Button(*pDialog, "1061"));
        Click(Button(*pDialog, "1062"));
        ClickTab(*pDialog, COptionsDialog::PAGE_INTEGRATION);
        Click(Button(*pDialog, "1063"));
        Click(Button(*pDialog, "2"));
        QVERIFY(!pDialog->isVisible());
        QVERIFY(Snapshot(m_settings) == before);

        // Esc is Cancel too.
        pDialog = Open(COptionsDialog::PAGE_PLAYLIST);
        Click(Button(*pDialog, "1061"));
        // Esc closes the dialog as Cancel does, without storing anything.
        QTest::keyClick(pDialog.get(), Qt::Key_Escape);
        QVERIFY(!pDialog->isVisible());
        QVERIFY(Snapshot(m_settings) == before);
        QVERIFY(m_starts.arrArgs.isEmpty());
    }

    void integrationStartsTheRegistrationRun()
    {
        // Unchanged: nothing is started.
        auto pDialog = Open(COptionsDialog::PAGE_INTEGRATION);
        // The default query reports installed and the setting is on, so the box is ticked. OK with
        // no change starts nothing.
        QVERIFY(Button(*pDialog, "1063")->isChecked());
        Click(Button(*pDialog, "1"));
        QVERIFY(m_starts.arrArgs.isEmpty());
        QCOMPARE(m_settings.m_bShellIntegrationEnabled, TRUE);

        // Unchecked and the start fails: the setting stays, and the box shows it again.
        m_starts.bSucceed = false;
        // With starts failing, unticking and pressing OK tries exactly one start with the
        // disabling switch.
        pDialog = Open(COptionsDialog::PAGE_INTEGRATION);
        Click(Button(*pDialog, "1063"));
        Click(Button(*pDialog, "1"));
        QCOMPARE(m_starts.arrArgs, (QList<QStringList>{{"-DisableShellIntegration"}}));
        // The program itself, in the system's spelling.
        QCOMPARE(m_starts.arrPrograms,
                 QStringList{QDir::toNativeSeparators(QCoreApplication::applicationFilePath())});
        // The failed start keeps the setting on, and the query still reports installed, so the
        // reopened box is ticked.
        QCOMPARE(m_settings.m_bShellIntegrationEnabled, TRUE);
        pDialog = Open(COptionsDialog::PAGE_INTEGRATION);
        QVERIFY(Button(*pDialog, "1063")->isChecked());

        // Unchecked and started: the setting follows.
        m_starts.bSucceed = true;
        // Same dialog as before. This time the start succeeds, the query turns false, and the
        // setting follows.
        Click(Button(*pDialog, "1063"));
        Click(Button(*pDialog, "1"));
        QCOMPARE(m_settings.m_bShellIntegrationEnabled, FALSE);

        // Checked again: the enabling switch.
        pDialog = Open(COptionsDialog::PAGE_INTEGRATION);
        QVERIFY(!Button(*pDialog, "1063")->isChecked());
        Click(Button(*pDialog, "1063"));
        Click(Button(*pDialog, "1"));
        QCOMPARE(m_starts.arrArgs.last(), QStringList{"-EnableShellIntegration"});
        // Three starts so far: the failed disable, the successful disable, and this enable.
        QCOMPARE(m_starts.arrArgs.size(), 3);
        QCOMPARE(m_settings.m_bShellIntegrationEnabled, TRUE);

        // Checked and failed: stays off.
        m_settings.m_bShellIntegrationEnabled = FALSE;
        // Not installed, setting off, and starts failing: ticking and pressing OK tries the
        // enabling switch, but the setting stays off.
        m_starts.bInstalled = false;
        m_starts.bSucceed = false;
        pDialog = Open(COptionsDialog::PAGE_INTEGRATION);
        Click(Button(*pDialog, "1063"));
        Click(Button(*pDialog, "1"));
        QCOMPARE(m_starts.arrArgs.last(), QStringList{"-EnableShellIntegration"});
        QCOMPARE(m_settings.m_bShellIntegrationEnabled, FALSE);
    }

    void integrationShowsWhatIsInstalledForTheUser()
    {
#ifdef _WIN32
        // What the registry holds: the registered context menu ticks the box.
        auto shown = [this]
        {
            COptionsDialog dialog(m_settings, COptionsDialog::PAGE_INTEGRATION);
            dialog.show();
            return QTest::qWaitForWindowExposed(&dialog) && Button(dialog, "1063")->isChecked();
        };
        // Its result is not checked, so a profile with nothing registered still begins cleared.
        RegistrationRun::Run(CMD_DISABLE_SHELL);
        QVERIFY(!shown());
        QVERIFY(RegistrationRun::Run(CMD_ENABLE_SHELL));
        QVERIFY(shown());
        QVERIFY(RegistrationRun::Run(CMD_DISABLE_SHELL));
        QVERIFY(!shown());
#else
        // A fresh profile has the setting on, but nothing is installed for the user: the box
        // is clear, and ticking it installs.
        const QString strServiceMenu =
            m_pEnv->DataHome() + QStringLiteral("/kio/servicemenus/com.corvell.Tagwright.desktop");
        // No state query is set here. The box follows what is installed for the user under
        // DataHome, as the real Install below shows.
        auto pDialog =
            std::make_unique<COptionsDialog>(m_settings, COptionsDialog::PAGE_INTEGRATION);
        pDialog->SetProgramStarter(m_starts.Starter());
        pDialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(pDialog.get()));
        QCOMPARE(m_settings.m_bShellIntegrationEnabled, TRUE);
        QVERIFY(!Button(*pDialog, "1063")->isChecked());
        Click(Button(*pDialog, "1063"));
        Click(Button(*pDialog, "1"));
        QCOMPARE(m_starts.arrArgs, (QList<QStringList>{{"-EnableShellIntegration"}}));

        // Installed for the user: the box is ticked.
        QVERIFY(CDesktopIntegration().Install("/opt/tagwright/Tagwright"));
        QVERIFY(QFileInfo::exists(strServiceMenu));
        pDialog = std::make_unique<COptionsDialog>(m_settings, COptionsDialog::PAGE_INTEGRATION);
        pDialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(pDialog.get()));
        QVERIFY(Button(*pDialog, "1063")->isChecked());
#endif
    }

    void integrationStartsARealProcess()
    {
        // A program that ends at once; on Windows started elevated, as the page does.
#ifdef _WIN32
        const QString strTrue = QStandardPaths::findExecutable(QStringLiteral("hostname"));
#else
        // A program that exits at once, so the detached start succeeds.
        const QString strTrue = QStandardPaths::findExecutable(QStringLiteral("true"));
#endif
        QVERIFY(!strTrue.isEmpty());
        QVERIFY(COptionsIntegrationPage::StartDetached(
            strTrue, {QStringLiteral("-EnableShellIntegration")}));
        // A program that does not exist cannot be started, so the result is false.
        QVERIFY(!COptionsIntegrationPage::StartDetached(
            m_pEnv->PathOf(QStringLiteral("missing-program")),
            {QStringLiteral("-DisableShellIntegration")}));
        // An empty program path is refused too.
        QVERIFY(!COptionsIntegrationPage::StartDetached(QString(), {}));
    }

    void modalRunAndTheOptionsCommand()
    {
        // The dialog's own modal run: OK answers Accepted and stores.
        COptionsDialog dialog(m_settings, COptionsDialog::PAGE_PLAYLIST);
        bool bRan = false;
        WhenModal(
            &dialog,
            [](QWidget& modal)
            {
                Click(Button(modal, "1061"));
                Click(Button(modal, "1"));
            },
            &bRan);
        // DoModal runs its own loop. The timer clicks Relative and then OK, so it returns Accepted
        // and stores full path FALSE.
        QCOMPARE(dialog.DoModal(), int(QDialog::Accepted));
        QVERIFY(bRan);
        QCOMPARE(m_settings.m_bPlaylistWriteFullPath, FALSE);

        // Tools > Options: the application's settings, at the General page.
        CApp app;
        // The application has no InitInstance here. Only its settings are used by the dialog.
        app.m_strUserPath = CString(u"/from/the/app");
        tagCMDSTATE state;
        // OnUpdateCommand fills state and reports the command as handled.
        QVERIFY(app.OnUpdateCommand(Cmd::ID_TOOLS_OPTIONS, state));
        QVERIFY(state.bEnabled);
        bRan = false;
        // A plain QObject bounds the timer, since the application opens the dialog itself.
        QObject context;
        WhenModal(
            &context,
            [](QWidget& modal)
            {
                auto* pOptions = qobject_cast<COptionsDialog*>(&modal);
                QVERIFY(pOptions);
                QCOMPARE(pOptions->GetActiveIndex(), 0);
                QCOMPARE(Find<QLineEdit>(modal, "1055")->text(), QStringLiteral("/from/the/app"));
                Click(Button(modal, "1053"));
                Find<QLineEdit>(modal, "1055")->setText(QStringLiteral("/chosen"));
                Click(Button(modal, "1"));
            },
            &bRan);
        // OnCommand opens the options modally on the application's own settings at the General
        // page. OK then writes "/chosen" back into the application.
        QVERIFY(app.OnCommand(Cmd::ID_TOOLS_OPTIONS));
        QVERIFY(bRan);
        QCOMPARE(ToQString(app.m_strUserPath), QStringLiteral("/chosen"));
    }
};

// One run builds the QApplication and runs each slot between init and cleanup.
QTEST_MAIN(OptionsDialogTest)
#include "OptionsDialogTest.moc"
