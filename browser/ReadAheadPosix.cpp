// The read-ahead hint on POSIX systems: posix_fadvise(POSIX_FADV_WILLNEED) on the head and the
// tail of the file. The kernel queues the reads and returns; the descriptor may be closed at
// once, the pages stay in the cache. Whether the head is in memory already a one-byte read that
// must not wait tells (preadv2 with RWF_NOWAIT, Linux 4.14 and later); where it cannot, the file
// counts as missing and is always hinted.
#ifndef _WIN32

#include "browser/ReadAhead.h"

#include "base/Path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace
{

class CPosixReadAhead : public IReadAheadSink
{
public:
    BOOL Hint(const CString& strPath) override
    {
        // Not blocking: a named pipe that calls itself .mp3 must not hold the scan up.
        const int fd = ::open(Path::ToNative(strPath).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            return TRUE;
        BOOL bResident = TRUE;
        struct stat st = {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && !IsHeadResident(fd))
        {
            bResident = FALSE;
            const off_t nSize = st.st_size;
            ::posix_fadvise(fd, 0, static_cast<off_t>(READ_AHEAD_HEAD), POSIX_FADV_WILLNEED);
            if (nSize > static_cast<off_t>(READ_AHEAD_HEAD))
                ::posix_fadvise(fd, nSize - static_cast<off_t>(READ_AHEAD_TAIL),
                                static_cast<off_t>(READ_AHEAD_TAIL), POSIX_FADV_WILLNEED);
        }
        ::close(fd);
        return bResident;
    }

private:
    static bool IsHeadResident(int fd)
    {
#ifdef RWF_NOWAIT
        char ch = 0;
        iovec vec = {&ch, 1};
        return ::preadv2(fd, &vec, 1, 0, RWF_NOWAIT) == 1;
#else
        (void)fd;
        return false;
#endif
    }
};

} // namespace

std::unique_ptr<IReadAheadSink> CreateSystemReadAhead()
{
    return std::make_unique<CPosixReadAhead>();
}

#endif
