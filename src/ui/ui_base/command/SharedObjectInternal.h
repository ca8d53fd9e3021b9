#pragma once

#include <memory>

namespace Mavix::Objects {

// The one root of every shared object. It is a virtual base of each
// SharedObject facet, so an object combining several facets still has exactly
// one self-reference and one ownership count. Header-only on purpose: every
// library that uses shared objects compiles it in.
class SharedObjectInternal : public std::enable_shared_from_this<SharedObjectInternal> {
public:
    SharedObjectInternal() = default;

    // A copy is a new object: it never joins the owners of its source.
    SharedObjectInternal(const SharedObjectInternal&) noexcept : std::enable_shared_from_this<SharedObjectInternal>() {}

    // Owners belong to the object, not to its value: assignment keeps them.
    SharedObjectInternal& operator=(const SharedObjectInternal&) noexcept { return *this; }

    virtual ~SharedObjectInternal() = default;

protected:
    // True once an owner group has existed, even if its last owner is gone.
    // Tells a never-owned object (which may be adopted) from one whose
    // destruction has begun (which must never be adopted a second time).
    bool hasHadOwner() const noexcept
    {
        const std::weak_ptr<const SharedObjectInternal> self = weak_from_this();
        const std::weak_ptr<const SharedObjectInternal> none;
        return self.owner_before(none) || none.owner_before(self);
    }
};

} // namespace Mavix::Objects
