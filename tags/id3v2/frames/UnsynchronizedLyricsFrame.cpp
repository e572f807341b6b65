/*
 * Adds only the "USLT" ID and its own Clone; reading and writing come from CDescribedTextFrame.
 */
#include "tags/id3v2/frames/UnsynchronizedLyricsFrame.h"

#include "tags/id3v2/ID3v2FrameHeader.h"

namespace Tags::ID3v2Tag
{

CUnsynchronizedLyricsFrame::CUnsynchronizedLyricsFrame(const BYTE* pFrame, UINT nLength,
                                                       std::unique_ptr<CFrameHeader> pHeader,
                                                       const CodePage::CConverter& codec)
    : CDescribedTextFrame(pFrame, nLength, std::move(pHeader), codec)
{
}

// The base sets the defaults: encoding 0, language "ENG", empty description and text.
CUnsynchronizedLyricsFrame::CUnsynchronizedLyricsFrame() : CDescribedTextFrame("USLT") {}

CUnsynchronizedLyricsFrame::~CUnsynchronizedLyricsFrame() = default;

std::unique_ptr<CFrame> CUnsynchronizedLyricsFrame::Clone() const
{
    auto pClone = std::make_unique<CUnsynchronizedLyricsFrame>();
    // The clone's ID comes from its default constructor; CopyFieldsTo fills in the fields.
    CopyFieldsTo(*pClone);
    return pClone;
}

} // namespace Tags::ID3v2Tag
