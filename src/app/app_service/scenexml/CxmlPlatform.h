#pragma once

#include <kvl_app_service_export.h>

#include <string>

// Process-wide start-up of the XML reading library. initialize is safe to
// call from several threads at once and initialises the library only once;
// the library is terminated when this shared library unloads (or by an
// explicit terminate).
class KVL_APP_SERVICE_EXPORT CxmlPlatform {
public:
    CxmlPlatform() = delete;

    // True when the library is (or already was) initialised; false when its
    // start-up failed (getLastError tells why; a later call tries again).
    static bool initialize();
    static bool isInitialized();
    // Terminates the library when this class initialised it.
    static void terminate();
    // How many times the library was actually initialised by this class.
    static int getInitializationCount();
    // Message of the last failed start-up; empty when none failed.
    static std::wstring getLastError();
};
