/*
 * Checks the rename input helpers without a window: how a token goes into a pattern and where the
 * caret lands, how the three counter fields are read and which message a bad one gives, how a
 * pattern is checked as a preset, how a selection enters the engine, and how a planned name is
 * marked or an altered name refused. Insert and Read wrap the calls under test so that each case
 * fits on one line. Insert returns the text as UTF-8 with the caret position the call reported.
 * Read builds the field array in the order start, step, leading zeros.
 */
#include "app/BusyState.h"
#include "browser/FileAssocData.h"
#include "rename/AutoRename.h"
#include "rename/PatternInput.h"
#include "rename/RenamePlan.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct Inserted
{
    std::string strText;
    int nCaret;
};

Inserted Insert(const char16_t* pszText, int nStart, int nEnd, const char16_t* pszToken)
{
    // Starts at -1, so a caret position that InsertToken never wrote can't pass for a real one.
    int nCaret = -1;
    const CString str = InsertToken(CString(pszText), nStart, nEnd, CString(pszToken), &nCaret);
    return {str.ToUtf8(), nCaret};
}

tagCOUNTERREAD Read(const char16_t* pszStart, const char16_t* pszStep, const char16_t* pszZeros,
                    tagCOUNTERVALUES& values, BOOL bReset = FALSE)
{
    // Texts go in as start, step and zeros; the cases below expect a failure in the first of them
    // to be reported as COUNTER_START.
    const CString arrTexts[COUNTER_FIELDS] = {CString(pszStart), CString(pszStep),
                                              CString(pszZeros)};
    return ReadCounterValues(arrTexts, bReset, values);
}

} // namespace

TEST(PatternInputTest, TokenMenuOffersEveryTokenWithItsCommand)
{
    std::u16string texts;
    // Entries without text are written as '|', so the expected string shows where the breaks
    // between groups of tokens fall.
    for (const tagRENAMETOKEN& token : GetRenameTokens())
        texts += token.pszText ? token.pszText : u"|";
    EXPECT_EQ(texts, u"<counter><filename>|<title><album><artist><track><year><genre>");
    // A command ID maps back to its token text. Both 0 and an ID the table doesn't hold give
    // nullptr.
    EXPECT_EQ(CString(FindRenameToken(32922)), CString(u"<genre>"));
    EXPECT_EQ(FindRenameToken(0), nullptr);
    EXPECT_EQ(FindRenameToken(32919), nullptr);
}

TEST(PatternInputTest, TokenReplacesTheSelectionAndTheCaretFollowsIt)
{
    // At the caret in the middle.
    Inserted result = Insert(u"a-b", 2, 2, u"<title>");
    // "a-" + "<title>" + "b"; the caret is 2 + 7 = 9, just after the token.
    EXPECT_EQ(result.strText, "a-<title>b");
    EXPECT_EQ(result.nCaret, 9);
    // Over a selection, whichever end it was made from.
    result = Insert(u"x<album>y", 8, 1, u"<year>");
    EXPECT_EQ(result.strText, "x<year>y");
    EXPECT_EQ(result.nCaret, 7);
    // Into an empty pattern, and with positions beyond the text.
    EXPECT_EQ(Insert(u"", 0, 0, u"<counter>").strText, "<counter>");
    // Both positions lie past the 2-character text, so they are clamped to its end: "ab<track>"
    // with the caret at 2 + 7 = 9.
    result = Insert(u"ab", 5, 9, u"<track>");
    EXPECT_EQ(result.strText, "ab<track>");
    EXPECT_EQ(result.nCaret, 9);
}

TEST(PatternInputTest, CounterFieldsAreReadInOrderUpToTheFirstBadOne)
{
    tagCOUNTERVALUES values;
    // Blanks around " 2 " are accepted as part of a number.
    tagCOUNTERREAD read = Read(u"10", u" 2 ", u"4", values);
    EXPECT_EQ(read.nFailedField, -1);
    EXPECT_TRUE(read.strMessage.IsEmpty());
    EXPECT_EQ(values.nCounterStart, 10);
    EXPECT_EQ(values.nCounterStep, 2);
    EXPECT_EQ(values.nLeadingZeros, 4);
    // The reset flag passed in (FALSE by default) is stored along with the three numbers.
    EXPECT_FALSE(values.bResetPerFolder);

    // Not a number: nothing from it on is stored, the reset flag included.
    read = Read(u"", u"9", u"1", values, TRUE);
    EXPECT_EQ(read.nFailedField, COUNTER_START);
    EXPECT_EQ(read.strMessage, CString(u"Enter an integer."));
    EXPECT_EQ(values.nCounterStart, 10);
    EXPECT_EQ(values.nCounterStep, 2);
    EXPECT_FALSE(values.bResetPerFolder);

    // Out of range: stored, and the reading stops after it.
    read = Read(u"70000", u"9", u"1", values, TRUE);
    EXPECT_EQ(read.nFailedField, COUNTER_START);
    EXPECT_EQ(read.strMessage, CString(u"Enter an integer between 0 and 65535."));
    // 70000 is stored although it is above 65535, while the step keeps the 2 from the first read.
    // The out-of-range field is therefore the last one written.
    EXPECT_EQ(values.nCounterStart, 70000);
    EXPECT_EQ(values.nCounterStep, 2);

    read = Read(u"0", u"256", u"1", values);
    EXPECT_EQ(read.nFailedField, COUNTER_STEP);
    EXPECT_EQ(read.strMessage, CString(u"Enter an integer between 1 and 255."));
    read = Read(u"0", u"1", u"0", values);
    EXPECT_EQ(read.nFailedField, COUNTER_LEADING_ZEROS);
    EXPECT_EQ(read.strMessage, CString(u"Enter an integer between 1 and 5."));
    // A zero count of 0 is below 1..5 yet stored, by the same rule as the start of 70000 above.
    EXPECT_EQ(values.nLeadingZeros, 0);

    // Beyond 32 bits is out of range, not a wrapped value; other text is no number.
    read = Read(u"99999999999999999999", u"1", u"1", values);
    // The 20 digits are stored as the largest 32-bit value and reported as out of range for the
    // start field.
    EXPECT_EQ(values.nCounterStart, 2147483647);
    EXPECT_EQ(read.nFailedField, COUNTER_START);
    // A trailing letter, a lone letter, a lone sign and an inner blank each fail as "not a
    // number".
    for (const char16_t* pszText : {u"1x", u"x", u"-", u"1 2"})
        EXPECT_EQ(Read(pszText, u"1", u"1", values).strMessage, CString(u"Enter an integer."));
}

TEST(PatternInputTest, PatternIsTrimmedAndCheckedAsAPreset)
{
    tagCOUNTERVALUES values;
    values.nCounterStart = 5;
    tagPRESETDATA preset;
    // The blanks are dropped before the pattern goes into the preset, and the counter values are
    // copied into the preset with it.
    EXPECT_EQ(CheckPattern(CString(u"   <title>   "), values, &preset), EPatternCheck::Valid);
    EXPECT_EQ(GetPresetFormat(preset), CString(u"<title>"));
    EXPECT_EQ(preset.nCounterStart, 5);
    EXPECT_EQ(CheckPattern(CString(u"<genre>"), values, nullptr), EPatternCheck::Valid);
    // Plain text holding a colon is refused.
    EXPECT_EQ(CheckPattern(CString(u"AC:DC"), values, nullptr), EPatternCheck::Invalid);
    values.nCounterStart = 70000;
    // The pattern alone would pass; the out-of-range counter start makes the whole check invalid.
    EXPECT_EQ(CheckPattern(CString(u"<title>"), values, nullptr), EPatternCheck::Invalid);

    // A pattern longer than a preset holds is refused whole, never cut.
    values.nCounterStart = 0;
    const CString str256(std::u16string(256, u'a').c_str());
    // 256 characters fit. The 7-character token below makes 263, which gives TooLong.
    EXPECT_EQ(CheckPattern(str256, values, nullptr), EPatternCheck::Valid);
    EXPECT_EQ(CheckPattern(str256 + u"<title>", values, nullptr), EPatternCheck::TooLong);
    // Trimming comes before the length is measured, so 260 characters with four blanks still pass
    // as 256.
    EXPECT_EQ(CheckPattern(CString(u"  ") + str256 + u"  ", values, nullptr), EPatternCheck::Valid);
}

TEST(RenamePlanTest, SelectionEntersInListOrderWithItsPositions)
{
    CFileAssocData a;
    a.SetFolder(u"/A");
    a.m_strFileName = u"a.mp3";
    a.m_bStale = TRUE;
    // b is copied from a, stale flag included, so both records enter the engine stale.
    CFileAssocData b = a;
    b.SetFolder(u"/B");
    CBusyState busy;
    CAutoRename engine(busy);
    // An entry without a record still takes its position.
    AddSelectedRecords(engine, {&a, nullptr, &b});
    // Three entries give two items. The null entry is skipped but uses up position 1, so b gets
    // index 2.
    ASSERT_EQ(engine.GetCount(), 2);
    EXPECT_EQ(engine.GetItem(0)->pRecord, &a);
    EXPECT_EQ(engine.GetItem(0)->nIndex, 0);
    EXPECT_EQ(engine.GetItem(1)->nIndex, 2);
    // Adding the records clears each one's stale flag.
    EXPECT_FALSE(a.m_bStale);
    EXPECT_FALSE(b.m_bStale);
}

TEST(RenamePlanTest, EachNameShowsItsMark)
{
    tagRENAMEITEM item;
    item.bCanRename = TRUE;
    item.bAllFields = TRUE;
    // Renamable with every field filled shows READY; renamable with a field missing shows PARTIAL;
    // not renamable (here also with a field missing) shows CLASH.
    EXPECT_EQ(GetNewNameImage(item), RENAME_IMAGE_READY);
    item.bAllFields = FALSE;
    EXPECT_EQ(GetNewNameImage(item), RENAME_IMAGE_PARTIAL);
    item.bCanRename = FALSE;
    EXPECT_EQ(GetNewNameImage(item), RENAME_IMAGE_CLASH);
}

TEST(RenamePlanTest, AlteredNamesAreTrimmedAndRefuseTheCharactersNamesCannotHold)
{
    CString strName;
    EXPECT_EQ(CheckAlteredName(CString(u"   x.mp3  "), &strName), EAlteredName::Valid);
    EXPECT_EQ(strName, CString(u"x.mp3"));
    // A name made only of blanks, tab included, is reported as Blank, not as Valid.
    EXPECT_EQ(CheckAlteredName(CString(u" \t "), &strName), EAlteredName::Blank);
    // Each of these nine characters is refused. The streamed name shows which case failed.
    for (const char16_t* pszName : {u"a\\b.mp3", u"a/b.mp3", u"a:b.mp3", u"a*b.mp3", u"a?b.mp3",
                                    u"a\"b.mp3", u"a<b.mp3", u"a>b.mp3", u"a|b.mp3"})
        EXPECT_EQ(CheckAlteredName(CString(pszName)), EAlteredName::IllegalCharacter)
            << CString(pszName).ToUtf8();
}
