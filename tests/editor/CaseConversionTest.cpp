#include "editor/CaseConversion.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

std::string Convert(const char* pszUtf8, ECaseMode mode, BOOL bKeepInnerCapitals = TRUE)
{
    tagCASEOPTIONS options;
    options.mode = mode;
    options.arrKeptWords = GetDefaultKeptWords();
    options.bKeepInnerCapitals = bKeepInnerCapitals;
    return ConvertCase(CString(pszUtf8), options).ToUtf8();
}

} // namespace

TEST(CaseConversionTest, LowerAndUpperConvertEveryLetterOfEveryScript)
{
    EXPECT_EQ("straße über äpfel", Convert("STRAẞE ÜBER Äpfel", ECaseMode::Lower));
    EXPECT_EQ("STRASSE ÜBER ÄPFEL", Convert("Straße über Äpfel", ECaseMode::Upper));
    EXPECT_EQ("ПРИВЕТ, МИР", Convert("Привет, мир", ECaseMode::Upper));
    EXPECT_EQ("ʼN FI FFL", Convert("ŉ ﬁ ﬄ", ECaseMode::Upper));
    // Σ ends a word as ς, also before punctuation, but not at the start or alone.
    EXPECT_EQ("οδός, σοφία, σ", Convert("ΟΔΌΣ, ΣΟΦΊΑ, Σ", ECaseMode::Lower));
    // Kept words and inner capitals do not hold in these modes.
    EXPECT_EQ("dj mccartney feat. ac/dc", Convert("DJ McCartney feat. AC/DC", ECaseMode::Lower));
    // Characters outside the BMP pass through; blanks stay exactly as they are.
    EXPECT_EQ("  a\t𝐀😀𐐀  ", Convert("  A\t𝐀😀𐐀  ", ECaseMode::Lower));
    EXPECT_EQ("  A\t𝐀😀𐐨  ", Convert("  a\t𝐀😀𐐨  ", ECaseMode::Upper));
    EXPECT_EQ("", Convert("", ECaseMode::Title));
    EXPECT_EQ(" \t  ", Convert(" \t  ", ECaseMode::Sentence));
}

TEST(CaseConversionTest, TitleCaseStartsWordsAfterBlanksAndWordStarts)
{
    EXPECT_EQ("The Beatles - Help!", Convert("THE BEATLES - HELP!", ECaseMode::Title));
    EXPECT_EQ("Rock-N-Roll (Live/Remix) [Mono] \"Best\" Of",
              Convert("rock-n-roll (live/remix) [mono] \"best\" of", ECaseMode::Title));
    EXPECT_EQ("Don't Stop «Me» 'Til 2nd", Convert("DON'T STOP «ME» 'TIL 2ND", ECaseMode::Title));
    EXPECT_EQ("Über Strasse  Äpfel", Convert("über STRASSE  äpfel", ECaseMode::Title, FALSE));
    EXPECT_EQ("Пётр И Волк", Convert("пётр и ВОЛК", ECaseMode::Title, FALSE));
    EXPECT_EQ("Ἀλέξης Σας Σ", Convert("ἀλέξης ΣΑΣ σ", ECaseMode::Title, FALSE));
    EXPECT_EQ("ǅemal", Convert("ǆemal", ECaseMode::Title));

    tagCASEOPTIONS options;
    options.strWordStarts = u"_";
    EXPECT_EQ(u"A_B C-d", ConvertCase(u"a_b c-d", options));
}

TEST(CaseConversionTest, KeptWordsWinInAnySpelling)
{
    EXPECT_EQ("Song (feat. DJ Shadow, MC Hammer) vs. Mr. T",
              Convert("song (FEAT. dj shadow, mc hammer) Vs. mr. t", ECaseMode::Title));
    EXPECT_EQ("Song ft. DJ's Crew, Part II, Rocky IV",
              Convert("song Ft. dj's crew, part ii, rocky iV", ECaseMode::Title));
    // Only whole words: no "DJ" in "Djembe", no "II" in "Hawaii"; "feat" without its dot is no
    // "feat.".
    EXPECT_EQ("Djembe Hawaii Feat Okay", Convert("djembe hawaii feat okay", ECaseMode::Title));
    EXPECT_EQ("Live on TV in the USA", Convert("live on tv in the usa", ECaseMode::Sentence));

    tagCASEOPTIONS options;
    options.arrKeptWords = {u"a", u"AC/DC", u"of the"};
    EXPECT_EQ(u"AC/DC Live At a Show of the Year",
              ConvertCase(u"ac/dc live at A show OF THE year", options));
}

TEST(CaseConversionTest, UnusualCapitalsAreLeftAloneWhenTheTextHasLowerCase)
{
    EXPECT_EQ("Paul McCartney - My iPhone O'Brien Ac/Dc's deadmau5 U2 Run Away",
              Convert("paul McCartney - my iPhone O'Brien AC/DC's deadmau5 U2 RUN AWAY",
                      ECaseMode::Title));
    EXPECT_EQ(
        "Paul Mccartney - My Iphone O'brien Ac/Dc's Deadmau5 U2",
        Convert("paul McCartney - my iPhone O'Brien AC/DC's deadmau5 U2", ECaseMode::Title, FALSE));
    EXPECT_EQ("I love my iPhone. It works",
              Convert("i LOVE my iPhone. it works", ECaseMode::Sentence));
    // Where every letter is a capital, the capitals say nothing about a word.
    EXPECT_EQ("Mccartney Deadmau5", Convert("MCCARTNEY DEADMAU5", ECaseMode::Title));
}

TEST(CaseConversionTest, SentenceCaseStartsEachSentence)
{
    EXPECT_EQ("Hello world. This is it! Really? Yes… “Done.” Next one",
              Convert("HELLO WORLD. THIS IS IT! really? yes… “done.” NEXT ONE", ECaseMode::Sentence,
                      FALSE));
    // No sentence ends without a blank after it, nor at the period of a kept word.
    EXPECT_EQ("Version 1.2.3 with Mr. smith's band",
              Convert("version 1.2.3 with mr. smith's band", ECaseMode::Sentence));
    EXPECT_EQ("01 - The beatles – Help - Me-too",
              Convert("01 - THE BEATLES – HELP - ME-TOO", ECaseMode::Sentence));
    EXPECT_EQ("(Intro) song feat. the band. Ελληνικός χορός",
              Convert("(INTRO) SONG FEAT. THE BAND. ΕΛΛΗΝΙΚΌΣ ΧΟΡΌΣ", ECaseMode::Sentence));
}
