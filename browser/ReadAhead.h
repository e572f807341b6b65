// Read-ahead for loading many files in a row on the one thread: while one file is parsed, the
// system already fetches the heads and tails of the next ones from the disk. A folder opened
// for the first time after a start of the machine loads several times faster so.
#pragma once

#include "base/String.h"

#include <cstddef>
#include <memory>
#include <vector>

// Where the hints go: the system, or a record of them.
class IReadAheadSink
{
public:
    virtual ~IReadAheadSink() = default;
    // Asks for the parts of the file a record load reads, without waiting for them. Errors are
    // ignored: the load itself reports them.
    virtual void Hint(const CString& strPath) = 0;
};

// The platform's hint (ReadAheadPosix.cpp, ReadAheadWin32.cpp).
std::unique_ptr<IReadAheadSink> CreateSystemReadAhead();

// A sink that does nothing: loading as it was without read-ahead.
class CNoReadAhead : public IReadAheadSink
{
public:
    void Hint(const CString& /*strPath*/) override {}
};

// The bytes a hint covers: the head holds the ID3v2 header, a typical tag with a small cover
// and the first audio frame; the tail the ID3v1 block (the system rounds both to whole pages).
inline constexpr long long READ_AHEAD_HEAD = 64 * 1024;
inline constexpr long long READ_AHEAD_TAIL = 128;

// The files of a run of loads, walked in order: before file nIndex loads, Advance(nIndex) hints
// it and the nWindow files after it, each file once. Far enough ahead that the disk is kept busy,
// near enough that what was fetched is still in memory when its turn comes.
class CReadAheadWindow
{
public:
    static constexpr size_t DEFAULT_WINDOW = 64;

    CReadAheadWindow(IReadAheadSink& sink, std::vector<CString> arrPaths,
                     size_t nWindow = DEFAULT_WINDOW);

    // Hints the files up to nIndex + nWindow (within the list) not hinted yet.
    void Advance(size_t nIndex);

private:
    IReadAheadSink& m_sink;
    std::vector<CString> m_arrPaths;
    size_t m_nWindow;
    // Files [0, m_nHinted) have been hinted.
    size_t m_nHinted = 0;
};
