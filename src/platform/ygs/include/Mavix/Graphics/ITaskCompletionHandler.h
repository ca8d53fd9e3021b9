#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Core/EQvmStatus.h>

namespace Mavix::Graphics {

// Told once when an asynchronous run ends, on the thread that ran it.
class MVX_YGS_EXPORT ITaskCompletionHandler {
public:
    virtual ~ITaskCompletionHandler();
    virtual void operator()(Core::EQvmTaskState state, Core::EQvmStatus status) = 0;
};

} // namespace Mavix::Graphics
