#include "editor/TextReplace.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace
{

std::string Replace(std::vector<tagREPLACEPAIR> arrPairs, const char* pszUtf8, BOOL bRegex,
                    BOOL bMatchCase = FALSE, BOOL bWholeWords = FALSE)
{
    tagREPLACEOPTIONS options;
    options.bRegex = bRegex;
    options.bMatchCase = bMatchCase;
    options.bWholeWords = bWholeWords;
    const CTextReplacer replacer(std::move(arrPairs), options);
    EXPECT_TRUE(replacer.IsValid());
    return replacer.Apply(CString(pszUtf8)).ToUtf8();
}

} // namespace

TEST(TextReplaceTest, PlainTextWithCaseAndWholeWords)
{
    const char* pszText = "The theme of THE day";
    EXPECT_EQ("a ame of a day", Replace({{u"the", u"a"}}, pszText, FALSE));
    EXPECT_EQ("The ame of THE day", Replace({{u"the", u"a"}}, pszText, FALSE, TRUE));
    EXPECT_EQ("a theme of a day", Replace({{u"the", u"a"}}, pszText, FALSE, FALSE, TRUE));
    // Folding is Unicode's, and the replacement is literal.
    EXPECT_EQ("Straße $1$& [x]",
              Replace({{u"ärger", u"$1$&"}, {u"σοφός", u"[x]"}}, "Straße ÄRGER ΣΟΦΌΣ", FALSE));
    // Letters of any script make a word; only ends that are word characters are checked; a
    // match refused as part of a word does not hide one starting inside it.
    EXPECT_EQ("Überall x-all", Replace({{u"über", u"x"}}, "Überall über-all", FALSE, FALSE, TRUE));
    EXPECT_EQ("a – b", Replace({{u" - ", u" – "}}, "a - b", FALSE, FALSE, TRUE));
    EXPECT_EQ("aaa x", Replace({{u"aa", u"x"}}, "aaa aa", FALSE, FALSE, TRUE));
    EXPECT_EQ("straß x", Replace({{u"stra", u"x"}}, "straß stra", FALSE, FALSE, TRUE));
}

TEST(TextReplaceTest, RegexWithGroupsCaseAndWholeWords)
{
    EXPECT_EQ("Title - Artist", Replace({{u"(.*) - (.*)", u"$2 - $1"}}, "Artist - Title", TRUE));
    // Greedy as ECMAScript is: the first group takes all it can.
    EXPECT_EQ("Title - Artist - X",
              Replace({{u"(.*) - (.*)", u"$2 - $1"}}, "Artist - X - Title", TRUE));
    // $& and $$; a missing group is empty; $0 and other dollars are literal.
    EXPECT_EQ("Track [12] $ $0 $x", Replace({{u"\\d+", u"[$&] $$ $7$0 $x"}}, "Track 12", TRUE));
    // Without bMatchCase any script matches in either case, ranges too; the groups keep the
    // case of the text; escapes keep their meaning.
    EXPECT_EQ("x x x x 123", Replace({{u"straße|ärger|ΣΟΦΌΣ", u"x"}, {u"[a-z]+", u"x"}},
                                     "STRAẞE Ärger σοφός ABC 123", TRUE));
    EXPECT_EQ("<ÄRGER>", Replace({{u"(ärger)", u"<$1>"}}, "ÄRGER", TRUE));
    EXPECT_EQ("Ab_Cd", Replace({{u"\\W+", u"_"}}, "Ab -Cd", TRUE));
    EXPECT_EQ("ABC x", Replace({{u"[a-z]+", u"x"}}, "ABC def", TRUE, TRUE));
    // Whole words with letters beyond ASCII; characters outside the BMP come back intact.
    EXPECT_EQ("cats dog concat", Replace({{u"cat", u"dog"}}, "cats cat concat", TRUE, FALSE, TRUE));
    EXPECT_EQ("Ärger y über", Replace({{u"[a-z]+", u"y"}}, "Ärger x über", TRUE, TRUE, TRUE));
    EXPECT_EQ("😀y😀 𐐀", Replace({{u"x", u"y"}}, "😀x😀 𐐀", TRUE));
}

TEST(TextReplaceTest, PairsApplyInOrderAndEmptyFindsAreSkipped)
{
    EXPECT_EQ("cc", Replace({{u"a", u"b"}, {u"", u"z"}, {u"b", u"c"}}, "ab", FALSE));
    EXPECT_EQ("cc", Replace({{u"a", u"b"}, {u"", u"z"}, {u"b", u"c"}}, "ab", TRUE));
}

TEST(TextReplaceTest, InvalidPatternsAreReportedAndChangeNothing)
{
    tagREPLACEOPTIONS options;
    options.bRegex = TRUE;
    const CTextReplacer replacer({{u"ok", u"x"}, {u"(unclosed", u"y"}, {u"[a", u"z"}}, options);
    EXPECT_FALSE(replacer.IsValid());
    EXPECT_EQ(1, replacer.GetInvalidPair());
    EXPECT_EQ(u"Unmatched ( or )", replacer.GetError());
    EXPECT_EQ(u"ok (unclosed", replacer.Apply(u"ok (unclosed"));

    EXPECT_EQ(u"Unmatched [ or ]", CTextReplacer({{u"[a", u""}}, options).GetError());
    EXPECT_EQ(u"Nothing to repeat before *, +, ? or {",
              CTextReplacer({{u"*a", u""}}, options).GetError());
    EXPECT_EQ(u"Unsupported group (?...)", CTextReplacer({{u"(?<n>a)", u""}}, options).GetError());

    // The same texts are fine as plain text.
    options.bRegex = FALSE;
    const CTextReplacer plain({{u"(unclosed", u"y"}}, options);
    EXPECT_TRUE(plain.IsValid());
    EXPECT_EQ(-1, plain.GetInvalidPair());
    EXPECT_EQ(u"", plain.GetError());
    EXPECT_EQ(u"ok y", plain.Apply(u"ok (unclosed"));

    // Texts too long for the recursive matcher are left alone.
    options.bRegex = TRUE;
    const CString strLong(u'a', CTextReplacer::REGEX_TEXT_LIMIT + 1);
    EXPECT_EQ(strLong, CTextReplacer({{u"(a|b)*", u"x"}}, options).Apply(strLong));
}

TEST(TextReplaceTest, EmptyMatchesFollowRegexReplace)
{
    // Once at each place where nothing longer starts, as std::regex_replace does.
    EXPECT_EQ("-a-b--c-", Replace({{u"x*", u"-"}}, "abxc", TRUE));
    EXPECT_EQ(std::regex_replace(std::string("abxc"), std::regex("x*"), "-"), "-a-b--c-");
    EXPECT_EQ("The Song (Live)", Replace({{u"^", u"The "}, {u"$", u" (Live)"}}, "Song", TRUE));
    EXPECT_EQ("", Replace({{u"x*", u""}}, "", TRUE));
    // With whole words, never inside a word.
    EXPECT_EQ("-ab- -cd-", Replace({{u"x*", u"-"}}, "ab cd", TRUE, FALSE, TRUE));
}
