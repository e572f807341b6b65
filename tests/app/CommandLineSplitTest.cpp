/*
 * Checks that SplitCommandLine breaks a Windows command line into the same arguments Windows
 * programs would see, with one departure: a quoted argument whose last character before the
 * closing quote is a backslash keeps that backslash and ends there. The Split helper builds a
 * CString from the UTF-16 text, splits it and copies each piece into a std::u16string, so every
 * check compares whole argument vectors.
 */
#include "app/CommandLineSplit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::vector<std::u16string> Split(const std::u16string& strLine)
{
    std::vector<std::u16string> args;
    for (const CString& strArg : SplitCommandLine(CString(strLine.c_str())))
        args.emplace_back(strArg.GetString());
    return args;
}

using Args = std::vector<std::u16string>;

} // namespace

TEST(CommandLineSplitTest, QuotedFolderWithTrailingBackslashIsThePath)
{
    // The command line reads tw.exe "C:\", where the usual rule would let the backslash escape the
    // quote; here it stays, giving C:\, and the quote closes the argument.
    EXPECT_EQ(Split(u"tw.exe \"C:\\\""), (Args{u"tw.exe", u"C:\\"}));
    EXPECT_EQ(Split(u"tw.exe \"C:\\\" -Install"), (Args{u"tw.exe", u"C:\\", u"-Install"}));
    EXPECT_EQ(Split(u"tw.exe \"D:\\My Music\\\"\t\"E:\\\""),
              (Args{u"tw.exe", u"D:\\My Music\\", u"E:\\"}));
    // The selection of the context menu: one quoted argument, "|"-joined.
    EXPECT_EQ(Split(u"tw.exe \"C:\\m\\a.mp3|D:\\\""), (Args{u"tw.exe", u"C:\\m\\a.mp3|D:\\"}));
    // Escaped as Windows programs escape it, the root stays the root.
    EXPECT_EQ(Split(u"tw.exe \"C:\\\\\""), (Args{u"tw.exe", u"C:\\"}));
    EXPECT_EQ(Split(u"tw.exe \"\\\\server\\share\\\""), (Args{u"tw.exe", u"\\\\server\\share\\"}));
}

TEST(CommandLineSplitTest, SplitsAsWindowsProgramsDo)
{
    EXPECT_EQ(Split(u"\"C:\\Program Files\\Tagwright\\tw.exe\" a.mp3  b.mp3 "),
              (Args{u"C:\\Program Files\\Tagwright\\tw.exe", u"a.mp3", u"b.mp3"}));
    EXPECT_EQ(Split(u"tw.exe"), (Args{u"tw.exe"}));
    EXPECT_EQ(Split(u"tw.exe \"\" x"), (Args{u"tw.exe", u"", u"x"}));
    EXPECT_EQ(Split(u"tw.exe a\\\\b c\\d"), (Args{u"tw.exe", u"a\\\\b", u"c\\d"}));
    EXPECT_EQ(Split(u"tw.exe \"a b\"c d"), (Args{u"tw.exe", u"a bc", u"d"}));
    // A quote inside an argument, escaped or doubled.
    EXPECT_EQ(Split(u"tw.exe \"a\\\"b\" a\\\"b \"x\"\"y\""),
              (Args{u"tw.exe", u"a\"b", u"a\"b", u"x\"y"}));
    // Four backslashes before a quote become two, and the quote opens quoting, so a\\\\"b c" gives
    // a\\b c as one argument.
    EXPECT_EQ(Split(u"tw.exe a\\\\\\\\\"b c\""), (Args{u"tw.exe", u"a\\\\b c"}));
}

TEST(CommandLineSplitTest, NamesOutsideTheAnsiCodePageSurvive)
{
    const std::u16string strPath = u"C:\\Музыка\\音楽\\\U0001F3B5 a.mp3";
    EXPECT_EQ(Split(u"tw.exe \"" + strPath + u"|C:\\Музыка\\\""),
              (Args{u"tw.exe", strPath + u"|C:\\Музыка\\"}));
}
