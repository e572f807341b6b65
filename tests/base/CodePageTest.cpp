/*
 * Tests CodePage's conversions between code-page bytes and wide strings. The ANSI page behaves as
 * Windows-1252 in both directions, and every nonzero byte survives a round trip. A flag reports
 * whether a default character had to be used. Bounded encoding drops whole characters only, never
 * part of one. Bad UTF-8 and lone surrogates become replacement characters, and CConverter objects
 * handle chosen pages in both directions.
 */
#include "base/CodePage.h"

#include <gtest/gtest.h>

using namespace CodePage;

TEST(CodePageTest, AnsiIsWindows1252BothWays)
{
    const std::string bytes = "Caf\xE9 \x80 \x93quote\x94 \x9F";
    const CString text = ToWide(CP_ACP, bytes);
    EXPECT_EQ(text, CString(u"Café € “quote” Ÿ"));
    EXPECT_EQ(FromWide(CP_ACP, text), bytes);
}

TEST(CodePageTest, EveryAnsiByteSurvivesARoundTrip)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    // This starts true so the test shows that FromWide clears it when every character maps; the
    // zero byte is left out of the string.
    bool bDefault = true;
    EXPECT_EQ(FromWide(CP_ACP, ToWide(CP_ACP, all), &bDefault), all);
    EXPECT_FALSE(bDefault);
}

TEST(CodePageTest, UnmappableCharactersBecomeTheDefaultCharacter)
{
    bool bDefault = false;
    // The CJK character and the emoji each yield a single '?', even though the emoji is a
    // surrogate pair.
    EXPECT_EQ(FromWide(CP_ACP, u"a\u4E2Db🎵c", &bDefault), "a?b?c");
    EXPECT_TRUE(bDefault);
}

TEST(CodePageTest, BoundedConversionNeverSplitsACharacter)
{
    EXPECT_EQ(FromWideBounded(CP_ACP, u"abcdef", 4), "abcd");
    // "é" takes two bytes in UTF-8: it does not fit in the last byte and is left out whole.
    EXPECT_EQ(FromWideBounded(CP_UTF8, u"abcé", 4), "abc");
    // The emoji needs four UTF-8 bytes, six in all together with "ab": with a limit of five it is
    // dropped, and with six it fits.
    EXPECT_EQ(FromWideBounded(CP_UTF8, u"ab🎵", 5), "ab");
    EXPECT_EQ(FromWideBounded(CP_UTF8, u"ab🎵", 6), "ab\xF0\x9F\x8E\xB5");
    EXPECT_EQ(FromWideBounded(CP_ACP, u"abc", 0), "");
}

TEST(CodePageTest, InvalidUtf8BecomesReplacementCharacters)
{
    EXPECT_EQ(Utf8ToWide("a\xFF"
                         "b"),
              CString(u"a\uFFFDb"));
    EXPECT_EQ(Utf8ToWide("a\xC3"), CString(u"a\uFFFD"));                   // cut at the end
    EXPECT_EQ(Utf8ToWide("\xC3(x"), CString(u"\uFFFD(x"));                 // bad continuation kept
    EXPECT_EQ(Utf8ToWide("\xC0\xAF"), CString(u"\uFFFD\uFFFD"));           // overlong
    EXPECT_EQ(Utf8ToWide("\xED\xA0\x80"), CString(u"\uFFFD\uFFFD\uFFFD")); // surrogate
    // Each of the four bytes becomes its own replacement unit, which gives a length of 4.
    EXPECT_EQ(Utf8ToWide("\xF4\x90\x80\x80").GetLength(), 4);              // past U+10FFFF
    EXPECT_EQ(Utf8ToWide("\xE2\x82\xAC\xF0\x9F\x8E\xB5"), CString(u"€🎵"));
}

TEST(CodePageTest, LoneSurrogatesEncodeAsReplacement)
{
    // A high surrogate followed by a plain letter has no pair.
    const char16_t lone[] = {u'a', 0xD800, u'b', 0};
    EXPECT_EQ(WideToUtf8(lone), "a\xEF\xBF\xBD"
                                "b");
}

TEST(CodePageTest, ChosenPagesConvertBothWaysThroughOneConverter)
{
    const CConverter koi8(20866);
    EXPECT_EQ(koi8.ToWide("\xEB\xC9\xCE\xCF"), CString(u"Кино"));
    EXPECT_EQ(koi8.FromWide(u"Кино"), "\xEB\xC9\xCE\xCF");
    const CConverter sjis(932);
    EXPECT_EQ(sjis.ToWide("\x93\xFA\x96\x7B"
                          "a"),
              CString(u"日本a"));
    // A lead byte without its trail byte reads as one replacement character.
    EXPECT_EQ(sjis.ToWide("a\x93"), CString(u"a\uFFFD"));
    bool bDefault = false;
    EXPECT_EQ(sjis.FromWide(u"日本", &bDefault), "\x93\xFA\x96\x7B");
    EXPECT_FALSE(bDefault);
    // bDefault is still false from the check above, so this shows that the call sets it; é and the
    // emoji each give one '?'.
    EXPECT_EQ(CConverter(1251).FromWide(u"Кé€🎵", &bDefault), "\xCA?\x88?");
    EXPECT_TRUE(bDefault);
    // Two-byte characters never half fit.
    EXPECT_EQ(sjis.FromWideBounded(u"a日本", 4), "a\x93\xFA");
}
