/*
 * APIC frame: an encoding byte, an 8-bit MIME type, a picture type byte, a description and the raw
 * image bytes. Parse reads them in that order and hands the description and the remaining bytes to
 * ParseDescriptionAndData; Render writes the same order. SetTextEncoding records the tag's
 * encoding and the one the description needs. Render checks the buffer's code page to choose
 * between them.
 */
#include "tags/id3v2/frames/PictureFrame.h"

#include "base/CodePage.h"
#include "tags/file/RenderBuffer.h"
#include "tags/id3v2/FrameFields.h"
#include "tags/id3v2/ID3v2FrameHeader.h"
#include "tags/id3v2/ID3v2Strings.h"

namespace Tags::ID3v2Tag
{

// Names indexed by picture type code; for example, index 3 is FrontCover.
const char16_t* const PictureTypeNames[PictureTypeCount] = {
    u"Other",
    u"FileIcon",
    u"OtherFileIcon",
    u"FrontCover",
    u"BackCover",
    u"LeafletPage",
    u"Media",
    u"LeadArtist",
    u"Artist",
    u"Conductor",
    u"Band",
    u"Composer",
    u"Lyricist",
    u"RecordingLocation",
    u"DuringRecording",
    u"DuringPerformance",
    u"MovieScreenCapture",
    u"ColouredFish",
    u"Illustration",
    u"BandLogo",
    u"PublisherLogo",
};

CPictureFrame::CPictureFrame(const BYTE* pFrame, UINT nLength,
                             std::unique_ptr<CFrameHeader> pHeader,
                             const CodePage::CConverter& codec)
    : CFrame(pFrame, nLength, std::move(pHeader))
{
    ParseFrameBody(pFrame, nLength, codec);
}

// Takes over the header but reads no body, so the fields keep their defaults.
CPictureFrame::CPictureFrame(const BYTE* pFrame, UINT nLength,
                             std::unique_ptr<CFrameHeader> pHeader, BodyLayout /*layout*/)
    : CFrame(pFrame, nLength, std::move(pHeader))
{
}

CPictureFrame::CPictureFrame() : CFrame("APIC", 4) {}

CPictureFrame::~CPictureFrame() = default;

CString CPictureFrame::GetText() const
{
    return FormatString(u"[%s] %s", m_strMimeType, m_strDescription);
}

void CPictureFrame::SetTextEncoding(int nEncoding)
{
    bool bUsedDefault = false;
    // The conversion to the system code page only tests whether the description fits. If
    // characters had to be replaced, the frame takes the requested encoding; otherwise it stays
    // 8-bit.
    CodePage::FromWide(CP_ACP, m_strDescription, &bUsedDefault);
    m_nEncoding = bUsedDefault ? nEncoding : TEXT_ENCODING_ANSI;
    // Kept for Render, which may still switch away from 8-bit text.
    m_nTagEncoding = nEncoding;
}

std::unique_ptr<CFrame> CPictureFrame::Clone() const
{
    auto pClone = std::make_unique<CPictureFrame>();
    pClone->SetID(GetID());
    pClone->m_nEncoding = m_nEncoding;
    pClone->m_strMimeType = m_strMimeType;
    pClone->m_nPictureType = m_nPictureType;
    pClone->m_strDescription = m_strDescription;
    pClone->m_data = m_data;
    return pClone;
}

void CPictureFrame::Parse(const BYTE* pData, UINT nLength, const CodePage::CConverter& codec)
{
    if (pData == nullptr || nLength < 5)
    {
        return;
    }
    m_nEncoding = pData[0];
    const UINT nMimeLength =
        DecodeTerminatedString(pData + 1, nLength - 1, m_strMimeType, TEXT_ENCODING_ANSI, codec);
    UINT nOffset = 1 + nMimeLength;
    m_nPictureType = 0;
    if (nOffset < nLength)
    {
        // Read as signed char, so bytes above 127 give negative types; Render casts back to the
        // same byte.
        m_nPictureType = static_cast<signed char>(pData[nOffset]);
        ++nOffset;
    }
    // If the type byte is missing, nOffset equals nLength, and the description and data come out
    // empty.
    ParseDescriptionAndData(pData + nOffset, nLength - nOffset, codec);
}

void CPictureFrame::ParseDescriptionAndData(const BYTE* pData, UINT nLength,
                                            const CodePage::CConverter& codec)
{
    const UINT nDescriptionLength =
        DecodeTerminatedString(pData, nLength, m_strDescription, m_nEncoding, codec);
    // Everything after the description's terminator is the image; there is no length field.
    m_data.assign(pData + nDescriptionLength, pData + nLength);
}

void CPictureFrame::Render(CRenderBuffer& buffer) const
{
    int nEncoding = GetRenderEncoding(m_nEncoding);
    bool bUsedDefault = false;
    // The check runs only when the frame would be written 8-bit while the tag's own encoding is
    // not.
    if (nEncoding == TEXT_ENCODING_ANSI && m_nTagEncoding != TEXT_ENCODING_ANSI)
        buffer.GetCodec().FromWide(m_strDescription, &bUsedDefault);
    // The system's code page could hold the description, the file's cannot: the tag's own
    // encoding then.
    if (bUsedDefault)
        nEncoding = GetRenderEncoding(m_nTagEncoding);
    buffer.AppendByte(static_cast<BYTE>(nEncoding));
    EncodeString(buffer, m_strMimeType, TEXT_ENCODING_ANSI);
    buffer.AppendByte(static_cast<BYTE>(m_nPictureType));
    EncodeString(buffer, m_strDescription, nEncoding);
    buffer.Append(m_data.data(), GetDataSize());
}

void CPictureFrame::SetData(const BYTE* pData, UINT nSize)
{
    // Null data or a zero size empties the image instead of copying.
    if (pData == nullptr || nSize == 0)
    {
        m_data.clear();
        return;
    }
    m_data.assign(pData, pData + nSize);
}

} // namespace Tags::ID3v2Tag
