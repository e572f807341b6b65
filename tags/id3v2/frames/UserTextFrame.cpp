/*
 * Implements TXXX on top of the plain text frame: the first stored value serves as the description
 * and any later values are the text. GetText brackets the description and joins the values from
 * index 1, and Clone rebuilds the frame from the default constructor.
 */
#include "tags/id3v2/frames/UserTextFrame.h"

namespace Tags::ID3v2Tag
{

CUserTextFrame::CUserTextFrame(const BYTE* pFrame, UINT nLength,
                               std::unique_ptr<CFrameHeader> pHeader,
                               const CodePage::CConverter& codec)
    : CTextFrame(pFrame, nLength, std::move(pHeader), codec)
{
}

CUserTextFrame::CUserTextFrame() : CTextFrame("TXXX", 4) {}

CUserTextFrame::~CUserTextFrame() = default;

CString CUserTextFrame::GetText() const
{
    // With values {"mood", "calm", "dark"} this gives "[mood] " followed by "calm" and "dark"
    // joined. With no values, it gives "[] " plus an empty join.
    return u"[" + GetDescription() + u"] " + JoinValues(m_values, 1);
}

std::unique_ptr<CFrame> CUserTextFrame::Clone() const
{
    auto pClone = std::make_unique<CUserTextFrame>();
    // The default constructor fixes the ID at "TXXX", so the source's ID is set again before the
    // content is copied.
    pClone->SetID(GetID());
    CopyContentTo(*pClone);
    return pClone;
}

const char* CUserTextFrame::GetRuntimeClassName() const
{
    return "CUserTextFrame";
}

CString CUserTextFrame::GetDescription() const
{
    return m_values.empty() ? CString() : m_values.front();
}

} // namespace Tags::ID3v2Tag
