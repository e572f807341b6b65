// The frames of an ID3v2.2 tag that were read without a later identifier, given one before the
// tag is written as 2.3 or 2.4, so that none is left out.
#pragma once

#include "tags/id3v2/FrameList.h"

namespace Tags::ID3v2Tag
{

// Acts on the frames still of version 2 (read from a 2.2 tag, not yet converted):
// - TYE and TRD were both read as TDRC: the first of them that holds a four-digit year (else the
//   first) becomes TYER, the others TRDA, so that the date conversions see the year and the
//   recording dates as 2.3 holds them.
// - TDA, TIM and TSI become the text frames TDAT, TIME and TSIZ; RVA and EQU become RVAD and
//   EQUA, whose layouts they share.
// - Any other text frame of a three-character ID becomes a TXXX frame described by that ID, a
//   URL frame a WXXX frame likewise, and any other frame (CRM, LNK, unknown ones) a PRIV frame
//   owned by "ID3v2.2 " and the ID, holding the frame's data.
void ConvertV22Frames(CFrameList& frames, const CodePage::CConverter& codec);

} // namespace Tags::ID3v2Tag
