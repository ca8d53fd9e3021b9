#pragma once

#include "Mavix/Core/Broadcaster.h"

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Mavix::Core {

// A broadcaster with at most one observer, its delegate, which it notifies and
// asks for answers. Thread-safe like Broadcaster.
template<class P>
class Delegator : public Broadcaster<P> {
public:
    // Replaces the delegate; an empty pointer leaves none. Only a weak
    // reference is kept.
    virtual void setDelegate(std::shared_ptr<P> delegate, bool async)
    {
        std::lock_guard<std::mutex> replacing(m_replacing);
        this->removeAllObservers();
        this->addObserver(std::move(delegate), async);
    }

    // Replaces the delegate; null leaves none. Throws std::invalid_argument
    // when the delegate is not a QObject, and then keeps the old one.
    virtual void setDelegate(P* delegate)
    {
        if (delegate != nullptr)
            Broadcaster<P>::requireQObjectObserver(delegate);
        std::lock_guard<std::mutex> replacing(m_replacing);
        this->removeAllObservers();
        this->addObserver(delegate);
    }

    // Null without a delegate, and when the delegate no longer exists. No
    // reference is held to the object returned.
    P* getDelegate() const { return this->firstObserver(); }

protected:
    template<class... Params, class... Args>
    void delegate(void (P::*op)(Params...), Args&&... args)
    {
        this->broadcast(op, std::forward<Args>(args)...);
    }

    // The delegate's answer; false without a delegate.
    template<class... Params, class... Args>
    bool askDelegate(bool (P::*op)(Params...), Args&&... args)
    {
        return askDelegateFor(op, std::forward<Args>(args)...);
    }

    // The delegate's answer; a value-initialised R without a delegate (or when
    // it cannot be asked, see Broadcaster::broadcastCollect).
    template<class R, class... Params, class... Args>
    R askDelegateFor(R (P::*op)(Params...), Args&&... args)
    {
        std::vector<R> answers = this->broadcastCollect(op, std::forward<Args>(args)...);
        return answers.empty() ? R{} : R(answers.front());
    }

private:
    // Keeps a concurrent replacement from leaving two delegates.
    std::mutex m_replacing;
};

} // namespace Mavix::Core
