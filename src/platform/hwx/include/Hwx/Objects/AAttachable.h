#pragma once

#include <hwx_objects_export.h>

#include <Hwx/Objects/Intern.h>

namespace Hwx::Objects {

class AAttachablePrivate;

// Untyped data attached to an object under interned keys (interfaces of the
// widgets that wrap a node). The data is not owned. Thread-safe.
class HWX_OBJECTS_EXPORT AAttachable {
public:
    AAttachable();
    AAttachable(const AAttachable&) = delete;
    AAttachable& operator=(const AAttachable&) = delete;
    virtual ~AAttachable();

    bool AddVoidAttachment(const Intern& key, void* data); // false when the key is already attached
    void SetVoidAttachment(const Intern& key, void* data); // adds or replaces
    void* GetAttachmentVoidData(const Intern& key) const;  // null when absent
    bool RemoveAttachment(const Intern& key);              // false when absent

protected:
    // For a subclass whose private part extends AAttachablePrivate; takes it over.
    explicit AAttachable(AAttachablePrivate& dd);

    AAttachablePrivate* d_func() const { return d_ptr; }
    AAttachablePrivate* const d_ptr;
};

} // namespace Hwx::Objects
