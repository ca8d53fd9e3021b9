/*
 * Finds FFmpeg encoders for a codec, sets them up and opens the first one that works. open() walks
 * the list from candidates() and gives each encoder a context filled in by configure(). isUsable()
 * runs that same path on a tiny sample, because an encoder that is listed may still fail to open.
 * The class holds no state apart from the probe results, which are kept for the life of the
 * process.
 */
#include "VideoEncoderCatalog.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <QThread>

#include <algorithm>
#include <cmath>

namespace Mavix::Video {

namespace {

bool takesYuv420p(const AVCodec* encoder)
{
    // A null list means the encoder does not state its formats, so it is kept as a candidate and
    // open() has the final word.
    if (!encoder->pix_fmts)
        return true;
    for (const AVPixelFormat* format = encoder->pix_fmts; *format != AV_PIX_FMT_NONE; ++format) {
        if (*format == AV_PIX_FMT_YUV420P)
            return true;
    }
    return false;
}

// Hybrid encoders may fall back to software, but they count as hardware here so that pure software
// ones are tried first.
bool isHardware(const AVCodec* encoder)
{
    return (encoder->capabilities & (AV_CODEC_CAP_HARDWARE | AV_CODEC_CAP_HYBRID)) != 0;
}

// Slice-threaded encoders split a frame into bands of macroblock rows, and
// bands thinner than a few rows cost more in hand-over than they gain; small
// frames give frame-threaded encoders too little work for many threads, too.
int threadCountFor(int height)
{
    constexpr int kMacroblockRows = 16;
    constexpr int kRowsPerThread = 4;
    // Integer division rounds down: height 1080 gives 67 macroblock rows and 16 bands, so at most
    // 16 threads. Height 64 gives one band. The outer max keeps the upper bound of the clamp from
    // falling below its lower bound.
    const int bands = std::max(1, height / kMacroblockRows / kRowsPerThread);
    return std::clamp(QThread::idealThreadCount(), 1, bands);
}

// About one key frame a second keeps seeking in a short clip responsive.
int keyFrameInterval(AVRational frameRate)
{
    const double rate = av_q2d(frameRate);
    // 29.97 frames per second gives an interval of 30. A rate of 0.2 rounds to 0 and is raised to
    // 1.
    return std::clamp(static_cast<int>(std::lround(rate)), 1, 300);
}

void configure(AVCodecContext* context, const EncoderSettings& settings)
{
    context->width = settings.width;
    context->height = settings.height;
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    context->sample_aspect_ratio = AVRational{1, 1};
    // One tick lasts one frame, so a frame's index can serve directly as its pts.
    context->time_base = av_inv_q(settings.frameRate);
    context->framerate = settings.frameRate;
    context->bit_rate = settings.bitRate;
    context->gop_size = keyFrameInterval(settings.frameRate);
    // Otherwise the encoder's own default for B-frames stays in force.
    if (!settings.allowsReordering)
        context->max_b_frames = 0;
    // Tell players how the frame converter wrote the frames (limited range;
    // rendered images have sRGB, that is BT.709, primaries).
    context->color_range = AVCOL_RANGE_MPEG;
    context->colorspace = settings.colorSpace;
    context->color_primaries = AVCOL_PRI_BT709;
    context->color_trc = AVCOL_TRC_BT709;
    context->thread_count = threadCountFor(settings.height);
    // The flag must be set before avcodec_open2(), since the encoder then puts its headers into
    // extradata instead of the stream.
    if (settings.globalHeader)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
}

bool probe(EVideoCodec codec)
{
    // The matrix is the one VideoFrameConverter::colorSpaceFor() gives for 64x64, so the probe
    // uses a combination that real files have.
    EncoderSettings sample;
    sample.width = 64;
    sample.height = 64;
    sample.frameRate = AVRational{25, 1};
    sample.bitRate = 400000;
    sample.colorSpace = AVCOL_SPC_SMPTE170M;
    QString ignored;
    return VideoEncoderCatalog::open(codec, sample, &ignored) != nullptr;
}

} // namespace

// Auto is not a codec of its own and maps to AV_CODEC_ID_NONE, which leaves candidates() with an
// empty list. Callers resolve Auto first.
AVCodecID VideoEncoderCatalog::codecId(EVideoCodec codec)
{
    switch (codec) {
    case EVideoCodec::Mpeg4: return AV_CODEC_ID_MPEG4;
    case EVideoCodec::H264: return AV_CODEC_ID_H264;
    case EVideoCodec::Auto: break;
    }
    return AV_CODEC_ID_NONE;
}

QString VideoEncoderCatalog::displayName(EVideoCodec codec)
{
    switch (codec) {
    case EVideoCodec::Mpeg4: return QStringLiteral("MPEG-4 Visual");
    case EVideoCodec::H264: return QStringLiteral("H.264");
    case EVideoCodec::Auto: break;
    }
    return QStringLiteral("automatic");
}

std::vector<const AVCodec*> VideoEncoderCatalog::candidates(EVideoCodec codec)
{
    const AVCodecID id = codecId(codec);
    std::vector<const AVCodec*> found;
    if (id == AV_CODEC_ID_NONE)
        return found;
    // av_codec_iterate() keeps its position in this pointer, which must start as null.
    void* iterator = nullptr;
    while (const AVCodec* encoder = av_codec_iterate(&iterator)) {
        if (encoder->id == id && av_codec_is_encoder(encoder) && takesYuv420p(encoder)
            && !(encoder->capabilities & AV_CODEC_CAP_EXPERIMENTAL))
            found.push_back(encoder);
    }
    // A stable partition keeps FFmpeg's own order within the software group and within the
    // hardware group.
    std::stable_partition(found.begin(), found.end(), [](const AVCodec* encoder) { return !isHardware(encoder); });
    return found;
}

CodecContextPtr VideoEncoderCatalog::open(EVideoCodec codec, const EncoderSettings& settings, QString* error)
{
    const std::vector<const AVCodec*> encoders = candidates(codec);
    if (encoders.empty()) {
        *error = QStringLiteral("No %1 encoder available").arg(displayName(codec));
        return nullptr;
    }
    for (const AVCodec* encoder : encoders) {
        // Each attempt gets a fresh context, because one that failed to open must not be opened
        // again. The handle frees it at the end of the loop body.
        CodecContextPtr context(avcodec_alloc_context3(encoder));
        if (!context) {
            *error = QStringLiteral("Out of memory for the %1 encoder").arg(displayName(codec));
            return nullptr;
        }
        configure(context.get(), settings);
        const int status = avcodec_open2(context.get(), encoder, nullptr);
        if (status >= 0)
            return context;
        *error = QStringLiteral("Cannot open the %1 encoder (%2): %3")
                     .arg(displayName(codec), QString::fromUtf8(encoder->name), ffmpegErrorText(status));
    }
    // By now *error holds the message of the last encoder tried.
    return nullptr;
}

bool VideoEncoderCatalog::isUsable(EVideoCodec codec)
{
    switch (codec) {
    case EVideoCodec::Mpeg4: {
        // The static runs its probe on the first call for this codec, and C++ makes that
        // initialisation thread-safe. One static per case means that asking about one codec does
        // not probe the other.
        static const bool usable = probe(EVideoCodec::Mpeg4);
        return usable;
    }
    case EVideoCodec::H264: {
        static const bool usable = probe(EVideoCodec::H264);
        return usable;
    }
    case EVideoCodec::Auto: break;
    }
    return false;
}

int64_t VideoEncoderCatalog::defaultBitRate(EVideoCodec codec, int width, int height, AVRational frameRate)
{
    // Bits per pixel that keep a rendered turntable free of visible blocks;
    // MPEG-4 Visual needs about twice what H.264 needs for the same picture.
    const double bitsPerPixel = codec == EVideoCodec::H264 ? 0.1 : 0.2;
    // For H.264, 1920x1080 at 25 frames per second gives 51,840,000 pixels and 5,184,000 bits a
    // second. Very small videos are raised to 200,000. Working in double avoids integer overflow
    // for large sizes.
    const double pixelsPerSecond = double(width) * double(height) * av_q2d(frameRate);
    const double bitRate = std::clamp(pixelsPerSecond * bitsPerPixel, 200e3, 100e6);
    return static_cast<int64_t>(bitRate);
}

} // namespace Mavix::Video
