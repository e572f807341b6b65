/*
 * Classifies UTF-16 units as word characters ('_', letters, decimal digits, combining marks) for
 * the whole-word test. Cased letters are found through the case mapping functions, plus a table
 * for letters those miss. Uncased letters, digits and marks come from sorted range tables searched
 * by InRanges.
 */
#include "editor/WordCharacters.h"

#include "base/String.h"

#include <algorithm>
#include <iterator>

namespace
{

struct tagRANGE
{
    char16_t chFirst;
    char16_t chLast;
};

// Cased letters whose case maps are all full ones, missing from the simple tables.
constexpr tagRANGE kFullOnlyLetters[] = {
    {0x00DF, 0x00DF}, {0x0138, 0x0138}, {0x0149, 0x0149}, {0x01F0, 0x01F0}, {0x0390, 0x0390},
    {0x03B0, 0x03B0}, {0x0587, 0x0587}, {0x1E96, 0x1E9A}, {0xFB00, 0xFB06}, {0xFB13, 0xFB17},
};

// Letters (and the marks inside their blocks) of scripts without case, sorted.
constexpr tagRANGE kUncasedLetters[] = {
    {0x00AA, 0x00AA}, {0x00BA, 0x00BA}, {0x01BB, 0x01BB}, {0x01C0, 0x01C3}, {0x0250, 0x02AF},
    {0x05D0, 0x05EA}, {0x05EF, 0x05F2}, {0x0620, 0x064A}, {0x066E, 0x06D3}, {0x06D5, 0x06D5},
    {0x06FA, 0x06FC}, {0x0710, 0x074F}, {0x0780, 0x07B1}, {0x0900, 0x0963}, {0x0971, 0x0DFF},
    {0x0E01, 0x0E3A}, {0x0E40, 0x0E4E}, {0x0E81, 0x0EDF}, {0x0F00, 0x0F00}, {0x0F40, 0x0FBC},
    {0x1000, 0x103F}, {0x1050, 0x108F}, {0x1100, 0x11FF}, {0x1200, 0x137F}, {0x1780, 0x17D3},
    {0x3005, 0x3006}, {0x3041, 0x309F}, {0x30A1, 0x30FF}, {0x3131, 0x318E}, {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF}, {0xA000, 0xA48C}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF}, {0xFB1D, 0xFB4F},
    {0xFB50, 0xFDFB}, {0xFE70, 0xFEFC}, {0xFF66, 0xFF9F}, {0xFFA0, 0xFFDC},
};

constexpr tagRANGE kDigits[] = {
    {0x0030, 0x0039}, {0x0660, 0x0669}, {0x06F0, 0x06F9}, {0x0966, 0x096F}, {0xFF10, 0xFF19},
};

constexpr tagRANGE kCombiningMarks[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x064B, 0x065F},
    {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF}, {0xFE20, 0xFE2F},
};

// lower_bound finds the first range whose last unit is not below ch. ch is inside only if that
// range also starts at or before it, so each table must be sorted and non-overlapping.
template <size_t N> bool InRanges(const tagRANGE (&ranges)[N], char16_t ch)
{
    auto it = std::lower_bound(std::begin(ranges), std::end(ranges), ch,
                               [](const tagRANGE& r, char16_t c) { return r.chLast < c; });
    return it != std::end(ranges) && it->chFirst <= ch;
}

} // namespace

BOOL IsCasedLetter(char16_t ch)
{
    // ASCII letters are decided directly; digits and '_' are left to IsWordCharacter.
    if (ch < 0x80)
        return (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z');
    // A unit counts as a cased letter when any of its case maps changes it.
    return ToUpperCase(ch) != ch || ToLowerCase(ch) != ch || FoldCase(ch) != ch ||
           InRanges(kFullOnlyLetters, ch);
}

BOOL IsLetter(char16_t ch)
{
    return IsCasedLetter(ch) || (ch >= 0x80 && InRanges(kUncasedLetters, ch));
}

BOOL IsDecimalDigit(char16_t ch)
{
    return InRanges(kDigits, ch);
}

BOOL IsCombiningMark(char16_t ch)
{
    // No mark range starts below 0x0300, so lower units skip the search.
    return ch >= 0x0300 && InRanges(kCombiningMarks, ch);
}

BOOL IsWordCharacter(char16_t ch)
{
    return ch == u'_' || IsLetter(ch) || IsDecimalDigit(ch) || IsCombiningMark(ch);
}
