#include "browser/ReadAhead.h"

#include <algorithm>
#include <utility>

CReadAheadWindow::CReadAheadWindow(IReadAheadSink& sink, std::vector<CString> arrPaths,
                                   size_t nWindow)
    : m_sink(sink), m_arrPaths(std::move(arrPaths)), m_nWindow(nWindow)
{
}

void CReadAheadWindow::Advance(size_t nIndex)
{
    if (nIndex >= m_arrPaths.size())
        return;
    const size_t nEnd = std::min(m_arrPaths.size(), nIndex + m_nWindow + 1);
    for (; m_nHinted < nEnd; ++m_nHinted)
        m_sink.Hint(m_arrPaths[m_nHinted]);
}
