// What counts as a letter, a digit and a word character in the case and replace rules: the
// cased letters by the Unicode case maps of base/String.h, the uncased scripts roughly by their
// blocks. Units of surrogate pairs are none of these.
#pragma once

#include "base/Types.h"

// A letter with an upper- or lower-case form, or one of the few (ß, ligatures) whose only
// mapping is a full one.
BOOL IsCasedLetter(char16_t ch);
// A cased letter, or a letter of the common uncased scripts (Hebrew, Arabic, Indic, Thai,
// CJK, Hangul, kana, ...).
BOOL IsLetter(char16_t ch);
// ASCII, Arabic-Indic, Devanagari and full-width decimal digits.
BOOL IsDecimalDigit(char16_t ch);
// Combining diacritical marks, which belong to the letter before them.
BOOL IsCombiningMark(char16_t ch);
// A letter, a digit, '_' or a combining mark.
BOOL IsWordCharacter(char16_t ch);
