#pragma once

#include <ui_base/command/SharedObjectInternal.h>

#include <memory>
#include <type_traits>

namespace Mavix::Objects {

// Lets an object hand out owning and weak pointers to itself from a plain
// pointer, also before anybody owns it. T derives publicly from SharedObject<T>;
// objects are created with new and deleted by their last owner.
//
// Ownership is started exactly once: either by wrapping the new object's plain
// pointer in a std::shared_ptr, or by the first shared_from_this(), which then
// adopts it (the returned pointer is the only owner, so dropping it at once
// deletes the object). Code that only wants to remember an object without
// owning it must use weak_from_this(), which never adopts.
template<class T>
class SharedObject : public virtual SharedObjectInternal {
public:
    SharedObject() = default;

    // The root is a virtual base: initialising it here keeps copies unowned.
    SharedObject(const SharedObject&) noexcept : SharedObjectInternal() {}

    SharedObject& operator=(const SharedObject&) noexcept { return *this; }

    ~SharedObject() override = default;

    // An owning pointer sharing the object's owner group; an unowned object is
    // adopted. Empty only while the object is being destroyed by its last owner
    // (adopting it then would delete it twice).
    std::shared_ptr<T> shared_from_this()
    {
        static_assert(std::is_base_of<SharedObject<T>, T>::value, "T must derive from SharedObject<T>");
        std::shared_ptr<SharedObjectInternal> root = SharedObjectInternal::weak_from_this().lock();
        if (!root) {
            if (hasHadOwner())
                return {};
            // The new control block's deleter deletes through the virtual destructor.
            root = std::shared_ptr<SharedObjectInternal>(static_cast<SharedObjectInternal*>(this));
        }
        return std::dynamic_pointer_cast<T>(root);
    }

    // An owning pointer to another interface U of the same object, sharing the
    // owner group. Never adopts: throws std::bad_weak_ptr when the object has no
    // live owner. Empty (and the count unchanged) when the object is no U.
    template<class U>
    std::shared_ptr<U> shared_from_this_as()
    {
        return std::dynamic_pointer_cast<U>(SharedObjectInternal::shared_from_this());
    }

    // A weak pointer to the object as a T; empty (expired) while nobody owns it.
    // Never adopts, so it is safe where only a weak reference is kept.
    std::weak_ptr<T> weak_from_this() noexcept
    {
        return std::dynamic_pointer_cast<T>(SharedObjectInternal::weak_from_this().lock());
    }

    std::weak_ptr<const T> weak_from_this() const noexcept
    {
        return std::dynamic_pointer_cast<const T>(SharedObjectInternal::weak_from_this().lock());
    }
};

} // namespace Mavix::Objects
