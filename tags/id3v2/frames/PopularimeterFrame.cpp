/*
 * Reads and writes the e-mail, rating and counter fields in that order. Parse resets rating and
 * counter first, so any field the body ends before stays 0.
 */
#include "tags/id3v2/frames/PopularimeterFrame.h"

#include "tags/file/RenderBuffer.h"
#include "tags/id3v2/FrameFields.h"
#include "tags/id3v2/ID3v2FrameHeader.h"
#include "tags/id3v2/ID3v2Strings.h"

#include <algorithm>

namespace Tags::ID3v2Tag
{

CPopularimeterFrame::CPopularimeterFrame(const BYTE* pFrame, UINT nLength,
                                         std::unique_ptr<CFrameHeader> pHeader,
                                         const CodePage::CConverter& codec)
    : CFrame(pFrame, nLength, std::move(pHeader))
{
    ParseFrameBody(pFrame, nLength, codec);
}

CPopularimeterFrame::CPopularimeterFrame() : CFrame("POPM", 4) {}

CPopularimeterFrame::~CPopularimeterFrame() = default;

CString CPopularimeterFrame::GetText() const
{
    // Rating is signed (%d) and counter unsigned (%u).
    return FormatString(u"%s [Rating: %d Counter: %u]", m_strEmail, m_nRating, m_nCounter);
}

std::unique_ptr<CFrame> CPopularimeterFrame::Clone() const
{
    auto pClone = std::make_unique<CPopularimeterFrame>();
    pClone->SetID(GetID());
    pClone->m_strEmail = m_strEmail;
    pClone->m_nRating = m_nRating;
    pClone->m_nCounter = m_nCounter;
    return pClone;
}

void CPopularimeterFrame::Parse(const BYTE* pData, UINT nLength, const CodePage::CConverter& codec)
{
    // Reset first, so a body that stops after the e-mail or the rating leaves the rest at 0.
    m_nRating = 0;
    m_nCounter = 0;
    if (pData == nullptr)
    {
        m_strEmail.Empty();
        return;
    }
    // The e-mail is always decoded in encoding 0. nOffset is where the rating byte is expected.
    UINT nOffset = DecodeTerminatedString(pData, nLength, m_strEmail, TEXT_ENCODING_ANSI, codec);
    if (nOffset < nLength)
    {
        m_nRating = pData[nOffset];
        ++nOffset;
    }
    // A counter needs at least COUNTER_SIZE bytes left; fewer keeps it 0.
    if (nLength - nOffset >= COUNTER_SIZE)
    {
        m_nCounter = ReadCounter(pData + nOffset, nLength - nOffset);
    }
}

void CPopularimeterFrame::Render(CRenderBuffer& buffer) const
{
    EncodeString(buffer, m_strEmail, TEXT_ENCODING_ANSI);
    // Out-of-range ratings are clamped, not wrapped: 300 is written as 255 and -5 as 0.
    buffer.AppendByte(static_cast<BYTE>(std::clamp(m_nRating, 0, 255)));
    RenderCounter(buffer, m_nCounter);
}

} // namespace Tags::ID3v2Tag
