/*
 * Converts a UTF-16 text to lower, upper, title or sentence case. Lower and upper case are single
 * passes, and upper case may lengthen the text with its multi-letter mappings. Title and sentence
 * case copy the text and keep a state array with one entry per unit. ApplyKeptWords writes
 * kept-word matches and marks them KEPT, then KeepUnusualWords marks the rest of oddly capitalized
 * words AS_WRITTEN. ToTitle or ToSentence rewrite only the units still FREE. The order counts:
 * kept words win over the unusual-word rule, and ToSentence reads KEPT to pass over a kept word's
 * period.
 */
#include "editor/CaseConversion.h"

#include "editor/WordCharacters.h"

#include <algorithm>
#include <string_view>

namespace
{

// The full upper-case mappings that only spell a letter with more letters.
struct tagFULLUPPER
{
    char16_t ch;
    const char16_t* pszUpper;
};

constexpr tagFULLUPPER kFullUpper[] = {
    {0x00DF, u"SS"},           {0x0149, u"\u02BCN"},      {0x01F0, u"J\u030C"},
    {0x0587, u"\u0535\u0552"}, {0x1E96, u"H\u0331"},      {0x1E97, u"T\u0308"},
    {0x1E98, u"W\u030A"},      {0x1E99, u"Y\u030A"},      {0x1E9A, u"A\u02BE"},
    {0xFB00, u"FF"},           {0xFB01, u"FI"},           {0xFB02, u"FL"},
    {0xFB03, u"FFI"},          {0xFB04, u"FFL"},          {0xFB05, u"ST"},
    {0xFB06, u"ST"},           {0xFB13, u"\u0544\u0546"}, {0xFB14, u"\u0544\u0535"},
    {0xFB15, u"\u0544\u053B"}, {0xFB16, u"\u054E\u0546"}, {0xFB17, u"\u0544\u053D"},
};

// The state of each unit in a title or sentence conversion, stored as one char per unit in
// arrState.
enum : char
{
    FREE,      // converted by the mode
    KEPT,      // written from a kept word
    AS_WRITTEN // part of a word with unusual capitals
};

void AppendUpper(std::u16string& out, char16_t ch)
{
    // Every key in kFullUpper is at least U+00DF, so lower units skip the linear search and take
    // the simple mapping.
    if (ch >= 0xDF)
    {
        for (const tagFULLUPPER& full : kFullUpper)
        {
            if (full.ch == ch)
            {
                out += full.pszUpper;
                return;
            }
        }
    }
    out += ToUpperCase(ch);
}

// A unit counts as upper when its lower-case mapping differs from it; IsLower takes the cased
// letters that are not upper.
bool IsUpper(char16_t ch)
{
    return ToLowerCase(ch) != ch;
}

bool IsLower(char16_t ch)
{
    return IsCasedLetter(ch) && !IsUpper(ch);
}

bool IsLetterOrDigit(char16_t ch)
{
    return IsLetter(ch) || IsDecimalDigit(ch);
}

char16_t ToTitleCase(char16_t ch)
{
    // Georgian Mkhedruli has capitals (Mtavruli) but no title case: a word keeps its letters.
    if (ch >= 0x10D0 && ch <= 0x10FF)
        return ch;
    // The title form is built from the upper form, so small ǆ first becomes Ǆ (U+01C4) and then,
    // by adding one, ǅ (U+01C5). Each listed capital digraph is followed directly by its title
    // form.
    const char16_t chUpper = ToUpperCase(ch);
    switch (chUpper)
    {
    case 0x01C4: // Ǆ → ǅ
    case 0x01C7: // Ǉ → ǈ
    case 0x01CA: // Ǌ → ǋ
    case 0x01F1: // Ǳ → ǲ
        return static_cast<char16_t>(chUpper + 1);
    default:
        return chUpper;
    }
}

// Σ lower-cases to ς where it ends a word: a cased letter before it, none after it (combining
// marks between do not count).
bool IsFinalSigma(std::u16string_view text, size_t nIndex)
{
    // Trace "ΟΔΟΣ." at Σ: the letter before it is cased and the '.' after it is not, so Σ is
    // final. A lone "Σ" reaches n == 0 and is not final.
    size_t n = nIndex;
    while (n > 0 && IsCombiningMark(text[n - 1]))
        --n;
    if (n == 0 || !IsCasedLetter(text[n - 1]))
        return false;
    n = nIndex + 1;
    while (n < text.size() && IsCombiningMark(text[n]))
        ++n;
    return n == text.size() || !IsCasedLetter(text[n]);
}

char16_t LowerAt(std::u16string_view text, size_t nIndex)
{
    const char16_t ch = text[nIndex];
    // Only capital Σ looks at its neighbours; every other unit takes its simple lower-case
    // mapping.
    if (ch == 0x03A3 && IsFinalSigma(text, nIndex))
        return 0x03C2;
    return ToLowerCase(ch);
}

bool IsSeparator(char16_t ch, const CString& strWordStarts)
{
    return IsWideSpace(ch) || strWordStarts.Find(ch) >= 0;
}

// nInside is the match's first or last unit and nOutside is its neighbour. "DJ" fails in "DJs"
// because 'J' and 's' are both word characters.
bool IsWordEdge(std::u16string_view text, size_t nInside, size_t nOutside)
{
    return nOutside >= text.size() || !IsWordCharacter(text[nInside]) ||
           !IsWordCharacter(text[nOutside]);
}

// Writes the kept words over their matches in out and marks them KEPT.
void ApplyKeptWords(std::u16string_view text, const std::vector<CString>& arrKeptWords,
                    std::u16string& out, std::vector<char>& arrState)
{
    std::vector<std::u16string> arrWords;
    for (const CString& strWord : arrKeptWords)
    {
        if (!strWord.IsEmpty())
            arrWords.push_back(strWord.str());
    }
    // Longest first, so a longer kept word such as "DJ X" wins over "DJ" at the same place.
    // stable_sort keeps the given order among equal lengths.
    std::stable_sort(arrWords.begin(), arrWords.end(),
                     [](const auto& a, const auto& b) { return a.size() > b.size(); });

    for (size_t i = 0; i < text.size();)
    {
        const std::u16string* pMatch = nullptr;
        for (const std::u16string& word : arrWords)
        {
            // Written as a comparison with text.size() - i, which cannot underflow because i <
            // text.size().
            if (word.size() > text.size() - i)
                continue;
            bool bSame = true;
            for (size_t k = 0; k < word.size() && bSame; ++k)
                bSame = FoldCase(text[i + k]) == FoldCase(word[k]);
            const size_t nEnd = i + word.size();
            // i == 0 is tested first because i - 1 would wrap around.
            if (bSame && (i == 0 || IsWordEdge(text, i, i - 1)) && IsWordEdge(text, nEnd - 1, nEnd))
            {
                pMatch = &word;
                break;
            }
        }
        if (pMatch == nullptr)
        {
            ++i;
            continue;
        }
        // The match is overwritten in place with the same number of units, so later positions in
        // out still line up with text.
        std::copy(pMatch->begin(), pMatch->end(), out.begin() + static_cast<ptrdiff_t>(i));
        std::fill_n(arrState.begin() + static_cast<ptrdiff_t>(i), pMatch->size(), KEPT);
        // Scanning resumes after the match, so matches never overlap.
        i += pMatch->size();
    }
}

// Marks the free units of the words written with unusual capitals AS_WRITTEN.
void KeepUnusualWords(std::u16string_view text, const CString& strWordStarts,
                      std::vector<char>& arrState)
{
    if (std::none_of(text.begin(), text.end(), IsLower))
        return;
    // A word runs between separators, which include strWordStarts. With the default set "O'Brien"
    // is one word, but "Mc-Cartney" is two.
    for (size_t nBegin = 0; nBegin < text.size();)
    {
        if (IsSeparator(text[nBegin], strWordStarts))
        {
            ++nBegin;
            continue;
        }
        size_t nEnd = nBegin;
        bool bLetter = false, bLower = false, bDigit = false, bInnerCapital = false;
        // chBefore starts at 0, which is neither lower case nor an apostrophe, so a word's first
        // capital never counts as inner.
        char16_t chBefore = 0;
        for (; nEnd < text.size() && !IsSeparator(text[nEnd], strWordStarts); ++nEnd)
        {
            const char16_t ch = text[nEnd];
            bDigit = bDigit || IsDecimalDigit(ch);
            // A capital after a small letter (McCartney, iPhone), or after an apostrophe that
            // follows a letter (O'Brien). A word in capitals only has none: it is shouted, not
            // styled, and is converted like the rest.
            bInnerCapital = bInnerCapital ||
                            (IsUpper(ch) && (IsLower(chBefore) || (chBefore == u'\'' && bLetter)));
            bLetter = bLetter || IsLetter(ch);
            bLower = bLower || IsLower(ch);
            chBefore = ch;
        }
        // Digits among small letters (deadmau5); "2ND" is converted.
        if ((bLower && bDigit) || bInnerCapital)
        {
            // Only FREE units change, so units already marked KEPT stay KEPT, and EndsSentence
            // still recognizes their period.
            for (size_t i = nBegin; i < nEnd; ++i)
            {
                if (arrState[i] == FREE)
                    arrState[i] = AS_WRITTEN;
            }
        }
        nBegin = nEnd;
    }
}

void ToTitle(std::u16string_view text, const CString& strWordStarts,
             const std::vector<char>& arrState, std::u16string& out)
{
    // A separator sets bInitial, and it stays set over units that are neither letters nor digits;
    // the first letter or digit clears it. So "«hello»" gives "«Hello»", and in "2nd" only the '2'
    // takes title form while 'n' is lowered.
    bool bInitial = true;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char16_t ch = text[i];
        if (IsSeparator(ch, strWordStarts))
        {
            bInitial = true;
            continue;
        }
        const bool bStartsWord = bInitial && IsLetterOrDigit(ch);
        bInitial = bInitial && !bStartsWord;
        // Units marked KEPT or AS_WRITTEN still clear bInitial, so a kept word at a word start
        // uses up that word's first letter.
        if (arrState[i] == FREE)
            out[i] = bStartsWord ? ToTitleCase(ch) : LowerAt(text, i);
    }
}

bool EndsSentence(std::u16string_view text, size_t nIndex, const std::vector<char>& arrState)
{
    const char16_t ch = text[nIndex];
    // A dash needs white space on both sides, so "Jay-Z" and "01-Title" do not end a sentence.
    const bool bBlankAround = nIndex > 0 && IsWideSpace(text[nIndex - 1]) &&
                              nIndex + 1 < text.size() && IsWideSpace(text[nIndex + 1]);
    // A dash between blanks parts "Artist - Title" and "01 - Title" like a sentence.
    if (ch == u'-' || ch == u'\u2013' || ch == u'\u2014')
        return bBlankAround;
    if (ch != u'.' && ch != u'!' && ch != u'?' && ch != u'\u2026')
        return false;
    // Only a period is exempted by KEPT.
    if (ch == u'.' && arrState[nIndex] == KEPT)
        return false;
    constexpr std::u16string_view strClosers = u"\"')]}\u2019\u201D\u00BB";
    size_t n = nIndex + 1;
    while (n < text.size() && strClosers.find(text[n]) != std::u16string_view::npos)
        ++n;
    // A mark at the very end of the text, or one followed by anything but white space after the
    // closers, ends nothing. In "Hi.'" followed by a space, the quote is skipped and the space
    // makes it an end.
    return n < text.size() && IsWideSpace(text[n]);
}

void ToSentence(std::u16string_view text, const std::vector<char>& arrState, std::u16string& out)
{
    // Separators do not reset bInitial here, only EndsSentence does. It is checked after the unit
    // is written, so the mark itself is never capitalized.
    bool bInitial = true;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char16_t ch = text[i];
        const bool bStartsSentence = bInitial && IsLetterOrDigit(ch);
        bInitial = bInitial && !bStartsSentence;
        if (arrState[i] == FREE)
            out[i] = bStartsSentence ? ToTitleCase(ch) : LowerAt(text, i);
        if (EndsSentence(text, i, arrState))
            bInitial = true;
    }
}

} // namespace

std::vector<CString> GetDefaultKeptWords()
{
    return {u"DJ",   u"MC",  u"feat.", u"ft.", u"vs.",  u"Mr.",   u"Mrs.", u"Ms.",
            u"Dr.",  u"Jr.", u"St.",   u"OK",  u"TV",   u"UK",    u"USA",  u"II",
            u"III",  u"IV",  u"VI",    u"VII", u"VIII", u"IX",    u"XI",   u"XII",
            u"XIII", u"XIV", u"XV",    u"XVI", u"XVII", u"XVIII", u"XIX",  u"XX"};
}

CString ConvertCase(const CString& strText, const tagCASEOPTIONS& options)
{
    const std::u16string_view text = strText.str();
    std::u16string out;
    switch (options.mode)
    {
    case ECaseMode::Lower:
        out.reserve(text.size());
        // LowerAt reads the original text, so a final sigma depends on the unconverted neighbours.
        for (size_t i = 0; i < text.size(); ++i)
            out += LowerAt(text, i);
        return CString(std::move(out));
    case ECaseMode::Upper:
        out.reserve(text.size());
        // Upper case may add units (ß gives "SS"), so positions are not kept here.
        for (const char16_t ch : text)
            AppendUpper(out, ch);
        return CString(std::move(out));
    case ECaseMode::Title:
    case ECaseMode::Sentence:
        break;
    }

    // Title and Sentence case use simple mappings only, so every unit keeps its place.
    out = text;
    // arrState runs parallel to text and out, one entry per UTF-16 unit.
    std::vector<char> arrState(text.size(), FREE);
    // Kept words are applied first so that KeepUnusualWords sees their units as KEPT and leaves
    // them.
    ApplyKeptWords(text, options.arrKeptWords, out, arrState);
    if (options.bKeepInnerCapitals)
        KeepUnusualWords(text, options.strWordStarts, arrState);
    if (options.mode == ECaseMode::Title)
        ToTitle(text, options.strWordStarts, arrState, out);
    else
        ToSentence(text, arrState, out);
    return CString(std::move(out));
}
