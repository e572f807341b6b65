// Small pieces shared by the version conversions: frame tests, text frame values, and turning a
// text frame into a TXXX frame described by its ID and back.
#pragma once

#include "base/String.h"
#include "tags/id3v2/FrameList.h"
#include "tags/id3v2/frames/TextFrame.h"

#include <memory>

namespace Tags::ID3v2Tag
{

bool IsFrame(const CFrame& frame, const char* szID);
// The frame as a text frame (TXXX included); nullptr for other classes. Raw frames (compressed,
// encrypted, grouped) are no text frames: their data cannot be read or changed.
CTextFrame* AsTextFrame(const std::unique_ptr<CFrame>& pFrame);
// The first text frame with the ID, or nullptr.
CTextFrame* FindTextFrame(const CFrameList& frames, const char* szID);
bool HasFrame(const CFrameList& frames, const char* szID);

CString FirstValue(const CTextFrame& frame);
void SetFirstValue(CTextFrame& frame, const CString& strValue);

// The frame's body becomes a TXXX body: the description, then the old values. The object stays
// the text frame it was.
void MakeUserText(CTextFrame& frame, const CString& strDescription);
// A new text frame of the ID with the encoding of `like` and the values.
std::unique_ptr<CTextFrame> NewTextFrame(const char* szID, const CTextFrame& like,
                                         const std::vector<CString>& values);
// A TXXX frame whose description is szID and whose text is the values of `like`.
std::unique_ptr<CTextFrame> NewUserTextFrame(const char* szID, const CTextFrame& like);
// The description of a TXXX frame (read from a file or made by MakeUserText); empty for others.
CString UserTextDescription(const CFrame& frame);
// Replaces a TXXX frame by a text frame of the ID holding its values after the description.
void UserTextToFrame(std::unique_ptr<CFrame>& pFrame, const char* szID);

} // namespace Tags::ID3v2Tag
