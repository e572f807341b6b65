/*
 * Holds a URL frame body as one string, decoded and encoded in encoding 0, with no encoding byte.
 * A second constructor skips the body for classes that read another layout.
 */
#include "tags/id3v2/frames/UrlLinkFrame.h"

#include "tags/id3v2/ID3v2FrameHeader.h"
#include "tags/id3v2/ID3v2Strings.h"

namespace Tags::ID3v2Tag
{

CUrlLinkFrame::CUrlLinkFrame(const BYTE* pFrame, UINT nLength,
                             std::unique_ptr<CFrameHeader> pHeader,
                             const CodePage::CConverter& codec)
    : CFrame(pFrame, nLength, std::move(pHeader))
{
    ParseFrameBody(pFrame, nLength, codec);
}

// Takes the header without parsing the body; the derived class reads its own layout.
CUrlLinkFrame::CUrlLinkFrame(const BYTE* pFrame, UINT nLength,
                             std::unique_ptr<CFrameHeader> pHeader, BodyLayout /*layout*/)
    : CFrame(pFrame, nLength, std::move(pHeader))
{
}

CUrlLinkFrame::CUrlLinkFrame(const char* szID, int nVersion) : CFrame(szID, nVersion) {}

CUrlLinkFrame::~CUrlLinkFrame() = default;

CString CUrlLinkFrame::GetText() const
{
    return m_strUrl;
}

std::unique_ptr<CFrame> CUrlLinkFrame::Clone() const
{
    // Only the URL is copied; the clone is always a plain CUrlLinkFrame with version 4.
    auto pClone = std::make_unique<CUrlLinkFrame>(GetID(), 4);
    pClone->m_strUrl = m_strUrl;
    return pClone;
}

void CUrlLinkFrame::Parse(const BYTE* pData, UINT nLength, const CodePage::CConverter& codec)
{
    // The whole body is the URL, in encoding 0; there is no encoding byte to read.
    DecodeString(pData, nLength, m_strUrl, TEXT_ENCODING_ANSI, codec);
}

void CUrlLinkFrame::Render(CRenderBuffer& buffer) const
{
    // Always written in encoding 0, matching how Parse reads it.
    EncodeString(buffer, m_strUrl, TEXT_ENCODING_ANSI);
}

} // namespace Tags::ID3v2Tag
