/*
 * Tests the editor's batch path. ReadBatchFiles fills a list of tagBATCHFILE entries, and the test
 * puts new values in each entry's after map. ApplyBatchChanges then writes the tags and renames
 * into one CFileChange, and Undo restores both bytes and names. Problems with single files go to
 * CDiagnosticMessages while the batch as a whole still succeeds.
 */
#include "EditorFiles.h"

#include "base/BusyState.h"
#include "browser/DiagnosticMessages.h"
#include "browser/FileChange.h"
#include "editor/BatchChange.h"
#include "fixtures/FileBytes.h"
#include "fixtures/IdleBusy.h"
#include "fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Tags;
using namespace Fixtures;

TEST(BatchChangeTest, TagsAndNamesChangeAsOneUndoableChangeAndBadNamesAreReported)
{
    CTempDir dir;
    std::vector<tagBATCHFILE> files;
    for (const char* pszName : {"a.mp3", "b.mp3", "c.mp3", "d.mp3", "taken.mp3"})
    {
        WriteFileBytes(dir.PathOf(pszName), EditorFiles::Audio());
        EditorFiles::SaveBothTags(dir.StrPathOf(pszName), u"old title");
        // Each entry starts with just its path and bRead FALSE.
        files.push_back({dir.StrPathOf(pszName), {}, {}, FALSE});
    }
    // A path that does not exist, to show that reading goes on past it.
    files.push_back({dir.StrPathOf("missing.mp3"), {}, {}, FALSE});
    // Bytes before any change, compared again after Undo.
    const Bytes original = ReadFileBytes(dir.PathOf("a.mp3"));
    CIdleBusy busy;
    CDiagnosticMessages diag;
    // Returns true although one file cannot be read. That file is reported and left with bRead
    // FALSE.
    ASSERT_TRUE(ReadBatchFiles(files, busy, &diag));
    EXPECT_EQ(diag.GetCount(), 1); // the missing file
    EXPECT_FALSE(files[5].bRead);

    files[0].after[BATCH_TITLE] = u"Old Title";
    files[0].after[BATCH_FILENAME] = u"A new";
    // A forbidden character, a name already used by taken.mp3, and a blank name are each reported
    // during apply.
    files[1].after[BATCH_FILENAME] = u"bad:name";
    files[2].after[BATCH_FILENAME] = u"taken";
    files[3].after[BATCH_FILENAME] = u"  ";
    files[5].after[BATCH_TITLE] = u"never";
    // IsChanged is true for a, which has new values. It is false for taken.mp3, which has none,
    // and for missing.mp3, which was never read, despite its new title.
    EXPECT_TRUE(files[0].IsChanged());
    EXPECT_FALSE(files[4].IsChanged());
    EXPECT_FALSE(files[5].IsChanged());

    tagUNDOBUDGET budget;
    CFileChange change(u"Convert Case", &budget, CString());
    // Cleared so the count below holds only the reports from apply.
    diag = CDiagnosticMessages();
    ASSERT_TRUE(ApplyBatchChanges(files, tagTAGOPTIONS(), busy, &diag, &change));
    // The entry's path follows the rename and keeps the .mp3 extension.
    EXPECT_EQ(files[0].strPath, dir.StrPathOf("A new.mp3"));
    EXPECT_FALSE(std::filesystem::exists(dir.PathOf("a.mp3")));
    // Files whose new names were refused stay where they were.
    EXPECT_TRUE(std::filesystem::exists(dir.PathOf("b.mp3")));
    EXPECT_TRUE(std::filesystem::exists(dir.PathOf("c.mp3")));
    EXPECT_EQ(diag.GetCount(), 3); // the forbidden character, the name taken, the blank name
    {
        // Both tags carry the new title.
        CMpegFile file(files[0].strPath, FALSE);
        EXPECT_EQ(file.GetID3v2(FALSE)->GetTitle(), CString(u"Old Title"));
        EXPECT_EQ(file.GetID3v1(FALSE)->GetTitle(), CString(u"Old Title"));
    }

    std::vector<tagUNDONEFILE> undone;
    // One undo reverts the whole batch: a.mp3 is back byte for byte under its old name.
    ASSERT_TRUE(change.Undo(busy, &diag, undone));
    EXPECT_EQ(ReadFileBytes(dir.PathOf("a.mp3")), original);
    EXPECT_FALSE(std::filesystem::exists(dir.PathOf("A new.mp3")));
}
