#pragma once

#include <QtPlugin>

namespace Kvl::Services {

// One try of a step that AutoRetryTask repeats.
class IAutoRetryTaskDelegate {
public:
    virtual ~IAutoRetryTaskDelegate() = default;
    // True when the step is done.
    virtual bool Attempt() = 0;
};

} // namespace Kvl::Services

Q_DECLARE_INTERFACE(Kvl::Services::IAutoRetryTaskDelegate, "IAutoRetryTaskDelegate")
