/*
 * Probes the graphics card through an offscreen OpenGL context and keeps the answers. Initialize
 * creates surface and context on the GUI thread, reads description and missing extensions in one
 * pass and unbinds the context; the getters then work from the stored values without calling
 * OpenGL. One mutex guards that state, so the getters may run on other threads. DescribeGpu holds
 * the vendor rules and works on plain readings, without a context. Release drops the context but
 * keeps the description, so GetGpuInfo still answers afterwards while CheckCapabilities refuses.
 */
#include "GpuContext.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QThread>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>

namespace Kvl::AppCreate {

namespace {

// GL_NVX_gpu_memory_info.
constexpr unsigned int kNvxTotalAvailableMemory = 0x9048;
constexpr uint64_t kIntelVideoMemoryBytes = uint64_t(1) << 20;

// Changes a to z only, whatever the locale. The vendor tests search for capitals, so "Intel" has
// to become "INTEL" first.
std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); });
    return text;
}

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// glGetString returns null on an error, and a std::string must not be built from null. The empty
// text given instead makes an unreadable vendor end as an unknown one in DescribeGpu.
std::string GlText(QOpenGLFunctions& gl, unsigned int name)
{
    const auto* text = reinterpret_cast<const char*>(gl.glGetString(name));
    return text == nullptr ? std::string() : std::string(text);
}

// A requirement is met when at least one name of `anyOf` is present, or that list is empty, and
// every name of `allOf` is present too. `missing` is the line CheckCapabilities prints otherwise.
struct Feature {
    std::initializer_list<const char*> anyOf;
    std::initializer_list<const char*> allOf;
    const char* missing;
};

const Feature kFeatures[] = {
    {{"GL_ARB_geometry_shader4", "GL_EXT_geometry_shader4"}, {}, "Geometry shaders v4 are not supported"},
    {{"GL_ARB_vertex_program", "GL_ARB_vertex_shader"}, {}, "Vertex shaders v4 are not supported"},
    {{"GL_ARB_fragment_program", "GL_ARB_fragment_shader"}, {}, "Fragment shaders v4 are not supported"},
    {{"GL_ARB_framebuffer_object", "GL_EXT_framebuffer_object"}, {}, "Framebuffer objects are not supported"},
    {{"GL_ARB_vertex_buffer_object"}, {}, "Vertex buffer objects are not supported"},
    {{}, {"GL_ARB_shadow", "GL_ARB_depth_texture"}, "Shadow mapping is not supported"},
    {{"GL_EXT_texture_integer"}, {}, "Integer texture/framebuffer is not supported"},
};

} // namespace

// Overwrites `info` completely, so nothing of an earlier card remains. For an unknown vendor it
// returns false, but the texts and version numbers are filled in all the same. A video memory size
// left at its default means that it was not determined, as in the AMD branch.
bool DescribeGpu(const GlReadings& readings, GpuInfo& info)
{
    info = GpuInfo{};
    info.renderer = readings.renderer;
    info.vendor = Upper(readings.vendor);
    info.version = readings.version;
    info.majorVersion = readings.majorVersion;
    info.minorVersion = readings.minorVersion;
    // NVIDIA has to be tested before ATI, because "NVIDIA CORPORATION" contains the letters ATI as
    // well.
    if (Contains(info.vendor, "NVIDIA")) {
        // The reading is in kilobytes and is widened before the multiplication: 8388608 KB times
        // 1024 is 8589934592 bytes, which a 32-bit int could not hold.
        if (readings.hasNvxMemoryInfo && readings.nvxTotalMemoryKb > 0)
            info.videoMemoryBytes = uint64_t(readings.nvxTotalMemoryKb) * 1024;
        return true;
    }
    if (Contains(info.vendor, "AMD") || Contains(info.vendor, "ATI"))
        return true;
    if (Contains(info.vendor, "INTEL")) {
        info.videoMemoryBytes = kIntelVideoMemoryBytes;
        return true;
    }
    std::fprintf(stdout, "Unknown GPU vendor\n");
    std::fflush(stdout);
    return false;
}

class GpuContextPrivate {
public:
    mutable std::mutex lock;
    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QOpenGLContext> context;
    bool initialized = false;
    bool isNvidia = false;
    // `infoCached` says that a reading took place, `infoKnown` that its vendor was recognized.
    // GetGpuInfo returns true only with both, yet it also hands out the fields of an unrecognized
    // card.
    bool infoCached = false;
    bool infoKnown = false;
    GpuInfo info;
    QStringList missingFeatures;

    // Needs `context` to be current on the calling thread and the lock to be held; Initialize sees
    // to both.
    void ReadContext()
    {
        QOpenGLFunctions* gl = context->functions();
        GlReadings readings;
        readings.vendor = GlText(*gl, GL_VENDOR);
        readings.renderer = GlText(*gl, GL_RENDERER);
        readings.version = GlText(*gl, GL_VERSION);
        const QSurfaceFormat format = context->format();
        readings.majorVersion = format.majorVersion();
        readings.minorVersion = format.minorVersion();
        readings.hasNvxMemoryInfo = context->hasExtension("GL_NVX_gpu_memory_info");
        // The memory query is valid only with the extension; without it the call would raise an
        // OpenGL error.
        if (readings.hasNvxMemoryInfo) {
            GLint kilobytes = 0;
            gl->glGetIntegerv(kNvxTotalAvailableMemory, &kilobytes);
            readings.nvxTotalMemoryKb = kilobytes;
        }
        isNvidia = Contains(Upper(readings.vendor), "NVIDIA");
        infoKnown = DescribeGpu(readings, info);
        infoCached = true;

        // A new Initialize after Release reads again, and without clearing the list its entries
        // would appear twice.
        missingFeatures.clear();
        for (const Feature& feature : kFeatures) {
            // An empty `anyOf` starts as met. Shadow mapping therefore begins with true and turns
            // false as soon as one of its two names is missing, while geometry shaders begin with
            // false and need one hit.
            bool present = feature.anyOf.size() == 0;
            for (const char* name : feature.anyOf)
                present = present || context->hasExtension(name);
            for (const char* name : feature.allOf)
                present = present && context->hasExtension(name);
            if (!present)
                missingFeatures.append(QString::fromLatin1(feature.missing));
        }
    }
};

GpuContext::GpuContext() : d(std::make_unique<GpuContextPrivate>()) {}

GpuContext::~GpuContext() = default;

GpuContext& GpuContext::Instance()
{
    // Never destroyed: the probe may be asked while other statics go down.
    static GpuContext* instance = new GpuContext;
    return *instance;
}

// Returns true at once when the probe is already up. After a failure it may be called again,
// because `initialized` is set only at the very end.
bool GpuContext::Initialize()
{
    std::lock_guard<std::mutex> guard(d->lock);
    if (d->initialized)
        return true;
    // Qt requires an offscreen surface to be created on the GUI thread, since some platforms back
    // it with a window. Without an application object there is no such thread to compare with.
    if (QCoreApplication::instance() == nullptr || QThread::currentThread() != QCoreApplication::instance()->thread()) {
        std::fprintf(stderr, "The graphics probe starts on the GUI thread only\n");
        return false;
    }
    d->infoCached = false;
    // Surface and context stay local until everything has worked, so an early return destroys them
    // and leaves the members as they were.
    auto surface = std::make_unique<QOffscreenSurface>();
    surface->create();
    if (!surface->isValid()) {
        std::fprintf(stderr, "Failed to create window\n");
        return false;
    }
    auto context = std::make_unique<QOpenGLContext>();
    if (!context->create()) {
        std::fprintf(stderr, "Failed to create OpenGL context\n");
        return false;
    }
    if (!context->makeCurrent(surface.get())) {
        std::fprintf(stderr, "Failed to set current OpenGL context\n");
        return false;
    }
    d->surface = std::move(surface);
    d->context = std::move(context);
    d->ReadContext();
    d->context->doneCurrent();
    d->initialized = true;
    return true;
}

bool GpuContext::IsNvidia() const
{
    std::lock_guard<std::mutex> guard(d->lock);
    return d->isNvidia;
}

// Prints every missing feature before it refuses, not just the first. It needs a live probe:
// before Initialize and after Release it returns false, whatever the list holds.
bool GpuContext::CheckCapabilities() const
{
    std::lock_guard<std::mutex> guard(d->lock);
    if (!d->initialized) {
        std::fprintf(stderr, "Error: GPU context is not bInitialized\n");
        return false;
    }
    for (const QString& missing : d->missingFeatures)
        std::fprintf(stderr, "%s\n", qPrintable(missing));
    if (!d->missingFeatures.isEmpty()) {
        std::fprintf(stderr, "Error: Graphics card has insufficient capabilities\n");
        return false;
    }
    return true;
}

bool GpuContext::GetGpuInfo(std::string& renderer, std::string& vendor, std::string& version, int& majorVersion,
                            int& minorVersion, uint64_t& videoMemoryBytes) const
{
    std::lock_guard<std::mutex> guard(d->lock);
    const GpuInfo info = d->infoCached ? d->info : GpuInfo{};
    renderer = info.renderer;
    vendor = info.vendor;
    version = info.version;
    majorVersion = info.majorVersion;
    minorVersion = info.minorVersion;
    videoMemoryBytes = info.videoMemoryBytes;
    return d->infoCached && d->infoKnown;
}

void GpuContext::Release()
{
    std::lock_guard<std::mutex> guard(d->lock);
    if (!d->initialized)
        return;
    // The context goes before the surface it was made current on.
    d->context.reset();
    if (d->surface)
        d->surface->destroy();
    d->surface.reset();
    d->initialized = false;
}

bool GpuContext::IsInitialized() const
{
    std::lock_guard<std::mutex> guard(d->lock);
    return d->initialized;
}

} // namespace Kvl::AppCreate
