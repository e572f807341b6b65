/*
 * Keeps a frame body as an opaque owned byte copy and writes it back unchanged. Clone rebuilds the
 * copy through Parse. For raw-format frames it also carries over the header's compression,
 * encryption, grouping and data-length fields, which the data depends on.
 */
#include "tags/id3v2/frames/UnknowFrame.h"

#include "tags/file/RenderBuffer.h"
#include "tags/id3v2/ID3v2FrameHeader.h"

#include <algorithm>

namespace Tags::ID3v2Tag
{

CUnknowFrame::CUnknowFrame(const BYTE* pFrame, UINT nLength, std::unique_ptr<CFrameHeader> pHeader,
                           const CodePage::CConverter& codec)
    : CFrame(pFrame, nLength, std::move(pHeader))
{
    ParseFrameBody(pFrame, nLength, codec);
}

CUnknowFrame::CUnknowFrame(const char* szID, int nVersion) : CFrame(szID, nVersion) {}

CUnknowFrame::~CUnknowFrame() = default;

CString CUnknowFrame::GetText() const
{
    return CString();
}

std::unique_ptr<CFrame> CUnknowFrame::Clone() const
{
    // The data is copied through Parse. Parse ignores the converter, so a default one is enough.
    auto pClone = std::make_unique<CUnknowFrame>(GetID(), 4);
    pClone->Parse(m_pData.get(), m_nDataSize, CodePage::CConverter());
    // Only raw-format frames need their flags and extra header fields; other clones keep the fresh
    // header's defaults.
    if (IsRawFormat())
    {
        CFrameHeader& header = *pClone->m_pHeader;
        header.m_bCompression = m_pHeader->m_bCompression;
        header.m_bEncryption = m_pHeader->m_bEncryption;
        header.m_bGroupingIdentity = m_pHeader->m_bGroupingIdentity;
        header.m_bDataLengthIndicator = m_pHeader->m_bDataLengthIndicator;
        header.m_nDataLength = m_pHeader->m_nDataLength;
        header.m_nEncryptionMethod = m_pHeader->m_nEncryptionMethod;
        header.m_nGroupSymbol = m_pHeader->m_nGroupSymbol;
    }
    return pClone;
}

void CUnknowFrame::Parse(const BYTE* pData, UINT nLength, const CodePage::CConverter& /*codec*/)
{
    // A null pointer or a length of 0 drops any data held, leaving m_pData null and the size 0.
    if (pData == nullptr || nLength == 0)
    {
        m_pData.reset();
        m_nDataSize = 0;
        return;
    }
    // Owned copy, so the frame stays valid after the read buffer is freed.
    auto pCopy = std::make_unique<BYTE[]>(nLength);
    std::copy(pData, pData + nLength, pCopy.get());
    m_pData = std::move(pCopy);
    m_nDataSize = nLength;
}

void CUnknowFrame::Render(CRenderBuffer& buffer) const
{
    // Skips Append when there is no data, since m_pData is null then.
    if (m_nDataSize > 0)
    {
        buffer.Append(m_pData.get(), m_nDataSize);
    }
}

const char* CUnknowFrame::GetRuntimeClassName() const
{
    return "CUnknowFrame";
}

BOOL CUnknowFrame::IsRawFormat() const
{
    // Decided by the header alone, so it holds only while m_pHeader is set.
    return m_pHeader->IsRawFormat();
}

} // namespace Tags::ID3v2Tag
