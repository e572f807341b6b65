// Read-ahead for loading many files in a row on the one thread: while one file is parsed, the
// system already fetches the heads and tails of the next ones from the disk. A folder opened
// for the first time after a start of the machine loads several times faster so.
#pragma once

#include "base/String.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

// Where the hints go: the system, or a record of them.
class IReadAheadSink
{
public:
    virtual ~IReadAheadSink() = default;
    // Asks for the parts of the file a record load reads, without waiting for them. TRUE when
    // its head was in memory already, so that the hint had nothing to fetch. Errors are ignored
    // (the load itself reports them) and count as nothing to fetch.
    virtual BOOL Hint(const CString& strPath) = 0;
};

// The platform's hint (ReadAheadPosix.cpp, ReadAheadWin32.cpp).
std::unique_ptr<IReadAheadSink> CreateSystemReadAhead();

// A sink that does nothing: loading as it was without read-ahead.
class CNoReadAhead : public IReadAheadSink
{
public:
    BOOL Hint(const CString& /*strPath*/) override { return TRUE; }
};

// The bytes a hint covers: the head holds the ID3v2 header, a typical tag with a small cover
// and the first audio frame; the tail the ID3v1 block (the system rounds both to whole pages).
inline constexpr long long READ_AHEAD_HEAD = 64 * 1024;
inline constexpr long long READ_AHEAD_TAIL = 128;

// The files of a run of loads, walked in order: before file nIndex loads, Advance(nIndex) hints
// it and the nWindow files after it, each file once. Far enough ahead that the disk is kept busy,
// near enough that what was fetched is still in memory when its turn comes.
//
// A hint costs a few microseconds even when the file is in memory, a sizeable part of a warm
// load. So once RESIDENT_RUN files in a row were in memory, only every PROBE_EVERY-th file is
// hinted; the first one found missing hints the files skipped since the last hint (those not
// behind the load) and every file again.
class CReadAheadWindow
{
public:
    static constexpr size_t DEFAULT_WINDOW = 64;
    static constexpr size_t RESIDENT_RUN = 16;
    static constexpr size_t PROBE_EVERY = 16;

    // The nFiles paths come from getPath as their turn nears, so that a long run needs no copy
    // of them all.
    using PathGetter = std::function<CString(size_t)>;
    CReadAheadWindow(IReadAheadSink& sink, size_t nFiles, PathGetter getPath,
                     size_t nWindow = DEFAULT_WINDOW);
    CReadAheadWindow(IReadAheadSink& sink, std::vector<CString> arrPaths,
                     size_t nWindow = DEFAULT_WINDOW);
    CReadAheadWindow(const CReadAheadWindow&) = delete;
    CReadAheadWindow& operator=(const CReadAheadWindow&) = delete;

    // Hints the files up to nIndex + nWindow (within the list) not considered yet.
    void Advance(size_t nIndex);

private:
    IReadAheadSink& m_sink;
    // Held only for the constructor that is given them.
    std::vector<CString> m_arrPaths;
    size_t m_nFiles;
    PathGetter m_getPath;
    size_t m_nWindow;
    // Files [0, m_nNext) have been considered: hinted, or skipped while all was in memory.
    size_t m_nNext = 0;
    // The hints in a row that found their file in memory.
    size_t m_nResidentRun = 0;
    // The first file skipped since the last hint; m_nNext when none was.
    size_t m_nSkippedFrom = 0;
};
