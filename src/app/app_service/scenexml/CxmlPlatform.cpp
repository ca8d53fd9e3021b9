/*
 * Starts and stops Xerces for the whole process through one shared PlatformState. An atomic flag
 * answers callers without a lock once the library is up, while the mutex serialises start, stop
 * and access to the message and the count. A start that throws leaves the flag false, so the next
 * initialize tries again. After terminate, a later initialize starts the library anew and raises
 * the count.
 */
#include "CxmlPlatform.h"

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <QString>

#include <atomic>
#include <mutex>

namespace {

struct PlatformState {
    std::mutex mutex;
    std::atomic<bool> initialized{false};
    int initializationCount = 0;
    std::wstring lastError;

    // The library stays initialised until this shared library unloads.
    ~PlatformState()
    {
        if (initialized.load()) {
            xercesc::XMLPlatformUtils::Terminate();
        }
    }
};

// Built on first use, which the language makes thread-safe; its destructor does the final
// Terminate.
PlatformState& state()
{
    static PlatformState platformState;
    return platformState;
}

std::wstring toWide(const XMLCh* text)
{
    if (text == nullptr) {
        return std::wstring();
    }
    return QString::fromUtf16(text).toStdWString();
}

} // namespace

bool CxmlPlatform::initialize()
{
    PlatformState& platform = state();
    if (platform.initialized.load(std::memory_order_acquire)) {
        return true;
    }
    std::lock_guard<std::mutex> lock(platform.mutex);
    // Another thread may have finished the start-up while this one waited for the lock; without
    // this second look Initialize would run and be counted twice. Relaxed order is enough because
    // the mutex already orders the accesses.
    if (platform.initialized.load(std::memory_order_relaxed)) {
        return true;
    }
    try {
        xercesc::XMLPlatformUtils::Initialize(xercesc::XMLUni::fgXercescDefaultLocale, nullptr, nullptr, nullptr);
    } catch (const xercesc::XMLException& exception) {
        platform.lastError = toWide(exception.getMessage());
        return false;
    } catch (...) {
        platform.lastError = L"the XML library could not be initialised";
        return false;
    }
    ++platform.initializationCount;
    platform.lastError.clear();
    // Stored last and with release order, so a thread that reads true without the lock also sees
    // the finished start-up.
    platform.initialized.store(true, std::memory_order_release);
    return true;
}

bool CxmlPlatform::isInitialized()
{
    return state().initialized.load(std::memory_order_acquire);
}

void CxmlPlatform::terminate()
{
    PlatformState& platform = state();
    std::lock_guard<std::mutex> lock(platform.mutex);
    if (!platform.initialized.load(std::memory_order_relaxed)) {
        return;
    }
    xercesc::XMLPlatformUtils::Terminate();
    platform.initialized.store(false, std::memory_order_release);
}

int CxmlPlatform::getInitializationCount()
{
    PlatformState& platform = state();
    std::lock_guard<std::mutex> lock(platform.mutex);
    return platform.initializationCount;
}

std::wstring CxmlPlatform::getLastError()
{
    PlatformState& platform = state();
    std::lock_guard<std::mutex> lock(platform.mutex);
    return platform.lastError;
}
