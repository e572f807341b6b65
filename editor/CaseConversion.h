// The case rules of the "Convert Case..." command, for tag fields and file names. Indexes are
// UTF-16 units; units of surrogate pairs pass through every mode unchanged.
#pragma once

#include "base/String.h"

#include <vector>

enum class ECaseMode
{
    Lower,
    Upper,
    Title,
    Sentence
};

struct tagCASEOPTIONS
{
    ECaseMode mode = ECaseMode::Title;
    // Words kept exactly as written here wherever they occur as a whole word, matched without
    // regard to case (in Title and Sentence case only; lower and UPPER case convert everything).
    // "Whole word" is judged at the ends that are letters, digits or '_': "DJ" matches the "dj"
    // of "dj," and "dj's", and "feat." the "FEAT." of "FEAT.X". Where several match at the same
    // place the longest wins.
    std::vector<CString> arrKeptWords;
    // Characters after which a new word starts, besides white space.
    CString strWordStarts = u"([-/\".";
    // In Title and Sentence case, a word written with unusual capitals is left alone: an
    // upper-case letter right after a lower-case one (McCartney, iPhone) or after an apostrophe
    // within the word (O'Brien), or digits among lower-case letters (deadmau5). A word in
    // capitals only is converted like any other: "RUN AWAY feat. Lia" becomes "Run Away feat.
    // Lia". A text without any lower-case letter says nothing about its capitals, so there the
    // rule is off.
    BOOL bKeepInnerCapitals = TRUE;
};

// The common kept words: "DJ", "MC", "feat.", "ft.", "vs.", "Mr.", "Mrs.", "Ms.", "Dr.", "Jr.",
// "St.", "OK", "TV", "UK", "USA", and the roman numerals II to XX but for V and X alone, which
// are as often a letter ("Malcolm X", "Artist x Artist").
std::vector<CString> GetDefaultKeptWords();

// Lower case: every letter lower, Σ at the end of a word as ς.
// UPPER case: every letter upper, with the full mappings that only add letters (ß as "SS",
// the ligatures ﬁ and ﬂ as "FI" and "FL").
// Title Case: the first letter or digit of each word upper (title form for the digraphs ǆ and
// the like), the rest lower. Words are separated by white space and strWordStarts, so leading
// quotes or brackets not listed there are skipped ("«hello»" becomes "«Hello»"), and an
// apostrophe inside a word starts nothing ("don't" becomes "Don't").
// Sentence case: the first letter or digit of the text and of each sentence upper, the rest
// lower. A sentence ends at '.', '!', '?' or '…' followed by white space, possibly after
// closing quotes or brackets, but not at the period of a kept word ("Mr.", "feat."); a dash
// between blanks ("01 - title", "artist - title") parts the text as a sentence end does.
// Blanks are kept exactly; empty and blank texts come back as they are.
CString ConvertCase(const CString& strText, const tagCASEOPTIONS& options);
