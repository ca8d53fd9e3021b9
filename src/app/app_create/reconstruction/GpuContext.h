#pragma once

#include "kvl_app_create_export.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>

namespace Kvl::AppCreate {

// What the driver of an OpenGL context says about itself.
struct GlReadings {
    std::string vendor, renderer, version;
    int majorVersion = 0, minorVersion = 0;
    // Extensions the capability check and the memory query look at.
    bool hasNvxMemoryInfo = false;
    int64_t nvxTotalMemoryKb = 0;
};

// The card as the reconstruction reports it.
struct GpuInfo {
    std::string renderer, vendor, version; // vendor in upper case
    int majorVersion = 0, minorVersion = 0;
    uint64_t videoMemoryBytes = 0;
};

// Classifies the card by its upper-cased vendor text (NVIDIA, then AMD or
// ATI, then INTEL) and finds its video memory: NVIDIA through the NVX memory
// query, Intel a fixed 1 MB, AMD unknown (0) on drivers without a memory
// query. False, with "Unknown GPU vendor" on standard output, for any other vendor.
KVL_APP_CREATE_EXPORT bool DescribeGpu(const GlReadings& readings, GpuInfo& info);

// Writes the text and ": " (when there is one), then "GL error: " and the code,
// to standard error; always false, for a caller's return.
KVL_APP_CREATE_EXPORT bool ReportGlError(const char* text, unsigned int code);
// The NVX memory query of the current context, in bytes; false, storing
// nothing, unless both figures are there.
KVL_APP_CREATE_EXPORT bool GetNvidiaMemoryInfo(uint64_t& totalBytes, uint64_t& freeBytes);
// Framebuffer objects of the current context; a failure is written to
// standard error with ReportGlError, and so is the lack of a current context.
KVL_APP_CREATE_EXPORT void InitFbo(unsigned int& id);
KVL_APP_CREATE_EXPORT void DestroyFbo(unsigned int& id);
KVL_APP_CREATE_EXPORT void BindFbo(unsigned int id);
KVL_APP_CREATE_EXPORT void UnbindFbo();
// Whether the bound framebuffer is complete; otherwise why not, on standard output.
KVL_APP_CREATE_EXPORT bool CheckFramebufferStatus();

class GpuContextPrivate;

// The process-wide graphics capability probe: a hidden OpenGL context kept
// until Release, the features the engine needs, and the card's description.
// Initialize and Release belong to the GUI thread; GetGpuInfo answers any
// thread from what Initialize read, and never touches OpenGL off the GUI thread.
class KVL_APP_CREATE_EXPORT GpuContext {
public:
    static GpuContext& Instance();

    // Creates the context and reads the card; true when it is (or already
    // was) initialized. Diagnostics go to standard error.
    bool Initialize();
    bool IsNvidia() const;
    // True when every feature the engine needs is there; each missing one is
    // written to standard error, then a summary line.
    bool CheckCapabilities() const;
    // The card's description, from the cache once read. The result flag is
    // cached with it: an unknown vendor answers false every time.
    bool GetGpuInfo(std::string& renderer, std::string& vendor, std::string& version, int& majorVersion,
                    int& minorVersion, uint64_t& videoMemoryBytes) const;
    void Release();
    bool IsInitialized() const;
    // "<label> : Free GPU RAM=<n>MB" on standard output, "??" when the card
    // does not tell.
    void PrintFreeGpuMemory(const char* label) const;

    GpuContext(const GpuContext&) = delete;
    GpuContext& operator=(const GpuContext&) = delete;

private:
    GpuContext();
    ~GpuContext();
    std::unique_ptr<GpuContextPrivate> d;
};

} // namespace Kvl::AppCreate
