/*
 * Reads and writes the encoding byte, the 3-byte language and the terms text. The read encoding is
 * kept until SetTextEncoding replaces it.
 */
#include "tags/id3v2/frames/TermOfUseFrame.h"

#include "tags/file/RenderBuffer.h"
#include "tags/id3v2/ID3v2FrameHeader.h"
#include "tags/id3v2/ID3v2Strings.h"

namespace Tags::ID3v2Tag
{

CTermOfUseFrame::CTermOfUseFrame(const BYTE* pFrame, UINT nLength,
                                 std::unique_ptr<CFrameHeader> pHeader,
                                 const CodePage::CConverter& codec)
    : CFrame(pFrame, nLength, std::move(pHeader))
{
    ParseFrameBody(pFrame, nLength, codec);
}

CTermOfUseFrame::CTermOfUseFrame() : CFrame("USER", 4) {}

CTermOfUseFrame::~CTermOfUseFrame() = default;

CString CTermOfUseFrame::GetText() const
{
    return m_strText;
}

void CTermOfUseFrame::SetTextEncoding(int nEncoding)
{
    // Only stored; Render passes it through GetRenderEncoding when writing.
    m_nEncoding = nEncoding;
}

std::unique_ptr<CFrame> CTermOfUseFrame::Clone() const
{
    auto pClone = std::make_unique<CTermOfUseFrame>();
    pClone->SetID(GetID());
    pClone->m_nEncoding = m_nEncoding;
    // Goes through CopyLanguage instead of a plain copy, so the clone's "ENG" default applies.
    CopyLanguage(pClone->m_szLanguage, m_szLanguage);
    pClone->m_strText = m_strText;
    return pClone;
}

void CTermOfUseFrame::Parse(const BYTE* pData, UINT nLength, const CodePage::CConverter& codec)
{
    // Needs the encoding byte and the language. A body of exactly 4 bytes gives empty terms.
    if (pData == nullptr || nLength < 1 + LANGUAGE_SIZE)
    {
        return;
    }
    m_nEncoding = pData[0];
    ParseLanguage(pData + 1, m_szLanguage);
    // The terms run to the end of the body and are decoded in the encoding read just before.
    DecodeString(pData + 1 + LANGUAGE_SIZE, nLength - 1 - LANGUAGE_SIZE, m_strText, m_nEncoding,
                 codec);
}

void CTermOfUseFrame::Render(CRenderBuffer& buffer) const
{
    // The encoding byte and the text are both written with this one value, so the two always
    // agree.
    const int nEncoding = GetRenderEncoding(m_nEncoding);
    buffer.AppendByte(static_cast<BYTE>(nEncoding));
    RenderLanguage(buffer, m_szLanguage);
    EncodeString(buffer, m_strText, nEncoding);
}

} // namespace Tags::ID3v2Tag
