/*
 * Tests CFileList, the list of audio records behind a file view. The tests cover adding single
 * files with duplicate detection across path spellings, and scanning folders in case-blind name
 * order, with or without subfolders and following links once. They also cover opening and dropping
 * paths by kind, stopping work with Esc through CBusyState, re-reading tags in another code page,
 * removing, moving and sorting, and keeping the path index right after renames. The fixture wires
 * a CBusyState to a recording busy host and a CFileList to a recording list host. Tests can then
 * check status texts, wait cursors, redraw nesting, insert brackets and sort-mark resets. A
 * CTempDir holds the files, and CDiagnosticMessages collects the reported lines.
 */
#include "browser/FileList.h"

#include "RecordFiles.h"
#include "app/BusyState.h"
#include "base/File.h"
#include "base/Path.h"
#include "browser/Collator.h"
#include "browser/DiagnosticMessages.h"
#include "fixtures/Mp3Builder.h"
#include "res/StringTable.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace Fixtures;
using namespace RecordFiles;

namespace
{

// The window around the busy state: records the status texts and reports Esc on a chosen poll.
class CTestBusyHost : public IBusyHost
{
public:
    // Each mode change is recorded, so a test can check that the busy state was entered and left
    // exactly once (TRUE then FALSE).
    void SetBusyMode(BOOL bBusy) override { m_arrModes.push_back(bBusy); }
    void SetStatusText(const CString& strText) override { m_arrTexts.push_back(strText); }
    void BeginWaitCursor() override { ++m_nWaitCursors; }
    void EndWaitCursor() override { --m_nWaitCursors; }
    // Every call is counted. Only the call whose count equals m_nEscapeAtPoll returns TRUE, so Esc
    // is reported once: with 8, the eighth poll is TRUE and all others are FALSE.
    BOOL PollEscape() override
    {
        ++m_nPolls;
        return m_nEscapeAtPoll > 0 && m_nPolls == m_nEscapeAtPoll;
    }

    // Compared with m_nPolls after the increment, so 1 means the very first poll.
    int m_nEscapeAtPoll = 0; // 0: never
    int m_nPolls = 0;
    // Begin adds one and end takes one away, so zero after an operation means every wait cursor
    // that was begun was also ended.
    int m_nWaitCursors = 0;
    std::vector<BOOL> m_arrModes;
    std::vector<CString> m_arrTexts;
};

// The window around the list.
class CTestListHost : public IFileListHost
{
public:
    // Turning redraw off deepens the count and turning it on lowers it, so 0 after an operation
    // shows the switches were balanced.
    void SetRedraw(BOOL bRedraw) override { m_nRedrawDepth += bRedraw ? -1 : 1; }
    // Every file gets image 7, which lets a test tell the host's value apart from the -1 the list
    // gives for an index outside it.
    int GetFileImage(const CString&) override { return 7; }
    // Fails the test if an insert begins while another is still open. Inserts must be bracketed
    // one at a time, and the index of each one is recorded.
    void OnBeginInsertItem(int nIndex) override
    {
        EXPECT_FALSE(m_bInserting);
        m_bInserting = true;
        m_arrInserted.push_back(nIndex);
    }
    void OnEndInsertItem() override
    {
        EXPECT_TRUE(m_bInserting);
        m_bInserting = false;
    }
    // Counted so tests can check that a successful OpenPath resets the sort mark once, while
    // failures and drops leave it alone.
    void OnResetSortMark() override { ++m_nSortResets; }

    int m_nRedrawDepth = 0;
    bool m_bInserting = false;
    std::vector<int> m_arrInserted;
    int m_nSortResets = 0;
};

class FileListTest : public ::testing::Test
{
protected:
    // Members are built in declaration order. m_busyHost comes before m_busy and m_listHost before
    // m_list, so each host exists before the object that is given its address.
    FileListTest() : m_busy(&m_busyHost), m_list(m_busy, &m_listHost) {}

    // Returns the full path of the written file, in the same form that GetFullPath later gives
    // back for it.
    CString Audio(const std::string& strName) { return WriteAudio(m_dir, strName, 2); }
    void Folder(const std::string& strName)
    {
        // An ASSERT inside a void helper ends only this helper, not the calling test.
        ASSERT_TRUE(std::filesystem::create_directory(m_dir.PathOf(strName)));
    }
    void Text(const std::string& strName, const std::string& strText)
    {
        WriteFileBytes(m_dir.PathOf(strName), BytesOf(strText));
    }

    // The listed file names relative to the temporary folder, in list order, with "/".
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        // The prefix is the temporary folder plus one separator. Paths outside that folder are
        // kept whole.
        const std::u16string strPrefix = m_dir.StrPath().str() + Path::chSeparator;
        for (int i = 0; i < m_list.GetCount(); ++i)
        {
            CString s = m_list.GetRecord(i)->GetFullPath();
            if (s.str().compare(0, strPrefix.size(), strPrefix) == 0)
                s = s.Mid(static_cast<int>(strPrefix.size()));
            // Separators become "/" so the expected names read the same on every platform.
            s.Replace(Path::chSeparator, u'/');
            names.push_back(s.ToUtf8());
        }
        return names;
    }

    CTempDir m_dir;
    CTestBusyHost m_busyHost;
    CBusyState m_busy;
    CTestListHost m_listHost;
    CFileList m_list;
    // Collects the lines the list reports. Tests pass it to scans and opens, or nullptr when
    // nothing should be reported.
    CDiagnosticMessages m_diag;
};

using NameList = std::vector<std::string>;

// Builds the expected line from the resource string itself, so the test follows whatever wording
// the table holds.
CString ReadFailed(const CString& strPath)
{
    return Res::FormatResourceString(Res::IDS_FAILED_READING_FILE, strPath);
}

CString Unsupported(const CString& strPath)
{
    return Res::FormatResourceString(Res::IDS_UNSUPPORTED_FILE_TYPE, strPath);
}

// The expected line for a folder that cannot be listed is the resource text, a space, and the
// system's message for the error code. With ENOENT this ends in "No such file or directory".
CString DirectoryFailed(const CString& strPath, LONG lError)
{
    return Res::FormatResourceString(Res::IDS_READ_DIRECTORY_FAILED, strPath) + u" " +
           CFileException(CFileException::genericException, lError).GetErrorMessage();
}

// A one-character CString, used to build other spellings of a path such as "dir/./a.mp3" or
// "dir//a.mp3".
const CString kSep(Path::chSeparator);

} // namespace

TEST_F(FileListTest, AddFileAppendsOnceAndFindsItByFullPath)
{
    const CString path = Audio("a.mp3");
    EXPECT_FALSE(m_list.FindFile(path));
    ASSERT_TRUE(m_list.AddFile(path));
    ASSERT_EQ(m_list.GetCount(), 1);
    EXPECT_TRUE(m_list.FindFile(path));
    EXPECT_EQ(m_list.GetRecord(0)->GetFullPath(), path);
    EXPECT_EQ(m_list.GetImage(0), 7);
    // A single insert, at index 0, bracketed by the host's begin and end calls.
    EXPECT_EQ(m_listHost.m_arrInserted, std::vector<int>{0});

    // Already listed: TRUE and nothing changes, also under another spelling of the same path.
    EXPECT_TRUE(m_list.AddFile(path));
    // Both the "." spelling and the doubled separator lead to the same record, so the count stays
    // 1 and no second insert happens.
    EXPECT_TRUE(m_list.AddFile(m_dir.StrPath() + kSep + u"." + kSep + u"a.mp3"));
    EXPECT_TRUE(m_list.AddFile(m_dir.StrPath() + kSep + kSep + u"a.mp3"));
    EXPECT_EQ(m_list.GetCount(), 1);
    EXPECT_EQ(m_listHost.m_arrInserted.size(), 1u);
    // Indices outside 0..count-1 give a null record and image -1.
    EXPECT_EQ(m_list.GetRecord(1), nullptr);
    EXPECT_EQ(m_list.GetRecord(-1), nullptr);
    EXPECT_EQ(m_list.GetImage(5), -1);
}

#ifdef _WIN32
// On Windows the file system ignores case, so every casing finds and re-adds the one record.
TEST_F(FileListTest, PathsDifferingInCaseNameTheSameFile)
{
    const CString lower = Audio("song.mp3");
    ASSERT_TRUE(m_list.AddFile(lower));
    EXPECT_TRUE(m_list.FindFile(m_dir.StrPathOf("SONG.MP3")));
    EXPECT_TRUE(m_list.AddFile(m_dir.StrPathOf("Song.Mp3")));
    EXPECT_EQ(m_list.GetCount(), 1);
}
#else
TEST_F(FileListTest, PathsDifferingInCaseAreDifferentFilesHere)
{
    const CString lower = Audio("song.mp3");
    const CString upper = Audio("SONG.mp3");
    ASSERT_TRUE(m_list.AddFile(lower));
    EXPECT_FALSE(m_list.FindFile(upper));
    ASSERT_TRUE(m_list.AddFile(upper));
    EXPECT_EQ(m_list.GetCount(), 2);
    // A spelling that names no file is not read.
    EXPECT_FALSE(m_list.AddFile(m_dir.StrPathOf("Song.mp3")));
    EXPECT_EQ(m_list.GetCount(), 2);
}
#endif

TEST_F(FileListTest, ARelativePathFindsTheListedFile)
{
    const CString path = Audio("rel.mp3");
    ASSERT_TRUE(m_list.AddFile(path));
    // The working folder changes for the whole process. Results are stored and the folder is
    // restored before any expectation runs.
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(m_dir.GetPath());
    const BOOL bFound = m_list.FindFile(u"rel.mp3");
    // Reading the file through "./" from inside its folder must give the path already listed, not
    // a second record.
    const BOOL bAdded = m_list.AddFile(u"." + kSep + u"rel.mp3");
    std::filesystem::current_path(old);
    EXPECT_TRUE(bFound);
    EXPECT_TRUE(bAdded);
    EXPECT_EQ(m_list.GetCount(), 1);
}

TEST_F(FileListTest, AFileThatCannotBeReadIsNotAdded)
{
    EXPECT_FALSE(m_list.AddFile(m_dir.StrPathOf("missing.mp3")));
    EXPECT_EQ(m_list.GetCount(), 0);
    EXPECT_TRUE(m_listHost.m_arrInserted.empty());
}

// A scan without subfolders takes only mp1/mp2/mp3 in any case. Playlists, file lists, text, mp4
// and the folder Alpha are skipped.
TEST_F(FileListTest, ScanFolderAddsAudioInNameOrderIgnoringCase)
{
    Audio("b.mp3");
    Audio("A.mp3");
    Audio("c.MP2");
    Audio(".hidden.mp3");
    Audio("song.MP3");
    Audio("_under.mp1");
    Text("list.m3u", "#EXTM3U\nA.mp3\n");
    Text("files.lst", "A.mp3\n");
    Text("notes.txt", "x");
    Audio("song.mp4");
    Folder("Alpha");
    Audio("Alpha/inner.mp3");

    m_busy.BeginBusy();
    ASSERT_TRUE(m_list.ScanFolder(m_dir.StrPath(), FALSE, &m_diag));
    m_busy.EndBusy();
    // "_" lies after the letters once they are upper case.
    EXPECT_EQ(Names(),
              (NameList{".hidden.mp3", "A.mp3", "b.mp3", "c.MP2", "song.MP3", "_under.mp1"}));
    // Files of other kinds are skipped silently during a scan, unlike a drop, which reports them.
    EXPECT_EQ(m_diag.GetCount(), 0);
}

TEST_F(FileListTest, ScanFolderWithSubfoldersDescendsWhereTheFolderStands)
{
    Audio("A.mp3");
    Folder("Alpha");
    Audio("Alpha/inner.mp3");
    Folder("Alpha/deeper");
    Audio("Alpha/deeper/deep.mp3");
    Audio("b.mp3");
    // A trailing separator on the folder is kept as it is.
    ASSERT_TRUE(m_list.ScanFolder(m_dir.StrPath() + kSep, TRUE, &m_diag));
    // Alpha's files sit where "Alpha" falls in case-blind order, between "A.mp3" and "b.mp3".
    // Inside Alpha, "deeper" comes before "inner.mp3", so deep.mp3 is listed first.
    EXPECT_EQ(Names(), (NameList{"A.mp3", "Alpha/deeper/deep.mp3", "Alpha/inner.mp3", "b.mp3"}));

    // Scanning again adds nothing.
    ASSERT_TRUE(m_list.ScanFolder(m_dir.StrPath(), TRUE, &m_diag));
    EXPECT_EQ(m_list.GetCount(), 4);
    EXPECT_EQ(m_diag.GetCount(), 0);
}

#ifndef _WIN32
// Symbolic links and POSIX permissions are Linux's.
TEST_F(FileListTest, ScanFolderFollowsLinksAndNamesTheFailures)
{
    Audio("a.mp3");
    Folder("real");
    Audio("real/r.mp3");
    // One link to a real folder and one dangling link whose name looks like an audio file.
    ASSERT_EQ(::symlink(m_dir.PathOf("real").c_str(), m_dir.PathOf("linked").c_str()), 0);
    ASSERT_EQ(::symlink(m_dir.PathOf("nothing.mp3").c_str(), m_dir.PathOf("broken.mp3").c_str()),
              0);

    ASSERT_TRUE(m_list.ScanFolder(m_dir.StrPath(), TRUE, &m_diag));
    // The link leads to a folder the scan enters anyway: its file is listed once, in its own
    // folder.
    EXPECT_EQ(Names(), (NameList{"a.mp3", "real/r.mp3"}));
    // Only the dangling link is reported, as a file that could not be read. The folder link adds
    // no second copy of r.mp3.
    ASSERT_EQ(m_diag.GetCount(), 1);
    EXPECT_EQ(m_diag.GetMessages()[0], ReadFailed(m_dir.StrPathOf("broken.mp3")));
}

TEST_F(FileListTest, ScanFolderEntersEachFolderOnceWhateverLinksLeadThere)
{
    Folder("top");
    Audio("top/a.mp3");
    Folder("top/sub");
    Audio("top/sub/b.mp3");
    Folder("outside");
    Audio("outside/c.mp3");
    // A link to the folder itself, one to the folder above, two to a folder beside the scan.
    ASSERT_EQ(::symlink(".", m_dir.PathOf("top/self").c_str()), 0);
    ASSERT_EQ(::symlink("..", m_dir.PathOf("top/sub/up").c_str()), 0);
    ASSERT_EQ(::symlink("../outside", m_dir.PathOf("top/away").c_str()), 0);
    ASSERT_EQ(::symlink("../outside", m_dir.PathOf("top/beyond").c_str()), 0);

    // Esc after many entries ends a scan that goes round in circles instead of the test.
    m_busyHost.m_nEscapeAtPoll = 1000;
    ASSERT_TRUE(m_list.AddFolder(m_dir.StrPathOf("top"), TRUE, &m_diag));
    // self and up lead back to folders already entered. away and beyond both reach outside, yet
    // c.mp3 appears only once, under the path through away.
    EXPECT_EQ(Names(), (NameList{"top/a.mp3", "top/sub/b.mp3", "top/away/c.mp3"}));
    EXPECT_EQ(m_diag.GetCount(), 0);
    // Without subfolders no link is followed.
    m_list.RemoveAll();
    ASSERT_TRUE(m_list.ScanFolder(m_dir.StrPathOf("top/sub"), FALSE, &m_diag));
    EXPECT_EQ(Names(), (NameList{"top/sub/b.mp3"}));
}
#endif

// The list is not inside a busy operation here, yet it still sets one read line for the file and
// then the waiting text. Old texts are cleared first, so exactly two remain.
TEST_F(FileListTest, ScanFolderSetsTheStatusTextPerFile)
{
    Audio("one.mp3");
    m_busyHost.m_arrTexts.clear();
    ASSERT_TRUE(m_list.ScanFolder(m_dir.StrPath(), FALSE, nullptr));
    ASSERT_EQ(m_busyHost.m_arrTexts.size(), 2u);
    EXPECT_EQ(m_busyHost.m_arrTexts[0], u"Reading file : '" + m_dir.StrPathOf("one.mp3") + u"'...");
    EXPECT_EQ(m_busyHost.m_arrTexts[1], u"Please wait...");
}

TEST_F(FileListTest, AFolderThatCannotBeListedGivesOneLineWithTheSystemText)
{
    // Both a missing folder and a plain file given as a folder make the scan return FALSE and add
    // one line each.
    EXPECT_FALSE(m_list.ScanFolder(m_dir.StrPathOf("missing"), TRUE, &m_diag));
    Audio("file.mp3");
    EXPECT_FALSE(m_list.ScanFolder(m_dir.StrPathOf("file.mp3"), FALSE, &m_diag));
    ASSERT_EQ(m_diag.GetCount(), 2);
#ifdef _WIN32
    EXPECT_EQ(m_diag.GetMessages()[0],
              DirectoryFailed(m_dir.StrPathOf("missing"), ERROR_PATH_NOT_FOUND));
    // The system's own text follows the fixed part.
    const CString strPrefix = u"Enable to read directory '" + m_dir.StrPathOf("file.mp3") + u"'. ";
    EXPECT_EQ(m_diag.GetMessages()[1].Left(strPrefix.GetLength()), strPrefix);
    EXPECT_GT(m_diag.GetMessages()[1].GetLength(), strPrefix.GetLength());
#else
    // ENOENT for the missing folder and ENOTDIR for the file, each with the system's own text
    // appended.
    EXPECT_EQ(m_diag.GetMessages()[0], DirectoryFailed(m_dir.StrPathOf("missing"), ENOENT));
    EXPECT_EQ(m_diag.GetMessages()[1], DirectoryFailed(m_dir.StrPathOf("file.mp3"), ENOTDIR));
    EXPECT_EQ(m_diag.GetMessages()[0], u"Enable to read directory '" + m_dir.StrPathOf("missing") +
                                           u"'. No such file or directory");
#endif
    // Without a collector nothing is reported.
    EXPECT_FALSE(m_list.ScanFolder(m_dir.StrPathOf("missing"), TRUE, nullptr));
    EXPECT_EQ(m_diag.GetCount(), 2);
}

#ifndef _WIN32
TEST_F(FileListTest, AnUnreadableSubfolderGivesOneLineAndTheScanGoesOn)
{
    // Permissions do not stop root, so the scan runs in a child without privileges.
    Audio("a.mp3");
    Folder("locked");
    Audio("locked/hidden.mp3");
    Audio("z.mp3");
    // The folder and files get owner-write, world-read modes, while locked gets 0700, so only its
    // owner can enter it.
    ASSERT_EQ(::chmod(m_dir.GetPath().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(m_dir.PathOf("a.mp3").c_str(), 0644), 0);
    ASSERT_EQ(::chmod(m_dir.PathOf("z.mp3").c_str(), 0644), 0);
    ASSERT_EQ(::chmod(m_dir.PathOf("locked").c_str(), 0700), 0);
    // A non-root user who can still read the locked folder cannot show the failure, so the test is
    // skipped.
    if (::geteuid() != 0 && ::access(m_dir.PathOf("locked").c_str(), R_OK) == 0)
        GTEST_SKIP() << "cannot make a folder unreadable for this user";

    // A pipe carries a text report to the parent, because expectations checked in the forked child
    // never reach the parent's test results.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        ::close(fds[0]);
        // The group is dropped before the user, since after setuid the process could no longer
        // change its group. Exit status 2 marks that failure.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        // The child builds its own busy state and list without hosts, separate from the fixture's
        // objects.
        CBusyState busy;
        CFileList list(busy);
        CDiagnosticMessages diag;
        const BOOL bResult = list.ScanFolder(m_dir.StrPath(), TRUE, &diag);
        // Appended piece by piece: GCC 12 misreads "text" + string in release builds.
        std::string strReport = std::to_string(bResult);
        strReport += '\n';
        strReport += std::to_string(list.GetCount());
        for (const CString& s : diag.GetMessages())
        {
            strReport += '\n';
            strReport += s.ToUtf8();
        }
        // The exit status is 0 only if the whole report was written. The parent asserts that
        // status.
        const ssize_t n = ::write(fds[1], strReport.data(), strReport.size());
        ::_exit(n == static_cast<ssize_t>(strReport.size()) ? 0 : 3);
    }
    ::close(fds[1]);
    std::string strReport;
    char buf[4096];
    ssize_t n;
    // The parent has closed its own write end, so read returns 0 once the child's end closes.
    // Without that close the loop would never end.
    while ((n = ::read(fds[0], buf, sizeof(buf))) > 0)
        strReport.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int nStatus = 0;
    ASSERT_EQ(::waitpid(pid, &nStatus, 0), pid);
    ASSERT_TRUE(WIFEXITED(nStatus));
    ASSERT_EQ(WEXITSTATUS(nStatus), 0);
    // TRUE, two files (a.mp3 and z.mp3), and one line for the locked folder: the scan went on past
    // it.
    std::string strExpected = "1\n2\n";
    strExpected += DirectoryFailed(m_dir.StrPathOf("locked"), EACCES).ToUtf8();
    EXPECT_EQ(strReport, strExpected);
}
#endif

TEST_F(FileListTest, EscStopsARecursiveScanAndKeepsWhatWasAdded)
{
    Audio("a.mp3");
    Folder("m");
    Audio("m/1.mp3");
    Audio("m/2.mp3");
    Audio("m/3.mp3");
    Audio("z.mp3");
    // The cancel test runs before every entry, "." and ".." included: top ".", "..", a.mp3,
    // m, then in m ".", "..", 1.mp3, 2.mp3 (the eighth poll).
    m_busyHost.m_nEscapeAtPoll = 8;
    ASSERT_TRUE(m_list.AddFolder(m_dir.StrPath(), TRUE, &m_diag));
    // a.mp3 and m/1.mp3 were added before the eighth poll cancelled the scan before 2.mp3. z.mp3
    // was never reached, yet the result is still TRUE.
    EXPECT_EQ(Names(), (NameList{"a.mp3", "m/1.mp3"}));
    EXPECT_EQ(m_busyHost.m_nPolls, 8);
    // After the cancel the busy state is over, redraw is balanced and every wait cursor is ended.
    EXPECT_FALSE(m_busy.IsBusy());
    EXPECT_EQ(m_listHost.m_nRedrawDepth, 0);
    EXPECT_EQ(m_busyHost.m_nWaitCursors, 0);

    // The request outlives the operation: a scan outside the busy state stops at once.
    EXPECT_TRUE(m_list.ScanFolder(m_dir.StrPath(), TRUE, &m_diag));
    // Nothing was added by the stopped scan.
    EXPECT_EQ(m_list.GetCount(), 2);
    // The next busy operation starts afresh.
    m_busyHost.m_nEscapeAtPoll = 0;
    ASSERT_TRUE(m_list.AddFolder(m_dir.StrPath(), TRUE, &m_diag));
    // The files already listed are skipped and the missing ones are appended after them in scan
    // order.
    EXPECT_EQ(Names(), (NameList{"a.mp3", "m/1.mp3", "m/2.mp3", "m/3.mp3", "z.mp3"}));
}

TEST_F(FileListTest, OpenPathScansAFolderWithoutItsSubfolders)
{
    Audio("a.mp3");
    Folder("sub");
    Audio("sub/b.mp3");
    // OpenPath on a folder scans only its top level, resets the sort mark once and enters the busy
    // mode once.
    EXPECT_TRUE(m_list.OpenPath(m_dir.StrPath(), &m_diag));
    EXPECT_EQ(Names(), NameList{"a.mp3"});
    EXPECT_EQ(m_listHost.m_nSortResets, 1);
    EXPECT_FALSE(m_busy.IsBusy());
    EXPECT_EQ(m_listHost.m_nRedrawDepth, 0);
    // The busy state does not nest: one wait cursor, ended once.
    EXPECT_EQ(m_busyHost.m_arrModes, (std::vector<BOOL>{TRUE, FALSE}));
}

TEST_F(FileListTest, OpenPathAddsAnAudioFileOrReportsIt)
{
    const CString path = Audio("one.MP3");
    EXPECT_TRUE(m_list.OpenPath(path, &m_diag));
    EXPECT_EQ(Names(), NameList{"one.MP3"});
    EXPECT_EQ(m_listHost.m_nSortResets, 1);
    // The second status text is the read line for the opened file.
    EXPECT_EQ(m_busyHost.m_arrTexts[1], u"Reading file : '" + path + u"'...");

    const CString missing = m_dir.StrPathOf("missing.mp3");
    // A failed open leaves the sort mark alone and reports one read failure.
    EXPECT_FALSE(m_list.OpenPath(missing, &m_diag));
    EXPECT_EQ(m_listHost.m_nSortResets, 1);
    ASSERT_EQ(m_diag.GetCount(), 1);
    EXPECT_EQ(m_diag.GetMessages()[0], ReadFailed(missing));
}

TEST_F(FileListTest, OpenPathRefusesUnknownKinds)
{
    const CString path = Audio("song.mp4");
    // The mp4 is never read: it gets the unsupported line, no record and no sort reset.
    EXPECT_FALSE(m_list.OpenPath(path, &m_diag));
    EXPECT_EQ(m_list.GetCount(), 0);
    ASSERT_EQ(m_diag.GetCount(), 1);
    EXPECT_EQ(m_diag.GetMessages()[0],
              u"The type of file '" + path + u"' is not currently supported.");
    EXPECT_EQ(m_listHost.m_nSortResets, 0);
    EXPECT_FALSE(m_busy.IsBusy());
}

TEST_F(FileListTest, DroppedPathsByKind)
{
    Audio("a.mp3");
    Folder("dir");
    Audio("dir/b.mp3");
    Folder("dir/sub");
    Audio("dir/sub/c.mp3");
    const CString mp4 = Audio("song.mp4");
    Text("files.lst", m_dir.StrPathOf("a.mp3").ToUtf8() + "\n");
    const CString lst = m_dir.StrPathOf("files.lst");
    const CString missing = m_dir.StrPathOf("missing.mp3");

    // Messages come in drop order. The folder adds only its top level, and a.mp3 lands after the
    // folder's file.
    m_list.AddDroppedFiles({m_dir.StrPathOf("dir"), mp4, lst, missing, m_dir.StrPathOf("a.mp3")},
                           &m_diag);
    // The folder without its subfolder; the file list is not opened.
    EXPECT_EQ(Names(), (NameList{"dir/b.mp3", "a.mp3"}));
    ASSERT_EQ(m_diag.GetCount(), 3);
    EXPECT_EQ(m_diag.GetMessages()[0], Unsupported(mp4));
    EXPECT_EQ(m_diag.GetMessages()[1], Unsupported(lst));
    EXPECT_EQ(m_diag.GetMessages()[2], ReadFailed(missing));
    EXPECT_FALSE(m_busy.IsBusy());
    EXPECT_EQ(m_listHost.m_nRedrawDepth, 0);
    // A drop never resets the sort mark, even when it adds files.
    EXPECT_EQ(m_listHost.m_nSortResets, 0);
}

TEST_F(FileListTest, EscStopsADrop)
{
    const CString a = Audio("a.mp3");
    const CString b = Audio("b.mp3");
    const CString c = Audio("c.mp3");
    // Esc arrives on the second poll, so of the three dropped paths only the first is added.
    m_busyHost.m_nEscapeAtPoll = 2;
    m_list.AddDroppedFiles({a, b, c}, &m_diag);
    EXPECT_EQ(Names(), NameList{"a.mp3"});
}

TEST_F(FileListTest, AReReadInANewCodePageStoppedByEscGoesOnWhereItStopped)
{
    CMp3Builder::Id3v1Fields fields;
    fields.m_strTitle = "\xCA\xE8\xED\xEE"; // "Кино" in Windows-1251
    for (const char* pszName : {"a.mp3", "b.mp3", "c.mp3"})
    {
        CMp3Builder().AddFrames({}, 2).AddId3v1(fields).WriteTo(m_dir.PathOf(pszName));
        ASSERT_TRUE(m_list.AddFile(m_dir.StrPathOf(pszName)));
    }
    // Counted from the polls already made, so Esc arrives on the second poll of the reload.
    m_busyHost.m_nEscapeAtPoll = m_busyHost.m_nPolls + 2;
    // Only the first record is re-read before Esc. The other two stay in the old code page and
    // record 1 keeps its title read one byte per character.
    EXPECT_EQ(m_list.ReloadRecords(1251), 1);
    EXPECT_EQ(m_list.GetOldCodePageCount(), 2);
    EXPECT_EQ(m_list.GetRecord(0)->m_strTitle, CString(u"Кино"));
    EXPECT_EQ(m_list.GetRecord(1)->m_strTitle, CString(u"\u00CA\u00E8\u00ED\u00EE"));
    // The same page again reads only the records not reached.
    EXPECT_EQ(m_list.ReloadRecords(1251), 2);
    EXPECT_EQ(m_list.GetOldCodePageCount(), 0);
    EXPECT_EQ(m_list.GetRecord(2)->m_strTitle, CString(u"Кино"));
    // No record is left in the old page, so nothing is re-read.
    EXPECT_EQ(m_list.ReloadRecords(1251), 0);
}

TEST_F(FileListTest, RemovingItemsKeepsTheRestAndForgetsTheirPaths)
{
    for (const char* psz : {"0.mp3", "1.mp3", "2.mp3", "3.mp3", "4.mp3"})
        ASSERT_TRUE(m_list.AddFile(Audio(psz)));
    // The duplicate 3 and the indices 99 and -1 are ignored. Removing 3 and 1 leaves 0, 2 and 4 in
    // their order.
    m_list.RemoveItems({3, 1, 3, 99, -1});
    EXPECT_EQ(Names(), (NameList{"0.mp3", "2.mp3", "4.mp3"}));
    // A removed record's path leaves the index, while the others keep theirs.
    EXPECT_FALSE(m_list.FindFile(m_dir.StrPathOf("1.mp3")));
    EXPECT_TRUE(m_list.FindFile(m_dir.StrPathOf("2.mp3")));
    m_list.RemoveAt(0);
    EXPECT_EQ(Names(), (NameList{"2.mp3", "4.mp3"}));
    // Re-adding a removed file appends it at the end.
    ASSERT_TRUE(m_list.AddFile(m_dir.StrPathOf("1.mp3")));
    EXPECT_EQ(Names(), (NameList{"2.mp3", "4.mp3", "1.mp3"}));
    m_list.RemoveAll();
    EXPECT_EQ(m_list.GetCount(), 0);
    EXPECT_FALSE(m_list.FindFile(m_dir.StrPathOf("2.mp3")));
}

TEST_F(FileListTest, MovesUpDownAndToATarget)
{
    for (const char* psz : {"0.mp3", "1.mp3", "2.mp3", "3.mp3", "4.mp3", "5.mp3"})
        ASSERT_TRUE(m_list.AddFile(Audio(psz)));

    // A block at the top stays; the others move by one.
    EXPECT_EQ(m_list.MoveUp({0, 1, 3, 5}), (std::vector<int>{0, 1, 2, 4}));
    EXPECT_EQ(Names(), (NameList{"0.mp3", "1.mp3", "3.mp3", "2.mp3", "5.mp3", "4.mp3"}));
    // From 0,1,3,2,5,4, items at 4 and 5 already form the bottom block and stay, while index 2
    // moves to 3. The new positions are returned.
    EXPECT_EQ(m_list.MoveDown({2, 4, 5}), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(Names(), (NameList{"0.mp3", "1.mp3", "2.mp3", "3.mp3", "5.mp3", "4.mp3"}));

    // Before the item at the target, in the old order.
    EXPECT_EQ(m_list.MoveTo({4, 0}, 2), (std::vector<int>{1, 2}));
    EXPECT_EQ(Names(), (NameList{"1.mp3", "0.mp3", "5.mp3", "2.mp3", "3.mp3", "4.mp3"}));
    // A target equal to the count means the end, so 0.mp3 goes to index 5.
    EXPECT_EQ(m_list.MoveTo({0}, 6), (std::vector<int>{5}));
    EXPECT_EQ(Names(), (NameList{"0.mp3", "5.mp3", "2.mp3", "3.mp3", "4.mp3", "1.mp3"}));
    // A selected item at the target, a negative target or no selection move nothing.
    EXPECT_EQ(m_list.MoveTo({1, 2}, 2), (std::vector<int>{1, 2}));
    EXPECT_EQ(m_list.MoveTo({1}, -1), (std::vector<int>{1}));
    EXPECT_TRUE(m_list.MoveTo({}, 0).empty());
    EXPECT_EQ(Names(), (NameList{"0.mp3", "5.mp3", "2.mp3", "3.mp3", "4.mp3", "1.mp3"}));

    // Swapping keeps each record's image and its path in the index.
    m_list.SwapItems(0, 5);
    EXPECT_EQ(Names(), (NameList{"1.mp3", "5.mp3", "2.mp3", "3.mp3", "4.mp3", "0.mp3"}));
    EXPECT_EQ(m_list.GetImage(0), 7);
    EXPECT_TRUE(m_list.FindFile(m_dir.StrPathOf("0.mp3")));
}

TEST_F(FileListTest, SortsByAField)
{
    for (const char* psz : {"b.mp3", "C.mp3", "a.mp3"})
        ASSERT_TRUE(m_list.AddFile(Audio(psz)));
    const CCollator collator("C");
    m_list.Sort(
        [&collator](const CFileAssocData& x, const CFileAssocData& y)
        { return CFileAssocData::Compare(x, y, CFileAssocData::FIELD_FILENAME, collator); });
    // The "C" collation orders by code value, so the upper-case "C.mp3" comes before the
    // lower-case names.
    EXPECT_EQ(Names(), (NameList{"C.mp3", "a.mp3", "b.mp3"}));
    // Equal keys keep their order.
    m_list.Sort([](const CFileAssocData&, const CFileAssocData&) { return 0; });
    EXPECT_EQ(Names(), (NameList{"C.mp3", "a.mp3", "b.mp3"}));
    EXPECT_EQ(m_list.IndexOf(m_list.GetRecord(2)), 2);
    EXPECT_EQ(m_list.IndexOf(nullptr), -1);
}

// By text (through sort keys) and by number, both directions, the order Sort gives with the
// records' comparison; equal values keep their order.
TEST_F(FileListTest, SortsByAFieldAsTheComparisonDoes)
{
#ifdef _WIN32
    const std::string strUpper = "F.mp3"; // "B.mp3" would be "b.mp3" again
#else
    const std::string strUpper = "B.mp3";
#endif
    const NameList added = {"d.mp3", strUpper, "a.mp3", "c.mp3", "b.mp3", "e.mp3"};
    for (const std::string& strName : added)
        ASSERT_TRUE(m_list.AddFile(Audio(strName.c_str())));
    // Two equal titles and an empty one.
    const char16_t* const titles[] = {u"Zed", u"alpha", u"Beta", u"alpha", u"", u"beta"};
    for (int i = 0; i < m_list.GetCount(); ++i)
    {
        m_list.GetRecord(i)->m_strTitle = titles[i];
        // i % 3 gives the tracks 0,1,2,0,1,2, so every track number appears twice.
        m_list.GetRecord(i)->m_nTrack = i % 3;
    }
    // Puts the records back in the order they were added, looked up by file name, so each case
    // starts from the same order.
    auto restore = [this, &added]
    {
        auto position = [&added](const CFileAssocData& r)
        { return std::find(added.begin(), added.end(), r.m_strFileName.ToUtf8()) - added.begin(); };
        m_list.Sort(
            [&](const CFileAssocData& x, const CFileAssocData& y)
            { return position(x) < position(y) ? -1 : (position(x) > position(y) ? 1 : 0); });
    };
    const CCollator collator("C");
    for (const int nField :
         {CFileAssocData::FIELD_TITLE, CFileAssocData::FIELD_FILENAME, CFileAssocData::FIELD_TRACK})
    {
        for (const BOOL bAscending : {TRUE, FALSE})
        {
            // nField * 2 + bAscending gives each of the six cases its own label in a failure
            // message.
            SCOPED_TRACE(nField * 2 + bAscending);
            restore();
            // The reference order comes from Sort with the records' own comparison, negated for
            // descending. SortByField must give the same order, ties included.
            m_list.Sort(
                [&](const CFileAssocData& x, const CFileAssocData& y)
                {
                    const int n = CFileAssocData::Compare(x, y, nField, collator);
                    return bAscending ? n : -n;
                });
            const NameList expected = Names();
            restore();
            m_list.SortByField(nField, bAscending, collator);
            EXPECT_EQ(Names(), expected);
        }
    }
    restore();
    m_list.SortByField(CFileAssocData::FIELD_TITLE, TRUE, collator);
    // Titles by index are Zed, alpha, Beta, alpha, "" and beta. Ascending gives "", Beta, Zed,
    // alpha, alpha, beta, and the two "alpha" records keep their added order.
    EXPECT_EQ(Names(), (NameList{"b.mp3", "a.mp3", "d.mp3", strUpper, "c.mp3", "e.mp3"}));
    m_list.SortByField(CFileAssocData::FIELD_TITLE, FALSE, collator);
    // Descending reverses the titles but still keeps the equal "alpha" records in their added
    // order.
    EXPECT_EQ(Names(), (NameList{"e.mp3", strUpper, "c.mp3", "d.mp3", "a.mp3", "b.mp3"}));
}

TEST_F(FileListTest, RenamedRecordsAnswerForTheirNewPath)
{
    ASSERT_TRUE(m_list.AddFile(Audio("old.mp3")));
    ASSERT_TRUE(m_list.AddFile(Audio("gone.mp3")));
    std::filesystem::rename(m_dir.PathOf("old.mp3"), m_dir.PathOf("new.mp3"));
    CFileAssocData* pRecord = m_list.GetRecord(0);
    // After Load of the new path, the index drops the old path at once.
    ASSERT_TRUE(pRecord->Load(m_dir.StrPathOf("new.mp3")));
    // The old path is free at once.
    EXPECT_FALSE(m_list.FindFile(m_dir.StrPathOf("old.mp3")));

    // A record whose new name could not be read is stale and leaves the list.
    m_list.GetRecord(1)->m_bStale = TRUE;
    // Only the record marked stale is removed, and the count of removed records is returned.
    EXPECT_EQ(m_list.RemoveStaleRecords(), 1);
    EXPECT_EQ(Names(), NameList{"new.mp3"});
    EXPECT_TRUE(m_list.FindFile(m_dir.StrPathOf("new.mp3")));
    EXPECT_FALSE(m_list.FindFile(m_dir.StrPathOf("gone.mp3")));

    ASSERT_TRUE(m_list.AddFile(Audio("old.mp3")));
    EXPECT_EQ(Names(), (NameList{"new.mp3", "old.mp3"}));
    // The new path is already indexed, so AddFile succeeds without adding a row.
    EXPECT_TRUE(m_list.AddFile(m_dir.StrPathOf("new.mp3")));
    EXPECT_EQ(m_list.GetCount(), 2);
}

TEST_F(FileListTest, RowsOfAFolderShareItsTextThroughRenamesAndRemovals)
{
    Folder("sub");
    ASSERT_TRUE(m_list.AddFile(Audio("a.mp3")));
    ASSERT_TRUE(m_list.AddFile(Audio("b.mp3")));
    ASSERT_TRUE(m_list.AddFile(Audio("sub/c.mp3")));
    CFileAssocData* pA = m_list.GetRecord(0);
    CFileAssocData* pB = m_list.GetRecord(1);
    // Both rows in the same folder point at one shared folder text.
    EXPECT_EQ(&pA->GetFolder(), &pB->GetFolder());
    EXPECT_EQ(m_list.GetRecord(2)->GetFolder(), m_dir.StrPathOf("sub"));

    // A rename within the folder keeps the shared text; a move out of it leaves the other
    // record's text as it was.
    std::filesystem::rename(m_dir.PathOf("a.mp3"), m_dir.PathOf("a2.mp3"));
    ASSERT_TRUE(pA->Load(m_dir.StrPathOf("a2.mp3")));
    EXPECT_EQ(&pA->GetFolder(), &pB->GetFolder());
    std::filesystem::rename(m_dir.PathOf("b.mp3"), m_dir.PathOf("sub/b.mp3"));
    ASSERT_TRUE(pB->Load(m_dir.StrPathOf("sub/b.mp3")));
    EXPECT_EQ(pA->GetFolder(), m_dir.StrPath());
    EXPECT_EQ(pB->GetFolder(), m_dir.StrPathOf("sub"));

    // Until the index is built again, a moved record answers for the path it had; removed, it
    // answers for none.
    EXPECT_EQ(m_list.FindPath(m_dir.StrPathOf("b.mp3")), 1);
    m_list.RemoveAt(0);
    m_list.RemoveAt(0);
    // Both removals leave b.mp3 unknown, and c.mp3 now answers at index 0.
    EXPECT_EQ(m_list.FindPath(m_dir.StrPathOf("b.mp3")), -1);
    EXPECT_EQ(m_list.FindPath(m_dir.StrPathOf("sub/c.mp3")), 0);
    EXPECT_EQ(m_list.GetRecord(0)->m_strFileName, CString(u"c.mp3"));
}

TEST_F(FileListTest, OpenPathReadsPlaylistsAndFileListsByExtension)
{
    Audio("a.mp3");
    Audio("b.mp3");
    Audio("c.mp3");
    // CRLF and LF line ends and an upper-case M3U8 extension are all accepted. The file list holds
    // an absolute path.
    Text("list.m3u", "#EXTM3U\r\na.mp3\r\n");
    Text("list.M3U8", "#EXTM3U\nb.mp3\n");
    Text("files.lst", m_dir.StrPathOf("c.mp3").ToUtf8() + "\n");
    EXPECT_TRUE(m_list.OpenPath(m_dir.StrPathOf("list.m3u"), &m_diag));
    EXPECT_TRUE(m_list.OpenPath(m_dir.StrPathOf("list.M3U8"), &m_diag));
    EXPECT_TRUE(m_list.OpenPath(m_dir.StrPathOf("files.lst"), &m_diag));
    EXPECT_EQ(Names(), (NameList{"a.mp3", "b.mp3", "c.mp3"}));
    // Each successful open resets the sort mark, three in all.
    EXPECT_EQ(m_listHost.m_nSortResets, 3);
    EXPECT_EQ(m_diag.GetCount(), 0);
    EXPECT_FALSE(m_busy.IsBusy());

    // Not a playlist: string 126 from the reader, and the sort mark stays.
    Text("bad.m3u", "a.mp3\n");
    EXPECT_FALSE(m_list.OpenPath(m_dir.StrPathOf("bad.m3u"), &m_diag));
    EXPECT_EQ(m_listHost.m_nSortResets, 3);
    ASSERT_EQ(m_diag.GetCount(), 1);
    EXPECT_EQ(m_diag.GetMessages()[0],
              Res::FormatResourceString(Res::IDS_INVALID_PLAYLIST, m_dir.StrPathOf("bad.m3u")));
}

TEST_F(FileListTest, ADroppedPlaylistIsLoaded)
{
    Audio("a.mp3");
    Audio("b.mp3");
    Text("list.m3u", "#EXTM3U\nb.mp3\na.mp3\n");
    // A dropped playlist is read in its own order, b then a, unlike a dropped file list, which is
    // refused.
    m_list.AddDroppedFiles({m_dir.StrPathOf("list.m3u")}, &m_diag);
    EXPECT_EQ(Names(), (NameList{"b.mp3", "a.mp3"}));
    EXPECT_EQ(m_diag.GetCount(), 0);
    EXPECT_FALSE(m_busy.IsBusy());
    EXPECT_EQ(m_listHost.m_nRedrawDepth, 0);
}
