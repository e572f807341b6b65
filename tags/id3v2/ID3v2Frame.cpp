/*
 * Base frame behaviour: owns the header, forwards ID reads and renames to it, and supplies the
 * do-nothing defaults for text encoding and body parsing. Derived read constructors call
 * ParseFrameBody, which skips the header bytes before handing the body to their own Parse.
 */
#include "tags/id3v2/ID3v2Frame.h"

#include "tags/id3v2/ID3v2FrameHeader.h"

#include <algorithm>

namespace Tags::ID3v2Tag
{

CFrame::CFrame(const BYTE* /*pFrame*/, UINT /*nLength*/, std::unique_ptr<CFrameHeader> pHeader)
    : m_pHeader(std::move(pHeader))
{
    // Every frame has a header; one handed over empty gets a blank one.
    if (!m_pHeader)
    {
        // A null ID with version 4 gives a blank header, so m_pHeader is non-null after
        // construction for GetID, SetID and GetBodyOffset, which all dereference it.
        m_pHeader = std::make_unique<CFrameHeader>(static_cast<const char*>(nullptr), 4);
    }
}

CFrame::CFrame(const char* szID, int nVersion)
    : m_pHeader(std::make_unique<CFrameHeader>(szID, nVersion))
{
}

CFrame::~CFrame() = default;

void CFrame::SetTextEncoding(int /*nEncoding*/) {}

void CFrame::Parse(const BYTE* /*pData*/, UINT /*nLength*/, const CodePage::CConverter& /*codec*/)
{
}

const char* CFrame::GetID() const
{
    return m_pHeader->m_szID;
}

void CFrame::SetID(const char* szID)
{
    m_pHeader->SetID(szID);
}

UINT CFrame::GetBodyOffset(UINT nLength) const
{
    // Clamped so that nLength - nOffset in ParseFrameBody cannot wrap: a 10-byte data offset with
    // 6 bytes given yields 6 and an empty body.
    return std::min(m_pHeader->GetDataOffset(), nLength);
}

void CFrame::ParseFrameBody(const BYTE* pFrame, UINT nLength, const CodePage::CConverter& codec)
{
    if (pFrame == nullptr)
    {
        Parse(nullptr, 0, codec);
        return;
    }
    const UINT nOffset = GetBodyOffset(nLength);
    Parse(pFrame + nOffset, nLength - nOffset, codec);
}

} // namespace Tags::ID3v2Tag
