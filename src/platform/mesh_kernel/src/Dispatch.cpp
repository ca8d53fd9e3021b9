#include "Mavix/Core/Dispatch.h"

#include "Dispatcher.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace Mavix::Core {

bool dispatchAsync(std::function<void()> job, EQualityOfService qos)
{
    return Dispatcher::Instance().Async(std::move(job), qos);
}

bool dispatchSync(std::function<void()> job, EQualityOfService qos)
{
    return Dispatcher::Instance().Sync(std::move(job), qos);
}

bool isMainThread()
{
    return Dispatcher::Instance().IsMainThread();
}

bool isCurrentQueue(EQualityOfService qos)
{
    return Dispatcher::Instance().IsCurrentQueue(qos);
}

namespace Testing {

bool drainMainQueue(int timeoutMs)
{
    return Dispatcher::Instance().DrainMainQueue(QDeadlineTimer(timeoutMs));
}

bool waitForIdle(EQualityOfService qos, int timeoutMs)
{
    return Dispatcher::Instance().WaitForIdle(qos, QDeadlineTimer(timeoutMs));
}

size_t pendingJobs(EQualityOfService qos)
{
    return Dispatcher::Instance().Pending(qos);
}

} // namespace Testing
} // namespace Mavix::Core

namespace {

void DetachMainQueue()
{
    Mavix::Core::Dispatcher::Instance().Main().DetachFromApplication();
}

// Runs whenever an application object is built (at once when one already
// exists as the library loads): held jobs move to the new main queue in order.
void AttachMainQueue()
{
    Mavix::Core::Dispatcher::Instance().Main().AttachToApplication();
    qAddPostRoutine(&DetachMainQueue);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(AttachMainQueue)
