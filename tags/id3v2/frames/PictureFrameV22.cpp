/*
 * Reads an ID3v2.2 "PIC" frame into the APIC frame class. The 2.2 body's encoding byte, image
 * format and picture type are turned into the APIC fields here; the description and picture bytes
 * are left to the shared reader. The base constructor runs with BodyLayout::Other, so only this
 * class reads the body.
 */
#include "tags/id3v2/frames/PictureFrameV22.h"

#include "tags/id3v2/ID3v2FrameHeader.h"
#include "tags/id3v2/ID3v2Strings.h"

namespace Tags::ID3v2Tag
{

namespace
{

// Bytes of the image format field.
constexpr UINT IMAGE_FORMAT_SIZE = 3;

// Gives the frame an "APIC" ID: a copy of the read header with the ID changed, or a new version 2
// header when none was read.
std::unique_ptr<CFrameHeader> MakePictureHeader(std::unique_ptr<CFrameHeader> pRead)
{
    if (pRead == nullptr)
    {
        return std::make_unique<CFrameHeader>("APIC", 2);
    }
    auto pHeader = std::make_unique<CFrameHeader>(*pRead);
    pHeader->SetID("APIC");
    return pHeader;
}

} // namespace

CPictureFrameV22::CPictureFrameV22(const BYTE* pFrame, UINT nLength,
                                   std::unique_ptr<CFrameHeader> pHeader,
                                   const CodePage::CConverter& codec)
    : CPictureFrame(pFrame, nLength, MakePictureHeader(std::move(pHeader)), BodyLayout::Other)
{
    // The body is read here and not in the base, because the base was told to skip it.
    ParseFrameBody(pFrame, nLength, codec);
}

CPictureFrameV22::~CPictureFrameV22() = default;

void CPictureFrameV22::Parse(const BYTE* pData, UINT nLength, const CodePage::CConverter& codec)
{
    // The body needs at least 5 bytes: encoding, 3 format bytes and the picture type. A 5-byte
    // body reaches ParseDescriptionAndData with length 0.
    if (pData == nullptr || nLength <= 1 + IMAGE_FORMAT_SIZE)
    {
        return;
    }
    m_nEncoding = pData[0];
    CString strFormat;
    // The format is always decoded in encoding 0, whatever the frame's encoding byte says.
    DecodeString(pData + 1, IMAGE_FORMAT_SIZE, strFormat, TEXT_ENCODING_ANSI, codec);
    if (strFormat.CompareNoCase(CString(u"JPG")) == 0)
    {
        m_strMimeType = u"image/jpeg";
    }
    else if (strFormat.CompareNoCase(CString(u"PNG")) == 0)
    {
        m_strMimeType = u"image/png";
    }
    else
    {
        // Case is kept: "gif" gives "image/gif".
        m_strMimeType = CString(u"image/") + strFormat;
    }
    // Read as signed, so the byte 0xFF becomes -1.
    m_nPictureType = static_cast<signed char>(pData[1 + IMAGE_FORMAT_SIZE]);
    const UINT nOffset = 2 + IMAGE_FORMAT_SIZE;
    ParseDescriptionAndData(pData + nOffset, nLength - nOffset, codec);
}

} // namespace Tags::ID3v2Tag
