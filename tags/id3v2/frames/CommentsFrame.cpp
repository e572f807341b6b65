/*
 * COMM frame: all reading, writing and field copying come from the described-text base. This class
 * only fixes the ID and makes clones of its own type.
 */
#include "tags/id3v2/frames/CommentsFrame.h"

#include "tags/id3v2/ID3v2FrameHeader.h"

namespace Tags::ID3v2Tag
{

CCommentsFrame::CCommentsFrame(const BYTE* pFrame, UINT nLength,
                               std::unique_ptr<CFrameHeader> pHeader,
                               const CodePage::CConverter& codec)
    : CDescribedTextFrame(pFrame, nLength, std::move(pHeader), codec)
{
}

CCommentsFrame::CCommentsFrame() : CDescribedTextFrame("COMM") {}

CCommentsFrame::~CCommentsFrame() = default;

std::unique_ptr<CFrame> CCommentsFrame::Clone() const
{
    // A fresh COMM frame gives the clone a new header; CopyFieldsTo then sets its ID and fields.
    auto pClone = std::make_unique<CCommentsFrame>();
    CopyFieldsTo(*pClone);
    return pClone;
}

} // namespace Tags::ID3v2Tag
