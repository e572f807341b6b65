/*
 * Reads a 16-byte block: a 4-byte tag, a big-endian flags word, then big-endian frame and byte
 * counts at offsets 8 and 12. A tag other than "Xing" or "Info" leaves every member at its
 * default. m_bXing is set before the flags are checked, so it can be TRUE while m_bValid stays
 * FALSE.
 */
#include "tags/mpeg/XingHeader.h"

#include <cstring>

namespace Tags
{

namespace
{

constexpr BYTE FLAG_FRAMES = 0x01;
constexpr BYTE FLAG_BYTES = 0x02;

// Bytes 00 00 01 02 give 258.
UINT ReadBigEndian(const BYTE* p)
{
    return (static_cast<UINT>(p[0]) << 24) | (static_cast<UINT>(p[1]) << 16) |
           (static_cast<UINT>(p[2]) << 8) | static_cast<UINT>(p[3]);
}

} // namespace

CXingHeader::CXingHeader(const BYTE* pData)
{
    if (std::memcmp(pData, "Xing", 4) != 0 && std::memcmp(pData, "Info", 4) != 0)
    {
        return;
    }
    m_bXing = std::memcmp(pData, "Xing", 4) == 0;
    // Only the low byte of the big-endian flags word carries defined flags.
    const BYTE nFlags = pData[7];
    // If either count is missing, both counts stay 0 and the header stays invalid.
    if ((nFlags & FLAG_FRAMES) == 0 || (nFlags & FLAG_BYTES) == 0)
    {
        return;
    }
    m_nFrames = ReadBigEndian(pData + 8);
    m_nBytes = ReadBigEndian(pData + 12);
    m_bValid = TRUE;
}

CXingHeader::~CXingHeader() = default;

} // namespace Tags
