#pragma once

#include "Mavix/Core/Dispatch.h"

#include <QObject>
#include <QPointer>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#if defined(__GNUG__) || defined(__clang__)
#include <cxxabi.h>
#endif

namespace Mavix::Core {

namespace Detail {

// The class name as a reader knows it; the compiler's raw name where it cannot be demangled.
inline std::string ReadableTypeName(const std::type_info& type)
{
#if defined(__GNUG__) || defined(__clang__)
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    if (status == 0 && demangled)
        return demangled.get();
#endif
    return type.name();
}

// The observer behind a guarded entry; null once the object is destroyed (or
// is being destroyed and no longer is a P).
template<class P>
P* ObserverOf(const QPointer<QObject>& entry)
{
    QObject* object = entry.data();
    return object != nullptr ? dynamic_cast<P*>(object) : nullptr;
}

template<class P>
struct ObserverLists {
    // Qt objects, which their parents own; always notified on the main thread.
    std::vector<QPointer<QObject>> plain;
    std::vector<std::weak_ptr<P>> async;
    std::vector<std::weak_ptr<P>> sync;
};

// The lists and their lock. Nothing here calls an observer, so the lock is never
// held while observer code runs and observers may (un)register from a notification.
template<class P>
class ObserverStore {
public:
    void AddPlain(QObject* object)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lists.plain.emplace_back(object);
    }

    void AddShared(const std::shared_ptr<P>& observer, bool async)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        (async ? m_lists.async : m_lists.sync).emplace_back(observer);
    }

    void RemovePlain(const QObject* object)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        EraseIf(m_lists.plain, [object](const QPointer<QObject>& entry) { return entry.data() == object; });
    }

    void RemoveShared(const P* observer)
    {
        // Entries locked for the comparison are released only after the lock, in
        // case one of them was the last owner and its destructor unregisters.
        std::vector<std::shared_ptr<P>> lockedEntries;
        std::lock_guard<std::mutex> lock(m_mutex);
        auto isObserver = [observer, &lockedEntries](const std::weak_ptr<P>& entry) {
            lockedEntries.push_back(entry.lock());
            return lockedEntries.back().get() == observer;
        };
        EraseIf(m_lists.sync, isObserver);
        EraseIf(m_lists.async, isObserver);
    }

    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lists = ObserverLists<P>();
    }

    void RemoveDead()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        EraseIf(m_lists.plain, [](const QPointer<QObject>& entry) { return entry.isNull(); });
        auto expired = [](const std::weak_ptr<P>& entry) { return entry.expired(); };
        EraseIf(m_lists.async, expired);
        EraseIf(m_lists.sync, expired);
    }

    ObserverLists<P> Snapshot() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lists;
    }

    // keepAlive holds a locked weak entry until the caller has left the lock.
    P* First(std::shared_ptr<P>& keepAlive) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_lists.plain.empty())
            return ObserverOf<P>(m_lists.plain.front());
        if (!m_lists.async.empty())
            keepAlive = m_lists.async.front().lock();
        else if (!m_lists.sync.empty())
            keepAlive = m_lists.sync.front().lock();
        return keepAlive.get();
    }

private:
    template<class Entry, class Predicate>
    static void EraseIf(std::vector<Entry>& entries, Predicate predicate)
    {
        entries.erase(std::remove_if(entries.begin(), entries.end(), predicate), entries.end());
    }

    mutable std::mutex m_mutex;
    ObserverLists<P> m_lists;
};

// Calls call on every live plain, then every live asynchronous observer, in list order.
template<class P, class Call>
void NotifyMainThreadObservers(const ObserverLists<P>& observers, Call&& call)
{
    for (const QPointer<QObject>& entry : observers.plain) {
        if (P* observer = ObserverOf<P>(entry))
            call(*observer);
    }
    for (const std::weak_ptr<P>& entry : observers.async) {
        if (std::shared_ptr<P> observer = entry.lock())
            call(*observer);
    }
}

// Calls call on every live synchronous observer, in list order.
template<class P, class Call>
void NotifySyncObservers(const ObserverLists<P>& observers, Call&& call)
{
    for (const std::weak_ptr<P>& entry : observers.sync) {
        if (std::shared_ptr<P> observer = entry.lock())
            call(*observer);
    }
}

} // namespace Detail

// Notifies the observers of a protocol P. Three kinds of observer:
//  - Qt objects by plain pointer, guarded so that a destroyed one is skipped;
//    always notified on the main thread.
//  - shared objects registered as asynchronous: notified on the main thread too.
//  - shared objects registered as synchronous: notified on the broadcasting
//    thread before broadcast returns.
// Observers are never kept alive and are not checked for duplicates: one
// registered twice is notified twice. Thread-safe; no lock is held while an
// observer runs, so observers may register or unregister from a notification.
template<class P>
class Broadcaster {
public:
    Broadcaster() : m_observers(std::make_unique<Detail::ObserverStore<P>>()) {}
    Broadcaster(const Broadcaster&) = delete;
    Broadcaster& operator=(const Broadcaster&) = delete;

    virtual ~Broadcaster() { m_observers->Clear(); }

    // Null is ignored. Throws std::invalid_argument, registering nothing, when
    // the observer is not a QObject: only a QObject can be guarded against its
    // destruction.
    virtual void addObserver(P* observer)
    {
        if (observer == nullptr)
            return;
        m_observers->AddPlain(requireQObjectObserver(observer));
    }

    // Null is ignored. Only a weak reference is kept.
    virtual void addObserver(std::shared_ptr<P> observer, bool async)
    {
        if (observer)
            m_observers->AddShared(observer, async);
    }

    // Removes every plain entry of that object. Never throws: a null pointer or
    // one that is not a QObject cannot have been added, so there is nothing to remove.
    virtual void removeObserver(P* observer)
    {
        if (QObject* object = asQObject(observer))
            m_observers->RemovePlain(object);
    }

    // Removes every synchronous, then every asynchronous entry of that object.
    virtual void removeObserver(std::shared_ptr<P> observer)
    {
        if (observer)
            m_observers->RemoveShared(observer.get());
    }

    virtual void removeAllObservers() { m_observers->Clear(); }

    // Posts one main-queue job that notifies the plain observers, then the
    // asynchronous ones; then notifies the synchronous ones on this thread. The
    // job gets its own copies of the arguments, made now. Observers are those
    // registered when the call starts; one destroyed before it is reached is skipped.
    template<class... Params, class... Args>
    void broadcast(void (P::*op)(Params...), Args&&... args)
    {
        static_assert((!std::is_rvalue_reference_v<Params> && ...),
                      "every observer gets the same argument: a parameter cannot be an rvalue reference");
        removeNullObservers();
        Detail::ObserverLists<P> observers = m_observers->Snapshot();
        Detail::ObserverLists<P> syncObservers;
        syncObservers.sync = std::move(observers.sync);
        auto job = [observers = std::move(observers), op,
                    values = std::tuple<std::decay_t<Params>...>(args...)]() mutable {
            Detail::NotifyMainThreadObservers<P>(observers, [&op, &values](P& observer) {
                std::apply([&op, &observer](auto&... value) { (observer.*op)(value...); }, values);
            });
        };
        // Refused only once the application object is gone: no main thread is left to notify.
        (void)dispatchAsync(std::move(job), eQoSMain);
        Detail::NotifySyncObservers<P>(syncObservers, [&](P& observer) { (observer.*op)(args...); });
    }

    // Asks every observer and returns the answers: plain observers', then
    // asynchronous ones' (both asked on the main thread, the caller waiting; at
    // once when it is the main thread), then synchronous ones' (on this thread).
    // When no main thread can run the job (the application object is gone) the
    // plain and asynchronous answers are missing. Never call it from a worker
    // thread that the main thread is waiting for: that deadlocks.
    template<class R, class... Params, class... Args>
    std::vector<R> broadcastCollect(R (P::*op)(Params...), Args&&... args)
    {
        removeNullObservers();
        const Detail::ObserverLists<P> observers = m_observers->Snapshot();
        std::vector<R> results;
        auto ask = [&](P& observer) { results.push_back((observer.*op)(args...)); };
        // Without main-thread observers a worker need not wait for the main thread.
        if (!observers.plain.empty() || !observers.async.empty())
            (void)dispatchSync([&] { Detail::NotifyMainThreadObservers<P>(observers, ask); }, eQoSMain);
        Detail::NotifySyncObservers<P>(observers, ask);
        return results;
    }

protected:
    // Null for null and for an object that is not a QObject.
    static QObject* asQObject(P* observer) { return dynamic_cast<QObject*>(observer); }

    // The observer (not null) as a QObject; throws std::invalid_argument naming
    // its class when it is not one.
    static QObject* requireQObjectObserver(P* observer)
    {
        QObject* object = asQObject(observer);
        if (object == nullptr)
            throw std::invalid_argument(Detail::ReadableTypeName(typeid(*observer))
                                        + " needs to be a QObject with its lifetime managed by its parent!");
        return object;
    }

    // The first plain observer (null when destroyed); else the first asynchronous
    // one (null when expired); else the first synchronous one; else null.
    P* firstObserver() const
    {
        std::shared_ptr<P> keepAlive;
        return m_observers->First(keepAlive);
    }

private:
    void removeNullObservers() { m_observers->RemoveDead(); }

    std::unique_ptr<Detail::ObserverStore<P>> m_observers;
};

} // namespace Mavix::Core
