#include "editor/CsvTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Table = std::vector<std::vector<std::string>>;

Table ToTable(const std::vector<CsvRow>& arrRows)
{
    Table table;
    for (const CsvRow& row : arrRows)
    {
        table.emplace_back();
        for (const CString& strField : row)
            table.back().push_back(strField.ToUtf8());
    }
    return table;
}

std::vector<CsvRow> FromTable(const Table& table)
{
    std::vector<CsvRow> arrRows;
    for (const auto& row : table)
    {
        arrRows.emplace_back();
        for (const std::string& str : row)
            arrRows.back().push_back(CString::FromUtf8(str));
    }
    return arrRows;
}

// The rows read from the bytes, expected to be readable.
Table Read(const std::string& strBytes)
{
    std::vector<CsvRow> arrRows;
    CString strError;
    EXPECT_TRUE(ReadCsv(strBytes, arrRows, strError)) << strError.ToUtf8();
    EXPECT_TRUE(strError.IsEmpty());
    return ToTable(arrRows);
}

// The reason the bytes cannot be read.
std::string Refusal(const std::string& strBytes)
{
    std::vector<CsvRow> arrRows = {{u"old"}};
    CString strError;
    EXPECT_FALSE(ReadCsv(strBytes, arrRows, strError));
    EXPECT_TRUE(arrRows.empty());
    return strError.ToUtf8();
}

} // namespace

TEST(CsvTableTest, WritesWithTheMarkAndQuotesOnlyWhereNeeded)
{
    const Table table = {
        {"plain", "a,b", "say \"hi\"", "two\r\nlines", " lead", "trail ", "in side", ""},
        {"a;b", "tab\there", "lf\nonly"},
        {""},
        {}};
    EXPECT_EQ(WriteCsv(FromTable(table)), "\xEF\xBB\xBF"
                                          "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\r\nlines\","
                                          "\" lead\",\"trail \",in side,\r\n"
                                          "\"a;b\",\"tab\there\",\"lf\nonly\"\r\n"
                                          "\"\"\r\n"
                                          "\r\n");
    EXPECT_EQ(WriteCsv({}), "\xEF\xBB\xBF");
    // A lone surrogate never makes invalid UTF-8.
    EXPECT_EQ(WriteCsv({{CString(u"a\xD800z")}}), "\xEF\xBB\xBF"
                                                  "a\xEF\xBF\xBDz\r\n");
}

TEST(CsvTableTest, AwkwardRowsSurviveARoundTrip)
{
    const Table table = {{"Title", "Artist", "Track"},
                         {"", "", ""},
                         {"\"", "\"\"", "\"\"\""},
                         {"Привет, мир", "🎵 emoji 🎶", "   "},
                         {"crlf\r\ninside", "cr\ronly", "lf\nonly"},
                         {""},
                         {},
                         {"last", ",", "; \t"}};
    EXPECT_EQ(Read(WriteCsv(FromTable(table))), table);
}

TEST(CsvTableTest, ReadsWhatSpreadsheetsWrite)
{
    // No mark, every kind of line end, a line break inside a field kept as written, an empty
    // line in the middle, a blank last line that is no row.
    EXPECT_EQ(Read("a,b\nc,d\re,\"f\r\ng\"\r\n\r\nh\n"),
              (Table{{"a", "b"}, {"c", "d"}, {"e", "f\r\ng"}, {}, {"h"}}));
    // The mark is skipped, a missing last line end and an empty last field are fine.
    EXPECT_EQ(Read("\xEF\xBB\xBF\"x\",y,"), (Table{{"x", "y", ""}}));
    // Text after a closing quote is kept; a quote inside an unquoted field is text.
    EXPECT_EQ(Read("\"ab\"cd,5\" disc\r\n"), (Table{{"abcd", "5\" disc"}}));
    EXPECT_EQ(Read(""), Table{});
    EXPECT_EQ(Read("\xEF\xBB\xBF\r\n\r\n"), Table{});
}

TEST(CsvTableTest, TakesSemicolonsOrTabsWhenTheFirstRowHasNoComma)
{
    EXPECT_EQ(Read("Title;Artist\r\n\"a;b\";c,d\r\n"),
              (Table{{"Title", "Artist"}, {"a;b", "c,d"}}));
    // A comma inside quotes does not count.
    EXPECT_EQ(Read("\"1,5\";x\r\n"), (Table{{"1,5", "x"}}));
    EXPECT_EQ(Read("Title\tArtist\r\na;b\tc\r\n"), (Table{{"Title", "Artist"}, {"a;b", "c"}}));
    // A comma anywhere in the first row keeps it.
    EXPECT_EQ(Read("a;b,c\r\n"), (Table{{"a;b", "c"}}));
}

TEST(CsvTableTest, RefusesInvalidUtf8AndAnOpenQuoteNamingTheLine)
{
    // A bad byte, an overlong form, a surrogate, a sequence cut at the end; the lines count
    // "\r\n", "\n" and "\r" as one line end each.
    EXPECT_EQ(Refusal("a\r\nb\nc\r\xC3("), "Line 4 is not UTF-8 text.");
    EXPECT_EQ(Refusal("\xC0\xAF"), "Line 1 is not UTF-8 text.");
    EXPECT_EQ(Refusal("ok\n\xED\xA0\x80"), "Line 2 is not UTF-8 text.");
    EXPECT_EQ(Refusal("ok\n\xF0\x9F\x8E"), "Line 2 is not UTF-8 text.");
    // Windows-1252 text, as an older spreadsheet might save it.
    EXPECT_EQ(Refusal("Title\r\nCaf\xE9\r\n"), "Line 2 is not UTF-8 text.");
    EXPECT_EQ(Refusal("a,b\r\n\"c\r\nd,e\r\n"),
              "The quoted field that begins in line 2 is not closed.");
}
