/*
 * Checks how field values taken from file names become ID3v2 frame actions and ID3v1 values, then
 * how WriteTagsToFiles uses a per-file provider. GetNameFieldChanges fills an action list and a
 * tagID3V1VALUES from a tagNAMEFIELDVALUES and a target ID3v2 major version. In the second test
 * the provider lambda calls it for each file index and hands the writer pointers to the new list
 * and to one shared values object, or returns FALSE to skip that file. The list lives in a
 * unique_ptr captured by reference, so the pointer handed out stays valid after the lambda
 * returns.
 */
#include "EditorFiles.h"

#include "base/BusyState.h"
#include "browser/DiagnosticMessages.h"
#include "editor/ActionList.h"
#include "editor/MultiTagWriting.h"
#include "editor/NameFields.h"
#include "fixtures/FileBytes.h"
#include "fixtures/IdleBusy.h"
#include "fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Tags;
using namespace Fixtures;

namespace
{

// "ID=value" for each action, "ID-" for a removal.
std::vector<std::string> Describe(const CActionList& actions)
{
    std::vector<std::string> result;
    for (const auto& pAction : actions)
    {
        std::string str = pAction->m_szFrameID;
        // A set action shows its value text as UTF-8; any other type is written as a removal, with
        // a trailing dash. Entries keep list order, so the comparisons also check the order of the
        // actions.
        str += pAction->m_nType == ACTION_SET ? "=" + pAction->GetValueText().ToUtf8() : "-";
        result.push_back(str);
    }
    return result;
}

int CountFrames(const ID3v2Tag::CID3v2& tag, const std::string& strID)
{
    int nCount = 0;
    // The comparison adds 1 for each matching frame, so duplicates are counted and a test can tell
    // a single TYER from two.
    for (const auto& pFrame : tag.m_frames)
        nCount += strID == pFrame->GetID();
    return nCount;
}

} // namespace

TEST(NameFieldsTest, GivenFieldsBecomeFramesAndID3v1ValuesTheRestIsKept)
{
    // Only title, track, year and genre are set; the other fields stay empty and so leave their
    // ID3v1 values at PLACEHOLDER_KEEP.
    tagNAMEFIELDVALUES fields;
    fields.strTitle = u"Jóga";
    fields.strTrack = u"7/12";
    fields.strYear = u"1997";
    fields.strGenre = u"rock";
    CActionList actions;
    tagID3V1VALUES values;
    // Version 3 writes the year to TYER and queues a TDRC removal right after it, so a date frame
    // of the other version is not left beside it.
    GetNameFieldChanges(fields, 3, actions, values);
    EXPECT_EQ(Describe(actions), (std::vector<std::string>{"TIT2=Jóga", "TRCK=7/12", "TYER=1997",
                                                           "TDRC-", "TCON=rock"}));
    EXPECT_EQ(values.strTitle, CString(u"Jóga"));
    // ID3v1 takes only the number before the slash: "7/12" gives 7.
    EXPECT_EQ(values.strTrack, CString(u"7"));
    EXPECT_EQ(values.strYear, CString(u"1997"));
    // The lower-case name still finds entry 17 of the ID3v1 genre list, so the match ignores case.
    EXPECT_EQ(values.nGenre, 17);
    EXPECT_EQ(values.strArtist, CString(PLACEHOLDER_KEEP));
    EXPECT_EQ(values.strAlbum, CString(PLACEHOLDER_KEEP));
    EXPECT_EQ(values.strComment, CString(PLACEHOLDER_KEEP));

    // Version 4 dates in TDRC; a track or genre ID3v1 cannot hold is kept there.
    fields = tagNAMEFIELDVALUES();
    fields.strTrack = u"07";
    fields.strYear = u"2001";
    fields.strGenre = u"Nu Gaze";
    CActionList actions4;
    GetNameFieldChanges(fields, 4, actions4, values);
    EXPECT_EQ(Describe(actions4),
              (std::vector<std::string>{"TRCK=07", "TDRC=2001", "TYER-", "TCON=Nu Gaze"}));
    // The leading zero is dropped for ID3v1: "07" gives 7, while TRCK keeps "07".
    EXPECT_EQ(values.strTrack, CString(u"7"));
    // A genre name outside the ID3v1 list gives GENRE_ENTRY_KEEP, so the ID3v1 genre stays as it
    // is.
    EXPECT_EQ(values.nGenre, GENRE_ENTRY_KEEP);
    // A track that is not a number and one too large for ID3v1 (300) both give PLACEHOLDER_KEEP.
    for (const char16_t* pszTrack : {u"A1", u"300"})
    {
        fields.strTrack = pszTrack;
        CActionList other;
        GetNameFieldChanges(fields, 4, other, values);
        EXPECT_EQ(values.strTrack, CString(PLACEHOLDER_KEEP)) << CString(pszTrack).ToUtf8();
    }
}

TEST(NameFieldsTest, ProviderWritesEachFileItsOwnFieldsAndSkipsTheOthers)
{
    CTempDir dir;
    std::vector<CString> files;
    for (const char* pszName : {"a.mp3", "b.mp3", "c.mp3"})
    {
        WriteFileBytes(dir.PathOf(pszName), EditorFiles::Audio());
        EditorFiles::SaveBothTags(dir.StrPathOf(pszName), u"Old");
        files.push_back(dir.StrPathOf(pszName));
    }
    {
        // A date of 2.4 in a file about to be written as 2.3 with a year from its name.
        CMpegFile file(files[0], FALSE);
        file.GetID3v2(TRUE)->AddTail(EditorFiles::NewText("TDRC", u"1990"));
        file.GetID3v2(TRUE)->AddTail(EditorFiles::NewText("TALB", u"Album"));
        // Only the ID3v2 tag is saved here, so the ID3v1 tag written by SaveBothTags stays as it
        // was.
        ASSERT_TRUE(file.SaveTags(TAG_ID3V2));
    }
    // The bytes of b.mp3 are read after setup, so the later comparison shows that the skipped file
    // was not rewritten at all.
    const Bytes skipped = ReadFileBytes(dir.PathOf("b.mp3"));

    // The empty artist at index 1 makes the provider return FALSE for b.mp3.
    const CString kArtists[] = {u"First", u"", u"Third"};
    std::unique_ptr<CActionList> pActions;
    tagID3V1VALUES values;
    std::vector<size_t> asked;
    const auto provider = [&](size_t nIndex, tagFILECHANGES& changes)
    {
        // Every index is recorded, the skipped one too, so the test can check that the writer asks
        // once per file and in order.
        asked.push_back(nIndex);
        if (kArtists[nIndex].IsEmpty())
            return FALSE;
        tagNAMEFIELDVALUES fields;
        fields.strArtist = kArtists[nIndex];
        fields.strYear = u"2002";
        // Each file gets a new list; the assignment destroys the previous one, so only the current
        // file's pointer is valid.
        pActions = std::make_unique<CActionList>();
        GetNameFieldChanges(fields, 3, *pActions, values);
        changes.pActions = pActions.get();
        // All files share one values object, which each call to GetNameFieldChanges fills again.
        changes.pValues = &values;
        return TRUE;
    };
    CIdleBusy busy;
    CDiagnosticMessages diag;
    EXPECT_TRUE(WriteTagsToFiles(files, provider, tagTAGOPTIONS(), busy, &diag));
    EXPECT_EQ(asked, (std::vector<size_t>{0, 1, 2}));
    EXPECT_EQ(diag.GetCount(), 0);
    EXPECT_EQ(ReadFileBytes(dir.PathOf("b.mp3")), skipped);

    for (size_t i : {size_t{0}, size_t{2}})
    {
        CMpegFile file(files[i], FALSE);
        const ID3v2Tag::CID3v2* pTag = file.GetID3v2(FALSE);
        ASSERT_NE(pTag, nullptr);
        EXPECT_EQ(pTag->GetArtist(), kArtists[i]);
        // The title was not among the given fields, so both tags keep "Old".
        EXPECT_EQ(pTag->GetTitle(), CString(u"Old"));
        // Written as version 3, the year goes to TYER, and the TDRC frame saved into a.mp3
        // beforehand is removed.
        EXPECT_EQ(CountFrames(*pTag, "TYER"), 1);
        EXPECT_EQ(CountFrames(*pTag, "TDRC"), 0);
        EXPECT_EQ(file.GetID3v1(FALSE)->GetArtist(), kArtists[i]);
        EXPECT_EQ(file.GetID3v1(FALSE)->GetTitle(), CString(u"Old"));
    }
    CMpegFile first(files[0], FALSE);
    // The album is named by no action, so it survives the rewrite.
    EXPECT_EQ(first.GetID3v2(FALSE)->GetAlbum(), CString(u"Album"));
    EXPECT_EQ(first.GetID3v2(FALSE)->GetYear(), CString(u"2002"));
}
