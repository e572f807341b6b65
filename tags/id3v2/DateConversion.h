// The date frames of ID3v2.3 (TYER, TDAT, TIME, TORY) and ID3v2.4 (TDRC, TDOR) translated into
// each other, so that a change of version keeps the whole date.
#pragma once

#include "base/String.h"
#include "base/Types.h"
#include "tags/id3v2/FrameList.h"

namespace Tags::ID3v2Tag
{

// For 2.3. The recording time is the date: when the tag holds a TDRC, its TYER, TDAT and TIME
// frames are stale and go. The first TDRC "yyyy[-MM[-DD[THH[:mm[:ss]]]]]" becomes TYER "yyyy",
// followed by TDAT "DDMM" when day and month are given and TIME "HHMM" when hour and minute are;
// when those do not hold all of it (a month without a day, seconds, more values), a TXXX "TDRC"
// with the whole time stamp follows. A text that does not begin with four digits is kept whole
// as TYER. Any further TDRC becomes TRDA. Likewise TDOR becomes TORY with its year, followed by
// a TXXX "TDOR" when there was more than the year, and a TORY beside a TDOR goes.
void ConvertDatesToV23(CFrameList& frames);

// For 2.4. The recording time is the date: when the tag holds a TDRC, its TYER, TDAT and TIME
// frames are stale and go. Otherwise the first TYER becomes TDRC "yyyy[-MM-DD[THH:mm]]": with
// the date of the first TDAT "DDMM" when the year is four digits and the date is valid, and then
// with the time of the first TIME "HHMM" when that is valid; those TDAT and TIME frames are then
// part of the TDRC and go. A TXXX "TDRC" that agrees with that time stamp and says more (written
// by a save as 2.3) becomes the TDRC instead. A tag never holds more than one TDRC afterwards: a
// TRDA becomes TXXX "TRDA" when there is a TDRC, else the first TRDA becomes the TDRC. TDAT,
// TIME and further TYER frames that could not join become TXXX frames described by their IDs.
// TORY becomes TDOR (the whole date of an agreeing TXXX "TDOR"), and a TORY beside a TDOR goes.
void ConvertDatesToV24(CFrameList& frames);

// The parts of an ID3v2.4 time stamp "yyyy[-MM[-DD[THH[:mm[:ss]]]]]" as far as they are given
// and valid; -1 for a part that is not. FALSE when the text does not begin with four digits.
struct tagTIMESTAMP
{
    int nYear = -1;
    int nMonth = -1;
    int nDay = -1;
    int nHour = -1;
    int nMinute = -1;
};
BOOL ParseTimestamp(const CString& strText, tagTIMESTAMP& timestamp);

} // namespace Tags::ID3v2Tag
