// The loop of the writing commands: each file opened once, changed and saved by the command, in
// the batches of the core's write loop (rewrites flushed together), each failure reported with
// its path and reason while the others go on.
#pragma once

#include "base/String.h"
#include "base/Types.h"

#include <functional>
#include <vector>

class CCliContext;

namespace Tags
{
class CMpegFile;
}

// Changes and saves one open file (TrySaveTags, TryRemoveTags, WriteFileTags), or leaves it as
// it is. FALSE when the file failed: strReason tells why, or when it is left empty the file's
// own failure text does.
using FileWrite = std::function<BOOL(Tags::CMpegFile& file, CString& strReason)>;

// Runs write on each file in order, with the progress line; a file that does not open, whose
// write fails or whose rewrite cannot be put in place is reported and counted by the context.
void RunFileWrites(CCliContext& context, const std::vector<CString>& arrPaths,
                   const FileWrite& write);
