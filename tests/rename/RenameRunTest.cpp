/*
 * Runs the rename engine on real MP3 files in a temporary folder, then checks the files on disk,
 * the reloaded records, the collected diagnostics and the busy state. The fixture writes each file
 * with an ID3v1 tag, loads its record and adds it to the engine under the next list position. Run
 * builds a preset from a pattern and calls Execute, which plans the names, asks the rename host to
 * confirm and then moves the files. CTestBusyHost logs each busy-state call and answers Esc polls
 * from a queue; CTestRenameHost counts wait cursors and confirmations and may change the plan
 * before it answers. The last tests call MoveFileNoReplace directly and check the system error
 * code it reports.
 */
#include "app/BusyState.h"
#include "base/Path.h"
#include "browser/DiagnosticMessages.h"
#include "browser/FileAssocData.h"
#include "browser/FileMove.h"
#include "rename/AutoRename.h"

#include <gtest/gtest.h>

#include "fixtures/FileBytes.h"
#include "fixtures/Mp3Builder.h"
#include "fixtures/TempDir.h"

#include <cerrno>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;
using Fixtures::CMp3Builder;

namespace
{

// The system's error codes for the refusals below.
#ifdef _WIN32
constexpr LONG kExists = ERROR_ALREADY_EXISTS;
constexpr LONG kNotFound = ERROR_FILE_NOT_FOUND;
constexpr LONG kTooLong = ERROR_FILENAME_EXCED_RANGE;
constexpr LONG kNulInName = ERROR_INVALID_NAME;
#else
constexpr LONG kExists = EEXIST;
constexpr LONG kNotFound = ENOENT;
constexpr LONG kTooLong = ENAMETOOLONG;
constexpr LONG kNulInName = EINVAL;
#endif

// The window side of the busy state: Esc presses come from a queue the test fills.
class CTestBusyHost : public IBusyHost
{
public:
    // Each host call appends a word or the status text, so a test can read back the order in which
    // the busy state drove the window.
    void SetBusyMode(BOOL bBusy) override { m_log.push_back(bBusy ? "busy" : "idle"); }
    void SetStatusText(const CString& strText) override { m_log.push_back(strText.ToUtf8()); }
    void BeginWaitCursor() override { m_log.push_back("wait"); }
    void EndWaitCursor() override { m_log.push_back("arrow"); }
    // Polls are answered from the queue first, one entry per poll. Once the queue is empty, every
    // poll returns m_bEscapeAfterQueue. For example, the queue {false, false} followed by TRUE
    // answers FALSE, FALSE, TRUE, TRUE, and so on.
    BOOL PollEscape() override
    {
        ++m_nPolls;
        if (m_escapes.empty())
            return m_bEscapeAfterQueue;
        const bool b = m_escapes.front();
        m_escapes.pop_front();
        return b;
    }

    std::vector<std::string> m_log;
    std::deque<bool> m_escapes;
    BOOL m_bEscapeAfterQueue = FALSE;
    int m_nPolls = 0;
};

// The confirmation: answers as told and may alter the plan first.
class CTestRenameHost : public IRenameHost
{
public:
    // The counter goes up and down, so m_nWaitsAtConfirm shows how many wait cursors were still
    // open when the confirmation ran.
    void BeginWaitCursor() override { ++m_nWaits; }
    void EndWaitCursor() override { --m_nWaits; }
    BOOL ConfirmRename(CAutoRename& engine) override
    {
        ++m_nConfirms;
        m_nWaitsAtConfirm = m_nWaits;
        // The hook runs before the answer, so whatever it changes in the plan is what the engine
        // uses if the answer is TRUE.
        if (m_pfnAlter)
            m_pfnAlter(engine);
        return m_bConfirm;
    }

    BOOL m_bConfirm = TRUE;
    int m_nWaits = 0;
    // Stays -1 unless ConfirmRename ran.
    int m_nWaitsAtConfirm = -1;
    int m_nConfirms = 0;
    // Optional hook, called with the engine while the confirmation is open.
    void (*m_pfnAlter)(CAutoRename&) = nullptr;
};

class CRenameRunTest : public ::testing::Test
{
protected:
    // An MP3 file with an ID3v1 tag; its record loaded from it.
    CFileAssocData* AddFile(const fs::path& folder, const std::string& strName,
                            const std::string& strTitle, const std::string& strArtist = "")
    {
        CMp3Builder::Id3v1Fields fields;
        fields.m_strTitle = strTitle;
        fields.m_strArtist = strArtist;
        fields.m_nTrack = 1;
        // Three empty frames and then the tag. The track is set to 1 for every file.
        CMp3Builder().AddFrames({}, 3).AddId3v1(fields).WriteTo(folder / strName);
        auto pRecord = std::make_unique<CFileAssocData>();
        // Load reads the tag back, so the record's title and artist come from the file just
        // written.
        EXPECT_TRUE(pRecord->Load(Fixtures::ToCString(folder / strName)));
        m_records.push_back(std::move(pRecord));
        // Positions count up over all calls, across folders too, in the order the files are added.
        m_engine.AddRecord(m_records.back().get(), m_nNext++);
        return m_records.back().get();
    }

    BOOL Run(const char16_t* pszFormat)
    {
        return m_engine.Execute(MakePreset(CString(pszFormat)), &m_diagnostics);
    }

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> lines;
        for (const CString& str : m_diagnostics.GetMessages())
            lines.push_back(str.ToUtf8());
        return lines;
    }

    Fixtures::CTempDir m_dir;
    CTestBusyHost m_busyHost;
    // m_busyHost is declared before m_busy, so it is built first and outlives the busy state that
    // holds its address. The same holds for m_renameHost and m_engine.
    CBusyState m_busy{&m_busyHost};
    CTestRenameHost m_renameHost;
    CAutoRename m_engine{m_busy, &m_renameHost};
    // Collects each failure message that RenameFiles reports.
    CDiagnosticMessages m_diagnostics;
    std::vector<std::unique_ptr<CFileAssocData>> m_records;
    int m_nNext = 0;
};

} // namespace

TEST_F(CRenameRunTest, RenamesAndReloadsEachRecordUnderItsNewName)
{
    CFileAssocData* pFirst = AddFile(m_dir.GetPath(), "a.mp3", "First", "Band");
    CFileAssocData* pSecond = AddFile(m_dir.GetPath(), "b.mp3", "Second", "Band");
    const Fixtures::Bytes bytes = Fixtures::ReadFileBytes(m_dir.PathOf("a.mp3"));

    // The counter starts at 0 with three digits, so the names are "000 Band-First.mp3" and "001
    // Band-Second.mp3".
    ASSERT_TRUE(Run(u"<counter> <artist>-<title>"));
    EXPECT_EQ(m_renameHost.m_nConfirms, 1);
    EXPECT_EQ(m_renameHost.m_nWaitsAtConfirm, 0); // the wait cursor ended before the dialog
    EXPECT_FALSE(fs::exists(m_dir.PathOf("a.mp3")));
    EXPECT_FALSE(fs::exists(m_dir.PathOf("b.mp3")));
    // The move keeps the file's bytes as they were.
    EXPECT_EQ(Fixtures::ReadFileBytes(m_dir.PathOf("000 Band-First.mp3")), bytes);
    EXPECT_TRUE(fs::exists(m_dir.PathOf("001 Band-Second.mp3")));

    // The record is reloaded from the new path: its file name changes, while its folder and tag
    // title stay the same.
    EXPECT_EQ(pFirst->m_strFileName, CString(u"000 Band-First.mp3"));
    EXPECT_EQ(pFirst->GetFolder(), m_dir.StrPath());
    EXPECT_EQ(pFirst->m_strTitle, CString(u"First"));
    EXPECT_EQ(pSecond->GetFullPath(), m_dir.StrPathOf("001 Band-Second.mp3"));
    EXPECT_FALSE(pFirst->m_bStale);
    EXPECT_EQ(m_diagnostics.GetCount(), 0);

    // The busy state framed the run and was left idle.
    ASSERT_GE(m_busyHost.m_log.size(), 2u);
    // Only the second logged call is pinned as "busy"; the first entry is not checked here.
    EXPECT_EQ(m_busyHost.m_log[1], "busy");
    // Setting the status to "Ready" is the last host call of the run.
    EXPECT_EQ(m_busyHost.m_log.back(), "Ready");
    EXPECT_FALSE(m_busy.IsBusy());
}

TEST_F(CRenameRunTest, CancelledConfirmationRenamesNothing)
{
    AddFile(m_dir.GetPath(), "a.mp3", "First");
    m_renameHost.m_bConfirm = FALSE;
    EXPECT_FALSE(Run(u"<title>"));
    EXPECT_TRUE(fs::exists(m_dir.PathOf("a.mp3")));
    // The busy host was never called, so the run ended before the busy state began.
    EXPECT_TRUE(m_busyHost.m_log.empty());
    EXPECT_EQ(m_diagnostics.GetCount(), 0);
}

TEST_F(CRenameRunTest, AnInvalidPresetEndsSilentlyBeforeThePlan)
{
    AddFile(m_dir.GetPath(), "a.mp3", "First");
    // "<Title>" differs from the token only in case and is not accepted. So there is no
    // confirmation and no new name is planned.
    EXPECT_FALSE(Run(u"<Title>"));
    EXPECT_EQ(m_renameHost.m_nConfirms, 0);
    EXPECT_TRUE(m_engine.GetItem(0)->strNewName.IsEmpty());
    EXPECT_TRUE(fs::exists(m_dir.PathOf("a.mp3")));
}

TEST_F(CRenameRunTest, AMoveOntoAFileCreatedMeanwhileIsRefusedAndReported)
{
    AddFile(m_dir.GetPath(), "a.mp3", "Target");
    // Planning and renaming are called separately, so a file can appear under the planned name in
    // between.
    ASSERT_TRUE(m_engine.PlanNames(MakePreset(u"<title>")));
    ASSERT_TRUE(m_engine.GetItem(0)->bCanRename);
    Fixtures::WriteFileBytes(m_dir.PathOf("Target.mp3"), Fixtures::BytesOf("keep me"));

    // The move refuses to replace that file. Its bytes survive, and the message gives both paths
    // followed by the system's text for the "already exists" code.
    m_engine.RenameFiles(&m_diagnostics);
    EXPECT_EQ(Fixtures::ReadFileBytes(m_dir.PathOf("Target.mp3")), Fixtures::BytesOf("keep me"));
    EXPECT_TRUE(fs::exists(m_dir.PathOf("a.mp3")));
    ASSERT_EQ(m_diagnostics.GetCount(), 1);
    const std::string strExpected =
        "Couldn't rename file from '" + m_dir.StrPathOf("a.mp3").ToUtf8() + "' to '" +
        m_dir.StrPathOf("Target.mp3").ToUtf8() + "' " + GetOsErrorText(kExists).ToUtf8();
    EXPECT_EQ(Messages(), std::vector<std::string>{strExpected});
    EXPECT_EQ(m_records[0]->m_strFileName, CString(u"a.mp3"));
    // A failed move leaves the record's name and stale flag as they were.
    EXPECT_FALSE(m_records[0]->m_bStale);
}

TEST_F(CRenameRunTest, FailuresWithoutACollectorAreSilent)
{
    AddFile(m_dir.GetPath(), "a.mp3", "Target");
    ASSERT_TRUE(m_engine.PlanNames(MakePreset(u"<title>")));
    Fixtures::WriteFileBytes(m_dir.PathOf("Target.mp3"), Fixtures::BytesOf("keep me"));
    // With nullptr as the collector, the failure goes unreported and the file stays where it was.
    m_engine.RenameFiles(nullptr);
    EXPECT_TRUE(fs::exists(m_dir.PathOf("a.mp3")));
}

TEST_F(CRenameRunTest, MarkedItemsAreLeftAlone)
{
    AddFile(m_dir.GetPath(), "Same.mp3", "Same"); // its own name
    AddFile(m_dir.GetPath(), "b.mp3", "Dup");
    AddFile(m_dir.GetPath(), "c.mp3", "Dup");
    // Same.mp3 would keep its own name, and of the two Dup names only the first is usable. Execute
    // returns TRUE, yet the marked items are not moved and no failure is reported.
    ASSERT_TRUE(Run(u"<title>"));
    EXPECT_TRUE(fs::exists(m_dir.PathOf("Same.mp3")));
    EXPECT_TRUE(fs::exists(m_dir.PathOf("Dup.mp3")));
    EXPECT_TRUE(fs::exists(m_dir.PathOf("c.mp3")));
    EXPECT_EQ(m_diagnostics.GetCount(), 0);
}

TEST_F(CRenameRunTest, NamesNoFieldFilledAreLeftUncheckedAndAlone)
{
    AddFile(m_dir.GetPath(), "a.mp3", "", "");
    AddFile(m_dir.GetPath(), "b.mp3", "Song", "");
    fs::create_directory(m_dir.PathOf("other"));
    AddFile(m_dir.PathOf("other"), "c.mp3", "", "");
    m_renameHost.m_pfnAlter = [](CAutoRename& engine)
    {
        // Files without tags in two folders: both could take the bare name, neither does.
        EXPECT_FALSE(engine.GetItem(0)->bChecked);
        EXPECT_TRUE(engine.GetItem(1)->bChecked);
        EXPECT_FALSE(engine.GetItem(2)->bChecked);
        EXPECT_TRUE(engine.GetItem(0)->bCanRename);
        EXPECT_TRUE(engine.GetItem(2)->bCanRename);
    };
    // a and c have neither field filled, so each would become " - .mp3" in its own folder. They
    // stay unchecked and unmoved although bCanRename is TRUE; b becomes " - Song.mp3".
    ASSERT_TRUE(Run(u"<artist> - <title>"));
    EXPECT_EQ(m_renameHost.m_nConfirms, 1);
    EXPECT_TRUE(fs::exists(m_dir.PathOf("a.mp3")));
    EXPECT_TRUE(fs::exists(m_dir.PathOf(" - Song.mp3")));
    EXPECT_TRUE(fs::exists(m_dir.PathOf("other/c.mp3")));
    EXPECT_EQ(m_diagnostics.GetCount(), 0);
}

TEST_F(CRenameRunTest, EveryItemMarkedRenamesNothingAndReportsNothing)
{
    AddFile(m_dir.GetPath(), "b.mp3", "Dup");
    AddFile(m_dir.GetPath(), "c.mp3", "Dup");
    // Recomputing the conflicts marks both equal names, so there is nothing left to move and
    // nothing to report.
    m_renameHost.m_pfnAlter = [](CAutoRename& engine) { engine.UpdateConflicts(); };
    ASSERT_TRUE(Run(u"<title>"));
    EXPECT_TRUE(fs::exists(m_dir.PathOf("b.mp3")));
    EXPECT_TRUE(fs::exists(m_dir.PathOf("c.mp3")));
    EXPECT_EQ(m_diagnostics.GetCount(), 0);
}

TEST_F(CRenameRunTest, NamesAlteredInTheConfirmationAreUsed)
{
    AddFile(m_dir.GetPath(), "b.mp3", "Dup");
    AddFile(m_dir.GetPath(), "c.mp3", "Dup");
    m_renameHost.m_pfnAlter = [](CAutoRename& engine)
    {
        // Item 0 takes a unique name, and the recount then clears item 1's mark, so c.mp3 becomes
        // Dup.mp3.
        engine.GetItem(0)->strNewName = u"Unique.mp3";
        engine.UpdateConflicts();
    };
    ASSERT_TRUE(Run(u"<title>"));
    EXPECT_TRUE(fs::exists(m_dir.PathOf("Unique.mp3")));
    EXPECT_TRUE(fs::exists(m_dir.PathOf("Dup.mp3")));
}

TEST_F(CRenameRunTest, ACaseOnlyRenameWorks)
{
    CFileAssocData* pRecord = AddFile(m_dir.GetPath(), "song.mp3", "Song");
    ASSERT_TRUE(m_engine.PlanNames(MakePreset(u"<title>")));
    // The clash test ignores case, so the plan marks it; a caller that clears the mark gets the
    // rename.
    EXPECT_FALSE(m_engine.GetItem(0)->bCanRename);
    // Worked case: "song.mp3" with the title "Song" plans "Song.mp3"; clearing the mark here lets
    // RenameFiles try the move.
    m_engine.GetItem(0)->bCanRename = TRUE;
    m_engine.RenameFiles(&m_diagnostics);
    EXPECT_EQ(m_diagnostics.GetCount(), 0);
#ifdef _WIN32
    // Both spellings name the file here; the folder listing shows the one on disk.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_dir.GetPath()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Song.mp3"});
#else
    EXPECT_TRUE(fs::exists(m_dir.PathOf("Song.mp3")));
    EXPECT_FALSE(fs::exists(m_dir.PathOf("song.mp3")));
#endif
    // The record follows the new spelling.
    EXPECT_EQ(pRecord->m_strFileName, CString(u"Song.mp3"));
}

TEST_F(CRenameRunTest, EscStopsBetweenFiles)
{
    const char* const names[] = {"f0.mp3", "f1.mp3", "f2.mp3", "f3.mp3", "f4.mp3"};
    const char* const titles[] = {"T0", "T1", "T2", "T3", "T4"};
    for (int i = 0; i < 5; ++i)
        AddFile(m_dir.GetPath(), names[i], titles[i]);
    // No Esc before the first two files, then Esc.
    m_busyHost.m_escapes = {false, false};
    m_busyHost.m_bEscapeAfterQueue = TRUE;
    // Each file is preceded by a poll. The answers FALSE and FALSE let f0 and f1 through; the
    // third poll answers TRUE and the loop stops after three polls. Execute still returns TRUE.
    ASSERT_TRUE(Run(u"<title>"));
    EXPECT_TRUE(fs::exists(m_dir.PathOf("T0.mp3")));
    EXPECT_TRUE(fs::exists(m_dir.PathOf("T1.mp3")));
    for (int i = 2; i < 5; ++i)
        EXPECT_TRUE(fs::exists(m_dir.PathOf(names[i]))) << names[i];
    // One poll per file attempted, plus the one that stopped the loop.
    EXPECT_EQ(m_busyHost.m_nPolls, 3);
    EXPECT_EQ(m_busyHost.m_log.back(), "Ready");
    EXPECT_FALSE(m_busy.IsBusy());
    // The cancel request stays set after the run, even though busy mode has ended.
    EXPECT_TRUE(m_busy.IsCancelRequested());
}

TEST_F(CRenameRunTest, EscPendingAtTheStartRenamesNothing)
{
    AddFile(m_dir.GetPath(), "a.mp3", "T");
    // The very first poll answers Esc. Nothing moves, yet Execute returns TRUE and the busy state
    // ends idle.
    m_busyHost.m_bEscapeAfterQueue = TRUE;
    ASSERT_TRUE(Run(u"<title>"));
    EXPECT_TRUE(fs::exists(m_dir.PathOf("a.mp3")));
    EXPECT_FALSE(m_busy.IsBusy());
}

#ifndef _WIN32
// FIFOs are POSIX's.
TEST_F(CRenameRunTest, ARecordThatCannotBeReadAfterTheMoveIsMarkedStale)
{
    // A FIFO moves like a file but never opens as one.
    ASSERT_EQ(::mkfifo(m_dir.PathOf("pipe.mp3").c_str(), 0600), 0);
    auto pRecord = std::make_unique<CFileAssocData>();
    pRecord->SetFolder(m_dir.StrPath());
    pRecord->m_strFileName = u"pipe.mp3";
    pRecord->m_strTitle = u"Piped";
    // The record is filled in by hand, since a FIFO can't be loaded; its title is set directly.
    m_engine.AddRecord(pRecord.get(), 0);
    ASSERT_TRUE(Run(u"<title>"));
    EXPECT_TRUE(fs::is_fifo(m_dir.PathOf("Piped.mp3")));
    // The move succeeds, but the record can't be reloaded from the FIFO, so it is marked stale. No
    // diagnostic is added for that.
    EXPECT_TRUE(pRecord->m_bStale);
    EXPECT_EQ(m_diagnostics.GetCount(), 0);
}
#endif

TEST_F(CRenameRunTest, ASeparatorInATagValueNeverMovesTheFileElsewhere)
{
    fs::create_directory(m_dir.PathOf("AC"));
    // The title "AC/DC" gives "AC/DC.mp3". A folder named AC exists, yet nothing is moved into it.
    AddFile(m_dir.GetPath(), "a.mp3", "AC/DC");
    ASSERT_TRUE(Run(u"<title>"));
    EXPECT_TRUE(fs::exists(m_dir.PathOf("a.mp3")));
    EXPECT_TRUE(fs::is_empty(m_dir.PathOf("AC")));
    ASSERT_EQ(m_diagnostics.GetCount(), 1);
    // The target in the message is the folder, a separator and the raw "AC/DC.mp3", followed by
    // the text for GetInvalidNameError.
    EXPECT_EQ(Messages()[0], "Couldn't rename file from '" + m_dir.StrPathOf("a.mp3").ToUtf8() +
                                 "' to '" + (m_dir.StrPath() + Path::chSeparator).ToUtf8() +
                                 "AC/DC.mp3' " + GetOsErrorText(GetInvalidNameError()).ToUtf8());
}

TEST_F(CRenameRunTest, FilesOfSeveralFoldersAreRenamedInTheirOwnFolders)
{
    Fixtures::CTempDir other;
    AddFile(m_dir.GetPath(), "a.mp3", "X");
    AddFile(other.GetPath(), "b.mp3", "Y");
    AddFile(m_dir.GetPath(), "c.mp3", "Z");
    // The counter starts again in each folder. m_dir gets 000 for X and 001 for Z, and other gets
    // 000 for Y, although Y lies between them in the list.
    ASSERT_TRUE(Run(u"<counter> <title>"));
    EXPECT_TRUE(fs::exists(m_dir.PathOf("000 X.mp3")));
    EXPECT_TRUE(fs::exists(m_dir.PathOf("001 Z.mp3")));
    EXPECT_TRUE(fs::exists(other.PathOf("000 Y.mp3")));
}

// ---------------------------------------------------------------------------------------------
// The move itself

TEST(FileMoveTest, NeverReplacesAndReportsTheSystemsError)
{
    Fixtures::CTempDir dir;
    Fixtures::WriteFileBytes(dir.PathOf("a"), Fixtures::BytesOf("a"));
    Fixtures::WriteFileBytes(dir.PathOf("b"), Fixtures::BytesOf("b"));
    LONG lError = 0;
    // Both names exist, so the move is refused with kExists and b keeps its own bytes.
    EXPECT_FALSE(MoveFileNoReplace(dir.StrPathOf("a"), dir.StrPathOf("b"), &lError));
    EXPECT_EQ(lError, kExists);
    EXPECT_EQ(Fixtures::ReadFileBytes(dir.PathOf("b")), Fixtures::BytesOf("b"));
#ifndef _WIN32
    // Windows moves a file onto its own name as a move that changes nothing.
    EXPECT_FALSE(MoveFileNoReplace(dir.StrPathOf("a"), dir.StrPathOf("a"), &lError));
    EXPECT_EQ(lError, kExists);
#endif

    // A missing source gives kNotFound, and the system has a non-empty text for that code.
    EXPECT_FALSE(MoveFileNoReplace(dir.StrPathOf("missing"), dir.StrPathOf("c"), &lError));
    EXPECT_EQ(lError, kNotFound);
    EXPECT_FALSE(GetOsErrorText(kNotFound).IsEmpty());

    // A free target succeeds, and c then holds the bytes that were in a.
    EXPECT_TRUE(MoveFileNoReplace(dir.StrPathOf("a"), dir.StrPathOf("c"), &lError));
    EXPECT_EQ(Fixtures::ReadFileBytes(dir.PathOf("c")), Fixtures::BytesOf("a"));
}

#ifndef _WIN32
// Needs a file system that tells names apart by case.
TEST(FileMoveTest, AnotherEntryDifferingOnlyInCaseIsNotReplaced)
{
    Fixtures::CTempDir dir;
    Fixtures::WriteFileBytes(dir.PathOf("x.mp3"), Fixtures::BytesOf("x"));
    // A second name of the same file, spelled in upper case: a real entry of its own.
    fs::create_hard_link(dir.PathOf("x.mp3"), dir.PathOf("X.mp3"));
    LONG lError = 0;
    // The two names are links to a single file, yet the move is still refused as onto an existing
    // entry, and both names remain.
    EXPECT_FALSE(MoveFileNoReplace(dir.StrPathOf("x.mp3"), dir.StrPathOf("X.mp3"), &lError));
    EXPECT_EQ(lError, kExists);
    EXPECT_TRUE(fs::exists(dir.PathOf("x.mp3")));
    EXPECT_TRUE(fs::exists(dir.PathOf("X.mp3")));
}
#endif

TEST(FileMoveTest, PathsThatCannotReachTheSystemWhole)
{
    Fixtures::CTempDir dir;
    Fixtures::WriteFileBytes(dir.PathOf("a"), Fixtures::BytesOf("a"));
    LONG lError = 0;
    EXPECT_FALSE(
        MoveFileNoReplace(dir.StrPathOf("a"), dir.StrPathOf("b") + CString(u"\0c", 2), &lError));
    EXPECT_EQ(lError, kNulInName);
    EXPECT_FALSE(fs::exists(dir.PathOf("b")));
    EXPECT_FALSE(
        MoveFileNoReplace(dir.StrPathOf("a"), dir.StrPathOf(std::string(5000, 'n')), &lError));
    EXPECT_EQ(lError, kTooLong);
    EXPECT_TRUE(fs::exists(dir.PathOf("a")));
}
