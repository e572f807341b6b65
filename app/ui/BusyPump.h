// The input side of the busy state. While busy the whole application shows the wait cursor and
// an application-wide filter holds user input back (it is dropped, as the operation does not
// read it), except that an Esc key press is remembered as the cancel request. Keys that come
// after that Esc are not the operation's: they are kept and delivered in their order once the
// busy state ends, as if they had waited in the queue. Each step of the operation pumps the
// queue, so painting and other non-input events keep running; the queue runs at most every
// PUMP_INTERVAL, which keeps the window live at a small cost per step.
#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <memory>
#include <vector>

class CBusyPump : public QObject
{
    Q_OBJECT

public:
    explicit CBusyPump(QObject* pParent = nullptr);
    ~CBusyPump() override;

    // Wait cursor and input filter on (Begin) or off (End). They do not nest.
    void Begin();
    void End();
    bool IsActive() const { return m_bActive; }

    // Whether the next Poll lets pending events run: the interval has passed since they last
    // ran, or they have not run since Begin.
    bool IsDue() const;
    // Lets pending events run when due; TRUE when an Esc key press arrived since the last call.
    bool Poll();

    static constexpr std::chrono::milliseconds PUMP_INTERVAL{20};

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    // Keeps an event of a later key (press, release, shortcut) for delivery after the busy
    // state.
    void HoldKey(QObject* pReceiver, const QEvent& event);

    struct tagHELDKEY
    {
        QPointer<QObject> pReceiver;
        std::unique_ptr<QEvent> pEvent;
    };

    bool m_bActive = false;
    bool m_bEscape = false;
    // An Esc arrived during this busy state: the keys after it are held, not dropped.
    bool m_bCancelSeen = false;
    std::vector<tagHELDKEY> m_heldKeys;
    bool m_bPumped = false;
    std::chrono::steady_clock::time_point m_lastPump;
};
