/*
 * Implements WXXX: a description in a chosen text encoding, followed by a URL that Parse and
 * Render always handle in TEXT_ENCODING_ANSI. The tag-reading constructor passes BodyLayout::Other
 * so the base only takes the header, then reads the body itself. Parse, Render, Clone and
 * SetTextEncoding all share m_nEncoding, which governs only the description.
 */
#include "tags/id3v2/frames/UserUrlLinkFrame.h"

#include "tags/file/RenderBuffer.h"
#include "tags/id3v2/FrameFields.h"
#include "tags/id3v2/ID3v2FrameHeader.h"
#include "tags/id3v2/ID3v2Strings.h"

namespace Tags::ID3v2Tag
{

CUserUrlLinkFrame::CUserUrlLinkFrame(const BYTE* pFrame, UINT nLength,
                                     std::unique_ptr<CFrameHeader> pHeader,
                                     const CodePage::CConverter& codec)
    : CUrlLinkFrame(pFrame, nLength, std::move(pHeader), BodyLayout::Other)
{
    ParseFrameBody(pFrame, nLength, codec);
}

CUserUrlLinkFrame::CUserUrlLinkFrame() : CUrlLinkFrame("WXXX", 4) {}

CUserUrlLinkFrame::~CUserUrlLinkFrame() = default;

CString CUserUrlLinkFrame::GetText() const
{
    if (m_strDescription.IsEmpty())
    {
        return m_strUrl;
    }
    return u"[" + m_strDescription + u"] " + m_strUrl;
}

void CUserUrlLinkFrame::SetTextEncoding(int nEncoding)
{
    // Only the description follows this value; the URL's encoding is fixed.
    m_nEncoding = nEncoding;
}

std::unique_ptr<CFrame> CUserUrlLinkFrame::Clone() const
{
    auto pClone = std::make_unique<CUserUrlLinkFrame>();
    // SetID restores the source's ID over the "WXXX" set by the default constructor.
    pClone->SetID(GetID());
    pClone->m_strUrl = m_strUrl;
    pClone->m_nEncoding = m_nEncoding;
    pClone->m_strDescription = m_strDescription;
    return pClone;
}

void CUserUrlLinkFrame::Parse(const BYTE* pData, UINT nLength, const CodePage::CConverter& codec)
{
    // A body needs the encoding byte plus at least one more byte. Shorter input returns early and
    // leaves the previous description, URL and encoding untouched.
    if (pData == nullptr || nLength < 2)
    {
        return;
    }
    m_nEncoding = pData[0];
    // The offset skips the encoding byte and the count DecodeTerminatedString returns. The URL
    // then runs from there to the end of the body.
    const UINT nOffset =
        1 + DecodeTerminatedString(pData + 1, nLength - 1, m_strDescription, m_nEncoding, codec);
    DecodeString(pData + nOffset, nLength - nOffset, m_strUrl, TEXT_ENCODING_ANSI, codec);
}

void CUserUrlLinkFrame::Render(CRenderBuffer& buffer) const
{
    // The byte written is the same value used to encode the description, so the two agree when the
    // frame is read back.
    const int nEncoding = GetRenderEncoding(m_nEncoding);
    buffer.AppendByte(static_cast<BYTE>(nEncoding));
    EncodeString(buffer, m_strDescription, nEncoding);
    EncodeString(buffer, m_strUrl, TEXT_ENCODING_ANSI);
}

} // namespace Tags::ID3v2Tag
