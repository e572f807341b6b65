#include "app/ui/BusyPump.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMainWindow>

CBusyPump::CBusyPump(QObject* pParent) : QObject(pParent) {}

CBusyPump::~CBusyPump()
{
    End();
}

void CBusyPump::Begin()
{
    if (m_bActive)
        return;
    m_bActive = true;
    m_bEscape = false;
    m_bCancelSeen = false;
    m_heldKeys.clear();
    m_bPumped = false;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    qApp->installEventFilter(this);
}

void CBusyPump::End()
{
    if (!m_bActive)
        return;
    m_bActive = false;
    if (qApp)
    {
        qApp->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
        // Posted in their order, behind whatever the operation left in the queue.
        for (tagHELDKEY& held : m_heldKeys)
            if (held.pReceiver)
                QCoreApplication::postEvent(held.pReceiver, held.pEvent.release());
    }
    m_heldKeys.clear();
}

void CBusyPump::HoldKey(QObject* pReceiver, const QEvent& event)
{
    m_heldKeys.push_back({pReceiver, std::unique_ptr<QEvent>(event.clone())});
}

bool CBusyPump::IsDue() const
{
    return !m_bPumped || std::chrono::steady_clock::now() - m_lastPump >= PUMP_INTERVAL;
}

bool CBusyPump::Poll()
{
    // Painting after every one of many fast steps would cost more than the steps themselves;
    // the first step still finds a key that was already waiting.
    if (!IsDue())
        return false;
    m_bPumped = true;
    m_lastPump = std::chrono::steady_clock::now();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    const bool bEscape = m_bEscape;
    m_bEscape = false;
    return bEscape;
}

bool CBusyPump::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    switch (pEvent->type())
    {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
        // A key reaches its window first (or the shortcut it stands for): it is taken, or held,
        // once, where it arrives first, and so reaches the same window again afterwards.
        if (m_bCancelSeen)
            HoldKey(pWatched, *pEvent);
        else if (pEvent->type() == QEvent::KeyPress &&
                 static_cast<QKeyEvent*>(pEvent)->key() == Qt::Key_Escape)
            m_bEscape = m_bCancelSeen = true;
        return true;
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
        return true;
    case QEvent::Close:
        // Closing the main window would take the list away from the operation running on it.
        if (qobject_cast<QMainWindow*>(pWatched))
        {
            pEvent->ignore();
            return true;
        }
        return QObject::eventFilter(pWatched, pEvent);
    default:
        return QObject::eventFilter(pWatched, pEvent);
    }
}
