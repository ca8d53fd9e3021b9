#pragma once

#include "Mavix/Core/Dispatch.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace Mavix::Core {

// The one hop of long work: `work` runs on a worker of `qos`, then, on the
// main queue, `deliver` gets its result (nothing for work without one),
// unless `isCurrent` answers false there first: the owner went, or a newer
// request took this one's place. A result that is not current is dropped
// without a word, and so is one the main queue no longer takes (the
// application object gone).
//
// The three functions are copied into the jobs, and the worker may hold the
// last copy of `work`: what they capture must not be the last owner of a Qt
// object (capture a QPointer or a weak pointer). `work` must not wait on the
// main queue. Returns false, running nothing, when the worker queue refuses
// the job (an unknown class, the kernel shut down).
template<typename Work, typename IsCurrent, typename Deliver>
bool workThenMain(EQualityOfService qos, Work work, IsCurrent isCurrent, Deliver deliver)
{
    using Result = std::invoke_result_t<Work&>;
    return dispatchAsync(
        [work = std::move(work), isCurrent = std::move(isCurrent), deliver = std::move(deliver)]() mutable {
            if constexpr (std::is_void_v<Result>) {
                work();
                (void)dispatchAsync(
                    [isCurrent = std::move(isCurrent), deliver = std::move(deliver)]() mutable {
                        if (isCurrent())
                            deliver();
                    },
                    eQoSMain);
            } else {
                // Shared, so that the main job stays copyable whatever the result is.
                auto result = std::make_shared<Result>(work());
                (void)dispatchAsync(
                    [isCurrent = std::move(isCurrent), deliver = std::move(deliver), result]() mutable {
                        if (isCurrent())
                            deliver(std::move(*result));
                    },
                    eQoSMain);
            }
        },
        qos);
}

} // namespace Mavix::Core
