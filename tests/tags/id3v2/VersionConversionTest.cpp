// Saving a tag as another version keeps everything the target can hold: frames renamed, merged
// or kept as TXXX frames described by their IDs (and back), the date frames of 2.3 and 2.4
// translated into each other with the whole date, and the frames of a 2.2 tag given later IDs.
#include "ID3v2TagBytes.h"
#include "base/CodePage.h"

#include "tags/id3v2/VersionConversion.h"
#include "tags/id3v2/frames/PrivateFrame.h"
#include "tags/id3v2/frames/TextFrame.h"
#include "tags/id3v2/frames/UnknowFrame.h"
#include "tags/id3v2/frames/UserTextFrame.h"

#include <gtest/gtest.h>

using namespace TagBytes;
using Tags::ID3v2Tag::CPrivateFrame;
using Tags::ID3v2Tag::CTextFrame;
using Tags::ID3v2Tag::CUnknowFrame;
using Tags::ID3v2Tag::CUserTextFrame;
using Tags::ID3v2Tag::ParseTimestamp;
using Tags::ID3v2Tag::tagTIMESTAMP;

namespace
{

using Frames = std::vector<std::pair<const char*, std::vector<const char*>>>;

// Builds the tag in memory only: one CTextFrame per entry, in the given order, with its values
// pushed in order, so two entries with the same ID become two separate frames. Nothing is
// converted here. The frames keep the IDs given even when the version does not define them, which
// is how the tests set up stale or foreign frames.
std::unique_ptr<CID3v2> MakeTag(int nVersion, const Frames& frames)
{
    auto pTag = std::make_unique<CID3v2>();
    pTag->m_pHeader->m_nVersion = nVersion;
    for (const auto& [pszID, values] : frames)
    {
        // Each frame is given the same version as the header, so a tag starts out consistent and
        // only SaveAs introduces a version change.
        auto pFrame = std::make_unique<CTextFrame>(pszID, nVersion);
        for (const char* psz : values)
        {
            pFrame->m_values.push_back(CString(psz));
        }
        pTag->AddTail(std::move(pFrame));
    }
    return pTag;
}

// Saves the tag as the version and reads the result back.
std::unique_ptr<CID3v2> SaveAs(CID3v2& tag, int nVersion)
{
    // The version is changed on the caller's tag itself, and the tests rely on rendering
    // converting that tag's frames in place. So a tag passed here is no longer in its old form
    // afterwards, and tests that need the original build it again with MakeTag.
    tag.m_pHeader->m_nVersion = nVersion;
    return Reparse(Render(tag));
}

using Summary = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Lists every frame as its ID and values, in frame order. EXPECT_EQ compares whole vectors, so
// each check below also pins where converted frames land and that nothing extra is left over.
Summary Summarise(const CID3v2& tag)
{
    Summary summary;
    for (const auto& pFrame : tag.m_frames)
    {
        summary.emplace_back(pFrame->GetID(), Values(pFrame.get()));
    }
    return summary;
}

} // namespace

// A 2.4 TDRC saved as 2.3 splits into TYER, TDAT and TIME, and these sit where the TDRC was. For
// example, "2004-05-06T12:30" gives TYER "2004", TDAT "0605" (day before month) and TIME "1230".
TEST(VersionConversionTest, RecordingTimeBecomesYearDateAndTime)
{
    struct Case
    {
        const char* pszTDRC;
        Summary expected;
    };
    // The later cases hold parts that TDAT and TIME cannot express: a month without a day, an hour
    // without minutes, seconds, month 13 and hour 24. The parts that do fit are still written, and
    // the full stamp goes into the TXXX.
    const Case cases[] = {
        {"2004", {{"TYER", {"2004"}}}},
        {"2004-05-06", {{"TYER", {"2004"}}, {"TDAT", {"0605"}}}},
        {"2004-05-06T12:30", {{"TYER", {"2004"}}, {"TDAT", {"0605"}}, {"TIME", {"1230"}}}},
        {"2004-05-06 12:30", {{"TYER", {"2004"}}, {"TDAT", {"0605"}}, {"TIME", {"1230"}}}},
        {"Spring 2004", {{"TYER", {"Spring 2004"}}}},
        {"04", {{"TYER", {"04"}}}},
        // What TYER, TDAT and TIME cannot hold is kept whole in a TXXX "TDRC".
        {"2004-05", {{"TYER", {"2004"}}, {"TXXX", {"TDRC", "2004-05"}}}},
        {"2004-05-06T12",
         {{"TYER", {"2004"}}, {"TDAT", {"0605"}}, {"TXXX", {"TDRC", "2004-05-06T12"}}}},
        {"2004-05-06T12:30:45",
         {{"TYER", {"2004"}},
          {"TDAT", {"0605"}},
          {"TIME", {"1230"}},
          {"TXXX", {"TDRC", "2004-05-06T12:30:45"}}}},
        {"2004-13-06", {{"TYER", {"2004"}}, {"TXXX", {"TDRC", "2004-13-06"}}}},
        {"2004-05-06T24:00",
         {{"TYER", {"2004"}}, {"TDAT", {"0605"}}, {"TXXX", {"TDRC", "2004-05-06T24:00"}}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszTDRC);
        // TIT2 and TPE1 around the TDRC show that the converted frames take the TDRC's position
        // rather than being appended.
        auto pTag = MakeTag(4, {{"TIT2", {"t"}}, {"TDRC", {c.pszTDRC}}, {"TPE1", {"a"}}});
        auto pSaved = SaveAs(*pTag, 3);
        // Expected is TIT2, then this case's frames, then TPE1, matching the frame order of the
        // tag built above.
        Summary expected{{"TIT2", {"t"}}};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        expected.push_back({"TPE1", {"a"}});
        EXPECT_EQ(expected, Summarise(*pSaved));
        // The tag in memory holds the converted frames too.
        EXPECT_EQ(expected, Summarise(*pTag));
    }
}

TEST(VersionConversionTest, YearOfA24TagSurvivesSavingAs23)
{
    CTagFile file;
    // Reads real tag bytes through CTagFile rather than MakeTag, so the parsed frame classes are
    // the ones the reader produces.
    auto pTag = file.Read(Tag(4, TextFrame("TDRC", "2004", 4)));
    EXPECT_EQ(CString(u"2004"), pTag->GetYear());
    auto pSaved = SaveAs(*pTag, 3);
    EXPECT_EQ(3, pSaved->m_pHeader->m_nVersion);
    EXPECT_EQ((Summary{{"TYER", {"2004"}}}), Summarise(*pSaved));
    EXPECT_EQ(CString(u"2004"), pSaved->GetYear());
}

TEST(VersionConversionTest, YearOfA23TagSurvivesSavingAs24)
{
    CTagFile file;
    // The reverse direction: a lone TYER becomes a TDRC holding just the year.
    auto pTag = file.Read(Tag(3, TextFrame("TYER", "1999", 3)));
    auto pSaved = SaveAs(*pTag, 4);
    EXPECT_EQ((Summary{{"TDRC", {"1999"}}}), Summarise(*pSaved));
    EXPECT_EQ(CString(u"1999"), pSaved->GetYear());
}

TEST(VersionConversionTest, YearDateAndTimeBecomeOneRecordingTime)
{
    // The date frames are deliberately out of order. The single TDRC still comes first, before
    // TIT2. TDAT "0612" is day 06 of month 12, and TIME "1230" adds 12:30, giving
    // "1999-12-06T12:30".
    auto pTag =
        MakeTag(3, {{"TIME", {"1230"}}, {"TYER", {"1999"}}, {"TIT2", {"t"}}, {"TDAT", {"0612"}}});
    auto pSaved = SaveAs(*pTag, 4);
    EXPECT_EQ((Summary{{"TDRC", {"1999-12-06T12:30"}}, {"TIT2", {"t"}}}), Summarise(*pSaved));

    // And back again.
    auto pBack = SaveAs(*pSaved, 3);
    EXPECT_EQ(
        (Summary{{"TYER", {"1999"}}, {"TDAT", {"0612"}}, {"TIME", {"1230"}}, {"TIT2", {"t"}}}),
        Summarise(*pBack));

    // A time stamp that 2.3 holds only with a TXXX comes back whole; one that no longer agrees
    // with the year (changed since) stays a TXXX.
    for (const char* pszStamp : {"2005-03-04T10:20:30", "2005-03", "2005-03-04T10"})
    {
        SCOPED_TRACE(pszStamp);
        // For example, "2005-03-04T10:20:30" becomes TYER, TDAT and TIME plus a TXXX "TDRC"
        // holding the whole stamp. Saved as 2.4, that TXXX is folded back into one TDRC instead of
        // appearing twice.
        auto pTo23 = SaveAs(*MakeTag(4, {{"TDRC", {pszStamp}}}), 3);
        EXPECT_EQ((Summary{{"TDRC", {pszStamp}}}), Summarise(*SaveAs(*pTo23, 4)));
    }
    // TYER "2006" does not match the year of the TXXX "2005-03", so the TYER is used as the date
    // and the TXXX is kept unchanged.
    auto pChanged = MakeTag(3, {{"TYER", {"2006"}}, {"TXXX", {"TDRC", "2005-03"}}});
    EXPECT_EQ((Summary{{"TDRC", {"2006"}}, {"TXXX", {"TDRC", "2005-03"}}}),
              Summarise(*SaveAs(*pChanged, 4)));
}

// A 2.3 date or time frame that cannot join a valid year becomes a TXXX whose description is its
// own ID. bBack marks the cases where saving as 2.3 again gives back exactly the original frames.
TEST(VersionConversionTest, DateAndTimeThatCannotJoinTheYearAreKept)
{
    struct Case
    {
        const char* pszCase;
        Frames frames;
        Summary expected;
        // Saved as 2.3 again, the frames are what they were.
        bool bBack = true;
    };
    // The numbers are day then month, or hours then minutes. "0613" is month 13, "3201" is day 32
    // and "1260" is minute 60, so each of them is left out of the TDRC.
    const Case cases[] = {
        {"time without date",
         {{"TYER", {"1999"}}, {"TIME", {"1230"}}},
         {{"TDRC", {"1999"}}, {"TXXX", {"TIME", "1230"}}}},
        {"date without year", {{"TDAT", {"0612"}}}, {{"TXXX", {"TDAT", "0612"}}}},
        {"invalid date",
         {{"TYER", {"1999"}}, {"TDAT", {"0613"}}, {"TIME", {"1230"}}},
         {{"TDRC", {"1999"}}, {"TXXX", {"TDAT", "0613"}}, {"TXXX", {"TIME", "1230"}}}},
        {"day 32",
         {{"TYER", {"1999"}}, {"TDAT", {"3201"}}},
         {{"TDRC", {"1999"}}, {"TXXX", {"TDAT", "3201"}}}},
        {"invalid time",
         {{"TYER", {"1999"}}, {"TDAT", {"0612"}}, {"TIME", {"1260"}}},
         {{"TDRC", {"1999-12-06"}}, {"TXXX", {"TIME", "1260"}}}},
        {"year not four digits",
         {{"TYER", {"c. 1999"}}, {"TDAT", {"0612"}}},
         {{"TDRC", {"c. 1999"}}, {"TXXX", {"TDAT", "0612"}}}},
        {"date of two values",
         {{"TYER", {"1999"}}, {"TDAT", {"0612", "0712"}}},
         {{"TDRC", {"1999"}}, {"TXXX", {"TDAT", "0612", "0712"}}}},
        {"second year",
         {{"TYER", {"1999"}}, {"TYER", {"2000"}}},
         {{"TDRC", {"1999"}}, {"TXXX", {"TYER", "2000"}}},
         false},
        {"year of two values", {{"TYER", {"1999", "2000"}}}, {{"TDRC", {"1999", "2000"}}}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszCase);
        // The tag is converted in place by SaveAs, so the comparison when going back uses a fresh
        // MakeTag of the same frames.
        auto pTag = MakeTag(3, c.frames);
        auto pSaved = SaveAs(*pTag, 4);
        EXPECT_EQ(c.expected, Summarise(*pSaved));
        if (c.bBack)
        {
            EXPECT_EQ(Summarise(*MakeTag(3, c.frames)), Summarise(*SaveAs(*pSaved, 3)));
        }
    }
}

// A 2.4 tag gets at most one TDRC. A TYER or TDRC is chosen over a TRDA whatever their order, a
// TRDA is used only when nothing else is present, and among duplicates the first one wins. Every
// frame that loses stays where it was, as a TXXX named by its ID.
TEST(VersionConversionTest, AtMostOneRecordingTime)
{
    struct Case
    {
        const char* pszCase;
        Frames frames;
        Summary expected;
    };
    const Case cases[] = {
        {"TRDA alone", {{"TRDA", {"2004"}}}, {{"TDRC", {"2004"}}}},
        {"TRDA after TYER",
         {{"TYER", {"1999"}}, {"TRDA", {"June 12"}}},
         {{"TDRC", {"1999"}}, {"TXXX", {"TRDA", "June 12"}}}},
        {"TRDA before TYER",
         {{"TRDA", {"June 12"}}, {"TYER", {"1999"}}},
         {{"TXXX", {"TRDA", "June 12"}}, {"TDRC", {"1999"}}}},
        {"two TRDA",
         {{"TRDA", {"a"}}, {"TRDA", {"b"}}},
         {{"TDRC", {"a"}}, {"TXXX", {"TRDA", "b"}}}},
        {"TDRC held with TRDA",
         {{"TRDA", {"June 12"}}, {"TDRC", {"2001"}}},
         {{"TXXX", {"TRDA", "June 12"}}, {"TDRC", {"2001"}}}},
        {"two TDRC held",
         {{"TDRC", {"2001"}}, {"TDRC", {"2002"}}},
         {{"TDRC", {"2001"}}, {"TXXX", {"TDRC", "2002"}}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszCase);
        auto pTag = MakeTag(3, c.frames);
        auto pSaved = SaveAs(*pTag, 4);
        EXPECT_EQ(c.expected, Summarise(*pSaved));
        EXPECT_EQ(c.expected.size(), pSaved->m_frames.size());
    }
}

TEST(VersionConversionTest, TheRecordingTimeWinsOverStaleYearFrames)
{
    // A tag holding a TDRC and older TYER, TDAT or TIME frames: the TDRC is the date in either
    // version, and the old frames go rather than compete with it.
    const Frames held = {{"TIT2", {"t"}},
                         {"TYER", {"1999"}},
                         {"TDRC", {"2005-03-04"}},
                         {"TDAT", {"0101"}},
                         {"TIME", {"0000"}}};
    // The same frames are checked as read in 2.3 and in 2.4, so the result does not depend on the
    // version the tag started in.
    for (const int nRead : {3, 4})
    {
        SCOPED_TRACE(nRead);
        auto pTo24 = SaveAs(*MakeTag(nRead, held), 4);
        EXPECT_EQ((Summary{{"TIT2", {"t"}}, {"TDRC", {"2005-03-04"}}}), Summarise(*pTo24));
        EXPECT_EQ(CString(u"2005-03-04"), pTo24->GetYear());
        // Only TYER "2005" and TDAT "0403" come from "2005-03-04". There is no TIME because the
        // stamp has no time, and the stale TYER, TDAT and TIME are dropped.
        auto pTo23 = SaveAs(*MakeTag(nRead, held), 3);
        EXPECT_EQ((Summary{{"TIT2", {"t"}}, {"TYER", {"2005"}}, {"TDAT", {"0403"}}}),
                  Summarise(*pTo23));
        EXPECT_EQ(CString(u"2005"), pTo23->GetYear());
    }

    // A 2.2 tag whose TYE and TRD both read as TDRC.
    CTagFile file;
    // Both 2.2 frames are read with the ID TDRC, yet saving as 2.3 gives back TYER and TRDA
    // separately. Saving as 2.4 turns the second one into a TXXX "TRDA", because only one TDRC may
    // remain.
    auto p22 = file.Read(Tag(2, TextFrame("TYE", "1999", 2) + TextFrame("TRD", "June 12", 2)));
    EXPECT_EQ((std::vector<std::string>{"TDRC", "TDRC"}), IDs(*p22));
    EXPECT_EQ((Summary{{"TYER", {"1999"}}, {"TRDA", {"June 12"}}}), Summarise(*SaveAs(*p22, 3)));
    EXPECT_EQ((Summary{{"TDRC", {"1999"}}, {"TXXX", {"TRDA", "June 12"}}}),
              Summarise(*SaveAs(*p22, 4)));
}

TEST(VersionConversionTest, OriginalReleaseTime)
{
    // The year as TORY, the whole date beside it as a TXXX "TDOR", and back.
    auto pTo23 = SaveAs(*MakeTag(4, {{"TDOR", {"1987-03-01"}}, {"TIT2", {"t"}}}), 3);
    EXPECT_EQ((Summary{{"TORY", {"1987"}}, {"TXXX", {"TDOR", "1987-03-01"}}, {"TIT2", {"t"}}}),
              Summarise(*pTo23));
    EXPECT_EQ((Summary{{"TDOR", {"1987-03-01"}}, {"TIT2", {"t"}}}), Summarise(*SaveAs(*pTo23, 4)));
    // When a TDOR holds only a year, or text that is not a date, TORY can hold all of it, so no
    // TXXX is written.
    auto pYear = MakeTag(4, {{"TDOR", {"1987"}}});
    EXPECT_EQ((Summary{{"TORY", {"1987"}}}), Summarise(*SaveAs(*pYear, 3)));
    auto pText = MakeTag(4, {{"TDOR", {"unknown"}}});
    EXPECT_EQ((Summary{{"TORY", {"unknown"}}}), Summarise(*SaveAs(*pText, 3)));
    auto pTo24 = MakeTag(3, {{"TORY", {"1987"}}});
    EXPECT_EQ((Summary{{"TDOR", {"1987"}}}), Summarise(*SaveAs(*pTo24, 4)));
    // A TORY changed since the TXXX was written wins; the TXXX stays.
    auto pChanged = MakeTag(3, {{"TORY", {"1990"}}, {"TXXX", {"TDOR", "1987-03-01"}}});
    EXPECT_EQ((Summary{{"TDOR", {"1990"}}, {"TXXX", {"TDOR", "1987-03-01"}}}),
              Summarise(*SaveAs(*pChanged, 4)));
    // A TORY beside a TDOR is stale.
    auto pBoth = MakeTag(4, {{"TORY", {"1990"}}, {"TDOR", {"1987"}}});
    EXPECT_EQ((Summary{{"TDOR", {"1987"}}}), Summarise(*SaveAs(*pBoth, 4)));
}

TEST(VersionConversionTest, FramesThat23DoesNotDefine)
{
    // Each row pairs an ID with the TXXX description that earlier saves used for it. Both forms
    // must turn back into the frame on the way to 2.4.
    const std::pair<const char*, const char*> rows[] = {
        {"TDEN", "Encoding Time"},        {"TDRL", "Release Time"},
        {"TDTG", "Tagging Time"},         {"TMOO", "Mood"},
        {"TPRO", "Produced Notice"},      {"TSOA", "Album Sort Order"},
        {"TSOP", "Performer Sort Order"}, {"TSOT", "Title Sort Order"},
        {"TSST", "Set Subtitle"},
    };
    for (const auto& [pszID, pszOldDescription] : rows)
    {
        SCOPED_TRACE(pszID);
        // Two values show that a multi-value frame keeps all of its values after the ID in the
        // TXXX.
        auto pTag = MakeTag(4, {{pszID, {"Calm", "Quiet"}}});
        auto pSaved = SaveAs(*pTag, 3);
        EXPECT_EQ((Summary{{"TXXX", {pszID, "Calm", "Quiet"}}}), Summarise(*pSaved));
        // Read back, it is a user text frame; in memory it stays the text frame it was.
        ASSERT_NE(nullptr, dynamic_cast<const CUserTextFrame*>(pSaved->FindFrame("TXXX")));
        // In memory the converted frame reports the ID TXXX but is still a CTextFrame. Only the
        // re-read tag holds a real CUserTextFrame.
        EXPECT_STREQ("CTextFrame", pTag->FindFrame("TXXX")->GetRuntimeClassName());

        // On the way to 2.4 it is the frame again, as is a TXXX of the description that
        // earlier saves wrote.
        auto pBack = SaveAs(*pSaved, 4);
        EXPECT_EQ((Summary{{pszID, {"Calm", "Quiet"}}}), Summarise(*pBack));
        auto pOld = MakeTag(3, {{"TXXX", {pszOldDescription, "Calm"}}});
        // The returned tag is discarded on purpose: the check is on pOld, which SaveAs converted
        // in place.
        SaveAs(*pOld, 4);
        EXPECT_EQ((Summary{{pszID, {"Calm"}}}), Summarise(*pOld));
        ASSERT_NE(nullptr, pOld->FindFrame(pszID));
        EXPECT_STREQ("CTextFrame", pOld->FindFrame(pszID)->GetRuntimeClassName());
        EXPECT_EQ(CString(u"Calm"), pOld->FindFrame(pszID)->GetText());
    }
    auto pMood = SaveAs(*MakeTag(4, {{"TMOO", {"Calm"}}}), 3);
    // The text of the re-read TXXX is its description in brackets followed by the value.
    EXPECT_EQ(CString(u"[TMOO] Calm"), pMood->FindFrame("TXXX")->GetText());
    // A TXXX that was in a 2.4 tag already is what its writer meant.
    auto pOwn = MakeTag(4, {{"TXXX", {"Mood", "Calm"}}, {"TXXX", {"TMOO", "Wild"}}});
    EXPECT_EQ((Summary{{"TXXX", {"Mood", "Calm"}}, {"TXXX", {"TMOO", "Wild"}}}),
              Summarise(*SaveAs(*pOwn, 4)));
    // A TXXX does not replace a frame the tag holds.
    auto pHeld = MakeTag(3, {{"TMOO", {"Calm"}}, {"TXXX", {"TMOO", "Wild"}}});
    EXPECT_EQ((Summary{{"TMOO", {"Calm"}}, {"TXXX", {"TMOO", "Wild"}}}),
              Summarise(*SaveAs(*pHeld, 4)));

    // Involved people and musicians become one IPLS, as other editors write it; an odd list
    // does not shift the pairs after it.
    auto pPeople = MakeTag(4, {{"TMCL", {"c", "d"}}, {"TIT2", {"t"}}, {"TIPL", {"a", "b", "x"}}});
    EXPECT_EQ((Summary{{"IPLS", {"a", "b", "x", "", "c", "d"}}, {"TIT2", {"t"}}}),
              Summarise(*SaveAs(*pPeople, 3)));

    // 2.4 frames stay in a 2.4 save.
    auto pStay = MakeTag(4, {{"TMOO", {"Calm"}}, {"TDRC", {"2004-05-06"}}, {"TIPL", {"a"}}});
    EXPECT_EQ((Summary{{"TMOO", {"Calm"}}, {"TDRC", {"2004-05-06"}}, {"TIPL", {"a"}}}),
              Summarise(*SaveAs(*pStay, 4)));
}

TEST(VersionConversionTest, FramesThat24DoesNotDefine)
{
    // TSIZ has no 2.4 form and becomes a TXXX "TSIZ". IPLS becomes TIPL with its pairs unchanged.
    auto pTag = MakeTag(3, {{"TSIZ", {"12345"}}, {"IPLS", {"a", "b"}}, {"TIT2", {"t"}}});
    auto pSaved = SaveAs(*pTag, 4);
    EXPECT_EQ((Summary{{"TXXX", {"TSIZ", "12345"}}, {"TIPL", {"a", "b"}}, {"TIT2", {"t"}}}),
              Summarise(*pSaved));
    // And back, as is the description earlier saves wrote.
    EXPECT_EQ((Summary{{"TSIZ", {"12345"}}, {"IPLS", {"a", "b"}}, {"TIT2", {"t"}}}),
              Summarise(*SaveAs(*pSaved, 3)));
    // "AUDIOFILE SIZE" is the older description for TSIZ, and it still maps back to TSIZ.
    auto pOld = MakeTag(4, {{"TXXX", {"AUDIOFILE SIZE", "1"}}});
    EXPECT_EQ((Summary{{"TSIZ", {"1"}}}), Summarise(*SaveAs(*pOld, 3)));
    // 2.3 frames stay in a 2.3 save.
    auto pStay = MakeTag(3, {{"TYER", {"1999"}}, {"TDAT", {"0612"}}, {"TSIZ", {"1"}}});
    EXPECT_EQ((Summary{{"TYER", {"1999"}}, {"TDAT", {"0612"}}, {"TSIZ", {"1"}}}),
              Summarise(*SaveAs(*pStay, 3)));
}

TEST(VersionConversionTest, RawFramesAreLeftAsTheyAre)
{
    CID3v2 tag;
    // A CUnknowFrame that carries the ID TDRC and is marked encrypted is neither split nor renamed
    // when saved as 2.3.
    auto pRaw = std::make_unique<CUnknowFrame>("TDRC", 4);
    const BYTE data[] = {1, 2, 3};
    pRaw->Parse(data, 3, CodePage::CConverter());
    pRaw->m_pHeader->m_bEncryption = TRUE;
    tag.AddTail(std::move(pRaw));
    tag.m_pHeader->m_nVersion = 3;
    const Bytes rendered = Render(tag);
    EXPECT_EQ((std::vector<std::string>{"TDRC"}), IDs(tag));
    // Skips the 10-byte tag header and compares 14 bytes: the 10-byte 2.3 frame header followed by
    // its four data bytes. The frame's ID, bytes and flag arguments are unchanged.
    EXPECT_EQ(Frame("TDRC", Bytes{0, 1, 2, 3}, 3, 0, 0x40),
              Bytes(rendered.begin() + 10, rendered.begin() + 24));
}

TEST(VersionConversionTest, ARich24TagComesBackFromA23Save)
{
    const Frames rich = {{"TIT2", {"Title"}},      {"TDRC", {"2005-03-04T10:20:30"}},
                         {"TDOR", {"1987-03-01"}}, {"TIPL", {"producer", "P"}},
                         {"TMOO", {"Calm"}},       {"TSST", {"Side A"}},
                         {"TSOA", {"Album, The"}}, {"TSOP", {"Artist, The"}},
                         {"TSOT", {"Title, The"}}, {"TDRL", {"2005-04"}}};
    // The frames cover most of what 2.3 needs TXXX frames for. After 2.4 to 2.3 to 2.4 the list
    // must match a fresh build exactly, in order.
    auto pTag = MakeTag(4, rich);
    auto pBack = SaveAs(*SaveAs(*pTag, 3), 4);
    EXPECT_EQ(Summarise(*MakeTag(4, rich)), Summarise(*pBack));
}

TEST(VersionConversionTest, Version22FramesKeepTheirInformation)
{
    const int v = 2;
    // The body mixes 2.2 text frames, binary RVA and CRM frames, and the unknown frames TXY and
    // WXY.
    const Bytes body = TextFrame("TT2", "t", v) + TextFrame("TYE", "1999", v) +
                       TextFrame("TRD", "June 12", v) + TextFrame("TDA", "0612", v) +
                       TextFrame("TIM", "1230", v) + TextFrame("TSI", "4096", v) +
                       Frame("RVA", Bytes{3, 16, 1, 2, 3, 4}, v) + Frame("CRM", Bytes{7, 8}, v) +
                       TextFrame("TXY", "?", v) + Frame("WXY", Fixtures::BytesOf("http://x"), v);
    CTagFile file;
    // The same bytes are read twice, because SaveAs converts the tag in place and each target
    // needs an unconverted copy.
    auto p24 = file.Read(Tag(v, body), "to24.mp3");
    auto pSaved = SaveAs(*p24, 4);
    // TYE, TDA and TIM merge into one TDRC. TRD becomes a TXXX because the TDRC is already taken,
    // TSI becomes a TXXX because 2.4 has no TSIZ, RVA becomes RVAD and CRM becomes PRIV.
    EXPECT_EQ(
        (std::vector<std::string>{"TIT2", "TDRC", "TXXX", "TXXX", "RVAD", "PRIV", "TXXX", "WXXX"}),
        IDs(*pSaved));
    EXPECT_EQ(CString(u"1999-12-06T12:30"), pSaved->GetYear());
    std::vector<std::string> texts;
    for (const auto& pFrame : pSaved->m_frames)
    {
        texts.push_back(pFrame->GetText().ToUtf8());
    }
    // RVAD has empty text because it stays a raw frame. The PRIV text is its owner "ID3v2.2 CRM",
    // and each unknown ID appears in brackets before its value.
    EXPECT_EQ((std::vector<std::string>{"t", "1999-12-06T12:30", "[TRDA] June 12", "[TSIZ] 4096",
                                        "", "ID3v2.2 CRM", "[TXY] ?", "[WXY] http://x"}),
              texts);
    const auto* pVolume = dynamic_cast<const CUnknowFrame*>(pSaved->FindFrame("RVAD"));
    ASSERT_NE(nullptr, pVolume);
    // The RVAD data must be exactly the RVA bytes, untouched.
    EXPECT_EQ((Bytes{3, 16, 1, 2, 3, 4}),
              Bytes(pVolume->m_pData.get(), pVolume->m_pData.get() + pVolume->m_nDataSize));
    const auto* pPrivate = dynamic_cast<const CPrivateFrame*>(pSaved->FindFrame("PRIV"));
    ASSERT_NE(nullptr, pPrivate);
    EXPECT_EQ((Bytes{7, 8}), pPrivate->m_data);

    // As 2.3, the year, date and time stay apart.
    auto p23 = file.Read(Tag(v, body), "to23.mp3");
    EXPECT_EQ((std::vector<std::string>{"TIT2", "TYER", "TRDA", "TDAT", "TIME", "TSIZ", "RVAD",
                                        "PRIV", "TXXX", "WXXX"}),
              IDs(*SaveAs(*p23, 3)));
}

TEST(VersionConversionTest, EveryFrameGetsTheTargetVersion)
{
    CTagFile file;
    // ConvertToV23 and ConvertToV24 are called directly, after the header version is set by hand.
    // Each of them must also stamp every frame header, including frames that came from 2.2 IDs.
    auto pTag = file.Read(Tag(2, TextFrame("TT2", "t", 2) + TextFrame("TDA", "0612", 2)));
    pTag->m_pHeader->m_nVersion = 3;
    pTag->ConvertToV23();
    for (const auto& pFrame : pTag->m_frames)
    {
        EXPECT_EQ(3, pFrame->m_pHeader->m_nVersion);
    }
    pTag->ConvertToV24();
    for (const auto& pFrame : pTag->m_frames)
    {
        EXPECT_EQ(4, pFrame->m_pHeader->m_nVersion);
    }
}

TEST(VersionConversionTest, Timestamps)
{
    tagTIMESTAMP t;
    // A year needs four digits at the start: "200" and a leading "x" both fail.
    EXPECT_FALSE(ParseTimestamp(CString(u"200"), t));
    EXPECT_FALSE(ParseTimestamp(CString(u"x2004"), t));
    ASSERT_TRUE(ParseTimestamp(CString(u"2004-05-06 07:08"), t));
    EXPECT_EQ(2004, t.nYear);
    EXPECT_EQ(5, t.nMonth);
    EXPECT_EQ(6, t.nDay);
    EXPECT_EQ(7, t.nHour);
    EXPECT_EQ(8, t.nMinute);
    // The parse still succeeds when the month is a single digit or zero, but then month and day
    // are -1. The four-digit year is kept, and none of the later parts is used.
    ASSERT_TRUE(ParseTimestamp(CString(u"2004-5-06"), t));
    EXPECT_EQ(-1, t.nMonth);
    EXPECT_EQ(-1, t.nDay);
    ASSERT_TRUE(ParseTimestamp(CString(u"2004-00"), t));
    EXPECT_EQ(-1, t.nMonth);
}
