/*
 * Hints the files of a run of loads ahead of the load in progress, one sink call per file, and
 * thins the hints to every PROBE_EVERY-th file once RESIDENT_RUN hints in a row found their file
 * in memory, until a miss restores them all.
 */
#include "browser/ReadAhead.h"

#include <algorithm>
#include <utility>

CReadAheadWindow::CReadAheadWindow(IReadAheadSink& sink, size_t nFiles, PathGetter getPath,
                                   size_t nWindow)
    : m_sink(sink), m_nFiles(nFiles), m_getPath(std::move(getPath)), m_nWindow(nWindow)
{
}

// The getter reads m_arrPaths through this, which is safe because the class cannot be copied.
CReadAheadWindow::CReadAheadWindow(IReadAheadSink& sink, std::vector<CString> arrPaths,
                                   size_t nWindow)
    : m_sink(sink), m_arrPaths(std::move(arrPaths)), m_nFiles(m_arrPaths.size()),
      m_getPath([this](size_t n) { return m_arrPaths[n]; }), m_nWindow(nWindow)
{
}

void CReadAheadWindow::Advance(size_t nIndex)
{
    if (nIndex >= m_nFiles)
        return;
    const size_t nEnd = std::min(m_nFiles, nIndex + m_nWindow + 1);
    for (; m_nNext < nEnd; ++m_nNext)
    {
        const bool bSparse = m_nResidentRun >= RESIDENT_RUN;
        if (bSparse && m_nNext % PROBE_EVERY != 0)
            continue;
        if (m_sink.Hint(m_getPath(m_nNext)))
        {
            ++m_nResidentRun;
        }
        else
        {
            m_nResidentRun = 0;
            // The files skipped while all seemed in memory may be missing as well.
            if (bSparse)
                for (size_t i = std::max(m_nSkippedFrom, nIndex); i < m_nNext; ++i)
                    m_sink.Hint(m_getPath(i));
        }
        // A skipped file leaves m_nSkippedFrom where it was, so it marks the first file of the
        // current gap.
        m_nSkippedFrom = m_nNext + 1;
    }
}
