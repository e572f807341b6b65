/*
 * Recovers frame lists that hold a damaged frame. GetDataEnd marks where padding begins, and
 * GetDamagedFrameEnd finds how far the damaged frame reaches. ReadDamagedFrame rewrites the
 * frame's header in a copy so that ReadFrame can parse it, and KeepUnreadBytes holds bytes without
 * a valid ID in a PRIV frame. The tests rest on a valid ID plus a declared size that fits the
 * area; in 2.4 both the sync-safe and the plain reading of the size are tried.
 */
#include "tags/id3v2/DamagedFrames.h"

#include "tags/id3v2/FrameFactory.h"
#include "tags/id3v2/ID3v2FrameHeader.h"
#include "tags/id3v2/SyncSafe.h"
#include "tags/id3v2/frames/PrivateFrame.h"

#include <vector>

namespace Tags::ID3v2Tag
{

namespace
{

// Flag bits (status byte high, format byte low) each version defines.
constexpr WORD V23_DEFINED_FLAGS = 0xE0E0;
constexpr WORD V24_DEFINED_FLAGS = 0x704F;

UINT IDLength(int nVersion)
{
    // Versions below 3 use three-character IDs; 3 and 4 use four.
    return nVersion < 3 ? 3 : 4;
}

bool HasValidID(const BYTE* pData, UINT nLength, UINT nPos, int nVersion)
{
    // The length check runs first, so the ID test never reads past the area; callers keep nPos at
    // most nLength, since the unsigned difference would otherwise wrap.
    return nLength - nPos >= IDLength(nVersion) &&
           IsValidFrameID(reinterpret_cast<const char*>(pData + nPos), nVersion);
}

// The sizes the header at pHeader declares: one, or in 2.4 the sync-safe and the plain reading.
int DeclaredSizes(const BYTE* pHeader, int nVersion, UINT (&sizes)[2])
{
    if (nVersion < 3)
    {
        sizes[0] = ReadUInt24(pHeader + 3);
        return 1;
    }
    sizes[0] = nVersion == 3 ? ReadUInt32(pHeader + 4) : ReadSyncSafe(pHeader + 4);
    sizes[1] = ReadUInt32(pHeader + 4);
    // Example: in 2.4 the size bytes 00 00 01 00 read 128 sync-safe and 256 plain, so two sizes
    // are returned; when both readings agree, only one is tried.
    return nVersion == 3 || sizes[0] == sizes[1] ? 1 : 2;
}

// A frame header with a valid ID and a size that fits, whatever its flags: where a reader that
// skips a damaged frame by its size goes on reading.
bool IsFrameAt(const BYTE* pData, UINT nLength, UINT nPos, int nVersion)
{
    const UINT nHeaderSize = CFrameHeader::GetHeaderSize(nVersion);
    if (nPos >= nLength || nLength - nPos < nHeaderSize ||
        !HasValidID(pData, nLength, nPos, nVersion))
    {
        return false;
    }
    UINT sizes[2] = {};
    const int nSizes = DeclaredSizes(pData + nPos, nVersion, sizes);
    for (int i = 0; i < nSizes; ++i)
    {
        // The check above guarantees that nHeaderSize fits after nPos, so this subtraction cannot
        // wrap.
        if (sizes[i] <= nLength - nPos - nHeaderSize)
        {
            return true;
        }
    }
    return false;
}

WORD FlagsOf(const BYTE* pHeader)
{
    // Bytes 8 and 9 of a 2.3 or 2.4 header hold the flags; callers use this only for versions 3
    // and up.
    return static_cast<WORD>((pHeader[8] << 8) | pHeader[9]);
}

} // namespace

UINT GetDataEnd(const BYTE* pData, UINT nLength)
{
    // Trailing zero bytes count as padding; an all-zero area gives 0.
    while (nLength > 0 && pData[nLength - 1] == 0)
    {
        --nLength;
    }
    return nLength;
}

BOOL IsPlausibleFrameHeader(const BYTE* pData, UINT nLength, UINT nPos, int nVersion, UINT nDataEnd)
{
    const UINT nHeaderSize = CFrameHeader::GetHeaderSize(nVersion);
    // Unlike IsFrameAt, at least one byte must follow the header here (<=), and below the size
    // must also be above zero.
    if (nPos >= nLength || nLength - nPos <= nHeaderSize ||
        !HasValidID(pData, nLength, nPos, nVersion))
    {
        return FALSE;
    }
    const BYTE* pHeader = pData + nPos;
    if (nVersion >= 3)
    {
        const WORD nDefined = nVersion == 3 ? V23_DEFINED_FLAGS : V24_DEFINED_FLAGS;
        // Any set bit outside the version's mask rules the position out; 2.2 headers have no flags
        // and skip this test.
        if ((FlagsOf(pHeader) & ~nDefined) != 0)
        {
            return FALSE;
        }
    }
    UINT sizes[2] = {};
    const int nSizes = DeclaredSizes(pHeader, nVersion, sizes);
    const UINT nRoom = nLength - nPos - nHeaderSize;
    for (int i = 0; i < nSizes; ++i)
    {
        if (sizes[i] == 0 || sizes[i] > nRoom)
        {
            continue;
        }
        const UINT nEnd = nPos + nHeaderSize + sizes[i];
        // The frame must reach the data end or be followed by a valid ID; only the ID is checked
        // there, not a whole header.
        if (nEnd >= nDataEnd || HasValidID(pData, nLength, nEnd, nVersion))
        {
            return TRUE;
        }
    }
    return FALSE;
}

UINT GetDamagedFrameEnd(const BYTE* pData, UINT nLength, UINT nPos, int nVersion, UINT nDataEnd)
{
    const UINT nHeaderSize = CFrameHeader::GetHeaderSize(nVersion);
    // The declared size is tried first, and a weaker test (IsFrameAt) is enough at the end it
    // points to.
    if (nLength - nPos >= nHeaderSize)
    {
        UINT sizes[2] = {};
        const int nSizes = DeclaredSizes(pData + nPos, nVersion, sizes);
        for (int i = 0; i < nSizes; ++i)
        {
            if (sizes[i] > nLength - nPos - nHeaderSize)
            {
                continue;
            }
            const UINT nEnd = nPos + nHeaderSize + sizes[i];
            if (nEnd >= nDataEnd || IsFrameAt(pData, nLength, nEnd, nVersion))
            {
                return nEnd;
            }
        }
    }
    // Otherwise the bytes are scanned one by one for a plausible header, so the work stays within
    // the bytes up to the end returned.
    for (UINT nNext = nPos + 1; nNext < nDataEnd; ++nNext)
    {
        if (IsPlausibleFrameHeader(pData, nLength, nNext, nVersion, nDataEnd))
        {
            return nNext;
        }
    }
    // Every result is above nPos, so a caller that moves on to it always makes progress, even when
    // nDataEnd is not above nPos.
    return nDataEnd > nPos ? nDataEnd : nPos + 1;
}

std::unique_ptr<CFrame> ReadDamagedFrame(const BYTE* pFrame, UINT nBytes, int nVersion,
                                         BOOL bTagUnsynchronisation,
                                         const CodePage::CConverter& codec)
{
    const UINT nHeaderSize = CFrameHeader::GetHeaderSize(nVersion);
    if (nBytes <= nHeaderSize || !HasValidID(pFrame, nBytes, 0, nVersion))
    {
        return nullptr;
    }
    const UINT nSize = nBytes - nHeaderSize;
    // The header is rewritten in a copy, so the caller's bytes stay as they are.
    std::vector<BYTE> frame(pFrame, pFrame + nBytes);
    if (nVersion < 3)
    {
        // The 24-bit size field of 2.2 cannot hold more.
        if (nSize > 0xFFFFFF)
        {
            return nullptr;
        }
        frame[3] = static_cast<BYTE>(nSize >> 16);
        frame[4] = static_cast<BYTE>(nSize >> 8);
        frame[5] = static_cast<BYTE>(nSize);
    }
    else
    {
        // A 2.4 size must fit the sync-safe field; 2.3 stores a plain 32-bit value, which any UINT
        // fits.
        if (nVersion >= 4 && nSize > SYNCSAFE_MAX)
        {
            return nullptr;
        }
        if (nVersion == 3)
        {
            WriteUInt32(frame.data() + 4, nSize);
        }
        else
        {
            WriteSyncSafe(frame.data() + 4, nSize);
        }
        const WORD nFlags = static_cast<WORD>(
            FlagsOf(frame.data()) & (nVersion == 3 ? V23_DEFINED_FLAGS : V24_DEFINED_FLAGS));
        frame[8] = static_cast<BYTE>(nFlags >> 8);
        frame[9] = static_cast<BYTE>(nFlags);
    }
    std::unique_ptr<CFrame> pRead =
        ReadFrame(frame.data(), nBytes, nVersion, bTagUnsynchronisation, codec);
    // A frame whose size reads as zero after parsing is dropped, as is one ReadFrame rejects.
    if (pRead == nullptr || pRead->m_pHeader->m_nSize == 0)
    {
        return nullptr;
    }
    return pRead;
}

std::unique_ptr<CFrame> KeepUnreadBytes(const BYTE* pData, UINT nBytes)
{
    auto pFrame = std::make_unique<CPrivateFrame>();
    // The fixed owner marks the PRIV frame as holding unread bytes, which sets it apart from other
    // PRIV frames.
    pFrame->m_strOwner = UNREAD_BYTES_OWNER;
    pFrame->SetData(pData, nBytes);
    return pFrame;
}

} // namespace Tags::ID3v2Tag
