// The read-ahead hint on Windows: none. Windows has no hint for a range of a file that is not
// mapped: PrefetchVirtualMemory works on mapped views, so each hint would create a mapping and a
// view of the file and keep them until the pages arrive, which costs more on a warm cache than
// the hint saves; overlapped reads would need handles and buffers held across the loads. The
// cache manager's own read-ahead within each file stays.
#ifdef _WIN32

#include "browser/ReadAhead.h"

std::unique_ptr<IReadAheadSink> CreateSystemReadAhead()
{
    return std::make_unique<CNoReadAhead>();
}

#endif
