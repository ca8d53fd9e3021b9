#pragma once

#include <mvx_ygs_export.h>

namespace Mavix::Graphics {

// Receives the graphics system's errors; set by the application, not owned.
class MVX_YGS_EXPORT IErrorHandler {
public:
    virtual ~IErrorHandler();
    // Narrow UTF-8 texts.
    virtual void report(const char* component, const char* operation, const char* message, const char* location,
                        const char* file, int line) = 0;
};

} // namespace Mavix::Graphics
