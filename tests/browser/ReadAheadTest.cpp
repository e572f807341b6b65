#include "browser/ReadAhead.h"

#include "RecordFiles.h"
#include "app/BusyState.h"
#include "base/Path.h"
#include "browser/DiagnosticMessages.h"
#include "browser/FileList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace RecordFiles;

namespace
{

// Records the hints in their order.
class CHintLog : public IReadAheadSink
{
public:
    explicit CHintLog(std::vector<CString>& arrHints) : m_arrHints(arrHints) {}
    BOOL Hint(const CString& strPath) override
    {
        m_arrHints.push_back(strPath);
        return m_bResident;
    }

    BOOL m_bResident = FALSE;

private:
    std::vector<CString>& m_arrHints;
};

std::vector<CString> Numbered(size_t nCount)
{
    std::vector<CString> arr;
    for (size_t i = 0; i < nCount; ++i)
        arr.push_back(CString::FromUtf8(std::to_string(i)));
    return arr;
}

class ReadAheadListTest : public ::testing::Test
{
protected:
    ReadAheadListTest() : m_list(m_busy)
    {
        m_list.SetReadAhead(std::make_unique<CHintLog>(m_arrHints));
    }

    CString Audio(const std::string& strName) { return WriteAudio(m_dir, strName, 2); }
    void Folder(const std::string& strName)
    {
        ASSERT_TRUE(std::filesystem::create_directory(m_dir.PathOf(strName)));
    }
    static std::vector<CString> Listed(const CFileList& list)
    {
        std::vector<CString> arr;
        for (int i = 0; i < list.GetCount(); ++i)
            arr.push_back(list.GetRecord(i)->GetFullPath());
        return arr;
    }

    Fixtures::CTempDir m_dir;
    CBusyState m_busy;
    std::vector<CString> m_arrHints;
    CFileList m_list;
    CDiagnosticMessages m_diag;
};

} // namespace

TEST(ReadAheadWindowTest, HintsEachFileOnceAWindowAhead)
{
    std::vector<CString> arrHints;
    CHintLog log(arrHints);
    const std::vector<CString> arrPaths = Numbered(200);
    CReadAheadWindow window(log, arrPaths, 64);

    // The first file and the 64 after it.
    window.Advance(0);
    EXPECT_EQ(arrHints, Numbered(65));
    // One more per file; an index given again or an earlier one adds nothing.
    window.Advance(1);
    window.Advance(1);
    window.Advance(0);
    EXPECT_EQ(arrHints, Numbered(66));
    // A jump hints what it skipped, in order.
    window.Advance(100);
    EXPECT_EQ(arrHints, Numbered(165));
    // The window stops at the list's end.
    window.Advance(150);
    EXPECT_EQ(arrHints, arrPaths);
    window.Advance(199);
    window.Advance(500);
    EXPECT_EQ(arrHints, arrPaths);
}

TEST(ReadAheadWindowTest, FilesInMemoryAreProbedUntilOneIsMissing)
{
    std::vector<CString> arrHints;
    CHintLog log(arrHints);
    log.m_bResident = TRUE;
    const std::vector<CString> arrPaths = Numbered(200);
    CReadAheadWindow window(log, arrPaths, 64);

    // After 16 files in memory only every 16th is hinted.
    window.Advance(0);
    std::vector<CString> arrExpected = Numbered(17);
    for (const int n : {32, 48, 64})
        arrExpected.push_back(arrPaths[static_cast<size_t>(n)]);
    EXPECT_EQ(arrHints, arrExpected);
    for (size_t i = 1; i < 16; ++i)
        window.Advance(i);
    EXPECT_EQ(arrHints, arrExpected);

    // A probe that finds its file missing hints the files skipped since the last probe, then
    // every file again.
    log.m_bResident = FALSE;
    window.Advance(16);
    arrExpected.push_back(arrPaths[80]);
    for (size_t i = 65; i < 80; ++i)
        arrExpected.push_back(arrPaths[i]);
    EXPECT_EQ(arrHints, arrExpected);
    window.Advance(17);
    arrExpected.push_back(arrPaths[81]);
    EXPECT_EQ(arrHints, arrExpected);
}

TEST(ReadAheadWindowTest, ShortAndEmptyLists)
{
    std::vector<CString> arrHints;
    CHintLog log(arrHints);
    CReadAheadWindow shortWindow(log, Numbered(3));
    shortWindow.Advance(0);
    EXPECT_EQ(arrHints, Numbered(3));
    shortWindow.Advance(2);
    EXPECT_EQ(arrHints, Numbered(3));

    arrHints.clear();
    CReadAheadWindow emptyWindow(log, {});
    emptyWindow.Advance(0);
    EXPECT_TRUE(arrHints.empty());
}

TEST_F(ReadAheadListTest, AScanHintsEachFolderAudioBeforeLoadingAndListsAsBefore)
{
    const CString a = Audio("a.mp3");
    Folder("m");
    const CString inner = Audio("m/inner.mp3");
    std::filesystem::create_directory(m_dir.PathOf("m/skip.mp3"));
    const CString z = Audio("Z.mp3");
    Audio("notes.txt");

    ASSERT_TRUE(m_list.AddFolder(m_dir.StrPath(), TRUE, &m_diag));
    EXPECT_EQ(Listed(m_list), (std::vector<CString>{a, inner, z}));
    // The folder's audio files are hinted at its first one, before the subfolder is entered;
    // a folder under an audio name is not among them.
    EXPECT_EQ(m_arrHints, (std::vector<CString>{a, z, inner}));

    // The same scan with the system's read-ahead lists the same files in the same order.
    CBusyState busy;
    CFileList systemList(busy);
    ASSERT_TRUE(systemList.AddFolder(m_dir.StrPath(), TRUE, &m_diag));
    EXPECT_EQ(Listed(systemList), Listed(m_list));
    EXPECT_EQ(m_diag.GetCount(), 0);
}

TEST_F(ReadAheadListTest, PathListsAndDropsHintTheirAudioPathsInOrder)
{
    const CString a = Audio("a.mp3");
    const CString b = Audio("b.MP3");
    Folder("dir");
    const CString inner = Audio("dir/inner.mp3");
    const CString missing = m_dir.StrPathOf("missing.mp3");
    const CString list = m_dir.StrPathOf("list.m3u");
    Fixtures::WriteFileBytes(m_dir.PathOf("list.m3u"), Fixtures::BytesOf("#EXTM3U\na.mp3\n"));
    const std::vector<CString> arrPaths = {b, m_dir.StrPathOf("dir"), missing, list, a};

    // As OpenPath takes each: the playlist's file is listed already.
    m_list.OpenPaths(arrPaths, &m_diag);
    EXPECT_EQ(Listed(m_list), (std::vector<CString>{b, inner, a}));
    EXPECT_EQ(m_arrHints, (std::vector<CString>{b, missing, a, inner}));
    EXPECT_EQ(m_diag.GetCount(), 1);

    m_list.RemoveAll();
    m_arrHints.clear();
    m_list.AddDroppedFiles(arrPaths, &m_diag);
    EXPECT_EQ(Listed(m_list), (std::vector<CString>{b, inner, a}));
    EXPECT_EQ(m_arrHints, (std::vector<CString>{b, missing, a, inner}));
}
