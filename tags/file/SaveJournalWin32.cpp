// Windows replaces a file through ReplaceFileW, which keeps its identity, and never rewrites
// one in place: there are no journals to recover.
#ifdef _WIN32

#include "tags/file/SaveJournal.h"

namespace Tags
{

int RecoverInterruptedSaves()
{
    return 0;
}

} // namespace Tags

#endif
