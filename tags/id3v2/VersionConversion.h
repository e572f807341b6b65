// The frame conversions applied before a tag is written as ID3v2.3 or ID3v2.4. A conversion
// keeps every piece of information the target version can hold: frames the target does not
// define are renamed to their equivalents, or kept as TXXX frames described by their IDs, which
// come back as those frames on the way to the version that defines them (a TXXX that was
// already in a tag of the target version stays as its writer made it); the date frames of the
// two versions are translated into each other with the whole date (DateConversion.h); frames
// read from an ID3v2.2 tag without a later ID get one (V22FrameConversion.h).
#pragma once

#include "tags/id3v2/DateConversion.h"
#include "tags/id3v2/FrameList.h"

namespace Tags::ID3v2Tag
{

// For 2.3: the 2.2 frames and the dates as above. TIPL and TMCL become one IPLS holding their
// pairs, the involved people first, then the musicians. TDEN, TDRL, TDTG, TMOO, TPRO, TSOA, TSOP,
// TSOT and TSST become TXXX frames described by their IDs. A TXXX described by the ID of a 2.3
// frame the tag lacks (TSIZ, TRDA, TYER, TDAT, TIME, as a save as 2.4 writes them; also
// "AUDIOFILE SIZE" for TSIZ) becomes that frame. Then every frame's header gets version 3.
void ConvertFramesToV23(CFrameList& frames, const CodePage::CConverter& codec);

// For 2.4: the 2.2 frames as above. A TXXX described by the ID of a 2.4 frame the tag lacks
// (TDEN, TDRL, TDTG, TMOO, TPRO, TSOA, TSOP, TSOT, TSST; also the descriptions "Encoding Time",
// "Release Time", "Tagging Time", "Mood", "Produced Notice", "Album Sort Order", "Performer Sort
// Order", "Title Sort Order" and "Set Subtitle" that earlier saves wrote) becomes that frame.
// Then the dates as above; IPLS becomes TIPL and TSIZ a TXXX "TSIZ". Then every frame's header
// gets version 4.
void ConvertFramesToV24(CFrameList& frames, const CodePage::CConverter& codec);

} // namespace Tags::ID3v2Tag
