/*
 * Checks the batch-field layer over MPEG files. ReadBatchValues builds one value per batch field
 * from a file's ID3v2 and ID3v1 tags and from its name. FindBatchField maps a heading text to a
 * field. HaveTagChanges and GetBatchChanges turn a before/after pair of values into an action list
 * and ID3v1 values, which WriteTagsToFile then applies. Each test creates an audio file in a
 * temporary directory, saves tags to it through a CMpegFile that lives only inside a block, and
 * then reads the same path again.
 */
#include "EditorFiles.h"

#include "editor/ActionList.h"
#include "editor/BatchFields.h"
#include "editor/MultiTagWriting.h"
#include "fixtures/FileBytes.h"
#include "fixtures/TempDir.h"

#include <gtest/gtest.h>

using namespace Tags;
using namespace Fixtures;

namespace
{

// Writes the fixture audio bytes under pszName in dir and returns the full path as a CString, the
// form CMpegFile and ReadBatchValues take.
CString MakeFile(const CTempDir& dir, const char* pszName)
{
    WriteFileBytes(dir.PathOf(pszName), EditorFiles::Audio());
    return dir.StrPathOf(pszName);
}

} // namespace

// Each field is placed so that the expected value shows its source. The title is in both tags with
// different texts and ID3v2 wins; the artist is only in ID3v1, so it falls back there; the album
// artist and track are only in ID3v2.
TEST(BatchFieldsTest, ValuesComeFromID3v2WhereItHasTheFrameElseFromID3v1)
{
    CTempDir dir;
    const CString strPath = MakeFile(dir, "01 Song.name.mp3");
    {
        CMpegFile file(strPath, FALSE);
        ID3v2Tag::CID3v2* pV2 = file.GetID3v2(TRUE);
        pV2->AddTail(EditorFiles::NewText("TIT2", u"Title two"));
        pV2->AddTail(EditorFiles::NewText("TPE2", u"Band"));
        pV2->AddTail(EditorFiles::NewText("TRCK", u"3/12"));
        ID3v1Tag::CID3v1* pV1 = file.GetID3v1(TRUE);
        pV1->SetTitle(u"Title one");
        pV1->SetArtist(u"Artist one");
        pV1->m_nGenre = 17;
        // One call saves both tags, by or-ing the two flags.
        ASSERT_TRUE(file.SaveTags(TAG_ID3V1 | TAG_ID3V2));
    }
    tagBATCHVALUES values;
    ASSERT_TRUE(ReadBatchValues(strPath, values));
    EXPECT_EQ(values[BATCH_TITLE], CString(u"Title two"));
    EXPECT_EQ(values[BATCH_ARTIST], CString(u"Artist one"));
    EXPECT_EQ(values[BATCH_ALBUM_ARTIST], CString(u"Band"));
    EXPECT_EQ(values[BATCH_TRACK], CString(u"3/12"));
    // The ID3v1 genre is stored as an index, and the expected value is its name rather than the
    // number.
    EXPECT_EQ(values[BATCH_GENRE], CString(u"Rock"));
    // Only the last extension comes off the name, so "01 Song.name.mp3" gives "01 Song.name".
    EXPECT_EQ(values[BATCH_FILENAME], CString(u"01 Song.name"));

    // A file that does not exist makes the read fail, yet the filename field is still taken from
    // the path: "gone.mp3" gives "gone".
    EXPECT_FALSE(ReadBatchValues(dir.StrPathOf("gone.mp3"), values));
    EXPECT_EQ(values[BATCH_FILENAME], CString(u"gone"));
    // Headings match with surrounding blanks and a different case; a heading that names no batch
    // field gives -1.
    EXPECT_EQ(FindBatchField(u" album artist "), BATCH_ALBUM_ARTIST);
    EXPECT_EQ(FindBatchField(u"Size"), -1);
}

TEST(BatchFieldsTest, OnlyTheChangedFieldsAreWrittenAndAnEmptiedOneIsRemoved)
{
    CTempDir dir;
    const CString strPath = MakeFile(dir, "a.mp3");
    {
        CMpegFile file(strPath, FALSE);
        ID3v2Tag::CID3v2* pV2 = file.GetID3v2(TRUE);
        pV2->AddTail(EditorFiles::NewText("TIT2", u"song"));
        pV2->AddTail(EditorFiles::NewText("TPE1", u"ARTIST"));
        pV2->AddTail(EditorFiles::NewText("TALB", u"Album"));
        pV2->AddTail(EditorFiles::NewText("TDRC", u"1999"));
        file.GetID3v1(TRUE)->SetTitle(u"song");
        file.GetID3v1(TRUE)->SetAlbum(u"Album");
        ASSERT_TRUE(file.SaveTags(TAG_ID3V1 | TAG_ID3V2));
    }
    tagBATCHVALUES before;
    ASSERT_TRUE(ReadBatchValues(strPath, before));
    tagBATCHVALUES after = before;
    after[BATCH_TITLE] = u"Song";
    after[BATCH_ARTIST] = u"";
    after[BATCH_TRACK] = u"7/12";
    after[BATCH_YEAR] = u"2001";
    after[BATCH_COMMENT] = u"Remastered";
    // The title changes, the artist is emptied, a track and a comment are added and the year is
    // replaced; the album is left alone.
    EXPECT_TRUE(HaveTagChanges(before, after));
    tagBATCHVALUES renamed = before;
    renamed[BATCH_FILENAME] = u"b";
    // A change to the filename field alone does not count as a tag change.
    EXPECT_FALSE(HaveTagChanges(before, renamed));

    CActionList actions;
    tagID3V1VALUES values;
    // The differences are split into ID3v2 actions and ID3v1 values; the checks below expect the
    // tag to come out as 2.3.
    GetBatchChanges(before, after, 3, actions, values);
    // The album did not change, so no TALB action is made and that frame is left as the file had
    // it.
    EXPECT_EQ(actions.FindAction("TALB"), nullptr);
    ASSERT_EQ(WriteTagsToFile(strPath, actions, values, tagTAGOPTIONS()), FILE_WRITTEN);

    CMpegFile file(strPath, FALSE);
    const ID3v2Tag::CID3v2* pV2 = file.GetID3v2(FALSE);
    ASSERT_NE(pV2, nullptr);
    EXPECT_EQ(pV2->GetTitle(), CString(u"Song"));
    // An emptied field removes its frame rather than leaving an empty one.
    EXPECT_EQ(pV2->FindFrame("TPE1"), nullptr);
    EXPECT_EQ(pV2->GetAlbum(), CString(u"Album"));
    // Written as 2.3: the year in TYER, the 2.4 date gone.
    EXPECT_EQ(pV2->FindFrame("TDRC"), nullptr);
    EXPECT_EQ(pV2->GetYear(), CString(u"2001"));
    EXPECT_EQ(pV2->GetComment(), CString(u"Remastered"));
    const ID3v1Tag::CID3v1* pV1 = file.GetID3v1(FALSE);
    ASSERT_NE(pV1, nullptr);
    EXPECT_EQ(pV1->GetTitle(), CString(u"Song"));
    EXPECT_EQ(pV1->GetAlbum(), CString(u"Album"));
    // The track "7/12" reaches the ID3v1 tag as the number 7.
    EXPECT_EQ(pV1->GetTrack(), 7);
    EXPECT_EQ(pV1->GetComment(), CString(u"Remastered"));
}
