// The find-and-replace rules of the "Replace..." command, for tag fields and file names.
#pragma once

#include "base/String.h"

#include <regex>
#include <vector>

struct tagREPLACEPAIR
{
    CString strFind;
    CString strReplace;
};

struct tagREPLACEOPTIONS
{
    BOOL bRegex = FALSE; // strFind is an ECMAScript regular expression; strReplace may use $1..$9,
                         // $& and $$
    BOOL bMatchCase = FALSE;
    // A match must not have a letter, digit or '_' right before or after it. Only the ends that
    // are such characters themselves are checked, so " - " is found in "a - b" too. An empty
    // match (a regular expression such as "^" or "x*") must not be inside a word.
    BOOL bWholeWords = FALSE;
};

// Replaces with several pairs at once, compiled once for many texts.
//
// Plain text: the find text is literal, and so is the replacement ("$1" stays "$1"). Without
// bMatchCase both sides are compared by their simple case folding (Ä finds ä, Σ finds ς).
//
// Regular expressions: std::wregex with ECMAScript grammar. Without bMatchCase the text and the
// pattern are matched in their case folding (the pattern but for the character after each
// backslash, so \W, \D and \B keep their meaning), which makes letters of every script and
// ranges such as [a-z] match both cases; [[:upper:]] then matches nothing. In the replacement,
// $1..$9 are the groups (empty for a group that did not take part or does not exist), $& the
// whole match and $$ a dollar; any other '$' is literal. Matches follow std::regex_replace:
// left to right, not overlapping; a pattern that can match empty text matches it where nothing
// longer starts, once per position, so "x*" with "-" turns "abxc" into "-a-b--c-", "^" adds a
// prefix and "$" a suffix. A match that fails the whole-word test is dropped and the search goes
// on one unit further. The standard matcher backtracks recursively for each unit of the text:
// texts longer than REGEX_TEXT_LIMIT units are left unchanged rather than risk the stack, and
// a pattern with nested repetition ("(a*)*b") can take very long on a text that almost matches.
class CTextReplacer
{
public:
    static constexpr int REGEX_TEXT_LIMIT = 512;

    CTextReplacer(std::vector<tagREPLACEPAIR> arrPairs, const tagREPLACEOPTIONS& options);

    // FALSE when a pattern does not compile; GetInvalidPair is then its index (else -1) and
    // GetError a short English reason for the user (else empty).
    BOOL IsValid() const { return m_nInvalidPair < 0; }
    int GetInvalidPair() const { return m_nInvalidPair; }
    CString GetError() const { return m_strError; }

    // Every pair in order, each on the result of the one before; pairs with an empty find text
    // are skipped; an invalid replacer returns the text unchanged, and so does a failure of the
    // matcher. Never throws.
    CString Apply(const CString& strText) const;

private:
    std::u16string ReplacePlain(const tagREPLACEPAIR& pair, const std::u16string& text) const;
    std::u16string ReplaceRegex(const tagREPLACEPAIR& pair, const std::wregex& re,
                                const std::u16string& text) const;

    std::vector<tagREPLACEPAIR> m_arrPairs;
    tagREPLACEOPTIONS m_options;
    std::vector<std::wregex> m_arrRegexes; // one for each pair in regex mode
    int m_nInvalidPair = -1;
    CString m_strError;
};
