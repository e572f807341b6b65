/*
 * Applies find/replace pairs in order, as literal text or as std::wregex patterns compiled once in
 * the constructor. Without bMatchCase, text and pattern are case-folded unit by unit, which keeps
 * lengths, so positions found in the folded subject index the unfolded text that supplies copied
 * spans and groups. The regex path converts to std::wstring and runs its own search loop to match
 * regex_replace's handling of empty matches while applying the whole-word test. A compile error
 * becomes a pair index and a short message.
 */
#include "editor/TextReplace.h"

#include "editor/WordCharacters.h"

#include <exception>

namespace
{

// Searching on inside a text, where ^ and \b look at the unit before.
std::regex_constants::match_flag_type FlagsAt(size_t nPos)
{
    // Without match_prev_avail, a search starting mid-text would treat its start as the beginning,
    // so ^ would match there and \b would ignore the unit before.
    return nPos > 0 ? std::regex_constants::match_prev_avail : std::regex_constants::match_default;
}

std::u16string Fold(const std::u16string& text)
{
    std::u16string folded(text);
    for (char16_t& ch : folded)
        ch = FoldCase(ch);
    return folded;
}

// Folds a pattern but for the character after each backslash, which names an escape.
std::u16string FoldPattern(const std::u16string& pattern)
{
    std::u16string folded(pattern);
    for (size_t i = 0; i < folded.size(); ++i)
    {
        // The unit after a backslash is skipped, so \W does not fold into \w. A doubled backslash
        // skips its partner, so in \\A the A is folded.
        if (folded[i] == u'\\')
            ++i;
        else
            folded[i] = FoldCase(folded[i]);
    }
    return folded;
}

// wchar_t is UTF-16 on Windows and UTF-32 elsewhere; a lone surrogate keeps its value, so
// the way back restores every text exactly.
std::wstring ToWide(const std::u16string& text)
{
    std::wstring wide;
    wide.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char16_t ch = text[i];
        if constexpr (sizeof(wchar_t) >= 4)
        {
            if (ch >= 0xD800 && ch <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                text[i + 1] <= 0xDFFF)
            {
                // For example, the pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                const char32_t cp = 0x10000 + ((static_cast<char32_t>(ch) - 0xD800) << 10) +
                                    (static_cast<char32_t>(text[i + 1]) - 0xDC00);
                wide += static_cast<wchar_t>(cp);
                ++i;
                continue;
            }
        }
        wide += static_cast<wchar_t>(ch);
    }
    return wide;
}

std::u16string FromWide(const std::wstring& wide)
{
    std::u16string text;
    text.reserve(wide.size());
    for (const wchar_t wch : wide)
    {
        const auto cp = static_cast<char32_t>(wch);
        // The reverse: 0x1F600 - 0x10000 = 0xF600, whose top bits 0x3D and low ten bits 0x200 give
        // D83D and DE00. Values up to 0xFFFF pass unchanged.
        if (cp > 0xFFFF)
        {
            text += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
        else
        {
            text += static_cast<char16_t>(cp);
        }
    }
    return text;
}

template <typename Ch> bool IsWordAt(const std::basic_string<Ch>& text, size_t nIndex)
{
    // A code point above 0xFFFF, which only a 4-byte wchar_t can hold, is never a word character.
    const auto cp = static_cast<char32_t>(text[nIndex]);
    return cp <= 0xFFFF && IsWordCharacter(static_cast<char16_t>(cp));
}

// Whether [nBegin, nEnd) stands as a whole word: an end that is a word character has none
// beside it, and an empty range is not inside a word.
template <typename Ch>
bool IsWholeWord(const std::basic_string<Ch>& text, size_t nBegin, size_t nEnd)
{
    // In "abc def", an empty match at position 3 follows c and precedes a space, so it passes. At
    // position 1 it lies between a and b and fails.
    if (nBegin == nEnd)
        return nBegin == 0 || nBegin == text.size() || !IsWordAt(text, nBegin - 1) ||
               !IsWordAt(text, nBegin);
    // The start is tested only when it is itself a word character. So "- b" in "a- b" passes
    // although a letter precedes it.
    if (nBegin > 0 && IsWordAt(text, nBegin) && IsWordAt(text, nBegin - 1))
        return false;
    return nEnd == text.size() || !IsWordAt(text, nEnd - 1) || !IsWordAt(text, nEnd);
}

// $1..$9, $& and $$ of the replacement, the groups taken from the original text.
void AppendReplacement(std::wstring& out, const std::wstring& strReplace, const std::wsmatch& match,
                       std::wstring::const_iterator itSubject, const std::wstring& original)
{
    auto appendGroup = [&](size_t nGroup)
    {
        if (nGroup >= match.size() || !match[nGroup].matched)
            return;
        // The offset is measured in the subject but the text is copied from the original of the
        // same length, so a folded match keeps its original case.
        out.append(original, static_cast<size_t>(match[nGroup].first - itSubject),
                   static_cast<size_t>(match[nGroup].length()));
    };
    for (size_t i = 0; i < strReplace.size(); ++i)
    {
        const wchar_t wch = strReplace[i];
        const wchar_t wchNext = i + 1 < strReplace.size() ? strReplace[i + 1] : L'\0';
        // A '$' that is last, or is followed by anything but 1-9, & or $, is copied literally. So
        // "$0" stays "$0".
        if (wch != L'$' || wchNext == L'\0')
        {
            out += wch;
        }
        else if (wchNext >= L'1' && wchNext <= L'9')
        {
            appendGroup(static_cast<size_t>(wchNext - L'0'));
            ++i;
        }
        else if (wchNext == L'&')
        {
            appendGroup(0);
            ++i;
        }
        else if (wchNext == L'$')
        {
            out += L'$';
            ++i;
        }
        else
        {
            out += wch;
        }
    }
}

// Whether the parentheses outside escapes and brackets pair up.
bool HasBalancedParentheses(const std::u16string& pattern)
{
    int nDepth = 0;
    bool bInBrackets = false;
    // A ')' before its '(' drives nDepth below zero, which ends the scan and yields false.
    for (size_t i = 0; i < pattern.size() && nDepth >= 0; ++i)
    {
        const char16_t ch = pattern[i];
        if (ch == u'\\')
            ++i;
        else if (bInBrackets)
            bInBrackets = ch != u']';
        else if (ch == u'[')
            bInBrackets = true;
        else if (ch == u'(')
            ++nDepth;
        else if (ch == u')')
            --nDepth;
    }
    return nDepth == 0;
}

CString DescribeRegexError(std::regex_constants::error_type code, const std::u16string& pattern)
{
    namespace rc = std::regex_constants;
    switch (code)
    {
    case rc::error_collate:
    case rc::error_ctype:
        return u"Invalid class name in [[:...:]]";
    case rc::error_escape:
        return u"Invalid escape or trailing backslash";
    case rc::error_backref:
        return u"Back reference to a group that does not exist";
    case rc::error_brack:
        return u"Unmatched [ or ]";
    case rc::error_paren:
        // The standard library reports every token out of place so.
        if (!HasBalancedParentheses(pattern))
            return u"Unmatched ( or )";
        // With balanced parentheses, any "(?" is blamed. Otherwise the misplaced token is taken to
        // be a quantifier.
        if (pattern.find(u"(?") != std::u16string::npos)
            return u"Unsupported group (?...)";
        return u"Nothing to repeat before *, +, ? or {";
    case rc::error_brace:
        return u"Unmatched { or }";
    case rc::error_badbrace:
        return u"Invalid count in { }";
    case rc::error_range:
        return u"Invalid character range";
    case rc::error_badrepeat:
        return u"Nothing to repeat before *, +, ? or {";
    case rc::error_space:
    case rc::error_complexity:
    case rc::error_stack:
        return u"Pattern too complex";
    default:
        return u"Invalid regular expression";
    }
}

} // namespace

CTextReplacer::CTextReplacer(std::vector<tagREPLACEPAIR> arrPairs, const tagREPLACEOPTIONS& options)
    : m_arrPairs(std::move(arrPairs)), m_options(options)
{
    if (!m_options.bRegex)
        return;
    // Sized to the pairs so that an index matches its pair. Entries for empty find texts stay
    // default-constructed and are skipped in Apply.
    m_arrRegexes.resize(m_arrPairs.size());
    for (size_t i = 0; i < m_arrPairs.size(); ++i)
    {
        const std::u16string& find = m_arrPairs[i].strFind.str();
        if (find.empty())
            continue;
        try
        {
            m_arrRegexes[i].assign(ToWide(m_options.bMatchCase ? find : FoldPattern(find)),
                                   std::regex_constants::ECMAScript);
        }
        catch (const std::regex_error& e)
        {
            // Compilation stops at the first bad pattern and later entries stay uncompiled.
            // IsValid is then false, so Apply never reaches them.
            m_nInvalidPair = static_cast<int>(i);
            m_strError = DescribeRegexError(e.code(), find);
            return;
        }
        catch (const std::exception&)
        {
            m_nInvalidPair = static_cast<int>(i);
            m_strError = u"Invalid regular expression";
            return;
        }
    }
}

CString CTextReplacer::Apply(const CString& strText) const
{
    if (!IsValid())
        return strText;
    try
    {
        std::u16string text = strText.str();
        for (size_t i = 0; i < m_arrPairs.size(); ++i)
        {
            if (m_arrPairs[i].strFind.IsEmpty())
                continue;
            if (!m_options.bRegex)
            {
                text = ReplacePlain(m_arrPairs[i], text);
                continue;
            }
            // Checked on the current text, which earlier pairs may have lengthened. Exceeding the
            // limit discards the earlier pairs' results too.
            if (text.size() > static_cast<size_t>(REGEX_TEXT_LIMIT))
                return strText;
            text = ReplaceRegex(m_arrPairs[i], m_arrRegexes[i], text);
        }
        return CString(std::move(text));
    }
    catch (const std::exception&)
    {
        return strText;
    }
}

std::u16string CTextReplacer::ReplacePlain(const tagREPLACEPAIR& pair,
                                           const std::u16string& text) const
{
    // Each unit folds to one unit, so positions in subject are positions in text.
    const std::u16string subject = m_options.bMatchCase ? text : Fold(text);
    const std::u16string find =
        m_options.bMatchCase ? pair.strFind.str() : Fold(pair.strFind.str());
    std::u16string out;
    size_t nCopied = 0;
    for (size_t nPos = subject.find(find); nPos != std::u16string::npos;
         nPos = subject.find(find, nPos))
    {
        const size_t nEnd = nPos + find.size();
        if (m_options.bWholeWords && !IsWholeWord(text, nPos, nEnd))
        {
            // A rejected candidate moves on by one unit, so overlapping occurrences are still
            // tried. For whole-word "aa" in "aaa aa", the candidates at 0 and 1 fail and the one
            // at 4 is replaced.
            ++nPos;
            continue;
        }
        out.append(text, nCopied, nPos - nCopied);
        out += pair.strReplace.str();
        nCopied = nPos = nEnd;
    }
    out.append(text, nCopied);
    return out;
}

std::u16string CTextReplacer::ReplaceRegex(const tagREPLACEPAIR& pair, const std::wregex& re,
                                           const std::u16string& text) const
{
    namespace rc = std::regex_constants;
    // Folding keeps every unit in its place, so positions in the subject are positions in the
    // original text, from which the replacement takes its groups.
    const std::wstring original = ToWide(text);
    const std::wstring subject = m_options.bMatchCase ? original : ToWide(Fold(text));
    const std::wstring replace = ToWide(pair.strReplace.str());
    const auto itBegin = subject.cbegin();
    const size_t nSize = subject.size();

    std::wstring out;
    std::wsmatch match;
    size_t nCopied = 0, nPos = 0;
    bool bAfterEmpty = false;
    for (;;)
    {
        // As std::regex_iterator goes on: after an empty match, first a non-empty one at the
        // same place, else the search goes on one unit further.
        bool bFound = false;
        // For "x*" on "abxc", the matches are empty at 0, empty at 1, "x" at 2, empty at 3 and
        // empty at 4. After the last match nPos equals nSize and the loop ends.
        if (bAfterEmpty)
        {
            if (nPos >= nSize)
                break;
            bFound =
                std::regex_search(itBegin + static_cast<ptrdiff_t>(nPos), subject.cend(), match, re,
                                  FlagsAt(nPos) | rc::match_not_null | rc::match_continuous);
            if (!bFound)
                ++nPos;
        }
        if (!bFound)
            bFound = std::regex_search(itBegin + static_cast<ptrdiff_t>(nPos), subject.cend(),
                                       match, re, FlagsAt(nPos));
        if (!bFound)
            break;

        const auto nBegin = static_cast<size_t>(match[0].first - itBegin);
        const auto nEnd = static_cast<size_t>(match[0].second - itBegin);
        if (m_options.bWholeWords && !IsWholeWord(original, nBegin, nEnd))
        {
            // A rejected empty match at the end leaves nowhere further to search.
            if (nBegin >= nSize)
                break;
            nPos = nBegin + 1;
            bAfterEmpty = false;
            continue;
        }
        out.append(original, nCopied, nBegin - nCopied);
        AppendReplacement(out, replace, match, itBegin, original);
        nCopied = nPos = nEnd;
        // The retry is needed only after an empty match. Without it, nPos would not advance and
        // the same empty match would repeat forever.
        bAfterEmpty = nBegin == nEnd;
    }
    out.append(original, nCopied);
    return FromWide(out);
}
