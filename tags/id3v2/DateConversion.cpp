/*
 * Converts the date frames of a frame list between ID3v2.3 and ID3v2.4, in place. Both directions
 * first drop stale frames: TYER, TDAT and TIME when a TDRC is present, and TORY when a TDOR is
 * present. Going to 2.3, the first TDRC is split into TYER, TDAT and TIME, and a TXXX "TDRC" keeps
 * the whole stamp when they cannot hold all of it. Going to 2.4, FindAgreeingUserText finds that
 * TXXX again, so the whole stamp can come back. Frames that cannot be merged are kept as TXXX
 * frames described by their old IDs.
 */
#include "tags/id3v2/DateConversion.h"

#include "tags/id3v2/ConversionHelpers.h"

#include <cstring>
#include <initializer_list>

namespace Tags::ID3v2Tag
{

namespace
{

bool IsDigit(char16_t ch)
{
    return ch >= u'0' && ch <= u'9';
}

// The value of the two digits at nPos, or -1.
int TwoDigits(const CString& strText, int nPos)
{
    // The bounds check comes first, so the indexing never reads past the text; for "1999",
    // position 0 gives 19, position 2 gives 99 and position 3 gives -1.
    if (nPos + 2 > strText.GetLength() || !IsDigit(strText[nPos]) || !IsDigit(strText[nPos + 1]))
    {
        return -1;
    }
    return (strText[nPos] - u'0') * 10 + (strText[nPos + 1] - u'0');
}

int InRange(int nValue, int nLow, int nHigh)
{
    // -1 stands for both a missing part and an out-of-range part, so callers only test for a
    // negative value.
    return nValue >= nLow && nValue <= nHigh ? nValue : -1;
}

bool IsFourDigits(const CString& strText)
{
    return strText.GetLength() == 4 && TwoDigits(strText, 0) >= 0 && TwoDigits(strText, 2) >= 0;
}

CString TwoDigitText(int nValue)
{
    // Zero-padded, so 5 becomes "05", as the DDMM and HHMM forms need.
    return FormatString(CString(u"%02d"), nValue);
}

// A time stamp as ID3v2.4 spells it: some writers put a space in place of the "T".
CString Normalised(const CString& strStamp)
{
    CString strNormal = strStamp;
    // Only position 10, between the date and the hour, is changed: "2004-05-06 07:08" becomes
    // "2004-05-06T07:08".
    if (strNormal.GetLength() > 10 && strNormal[10] == u' ')
    {
        strNormal.SetAt(10, u'T');
    }
    return strNormal;
}

// A TDAT "DDMM" or TIME "HHMM" text as its two numbers, when it is a single valid value.
bool ParsePair(const CTextFrame* pFrame, int nFirstLow, int nFirstHigh, int nSecondLow,
               int nSecondHigh, int& nFirst, int& nSecond)
{
    // Several values, or anything other than exactly four digits, are not taken as a date or time.
    if (pFrame == nullptr || pFrame->m_values.size() != 1 || !IsFourDigits(pFrame->m_values[0]))
    {
        return false;
    }
    // For TDAT "3112" the first pair is the day (31) and the second the month (12); for TIME
    // "2359" they are the hour and the minute.
    nFirst = InRange(TwoDigits(pFrame->m_values[0], 0), nFirstLow, nFirstHigh);
    nSecond = InRange(TwoDigits(pFrame->m_values[0], 2), nSecondLow, nSecondHigh);
    return nFirst >= 0 && nSecond >= 0;
}

// Removes every text frame of the IDs.
void EraseTextFrames(CFrameList& frames, std::initializer_list<const char*> ids)
{
    frames.remove_if(
        [&ids](const std::unique_ptr<CFrame>& pFrame)
        {
            // Frames that are not text frames are kept even when their ID matches, since their
            // data cannot be read.
            if (AsTextFrame(pFrame) == nullptr)
            {
                return false;
            }
            for (const char* szID : ids)
            {
                if (IsFrame(*pFrame, szID))
                {
                    return true;
                }
            }
            return false;
        });
}

// The first TXXX described by szID whose time stamp begins with strStamp (and so only says
// more), or the end.
CFrameList::iterator FindAgreeingUserText(CFrameList& frames, const char* szID,
                                          const CString& strStamp)
{
    // An empty stamp would be a prefix of every text, so it matches nothing.
    if (strStamp.IsEmpty())
    {
        return frames.end();
    }
    for (auto it = frames.begin(); it != frames.end(); ++it)
    {
        const CTextFrame* pText = AsTextFrame(*it);
        // The normalised TXXX stamp must begin with strStamp: "2004-05-06" agrees with
        // "2004-05-06T07:08:09" but not with "2004-05-07".
        if (pText != nullptr && UserTextDescription(*pText) == CString(szID) &&
            pText->m_values.size() >= 2 &&
            Normalised(pText->m_values[1]).Left(strStamp.GetLength()) == strStamp)
        {
            return it;
        }
    }
    return frames.end();
}

// The date of a TXXX made by the save as 2.3 becomes the 2.4 frame's values; the TXXX goes.
void TakeUserTextDate(CFrameList& frames, CFrameList::iterator itUserText, CTextFrame& frame)
{
    const CTextFrame& userText = *AsTextFrame(*itUserText);
    // Callers pass only a TXXX with at least two values. Erasing it from the list leaves the
    // caller's iterator valid, because that iterator points at the converted frame.
    frame.m_values.assign(userText.m_values.begin() + 1, userText.m_values.end());
    frames.erase(itUserText);
}

// TDRC into TYER, TDAT, TIME (and a TXXX "TDRC" when they do not hold all of it), in place.
void SplitRecordingTime(CFrameList& frames, CFrameList::iterator& it, CTextFrame& frame)
{
    // The copy is made before the frame changes, so it holds the original values with "TDRC" in
    // front.
    std::unique_ptr<CTextFrame> pWhole = NewUserTextFrame("TDRC", frame);
    const CString strText = FirstValue(frame);
    frame.SetID("TYER");
    tagTIMESTAMP timestamp;
    // A text without four leading digits stays whole as TYER, and no TXXX is added.
    if (!ParseTimestamp(strText, timestamp))
    {
        return;
    }
    CString strHeld = strText.Left(4);
    // Example: "2004-05-06T07:08" keeps "2004" here and then gains TDAT "0605" and TIME "0708".
    // strHeld grows to "2004-05-06T07:08", equal to the text, so no TXXX follows.
    frame.m_values = {strHeld};
    if (timestamp.nDay >= 0)
    {
        // Each insert goes after the last frame inserted, and it then points there, so the
        // caller's loop steps past the new frames instead of converting them.
        it = frames.insert(std::next(it), NewTextFrame("TDAT", frame,
                                                       {TwoDigitText(timestamp.nDay) +
                                                        TwoDigitText(timestamp.nMonth)}));
        strHeld += u'-' + TwoDigitText(timestamp.nMonth) + u'-' + TwoDigitText(timestamp.nDay);
        if (timestamp.nMinute >= 0)
        {
            it = frames.insert(std::next(it), NewTextFrame("TIME", frame,
                                                           {TwoDigitText(timestamp.nHour) +
                                                            TwoDigitText(timestamp.nMinute)}));
            strHeld +=
                u'T' + TwoDigitText(timestamp.nHour) + u':' + TwoDigitText(timestamp.nMinute);
        }
    }
    // A TXXX is added for several values or for text beyond what was split out: "2004-05" keeps
    // only "2004" because it has no day, and "2004-05-06T07:08:09" would lose its seconds.
    if (pWhole->m_values.size() != 2 || Normalised(strText) != strHeld)
    {
        it = frames.insert(std::next(it), std::move(pWhole));
    }
}

// TDOR into TORY with its year (and a TXXX "TDOR" when there was more), in place.
void SplitOriginalTime(CFrameList& frames, CFrameList::iterator& it, CTextFrame& frame)
{
    std::unique_ptr<CTextFrame> pWhole = NewUserTextFrame("TDOR", frame);
    frame.SetID("TORY");
    tagTIMESTAMP timestamp;
    const CString strText = FirstValue(frame);
    if (!ParseTimestamp(strText, timestamp))
    {
        return;
    }
    // Only the year goes into TORY; a TXXX "TDOR" follows when the text is longer than four
    // characters or there were several values.
    frame.m_values = {strText.Left(4)};
    if (pWhole->m_values.size() != 2 || strText.GetLength() != 4)
    {
        it = frames.insert(std::next(it), std::move(pWhole));
    }
}

} // namespace

BOOL ParseTimestamp(const CString& strText, tagTIMESTAMP& timestamp)
{
    // The reset comes first, so every part not reached below stays -1.
    timestamp = tagTIMESTAMP();
    const int nHigh = TwoDigits(strText, 0);
    const int nLow = TwoDigits(strText, 2);
    if (nHigh < 0 || nLow < 0)
    {
        return FALSE;
    }
    // For example, "2004" gives 20 * 100 + 4 = 2004.
    timestamp.nYear = nHigh * 100 + nLow;
    // Each part needs its separator and the parts before it.
    auto part = [&strText](int nPos, char16_t chSeparator, int nLowest, int nHighest)
    {
        // A part needs its separator plus two digits, which is three characters from nPos.
        if (nPos + 3 > strText.GetLength())
        {
            return -1;
        }
        const char16_t ch = strText[nPos];
        // ID3v2.4 asks for "T" before the time; some writers put a space.
        const bool bSeparator = ch == chSeparator || (chSeparator == u'T' && ch == u' ');
        return bSeparator ? InRange(TwoDigits(strText, nPos + 1), nLowest, nHighest) : -1;
    };
    timestamp.nMonth = part(4, u'-', 1, 12);
    if (timestamp.nMonth < 0)
    {
        // Parsing stops at the first missing or invalid part: in "2004-13-01" the month 13 is out
        // of range, so the day and everything after it stay -1 although the day is given.
        return TRUE;
    }
    timestamp.nDay = part(7, u'-', 1, 31);
    if (timestamp.nDay < 0)
    {
        return TRUE;
    }
    timestamp.nHour = part(10, u'T', 0, 23);
    if (timestamp.nHour < 0)
    {
        return TRUE;
    }
    // Seconds are not parsed; callers notice them only as text beyond what they rebuilt.
    timestamp.nMinute = part(13, u':', 0, 59);
    return TRUE;
}

void ConvertDatesToV23(CFrameList& frames)
{
    // Only this first TDRC is split; the loop tells it apart from the others by its pointer.
    const CTextFrame* pStamp = FindTextFrame(frames, "TDRC");
    if (pStamp != nullptr)
    {
        // The stale frames are erased before the loop, so the TYER, TDAT and TIME frames the split
        // inserts are not removed.
        EraseTextFrames(frames, {"TYER", "TDAT", "TIME"});
    }
    if (FindTextFrame(frames, "TDOR") != nullptr)
    {
        EraseTextFrames(frames, {"TORY"});
    }
    for (auto it = frames.begin(); it != frames.end(); ++it)
    {
        CTextFrame* pText = AsTextFrame(*it);
        if (pText == nullptr)
        {
            continue;
        }
        if (IsFrame(*pText, "TDRC"))
        {
            if (pText == pStamp)
            {
                SplitRecordingTime(frames, it, *pText);
            }
            else
            {
                // A further TDRC cannot become another TYER, so it is kept as TRDA;
                // ConvertDatesToV24 later turns it back into a TDRC or into a TXXX "TRDA".
                pText->SetID("TRDA");
            }
        }
        else if (IsFrame(*pText, "TDOR"))
        {
            SplitOriginalTime(frames, it, *pText);
        }
    }
}

void ConvertDatesToV24(CFrameList& frames)
{
    // This is recorded before the loop renames any TYER or TRDA to TDRC, because the TRDA test
    // needs to know whether a TDRC was there from the start.
    const bool bHeldTDRC = FindTextFrame(frames, "TDRC") != nullptr;
    if (bHeldTDRC)
    {
        EraseTextFrames(frames, {"TYER", "TDAT", "TIME"});
    }
    if (FindTextFrame(frames, "TDOR") != nullptr)
    {
        EraseTextFrames(frames, {"TORY"});
    }
    // These lookups follow the erasing, so when a TDRC is present, pYear, pDate and pTime are null
    // and no stamp is built.
    CTextFrame* pYear = FindTextFrame(frames, "TYER");
    CTextFrame* pDate = FindTextFrame(frames, "TDAT");
    CTextFrame* pTime = FindTextFrame(frames, "TIME");
    CTextFrame* pOriginal = FindTextFrame(frames, "TORY");

    // The time stamp the first TYER becomes, and the TDAT and TIME that go into it.
    CString strStamp;
    bool bDateUsed = false;
    bool bTimeUsed = false;
    if (pYear != nullptr)
    {
        strStamp = FirstValue(*pYear);
        int nDay = 0;
        int nMonth = 0;
        // The date joins only a four-digit year, and the time joins only when a date did: "2004"
        // with TDAT "0605" and TIME "0708" gives "2004-05-06T07:08".
        if (IsFourDigits(strStamp) && ParsePair(pDate, 1, 31, 1, 12, nDay, nMonth))
        {
            bDateUsed = true;
            strStamp += u'-' + TwoDigitText(nMonth) + u'-' + TwoDigitText(nDay);
            int nHour = 0;
            int nMinute = 0;
            if (ParsePair(pTime, 0, 23, 0, 59, nHour, nMinute))
            {
                bTimeUsed = true;
                strStamp += u'T' + TwoDigitText(nHour) + u':' + TwoDigitText(nMinute);
            }
        }
    }

    // Together these keep the result to at most one TDRC.
    bool bTRDAMade = false;
    bool bTDRCKept = false;
    for (auto it = frames.begin(); it != frames.end();)
    {
        CTextFrame* pText = AsTextFrame(*it);
        if (pText == nullptr)
        {
            ++it;
            continue;
        }
        CTextFrame& frame = *pText;
        if (IsFrame(frame, "TYER"))
        {
            if (pText == pYear)
            {
                frame.SetID("TDRC");
                SetFirstValue(frame, strStamp);
                // A TXXX "TDRC" whose stamp begins with this one supplies the values instead,
                // bringing back seconds or a month without a day.
                const auto itWhole = FindAgreeingUserText(frames, "TDRC", strStamp);
                if (itWhole != frames.end())
                {
                    TakeUserTextDate(frames, itWhole, frame);
                }
            }
            else
            {
                MakeUserText(frame, u"TYER");
            }
        }
        else if (IsFrame(frame, "TDAT") || IsFrame(frame, "TIME"))
        {
            if ((pText == pDate && bDateUsed) || (pText == pTime && bTimeUsed))
            {
                it = frames.erase(it);
                continue;
            }
            // A TDAT or TIME that did not join the stamp keeps its text as a TXXX described by its
            // own ID.
            MakeUserText(frame, CString(frame.GetID()));
        }
        else if (IsFrame(frame, "TDRC"))
        {
            // The first TDRC met stays; each later one becomes a TXXX "TDRC".
            if (bTDRCKept)
            {
                MakeUserText(frame, u"TDRC");
            }
            bTDRCKept = true;
        }
        else if (IsFrame(frame, "TRDA"))
        {
            // A TRDA becomes the TDRC only when no TYER, no TDRC held from the start and no
            // earlier TRDA supplies one.
            if (pYear != nullptr || bHeldTDRC || bTRDAMade)
            {
                MakeUserText(frame, u"TRDA");
            }
            else
            {
                frame.SetID("TDRC");
                bTRDAMade = true;
            }
        }
        else if (IsFrame(frame, "TORY"))
        {
            // Every TORY is renamed, but only the first takes the whole date of an agreeing TXXX
            // "TDOR".
            frame.SetID("TDOR");
            if (pText == pOriginal)
            {
                const auto itWhole = FindAgreeingUserText(frames, "TDOR", FirstValue(frame));
                if (itWhole != frames.end())
                {
                    TakeUserTextDate(frames, itWhole, frame);
                }
            }
        }
        ++it;
    }
}

} // namespace Tags::ID3v2Tag
