// What `show` tells of one file, shared by its plain and JSON outputs, and the JSON record
// itself (one line per file; the schema is in the manual page, tagwright-cli(1)).
#pragma once

#include "base/String.h"

class CJsonWriter;

namespace Tags
{
class CMpegFile;
namespace ID3v2Tag
{
class CFrame;
}
} // namespace Tags

// The kinds of ID3v2 frame `show` tells apart; the JSON "type" of a frame.
enum ESHOWFRAMEKIND
{
    SHOW_FRAME_TEXT,
    SHOW_FRAME_USER_TEXT,
    SHOW_FRAME_COMMENT,
    SHOW_FRAME_LYRICS,
    SHOW_FRAME_URL,
    SHOW_FRAME_USER_URL,
    SHOW_FRAME_PICTURE,
    SHOW_FRAME_PLAY_COUNTER,
    SHOW_FRAME_POPULARIMETER,
    SHOW_FRAME_PRIVATE,
    SHOW_FRAME_TERMS_OF_USE,
    SHOW_FRAME_BINARY,
};

ESHOWFRAMEKIND GetShowFrameKind(const Tags::ID3v2Tag::CFrame& frame);
// "text", "user_text", "comment", ...
const char* GetShowFrameKindName(ESHOWFRAMEKIND kind);
// The catalogue's description of the frame's ID (a 2.2 ID by its four-character form), or
// nullptr when there is none.
const char* GetShowFrameName(const Tags::ID3v2Tag::CFrame& frame);
// The bytes of a frame whose content is shown as its size only (pictures, private and unknown
// frames).
unsigned long long GetShowFrameDataSize(const Tags::ID3v2Tag::CFrame& frame);

// "1", "2" or "2.5" for the tag library's MPEG version number.
const char* GetMpegVersionText(int nVersion);
// "stereo", "joint stereo", "dual channel" or "single channel".
const char* GetChannelModeName(int nChannelMode);
// The ID3v1 genre's name, or nullptr for a number without one.
const char16_t* GetID3v1GenreName(int nGenre);
// The picture type's name ("FrontCover"), or nullptr for a number without one.
const char16_t* GetPictureTypeName(int nPictureType);

// The record of a file that was read: appended to the writer's text as one JSON object.
void WriteShowJson(CJsonWriter& json, const CString& strPath, Tags::CMpegFile& file);
// The record of a file that could not be read: {"path": ..., "error": ...}.
void WriteShowJsonError(CJsonWriter& json, const CString& strPath, const CString& strReason);
