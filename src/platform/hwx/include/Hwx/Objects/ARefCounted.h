#pragma once

#include <hwx_objects_export.h>

#include <atomic>
#include <cstdint>

namespace Hwx::Objects {

// Intrusive, thread-safe reference count. A new object has a count of 0: the
// first holder adds the reference it owns. The object deletes itself when its
// count drops from 1 to 0.
class HWX_OBJECTS_EXPORT ARefCounted {
public:
    ARefCounted();
    // A copy is a new object: it starts without references of its own.
    ARefCounted(const ARefCounted&);
    ARefCounted& operator=(const ARefCounted&);
    virtual ~ARefCounted();

    // Both return the count after the change. ReleaseRef deletes the object at
    // 0 and returns 0; releasing an object whose count already is 0 does nothing.
    uint32_t AddRef() const;
    uint32_t ReleaseRef() const;
    uint32_t RefCount() const;

private:
    mutable std::atomic<uint32_t> m_refCount{0};
};

} // namespace Hwx::Objects
