/*
 * Tests FormatName, which builds a file name from a pattern of angle-bracket tokens and a record's
 * fields, keeps the original extension and reports whether every token had a value. Tests
 * CAutoRename, which groups added records by folder, plans a name for each from a preset and marks
 * names that clash within a folder or with a file already on disk. Records are built in memory; in
 * the planning tests the fixture owns each record and hands it to the engine with its selection
 * index.
 */
#include "app/BusyState.h"
#include "browser/FileAssocData.h"
#include "rename/AutoRename.h"

#include <gtest/gtest.h>

#include "fixtures/FileBytes.h"
#include "fixtures/TempDir.h"

namespace
{

// A made-up folder: the formatting tests depend only on the file name and the fields each test
// sets.
CFileAssocData Record(const char16_t* pszFileName)
{
    CFileAssocData record;
    record.SetFolder(u"/nonexistent-folder");
    record.m_strFileName = pszFileName;
    return record;
}

struct Named
{
    CString strName;
    BOOL bAllFields;
};

Named Format(const CFileAssocData& record, const char16_t* pszFormat, LONGLONG nCounter = 0,
             int nLeadingZeros = 3)
{
    // Starts from a non-empty name, so the tests see that FormatName replaces it, even with an
    // empty name when the pattern is in error.
    Named result{CString(u"unchanged"), FALSE};
    result.bAllFields =
        FormatName(result.strName, record, CString(pszFormat), nCounter, nLeadingZeros);
    return result;
}

} // namespace

TEST(FormatNameTest, CounterIsPaddedToTheLeadingZerosButNeverCut)
{
    CFileAssocData record = Record(u"a.mp3");
    record.m_strTitle = u"Intro";
    // 0 padded to three digits gives 000; 12345 is longer than three digits and stays whole, as
    // does 123456 against five. The default call uses counter 0 and padding 3.
    EXPECT_EQ(Format(record, u"<counter> <title>", 0, 3).strName, CString(u"000 Intro.mp3"));
    EXPECT_EQ(Format(record, u"<counter>", 12345, 3).strName, CString(u"12345.mp3"));
    EXPECT_EQ(Format(record, u"<counter>", 7, 1).strName, CString(u"7.mp3"));
    EXPECT_EQ(Format(record, u"<counter>", 42, 5).strName, CString(u"00042.mp3"));
    EXPECT_EQ(Format(record, u"<counter>", 123456, 5).strName, CString(u"123456.mp3"));
    EXPECT_TRUE(Format(record, u"<counter>").bAllFields); // the counter is never missing
}

TEST(FormatNameTest, EveryFieldIsInsertedUnchanged)
{
    CFileAssocData record = Record(u"old name.mp3");
    record.m_strTitle = u"T*tle?";
    record.m_strAlbum = u"Alb";
    record.m_strArtist = u"Art";
    record.m_nTrack = 7;
    record.m_strYear = u"1999";
    record.m_strGenre = u"Rock";
    record.m_strComment = u"not a token";
    // Only the original extension is added back after the formatted text.
    const Named named =
        Format(record, u"<filename>|<title>|<album>|<artist>|<track>|<year>|<genre>");
    // <filename> gives the name without its extension; characters such as * and ? are inserted as
    // they are, and the comment field has no token.
    EXPECT_EQ(named.strName, CString(u"old name|T*tle?|Alb|Art|7|1999|Rock.mp3"));
    EXPECT_TRUE(named.bAllFields);
}

TEST(FormatNameTest, OnlyTheLastFullStopSplitsAndTheExtensionKeepsItsCase)
{
    const CFileAssocData record = Record(u"Song.Live.MP3");
    // The base is Song.Live, and the extension .MP3 is kept as written.
    EXPECT_EQ(Format(record, u"<filename>-x").strName, CString(u"Song.Live-x.MP3"));
}

TEST(FormatNameTest, ANameWithoutFullStopGetsNoExtension)
{
    const CFileAssocData record = Record(u"noext");
    // With no full stop the whole name is the base, and nothing is appended.
    EXPECT_EQ(Format(record, u"<filename>!").strName, CString(u"noext!"));
}

TEST(FormatNameTest, MissingValuesInsertNothingAndMarkTheName)
{
    CFileAssocData record = Record(u"a.mp3");
    record.m_strArtist = u"Artist";
    Named named = Format(record, u"<artist> - <title>");
    // The empty title leaves only the literal text around it, followed by the extension.
    EXPECT_EQ(named.strName, CString(u"Artist - .mp3"));
    EXPECT_FALSE(named.bAllFields);

    // Each of these fields is unset in this record, so each token on its own marks the name as
    // incomplete.
    for (const char16_t* pszToken : {u"<title>", u"<album>", u"<year>", u"<genre>", u"<track>"})
        EXPECT_FALSE(Format(record, pszToken).bAllFields) << CString(pszToken).ToUtf8();
    // A negative track number counts as missing too, while 7 in the earlier test was inserted as
    // 7.
    record.m_nTrack = -3;
    named = Format(record, u"x<track>");
    EXPECT_EQ(named.strName, CString(u"x.mp3"));
    EXPECT_FALSE(named.bAllFields);

    // An empty base name counts as missing.
    named = Format(Record(u".mp3"), u"<filename>a");
    EXPECT_EQ(named.strName, CString(u"a.mp3"));
    EXPECT_FALSE(named.bAllFields);
}

TEST(FormatNameTest, ANameNoTokenGaveAValueIsTold)
{
    // FormatName's optional sixth argument reports when not one token produced a value.
    const auto NoValue = [](const CFileAssocData& record, const char16_t* pszFormat)
    {
        CString strName;
        BOOL bNoValue = FALSE;
        FormatName(strName, record, CString(pszFormat), 0, 3, &bNoValue);
        return bNoValue;
    };
    CFileAssocData record = Record(u"a.mp3");
    // Artist, album and title are all empty in this record.
    EXPECT_TRUE(NoValue(record, u"<artist> - <album> - <title>"));
    EXPECT_TRUE(NoValue(Record(u".mp3"), u"<filename><title>"));
    // A counter, the old name or one field of value makes a name of its own.
    EXPECT_FALSE(NoValue(record, u"<counter> <title>"));
    EXPECT_FALSE(NoValue(record, u"<filename> - <title>"));
    record.m_strArtist = u"Artist";
    EXPECT_FALSE(NoValue(record, u"<artist> - <title>"));
    // Without tokens the rule has nothing to go by.
    EXPECT_FALSE(NoValue(record, u"fixed"));
}

TEST(FormatNameTest, PatternErrorsLeaveTheNameEmpty)
{
    const CFileAssocData record = Record(u"a.mp3");
    // Tokens are case sensitive and cannot nest, a stray > is an error, and so is an unknown token
    // name; each case leaves an empty name and FALSE.
    for (const char16_t* pszFormat : {u"<Title>", u"a<b<title>>", u"x>y", u"<nothing>"})
    {
        const Named named = Format(record, pszFormat);
        EXPECT_TRUE(named.strName.IsEmpty()) << CString(pszFormat).ToUtf8();
        EXPECT_FALSE(named.bAllFields);
    }
}

TEST(FormatNameTest, ATokenNeverClosedDropsTheRestOfThePattern)
{
    // The unclosed <title is dropped without counting as a missing value, so bAllFields stays
    // TRUE.
    const Named named = Format(Record(u"a.mp3"), u"ab<title");
    EXPECT_EQ(named.strName, CString(u"ab.mp3"));
    EXPECT_TRUE(named.bAllFields);
    // Only the extension is left.
    EXPECT_EQ(Format(Record(u"a.mp3"), u"<title").strName, CString(u".mp3"));
}

// ---------------------------------------------------------------------------------------------
// Planning

namespace
{

class CPlanTest : public ::testing::Test
{
protected:
    // Records are held by unique_ptr, so the raw pointers given to the engine stay valid as the
    // vector grows; each record gets the next selection index.
    CFileAssocData* Add(const CString& strFolder, const char16_t* pszFileName,
                        const char16_t* pszTitle = u"")
    {
        auto pRecord = std::make_unique<CFileAssocData>();
        pRecord->SetFolder(strFolder);
        pRecord->m_strFileName = pszFileName;
        pRecord->m_strTitle = pszTitle;
        m_records.push_back(std::move(pRecord));
        m_engine.AddRecord(m_records.back().get(), m_nNext++);
        return m_records.back().get();
    }

    std::vector<CString> Names() const
    {
        std::vector<CString> names;
        for (int i = 0; i < m_engine.GetCount(); ++i)
            names.push_back(m_engine.GetItem(i)->strNewName);
        return names;
    }

    std::vector<BOOL> CanRename() const
    {
        std::vector<BOOL> flags;
        for (int i = 0; i < m_engine.GetCount(); ++i)
            flags.push_back(m_engine.GetItem(i)->bCanRename);
        return flags;
    }

    Fixtures::CTempDir m_dirA;
    Fixtures::CTempDir m_dirB;
    CBusyState m_busy;
    // m_busy is declared before the engine, so it exists when the engine is constructed with it.
    CAutoRename m_engine{m_busy};
    std::vector<std::unique_ptr<CFileAssocData>> m_records;
    int m_nNext = 0;
};

} // namespace

TEST_F(CPlanTest, FilesOfOneFolderAreKeptTogetherInSelectionOrder)
{
    CFileAssocData* pA1 = Add(m_dirA.StrPath(), u"1.mp3");
    CFileAssocData* pB1 = Add(m_dirB.StrPath(), u"1.mp3");
    CFileAssocData* pA2 = Add(m_dirA.StrPath(), u"2.mp3");
    CFileAssocData* pB2 = Add(m_dirB.StrPath(), u"2.mp3");
    // The index is used up even though the null record is skipped, so the count stays 4.
    m_engine.AddRecord(nullptr, m_nNext++); // an item without a record adds nothing
    ASSERT_EQ(m_engine.GetCount(), 4);
    // Items are grouped by folder: A's files first in selection order, then B's. nIndex keeps each
    // item's selection position, 2 for A2 and 1 for B1.
    EXPECT_EQ(m_engine.GetItem(0)->pRecord, pA1);
    EXPECT_EQ(m_engine.GetItem(1)->pRecord, pA2);
    EXPECT_EQ(m_engine.GetItem(2)->pRecord, pB1);
    EXPECT_EQ(m_engine.GetItem(3)->pRecord, pB2);
    EXPECT_EQ(m_engine.GetItem(1)->nIndex, 2);
    EXPECT_EQ(m_engine.GetItem(2)->nIndex, 1);
    // An index outside 0 to GetCount() - 1 gives null.
    EXPECT_EQ(m_engine.GetItem(4), nullptr);
    EXPECT_EQ(m_engine.GetItem(-1), nullptr);
    EXPECT_STREQ(m_engine.GetRuntimeClassName(), "CAutoRename");
}

TEST_F(CPlanTest, CounterRestartsInEachFolder)
{
    Add(m_dirA.StrPath(), u"1.mp3");
    Add(m_dirB.StrPath(), u"1.mp3");
    Add(m_dirA.StrPath(), u"2.mp3");
    // With a counter starting at 1 and rising by 2 within each folder, A's two files get 1 and 3,
    // and B's file starts again at 1. Names() lists the items in folder order A1, A2, B1.
    ASSERT_TRUE(m_engine.PlanNames(MakePreset(u"<counter>", 1, 2, 1, TRUE)));
    EXPECT_EQ(Names(), (std::vector<CString>{u"1.mp3", u"3.mp3", u"1.mp3"}));
}

TEST_F(CPlanTest, CounterFollowsTheSelectionWithoutRestart)
{
    Add(m_dirA.StrPath(), u"1.mp3");
    Add(m_dirB.StrPath(), u"1.mp3");
    Add(m_dirA.StrPath(), u"2.mp3");
    // Without a restart the counter follows the selection index: A1 at index 0 gets 1, B1 at index
    // 1 gets 3 and A2 at index 2 gets 5, listed in folder order.
    ASSERT_TRUE(m_engine.PlanNames(MakePreset(u"<counter>", 1, 2, 1, FALSE)));
    EXPECT_EQ(Names(), (std::vector<CString>{u"1.mp3", u"5.mp3", u"3.mp3"}));
}

TEST_F(CPlanTest, CounterRestartKeepsTheRunningValueWithinAFolder)
{
    Add(m_dirA.StrPath(), u"x.mp3", u"t");
    Add(m_dirB.StrPath(), u"y.mp3", u"t");
    Add(m_dirA.StrPath(), u"z.mp3", u"t");
    ASSERT_TRUE(m_engine.PlanNames(MakePreset(u"<counter> <title>", 0, 1, 3, TRUE)));
    // Starting at 0 with three-digit padding, A's files get 000 and 001 while B's file starts over
    // at 000. The equal names lie in different folders, so all three can be renamed.
    EXPECT_EQ(Names(), (std::vector<CString>{u"000 t.mp3", u"001 t.mp3", u"000 t.mp3"}));
    EXPECT_EQ(CanRename(), (std::vector<BOOL>{TRUE, TRUE, TRUE}));
}

TEST_F(CPlanTest, AnInvalidPresetPlansNothing)
{
    Add(m_dirA.StrPath(), u"1.mp3");
    // A pattern with a colon is refused, and so is 6 in the place where 3 gave three-digit padding
    // above.
    EXPECT_FALSE(m_engine.PlanNames(MakePreset(u"a:b")));
    EXPECT_FALSE(m_engine.PlanNames(MakePreset(u"<title>", 0, 1, 6)));
    // A refused preset leaves the planned name empty.
    EXPECT_TRUE(m_engine.GetItem(0)->strNewName.IsEmpty());
}

TEST_F(CPlanTest, EqualNamesInOneFolderMarkOnlyTheLaterUntilConflictsAreUpdated)
{
    Add(m_dirA.StrPath(), u"1.mp3", u"Same");
    Add(m_dirA.StrPath(), u"2.mp3", u"SAME");
    Add(m_dirB.StrPath(), u"3.mp3", u"same"); // another folder: no clash
    // Titles that differ only in case give names that clash within folder A.
    ASSERT_TRUE(m_engine.PlanNames(MakePreset(u"<title>")));
    // PlanNames marks only the later of the two, yet IsDuplicateName finds the clash from the
    // first item's side as well.
    EXPECT_EQ(CanRename(), (std::vector<BOOL>{TRUE, FALSE, TRUE}));
    EXPECT_TRUE(m_engine.IsDuplicateName(m_engine.GetItem(0)));
    EXPECT_FALSE(m_engine.IsDuplicateName(m_engine.GetItem(2)));

    // UpdateConflicts rechecks every item and marks both.
    m_engine.UpdateConflicts();
    EXPECT_EQ(CanRename(), (std::vector<BOOL>{FALSE, FALSE, TRUE}));

    // Altering the first name to a unique one frees both.
    m_engine.GetItem(0)->strNewName = u"Other.mp3";
    m_engine.UpdateConflicts();
    EXPECT_EQ(CanRename(), (std::vector<BOOL>{TRUE, TRUE, TRUE}));
}

TEST_F(CPlanTest, FolderCaseDoesNotHideAClash)
{
    Add(m_dirA.StrPath(), u"1.mp3", u"x");
    CFileAssocData* pOther = Add(m_dirA.StrPath(), u"2.mp3", u"x");
    // The second record's folder is the same path written in upper case.
    pOther->SetFolder(CString(pOther->GetFolder()).MakeUpper());
    ASSERT_TRUE(m_engine.PlanNames(MakePreset(u"<title>")));
    EXPECT_TRUE(m_engine.IsDuplicateName(m_engine.GetItem(0)));
}

TEST_F(CPlanTest, ExistingFilesBlockTheNameWhateverItsCase)
{
    Fixtures::WriteFileBytes(m_dirA.PathOf("a.mp3"), {1});
    Fixtures::WriteFileBytes(m_dirA.PathOf("Taken.mp3"), {1});
    Add(m_dirA.StrPath(), u"a.mp3", u"a");     // planned name is its own name
    Add(m_dirA.StrPath(), u"b.mp3", u"TAKEN"); // differs from an existing file only in case
    Add(m_dirA.StrPath(), u"c.mp3", u"Free");
    Add(m_dirA.StrPath(), u"d.mp3", u"T*n.mp"); // no wildcard matching here
    // Names already on disk are compared without case and without wildcards: a.mp3 and TAKEN.mp3
    // are blocked, while Free.mp3 and T*n.mp.mp3 are not.
    ASSERT_TRUE(m_engine.PlanNames(MakePreset(u"<title>")));
    EXPECT_EQ(CanRename(), (std::vector<BOOL>{FALSE, FALSE, TRUE, TRUE}));
    EXPECT_TRUE(m_engine.NameExists(m_engine.GetItem(0)));
    EXPECT_TRUE(m_engine.NameExists(m_engine.GetItem(1)));
    EXPECT_FALSE(m_engine.NameExists(m_engine.GetItem(2)));
}

TEST_F(CPlanTest, AnEmptyNameCanNeverBeUsed)
{
    // No extension and an empty title leave nothing to name the file with.
    Add(m_dirA.StrPath(), u"noext", u"");
    ASSERT_TRUE(m_engine.PlanNames(MakePreset(u"<title>")));
    EXPECT_TRUE(m_engine.GetItem(0)->strNewName.IsEmpty());
    EXPECT_FALSE(m_engine.GetItem(0)->bCanRename);
    EXPECT_FALSE(m_engine.GetItem(0)->bAllFields);
}

TEST_F(CPlanTest, ReplanningStartsFromNoNames)
{
    Add(m_dirA.StrPath(), u"1.mp3", u"x");
    Add(m_dirA.StrPath(), u"2.mp3", u"x");
    ASSERT_TRUE(m_engine.PlanNames(MakePreset(u"<title>")));
    // The second plan does not treat the first plan's names as taken; it marks only the later
    // duplicate, just as the first plan did.
    ASSERT_TRUE(m_engine.PlanNames(MakePreset(u"<title>")));
    EXPECT_EQ(CanRename(), (std::vector<BOOL>{TRUE, FALSE}));
}
