// What the single-file editor read, kept so that OK can tell whether another program wrote the
// file meanwhile: its stamp (identity, length, write time) and a hash of the bytes its tags
// stand in, the ID3v2 region at the start and the ID3v1 block at the end. The write time alone
// may not move for a quick second write, and a rewrite of the same length keeps the length:
// the bytes tell.
#pragma once

#include "base/Types.h"
#include "tags/file/FileEx.h"

namespace Tags
{
class CMpegFile;
}

struct tagTAGSNAPSHOT
{
    Tags::tagFILESTAMP stamp;
    ULONGLONG nHeadLength = 0;
    ULONGLONG nHeadHash = 0;
    ULONGLONG nTailHash = 0;

    bool operator==(const tagTAGSNAPSHOT&) const = default;
};

// The snapshot of the open file as it is now. Throws CFileException when it cannot be read.
tagTAGSNAPSHOT TakeTagSnapshot(Tags::CMpegFile& file);

// Whether the open file is still what the snapshot saw, and its path still leads to it (not
// deleted, not replaced by another file of that name). FALSE also when that cannot be read.
// Never throws.
BOOL IsFileAsSnapshot(Tags::CMpegFile& file, const tagTAGSNAPSHOT& snapshot);
