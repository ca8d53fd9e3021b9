#pragma once

#include <hwx_objects_export.h>

#include <Hwx/Objects/Intern.h>

#include <map>
#include <mutex>

namespace Hwx::Objects {

// The attachments of an AAttachable, guarded by the mutex. A subclass's
// private part may extend it.
class HWX_OBJECTS_EXPORT AAttachablePrivate {
public:
    virtual ~AAttachablePrivate();

    mutable std::mutex mutex;
    std::map<Intern, void*> attachments;
};

} // namespace Hwx::Objects
