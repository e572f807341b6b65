/*
 * Checks RemoveRecordTags on loaded file records: which tags each pair of options removes, and how
 * the record's tag text, size and fields read afterwards. On POSIX systems it also checks that a
 * file that cannot be written is reported in the diagnostics while the other files are still
 * changed. TaggedRecord writes an audio file with both tags and loads its record, which is what
 * RemoveRecordTags then works on; the array it returns lists the changed records.
 */
#include "EditorFiles.h"

#include "browser/DiagnosticMessages.h"
#include "browser/FileAssocData.h"
#include "editor/RemoveTags.h"
#include "editor/TagWriting.h"
#include "res/StringTable.h"
#include "tags/file/FileEx.h"

#include "fixtures/FileBytes.h"
#include "fixtures/TempDir.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

using namespace Fixtures;

namespace
{

// A listed file with both tags, its record loaded.
std::unique_ptr<CFileAssocData> TaggedRecord(const CTempDir& dir, const std::string& strName)
{
    // Both tags carry the title "Title", so either tag alone still supplies it once the other is
    // removed.
    WriteFileBytes(dir.PathOf(strName), EditorFiles::Audio());
    EditorFiles::SaveBothTags(dir.StrPathOf(strName), u"Title");
    auto pRecord = std::make_unique<CFileAssocData>();
    EXPECT_TRUE(pRecord->Load(dir.StrPathOf(strName)));
    return pRecord;
}

} // namespace

TEST(RemoveTagsTest, EachOptionPairRemovesWhatItSelects)
{
    // bV1 and bV2 choose the tags to remove, as given to GetRemoveTagFlags; pszTag is the tag text
    // the record shows afterwards.
    struct tagCASE
    {
        BOOL bV1, bV2;
        const char16_t* pszTag;
    };
    for (const tagCASE& c :
         {tagCASE{TRUE, TRUE, u""}, tagCASE{TRUE, FALSE, u"ID3v2.3"},
          tagCASE{FALSE, TRUE, u"ID3v1 "}, tagCASE{FALSE, FALSE, u"ID3v1 ID3v2.3"}})
    {
        CTempDir dir;
        auto pRecord = TaggedRecord(dir, "a.mp3");
        // The size before removal, so the test can check that the file shrinks exactly when some
        // tag was removed.
        const LONGLONG nOldSize = pRecord->m_nSize;
        CDiagnosticMessages diag;
        const auto arrChanged =
            RemoveRecordTags({pRecord.get()}, GetRemoveTagFlags(c.bV1, c.bV2), &diag);
        EXPECT_EQ(diag.GetCount(), 0);
        ASSERT_EQ(arrChanged.size(), 1u);
        // Even with neither flag set, the record is in the returned array and its tag text still
        // names both tags.
        EXPECT_EQ(pRecord->m_strTag, CString(c.pszTag));
        EXPECT_EQ(pRecord->m_nSize < nOldSize, c.bV1 || c.bV2);
        // With ID3v1 removed, the fields still come from the ID3v2 tag, and the other way round.
        EXPECT_EQ(pRecord->m_strTitle, CString(c.bV1 && c.bV2 ? u"" : u"Title"));
    }
}

// Another holder's lock is a POSIX lock here.
#ifndef _WIN32
TEST(RemoveTagsTest, AFileThatCannotBeChangedIsReportedAndTheOthersAreDone)
{
    CTempDir dir;
    auto pGone = TaggedRecord(dir, "gone.mp3");
    auto pLocked = TaggedRecord(dir, "locked.mp3");
    auto pFree = TaggedRecord(dir, "free.mp3");
    // The file is deleted after its record was loaded, so the write fails with ENOENT.
    std::filesystem::remove(dir.PathOf("gone.mp3"));
    // Another holder's shared lock leaves only the read-only open.
    const int fd = ::open(dir.PathOf("locked.mp3").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_SH), 0);
    // The locked file's bytes, to show later that nothing was written to it.
    const Bytes lockedBytes = ReadFileBytes(dir.PathOf("locked.mp3"));

    CDiagnosticMessages diag;
    const auto arrChanged = RemoveRecordTags({pGone.get(), pLocked.get(), pFree.get()},
                                             Tags::TAG_ID3V1 | Tags::TAG_ID3V2, &diag);
    ::close(fd);
    // Only the free file is returned, even though it came last, so a failed file does not end the
    // run.
    ASSERT_EQ(arrChanged, (std::vector<CFileAssocData*>{pFree.get()}));
    // One message for each failed file, in input order.
    ASSERT_EQ(diag.GetCount(), 2);
    // String 145, and on a second line why.
    EXPECT_EQ(diag.GetMessages()[0],
              Res::FormatResourceString(Res::IDS_FAILED_WRITING_FILE, dir.StrPathOf("gone.mp3")) +
                  u"\n" + CString::FromUtf8(std::strerror(ENOENT)));
    // For the locked file the second line is FAILURE_IN_USE rather than an errno text.
    EXPECT_EQ(diag.GetMessages()[1],
              Res::FormatResourceString(Res::IDS_FAILED_WRITING_FILE, dir.StrPathOf("locked.mp3")) +
                  u"\n" + CString(Tags::FAILURE_IN_USE));
    EXPECT_EQ(ReadFileBytes(dir.PathOf("locked.mp3")), lockedBytes);
    // The record that failed keeps the fields it loaded.
    EXPECT_EQ(pLocked->m_strTitle, CString(u"Title"));
    EXPECT_EQ(pFree->m_strTag, CString(u""));
}
#endif
