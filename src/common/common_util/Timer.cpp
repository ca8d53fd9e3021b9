#include "Timer.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>
#include <QtDebug>

#include <limits>

namespace Kvl::Utilities {

namespace {
constexpr int eventPassMilliseconds = 500;
}

class TimerPrivate {
public:
    explicit TimerPrivate(Timer* owner) : timeout(owner), heartbeat(owner), loop(owner)
    {
        timeout.setSingleShot(true);
        heartbeat.setInterval(eventPassMilliseconds);
    }

    bool IsTriggered()
    {
        QMutexLocker locker(&lock);
        return triggered;
    }

    void SetTriggered(bool value)
    {
        QMutexLocker locker(&lock);
        triggered = value;
    }

    struct ListedSignal {
        QByteArray signal;
        QMetaObject::Connection connection;
    };

    QHash<const QObject*, ListedSignal> listed;
    unsigned int timeoutMilliseconds = 0;
    QTimer timeout;
    // Wakes the loop now and then, so that a trigger set from another thread
    // without an event, or a vanished application, is noticed.
    QTimer heartbeat;
    QEventLoop loop;
    QMutex lock; // guards triggered: listed signals may arrive directly from other threads
    bool triggered = false;
    bool pausing = false;
};

Timer::Timer(QObject* parent) : QObject(parent), d(std::make_unique<TimerPrivate>(this))
{
    connect(&d->timeout, &QTimer::timeout, this, &Timer::OnSignalTriggered);
    connect(&d->heartbeat, &QTimer::timeout, &d->loop, &QEventLoop::quit);
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &Timer::OnSignalTriggered);
    Reset();
}

Timer::~Timer() = default;

void Timer::SetTimeout(unsigned int milliseconds)
{
    d->timeoutMilliseconds = milliseconds;
}

bool Timer::AddSignalList(const QObject* sender, const char* signal)
{
    if (!sender || !signal) {
        qWarning("Timer::AddSignalList: no sender or no signal given");
        return false;
    }
    const QMetaObject::Connection connection = connect(sender, signal, this, SLOT(OnSignalTriggered()));
    if (!connection)
        return false; // connect has said why
    const auto earlier = d->listed.find(sender);
    if (earlier != d->listed.end())
        disconnect(earlier->connection);
    d->listed.insert(sender, {QByteArray(signal), connection});
    return true;
}

bool Timer::Pause()
{
    if (!QCoreApplication::instance()) {
        d->SetTriggered(false);
        return false;
    }
    if (QThread::currentThread() != thread()) {
        qWarning("Timer::Pause: called from another thread than the timer's");
        return false;
    }
    if (d->pausing)
        return false;
    d->pausing = true;
    if (d->timeoutMilliseconds != 0)
        d->timeout.start(static_cast<int>(qMin<unsigned int>(d->timeoutMilliseconds, std::numeric_limits<int>::max())));
    d->heartbeat.start();
    while (QCoreApplication::instance() && !d->IsTriggered()) {
        // Negative when this thread's loops were told to quit: the application
        // or the thread is ending, which ends the pause too.
        if (d->loop.exec() < 0)
            break;
    }
    d->heartbeat.stop();
    d->timeout.stop();
    d->SetTriggered(false);
    d->pausing = false;
    return true;
}

void Timer::Reset()
{
    d->timeoutMilliseconds = 0;
    for (const TimerPrivate::ListedSignal& entry : qAsConst(d->listed))
        disconnect(entry.connection);
    d->listed.clear();
    d->timeout.stop();
    d->SetTriggered(false);
}

quint32 Timer::GetUtcTimestamp()
{
    return static_cast<quint32>(QDateTime::currentSecsSinceEpoch());
}

void Timer::OnSignalTriggered()
{
    d->SetTriggered(true);
    d->loop.quit();
}

} // namespace Kvl::Utilities
