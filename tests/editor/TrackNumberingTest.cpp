#include "editor/TrackNumbering.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::vector<std::string> Numbered(const std::vector<CString>& arrFolders,
                                  const tagNUMBEROPTIONS& options)
{
    std::vector<std::string> arrTexts;
    for (const CString& str : NumberTracks(arrFolders, options))
        arrTexts.push_back(str.ToUtf8());
    return arrTexts;
}

tagNUMBEROPTIONS Options(int nStart, BOOL bWithTotal, BOOL bLeadingZero, BOOL bRestart = FALSE)
{
    tagNUMBEROPTIONS options;
    options.nStart = nStart;
    options.bWithTotal = bWithTotal;
    options.bLeadingZero = bLeadingZero;
    options.bRestartPerFolder = bRestart;
    return options;
}

} // namespace

TEST(TrackNumberingTest, NumbersTotalsAndZerosOverTheWholeRun)
{
    const std::vector<CString> arrThree(3, CString(u"/a"));
    EXPECT_EQ(Numbered(arrThree, Options(1, FALSE, FALSE)),
              (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(Numbered(arrThree, Options(1, TRUE, FALSE)),
              (std::vector<std::string>{"1/3", "2/3", "3/3"}));
    // At least two digits, even when the total has one.
    EXPECT_EQ(Numbered(arrThree, Options(1, TRUE, TRUE)),
              (std::vector<std::string>{"01/03", "02/03", "03/03"}));
    EXPECT_EQ(Numbered(arrThree, Options(1, FALSE, TRUE)),
              (std::vector<std::string>{"01", "02", "03"}));
    // The total counts from the first number: 8, 9, 10 of 10, zeros to the width of 10.
    EXPECT_EQ(Numbered(arrThree, Options(8, TRUE, TRUE)),
              (std::vector<std::string>{"08/10", "09/10", "10/10"}));
    // The width is the total's, shown or not.
    const auto arrHundred =
        Numbered(std::vector<CString>(100, CString(u"/a")), Options(1, FALSE, TRUE));
    EXPECT_EQ(arrHundred.front(), "001");
    EXPECT_EQ(arrHundred.back(), "100");
    // Past 999 when the run is long enough.
    EXPECT_EQ(Numbered(std::vector<CString>(2, CString(u"/a")), Options(999, TRUE, FALSE)),
              (std::vector<std::string>{"999/1000", "1000/1000"}));
    EXPECT_TRUE(NumberTracks({}, Options(1, TRUE, TRUE)).empty());
}

TEST(TrackNumberingTest, RestartsPerFolderEvenWhenTheFoldersInterleave)
{
    // Folders compared exactly: "/A" is not "/a".
    const std::vector<CString> arrFolders = {u"/a", u"/b", u"/a", u"/A", u"/b", u"/a"};
    EXPECT_EQ(Numbered(arrFolders, Options(1, TRUE, FALSE, TRUE)),
              (std::vector<std::string>{"1/3", "1/2", "2/3", "1/1", "2/2", "3/3"}));
    EXPECT_EQ(Numbered(arrFolders, Options(5, TRUE, TRUE, TRUE)),
              (std::vector<std::string>{"05/07", "05/06", "06/07", "05/05", "06/06", "07/07"}));
    // Without the restart the folders are one run.
    EXPECT_EQ(Numbered(arrFolders, Options(1, TRUE, FALSE)),
              (std::vector<std::string>{"1/6", "2/6", "3/6", "4/6", "5/6", "6/6"}));
}
