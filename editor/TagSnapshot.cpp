#include "editor/TagSnapshot.h"

#include "tags/file/MpegFile.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace
{

// The ID3v2 header's length: without a tag, these bytes show whether one was put there.
constexpr ULONGLONG MIN_HEAD = 10;
// The ID3v1 block's length.
constexpr ULONGLONG TAIL = 128;
constexpr UINT READ_BLOCK = 64 * 1024;

// FNV-1a over nLength bytes from nPosition (fewer when the file ends first).
ULONGLONG HashRange(Tags::CMpegFile& file, ULONGLONG nPosition, ULONGLONG nLength)
{
    ULONGLONG nHash = 0xcbf29ce484222325ULL;
    std::vector<BYTE> block(static_cast<size_t>(std::min<ULONGLONG>(nLength, READ_BLOCK)));
    file.Seek(static_cast<LONGLONG>(nPosition), CFile::begin);
    while (nLength > 0)
    {
        const UINT nWant = static_cast<UINT>(std::min<ULONGLONG>(nLength, READ_BLOCK));
        const UINT nRead = file.Read(block.data(), nWant);
        if (nRead == 0)
            break;
        for (UINT i = 0; i < nRead; ++i)
            nHash = (nHash ^ block[i]) * 0x100000001b3ULL;
        nLength -= nRead;
    }
    return nHash;
}

} // namespace

tagTAGSNAPSHOT TakeTagSnapshot(Tags::CMpegFile& file)
{
    tagTAGSNAPSHOT snapshot;
    snapshot.stamp = file.GetFileStamp();
    const ULONGLONG nLength = snapshot.stamp.nLength;
    snapshot.nHeadLength =
        std::min(nLength, std::max<ULONGLONG>(file.HasID3v2() ? file.GetID3v2Size() : 0, MIN_HEAD));
    snapshot.nHeadHash = HashRange(file, 0, snapshot.nHeadLength);
    const ULONGLONG nTail = std::min(nLength, TAIL);
    snapshot.nTailHash = HashRange(file, nLength - nTail, nTail);
    return snapshot;
}

BOOL IsFileAsSnapshot(Tags::CMpegFile& file, const tagTAGSNAPSHOT& snapshot)
{
    try
    {
        file.CheckPathLeadsHere();
        if (!(file.GetFileStamp() == snapshot.stamp))
            return FALSE;
        tagTAGSNAPSHOT now = snapshot;
        now.nHeadHash = HashRange(file, 0, snapshot.nHeadLength);
        const ULONGLONG nTail = std::min(snapshot.stamp.nLength, TAIL);
        now.nTailHash = HashRange(file, snapshot.stamp.nLength - nTail, nTail);
        return now == snapshot ? TRUE : FALSE;
    }
    catch (const std::exception&)
    {
        // CFileException, or no memory for the read buffer: nothing is known, so nothing is
        // written over it.
        return FALSE;
    }
}
