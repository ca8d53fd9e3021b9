/*
 * Probes the graphics card through a hidden OpenGL context and offers small framebuffer and memory
 * helpers. Initialize creates an offscreen surface and a context, and ReadContext gathers the
 * driver's texts, lets DescribeGpu classify them and notes the missing features. Later questions
 * are answered from that stored result under one mutex, and the card's description outlives
 * Release. The free functions are separate from the probe: they take no lock and act on whatever
 * context is current on the calling thread. PrintFreeGpuMemory joins the two by making the probe's
 * context current for one query.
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
constexpr unsigned int kNvxCurrentAvailableMemory = 0x9049;
// A fixed figure, not a reading: 1 << 20 is 1048576 bytes, whatever memory the card can use.
constexpr uint64_t kIntelVideoMemoryBytes = uint64_t(1) << 20;

std::string Upper(std::string text)
{
    // Only a to z are changed, independent of the locale: 'n' (110) becomes 110 - 97 + 65 = 78,
    // 'N'. Other bytes pass through as they are.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); });
    return text;
}

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

std::string GlText(QOpenGLFunctions& gl, unsigned int name)
{
    // glGetString returns null on an error, and building a std::string from null is undefined,
    // hence the empty text instead.
    const auto* text = reinterpret_cast<const char*>(gl.glGetString(name));
    return text == nullptr ? std::string() : std::string(text);
}

// A feature is present when at least one name of anyOf and all names of allOf are supported; an
// empty list asks for nothing. The lists merely refer to their names, so a Feature must not
// outlive the object it was copied from.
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

// The functions of the calling thread's context; null, reported, when there is none.
QOpenGLFunctions* CurrentFunctions(const char* failure)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (context == nullptr) {
        std::fprintf(stderr, "%s: no current OpenGL context\n", failure);
        return nullptr;
    }
    return context->functions();
}

void CheckGlError(QOpenGLFunctions& gl, const char* failure)
{
    // GL keeps an error until it is read, so the code found here may stem from an earlier call
    // than the one named in the text.
    const GLenum code = gl.glGetError();
    if (code != GL_NO_ERROR)
        (void)ReportGlError(failure, code);
}

} // namespace

bool ReportGlError(const char* text, unsigned int code)
{
    if (text != nullptr && *text != '\0')
        std::fprintf(stderr, "%s: ", text);
    std::fprintf(stderr, "GL error: %u\n", code);
    return false;
}

bool GetNvidiaMemoryInfo(uint64_t& totalBytes, uint64_t& freeBytes)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    // The extension is checked first, because asking for an unknown name would leave a GL error
    // behind for the next check to pick up.
    if (context == nullptr || !context->hasExtension("GL_NVX_gpu_memory_info"))
        return false;
    GLint total = 0;
    GLint available = 0;
    context->functions()->glGetIntegerv(kNvxTotalAvailableMemory, &total);
    context->functions()->glGetIntegerv(kNvxCurrentAvailableMemory, &available);
    // The locals start at 0 and a failed query leaves them so. The caller's variables are written
    // only after both figures passed; a card reporting no free memory at all also counts as no
    // answer.
    if (total <= 0 || available <= 0)
        return false;
    // The driver counts in kilobytes. Widening before the multiplication matters: 8388608 KB is
    // 8589934592 bytes, which does not fit in 32 bits.
    totalBytes = uint64_t(total) * 1024;
    freeBytes = uint64_t(available) * 1024;
    return true;
}

void InitFbo(unsigned int& id)
{
    // Without a current context, id keeps the value it had, so a caller should set it to 0
    // beforehand to be able to tell.
    if (QOpenGLFunctions* gl = CurrentFunctions("Failed to init FBO")) {
        gl->glGenFramebuffers(1, &id);
        CheckGlError(*gl, "Failed to init FBO");
    }
}

void DestroyFbo(unsigned int& id)
{
    if (QOpenGLFunctions* gl = CurrentFunctions("Failed to destroy FBO")) {
        // The number in id is not reset. If this framebuffer is still bound, GL falls back to
        // binding 0, which need not be the context's own; UnbindFbo beforehand avoids that.
        gl->glDeleteFramebuffers(1, &id);
        CheckGlError(*gl, "Failed to destroy FBO");
    }
}

void BindFbo(unsigned int id)
{
    if (QOpenGLFunctions* gl = CurrentFunctions("Failed to bind FBO")) {
        gl->glBindFramebuffer(GL_FRAMEBUFFER, id);
        CheckGlError(*gl, "Failed to bind FBO");
    }
}

void UnbindFbo()
{
    if (QOpenGLFunctions* gl = CurrentFunctions("Failed to unbind FBO")) {
        // The context's own framebuffer, not necessarily 0 under Qt.
        gl->glBindFramebuffer(GL_FRAMEBUFFER, QOpenGLContext::currentContext()->defaultFramebufferObject());
        CheckGlError(*gl, "Failed to unbind FBO");
    }
}

bool CheckFramebufferStatus()
{
    QOpenGLFunctions* gl = CurrentFunctions("Framebuffer unknown error");
    if (gl == nullptr)
        return false;
    // A result of 0 means the check itself failed, and it ends in the default case.
    const GLenum status = gl->glCheckFramebufferStatus(GL_FRAMEBUFFER);
    const char* text = nullptr;
    switch (status) {
    case GL_FRAMEBUFFER_COMPLETE: return true;
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT: text = "Framebuffer incomplete, incomplete attachment"; break;
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT: text = "Framebuffer incomplete, missing attachment"; break;
    case 0x8CD9: text = "Framebuffer incomplete, attached images must have same dimensions"; break;
    case 0x8CDA: text = "Framebuffer incomplete, attached images must have same format"; break;
    case 0x8CDB: text = "Framebuffer incomplete, missing draw buffer"; break;
    case 0x8CDC: text = "Framebuffer incomplete, missing read buffer"; break;
    case GL_FRAMEBUFFER_UNSUPPORTED: text = "Unsupported framebuffer format"; break;
    default: text = "Framebuffer unknown error"; break;
    }
    std::fprintf(stdout, "%s\n", text);
    std::fflush(stdout);
    return false;
}

bool DescribeGpu(const GlReadings& readings, GpuInfo& info)
{
    // Cleared first, so a reused info cannot keep the memory figure of an earlier card.
    info = GpuInfo{};
    info.renderer = readings.renderer;
    info.vendor = Upper(readings.vendor);
    info.version = readings.version;
    info.majorVersion = readings.majorVersion;
    info.minorVersion = readings.minorVersion;
    // NVIDIA has to be tested before ATI: the match is on any part of the text, and "NVIDIA
    // CORPORATION" contains "ATI" within its second word. The other way round, the card would lose
    // its memory figure.
    if (Contains(info.vendor, "NVIDIA")) {
        // Without a usable reading the memory stays 0, meaning unknown, and the card still counts
        // as recognized.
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
    // Renderer, vendor and version are already filled in, so the caller can show them even though
    // the answer is false.
    std::fprintf(stdout, "Unknown GPU vendor\n");
    std::fflush(stdout);
    return false;
}

// The probe's state, guarded as a whole by the lock. initialized says that the context exists now;
// infoCached says that a card has been read, and stays true after Release. infoKnown keeps
// DescribeGpu's answer. The surface is declared before the context so that the context, destroyed
// in reverse order, goes first.
class GpuContextPrivate {
public:
    mutable std::mutex lock;
    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QOpenGLContext> context;
    bool initialized = false;
    bool isNvidia = false;
    bool infoCached = false;
    bool infoKnown = false;
    GpuInfo info;
    QStringList missingFeatures;

    // Expects the context to be current on the calling thread and the lock to be held already; it
    // takes neither step itself, and locking again here would deadlock.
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
        if (readings.hasNvxMemoryInfo) {
            GLint kilobytes = 0;
            gl->glGetIntegerv(kNvxTotalAvailableMemory, &kilobytes);
            readings.nvxTotalMemoryKb = kilobytes;
        }
        isNvidia = Contains(Upper(readings.vendor), "NVIDIA");
        infoKnown = DescribeGpu(readings, info);
        infoCached = true;

        // A second Initialize after Release fills the list anew, and old entries would otherwise
        // be doubled.
        missingFeatures.clear();
        for (const Feature& feature : kFeatures) {
            // Starts true only when no alternatives are listed. Shadow mapping starts true and
            // turns false if either of its two extensions is absent; geometry shaders start false
            // and turn true with either the ARB or the EXT name.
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

// The static is created once even when several threads arrive together. No OpenGL is touched until
// Initialize.
GpuContext& GpuContext::Instance()
{
    // Never destroyed: the probe may be asked while other statics go down.
    static GpuContext* instance = new GpuContext;
    return *instance;
}

bool GpuContext::Initialize()
{
    // Held through the whole start, so other threads asking meanwhile wait for the finished
    // result.
    std::lock_guard<std::mutex> guard(d->lock);
    // Comes before the thread check, so a repeated call succeeds from any thread, without reading
    // the card again.
    if (d->initialized)
        return true;
    if (QCoreApplication::instance() == nullptr || QThread::currentThread() != QCoreApplication::instance()->thread()) {
        std::fprintf(stderr, "The graphics probe starts on the GUI thread only\n");
        return false;
    }
    // If one of the following steps fails, GetGpuInfo answers false rather than giving the
    // description from before a Release.
    d->infoCached = false;
    // Surface and context stay local until they have proved usable; an early return destroys them
    // and leaves the members without a half-built pair.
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
    // Stored before ReadContext, which works on the member and not on the local pointer.
    d->surface = std::move(surface);
    d->context = std::move(context);
    d->ReadContext();
    // Leaves the probe's context, so that later GL calls on this thread do not land in it by
    // accident.
    d->context->doneCurrent();
    d->initialized = true;
    return true;
}

bool GpuContext::IsNvidia() const
{
    // False until a card has been read; after Release the last reading still holds.
    std::lock_guard<std::mutex> guard(d->lock);
    return d->isNvidia;
}

bool GpuContext::CheckCapabilities() const
{
    std::lock_guard<std::mutex> guard(d->lock);
    // Needs a live context, unlike GetGpuInfo: after Release the answer is false although the list
    // of missing features is still stored.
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
    // Each output is written even when the answer is false: before any reading, they become empty
    // texts and zeros.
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
    // The context goes before the surface it was used with. The cached description is left alone,
    // and Initialize may build a new pair afterwards.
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

void GpuContext::PrintFreeGpuMemory(const char* label) const
{
    std::lock_guard<std::mutex> guard(d->lock);
    uint64_t total = 0;
    uint64_t available = 0;
    bool known = false;
    // Asked on the probe's own context, on the thread it belongs to.
    if (d->initialized && QThread::currentThread() == d->context->thread()) {
        // Remembered before the switch, because a context that is no longer current does not
        // report its surface any more. The caller's pair is put back below even if making the
        // probe's context current failed.
        QOpenGLContext* previous = QOpenGLContext::currentContext();
        QSurface* previousSurface = previous != nullptr ? previous->surface() : nullptr;
        if (d->context->makeCurrent(d->surface.get())) {
            known = GetNvidiaMemoryInfo(total, available);
            d->context->doneCurrent();
        }
        if (previous != nullptr)
            (void)previous->makeCurrent(previousSurface);
    }
    // Shifting by 20 turns bytes into whole megabytes, rounding down: 3221225472 gives 3072. The
    // label goes straight to %s, so it must not be null.
    if (known)
        std::fprintf(stdout, "%s : Free GPU RAM=%lluMB\n", label, static_cast<unsigned long long>(available >> 20));
    else
        std::fprintf(stdout, "%s : Free GPU RAM=??MB\n", label);
    std::fflush(stdout);
}

} // namespace Kvl::AppCreate
