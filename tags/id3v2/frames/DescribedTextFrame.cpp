/*
 * Holds the encoding, language, description and text of the shared layout, and leaves the
 * byte-level reading and writing to ParseDescribedText and RenderDescribedText. Derived classes
 * construct through it, so the read constructor's ParseFrameBody reaches this class's Parse.
 */
#include "tags/id3v2/frames/DescribedTextFrame.h"

#include "tags/id3v2/ID3v2FrameHeader.h"

namespace Tags::ID3v2Tag
{

CDescribedTextFrame::CDescribedTextFrame(const BYTE* pFrame, UINT nLength,
                                         std::unique_ptr<CFrameHeader> pHeader,
                                         const CodePage::CConverter& codec)
    : CFrame(pFrame, nLength, std::move(pHeader))
{
    // Called here rather than in CFrame, whose constructor would reach only the default Parse.
    ParseFrameBody(pFrame, nLength, codec);
}

CDescribedTextFrame::CDescribedTextFrame(const char* szID) : CFrame(szID, 4) {}

CDescribedTextFrame::~CDescribedTextFrame() = default;

CString CDescribedTextFrame::GetText() const
{
    return m_strText;
}

void CDescribedTextFrame::SetTextEncoding(int nEncoding)
{
    // Stored only; Render passes it on to RenderDescribedText.
    m_nEncoding = nEncoding;
}

void CDescribedTextFrame::CopyFieldsTo(CDescribedTextFrame& clone) const
{
    // A renamed frame keeps its own ID in the clone rather than the one the derived constructor
    // set.
    clone.SetID(GetID());
    clone.m_nEncoding = m_nEncoding;
    CopyLanguage(clone.m_szLanguage, m_szLanguage);
    clone.m_strDescription = m_strDescription;
    clone.m_strText = m_strText;
}

void CDescribedTextFrame::Parse(const BYTE* pData, UINT nLength, const CodePage::CConverter& codec)
{
    ParseDescribedText(pData, nLength, m_nEncoding, m_szLanguage, m_strDescription, m_strText,
                       codec);
}

void CDescribedTextFrame::Render(CRenderBuffer& buffer) const
{
    RenderDescribedText(buffer, m_nEncoding, m_szLanguage, m_strDescription, m_strText);
}

} // namespace Tags::ID3v2Tag
