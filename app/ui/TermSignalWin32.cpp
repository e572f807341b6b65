// Windows ends a program by closing its window (which Qt turns into a close event), not by a
// signal: nothing to catch.
#ifdef _WIN32

#include "app/ui/TermSignal.h"

#include <QSocketNotifier>

CTermSignal::CTermSignal(std::function<void()> onSignal, QObject* pParent)
    : QObject(pParent), m_onSignal(std::move(onSignal))
{
}

CTermSignal::~CTermSignal() = default;

void CTermSignal::Handler(int /*nSignal*/) {}

#endif
