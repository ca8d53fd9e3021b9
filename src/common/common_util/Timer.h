#pragma once

#include <kvl_common_util_export.h>

#include <QObject>
#include <QtGlobal>

#include <memory>

namespace Kvl::Utilities {

class TimerPrivate;

// Blocks the calling thread, while still processing its events, until a
// timeout passes, one of the listed signals is emitted or the application is
// about to quit. A trigger that arrives between two pauses ends the next one
// at once, so a signal emitted just before Pause is not lost.
class KVL_COMMON_UTIL_EXPORT Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);
    ~Timer() override;

    // Timeout of the following pauses; 0 waits for a signal only.
    void SetTimeout(unsigned int milliseconds);
    // Lists signal (given with SIGNAL()) of sender as an end of the pause,
    // replacing the signal listed before for the same sender. False when the
    // signal cannot be connected; the earlier one then stays listed.
    bool AddSignalList(const QObject* sender, const char* signal);
    // Waits as described above, processing events at least every 500 ms.
    // Returns false at once, without waiting, when there is no application
    // object, when called from another thread than the timer's, or when this
    // timer is already pausing further up the stack.
    bool Pause();
    // Timeout 0, no listed signals, no pending trigger.
    void Reset();

    // Seconds since 1970-01-01T00:00:00 UTC.
    static quint32 GetUtcTimestamp();

public Q_SLOTS:
    // Ends the current pause, or the next one when none is running.
    void OnSignalTriggered();

private:
    std::unique_ptr<TimerPrivate> d;
};

} // namespace Kvl::Utilities
