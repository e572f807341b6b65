// Reading on past a frame the frame list reader cannot parse: a size that runs past the end of
// the frame area, an invalid ID, flag bits the version does not define. The reader finds where
// the damaged frame ends, so that the frames after it are read, and reads the damaged frame
// itself when it has a valid ID; other bytes are kept in a PRIV frame.
#pragma once

#include "base/Types.h"
#include "tags/id3v2/ID3v2Frame.h"

#include <memory>

namespace Tags::ID3v2Tag
{

// Where the bytes that matter end in a frame area of nLength bytes: after its last non-zero
// byte (only padding follows).
UINT GetDataEnd(const BYTE* pData, UINT nLength);

// TRUE when a frame of version nVersion plausibly starts at nPos: a valid ID, a size above 0
// that fits into the area (in 2.4 read either sync-safe or plain), no flag bits the version
// does not define, and after it the end of the data or another valid ID. Text inside a frame
// body rarely passes all of these.
BOOL IsPlausibleFrameHeader(const BYTE* pData, UINT nLength, UINT nPos, int nVersion,
                            UINT nDataEnd);

// Where the damaged frame at nPos ends: after its declared size when that ends at the end of the
// data or at a frame header with a valid ID and a size that fits (as other readers skip it), else
// at the next plausible frame header, else at the end of the data (nDataEnd, above nPos). The work
// is bounded by the bytes up to the end returned.
UINT GetDamagedFrameEnd(const BYTE* pData, UINT nLength, UINT nPos, int nVersion, UINT nDataEnd);

// The damaged frame read as the nBytes at pFrame (header included): its size set to what
// follows the header, its undefined flag bits cleared. NULL when its ID is not valid or nothing
// follows its header.
std::unique_ptr<CFrame> ReadDamagedFrame(const BYTE* pFrame, UINT nBytes, int nVersion,
                                         BOOL bTagUnsynchronisation,
                                         const CodePage::CConverter& codec);

// The owner identifier of the PRIV frames that hold bytes no frame could be read from.
inline constexpr char16_t UNREAD_BYTES_OWNER[] = u"ID3v2 damaged frame";

// A PRIV frame holding the nBytes at pData as they are: bytes of a frame list that no frame
// could be read from (a damaged frame without a valid ID). Written back in a frame of its own,
// they neither get lost nor hide the frames after them from other readers.
std::unique_ptr<CFrame> KeepUnreadBytes(const BYTE* pData, UINT nBytes);

} // namespace Tags::ID3v2Tag
