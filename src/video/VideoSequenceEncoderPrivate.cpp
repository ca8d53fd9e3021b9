/*
 * Runs one encoding session from open() through addFrame() to finish() or cancel(). Images are
 * converted into one reused YUV frame, encoded, and the resulting packets are muxed through a
 * custom I/O context into a QSaveFile. The target file changes only when finish() commits. Calls
 * made in the wrong state or with bad arguments are refused and leave the session alone, while
 * errors during the work discard it. Each step returns false after storing its message, so callers
 * just pass the false on.
 */
#include "VideoSequenceEncoderPrivate.h"

#include "VideoEncoderCatalog.h"

#include <QDir>
#include <QImage>

#include <cmath>

namespace Mavix::Video {

namespace {

// MPEG-4 Visual cannot take a time-base denominator above 65535; one limit for
// every codec keeps the rule simple.
constexpr int kMaxRateTerm = 65535;

// Size of the buffer that collects the muxer's output before it reaches writeToFile().
constexpr int kIoBufferBytes = 64 * 1024;

QString nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

#if LIBAVFORMAT_VERSION_MAJOR >= 61
using IoBytes = const uint8_t*;
#else
using IoBytes = uint8_t*;
#endif

// A short write counts as an error. FFmpeg records it in the I/O context, where closeFile() looks
// for it.
int writeToFile(void* file, IoBytes bytes, int size)
{
    const qint64 written = static_cast<QSaveFile*>(file)->write(reinterpret_cast<const char*>(bytes), size);
    return written == size ? size : AVERROR(EIO);
}

// Muxers seek back to fill in sizes and indexes once the frames are written.
int64_t seekInFile(void* opaque, int64_t offset, int whence)
{
    auto* file = static_cast<QSaveFile*>(opaque);
    // AVSEEK_FORCE is only a hint that may be combined with the mode, so it is masked out.
    // AVSEEK_SIZE asks for the file size and must not move the position.
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE: return file->size();
    case SEEK_SET: break;
    case SEEK_CUR: offset += file->pos(); break;
    case SEEK_END: offset += file->size(); break;
    default: return AVERROR(EINVAL);
    }
    // The relative modes have been turned into an absolute offset by now, and the callback must
    // return the new position.
    return offset >= 0 && file->seek(offset) ? offset : AVERROR(EIO);
}

} // namespace

void VideoSequenceEncoderPrivate::OutputDeleter::operator()(AVFormatContext* output) const
{
    output->pb = nullptr; // owned by m_io
    avformat_free_context(output);
}

void VideoSequenceEncoderPrivate::IoContextDeleter::operator()(AVIOContext* io) const
{
    // avio_context_free() does not free the buffer. It is taken from the context, not from the
    // pointer allocated in openFile(), because FFmpeg may have replaced it since.
    av_freep(&io->buffer);
    avio_context_free(&io);
}

VideoSequenceEncoderPrivate::~VideoSequenceEncoderPrivate()
{
    cancel();
}

bool VideoSequenceEncoderPrivate::open(const QString& path, int width, int height, double framesPerSecond,
                                       EVideoCodec codec, int bitRate)
{
    // The checks down to the codec choice come before any member but m_error is touched, so a
    // refused call leaves a running session and the results of the last one intact.
    if (isOpen())
        return refuse(QStringLiteral("The encoder is already open for %1").arg(nativePath(m_path)));
    if (path.isEmpty())
        return refuse(QStringLiteral("No output file path given"));
    const std::optional<VideoContainer> container = containerForPath(path);
    if (!container)
        return refuse(QStringLiteral("Unsupported video file suffix: %1").arg(suffixForMessage(path)));
    // YUV 4:2:0 stores one chroma sample per 2x2 pixels, hence the even sizes.
    if (width <= 0 || height <= 0 || width % 2 != 0 || height % 2 != 0)
        return refuse(QStringLiteral("Invalid frame size %1x%2 (width and height must be positive and even)")
                          .arg(width)
                          .arg(height));
    const std::optional<AVRational> frameRate = frameRateFor(framesPerSecond);
    if (!frameRate)
        return false;
    if (bitRate < 0)
        return refuse(QStringLiteral("Invalid bit rate %1 (0 picks a default)").arg(bitRate));
    const std::optional<EVideoCodec> chosen = chooseCodec(codec, *container);
    if (!chosen)
        return false;

    m_path = path;
    m_codec = *chosen;
    m_framesWritten = 0;
    // The order matters: openFile() writes a header that describes the stream made by
    // createOutput(), and allocateBuffers() copies colour tags from the opened encoder. A step
    // that fails has already discarded the session.
    if (!createOutput(*container, *chosen, width, height, *frameRate, bitRate) || !openFile()
        || !allocateBuffers(width, height))
        return false;
    // Drops the message of an earlier refusal or failure.
    m_error.clear();
    return true;
}

bool VideoSequenceEncoderPrivate::addFrame(const QImage& frame)
{
    if (!isOpen())
        return refuse(QStringLiteral("The encoder is not open"));
    // The encoder may still hold a reference to the previous picture's buffer. In that case this
    // call gives the frame a new buffer, so that converting the next image does not overwrite data
    // still in use.
    const int status = av_frame_make_writable(m_frame.get());
    if (status < 0)
        return failWith(QStringLiteral("Cannot prepare frame %1").arg(m_framesWritten), status);
    QString error;
    // An image that cannot be converted ends the session, since skipping it would shorten the
    // video unnoticed.
    if (!m_converter->convert(frame, m_frame.get(), &error))
        return fail(QStringLiteral("Frame %1: %2").arg(m_framesWritten).arg(error));
    // The time base is one frame, so the index is the time stamp: at 25 frames per second, pts 50
    // is shown at 2 seconds.
    m_frame->pts = m_framesWritten;
    if (!encode(m_frame.get()))
        return false;
    // Counted only after encoding succeeded, so the messages above number frames from 0.
    ++m_framesWritten;
    return true;
}

bool VideoSequenceEncoderPrivate::finish()
{
    if (!isOpen())
        return refuse(QStringLiteral("The encoder is not open"));
    if (m_framesWritten == 0)
        return fail(QStringLiteral("No frames were added to %1").arg(nativePath(m_path)));
    // A null frame tells the encoder that the input has ended, and it then hands out the packets
    // it held back. They must be written before the trailer.
    if (!encode(nullptr))
        return false;
    const int status = av_write_trailer(m_output.get());
    if (status < 0)
        return failWith(QStringLiteral("Cannot complete %1").arg(nativePath(m_path)), status);
    // Must follow the trailer, which is itself written through m_io and may seek back into the
    // file.
    if (!closeFile())
        return false;
    // Unlike discardSession(), this keeps the frame count and the codec, so callers can still read
    // them after a successful finish.
    releaseSession();
    return true;
}

void VideoSequenceEncoderPrivate::cancel()
{
    if (isOpen())
        discardSession();
}

bool VideoSequenceEncoderPrivate::refuse(const QString& reason)
{
    m_error = reason;
    return false;
}

bool VideoSequenceEncoderPrivate::fail(const QString& reason)
{
    // discardSession() leaves m_error alone, so the reason stays readable after the session is
    // gone.
    m_error = reason;
    discardSession();
    return false;
}

bool VideoSequenceEncoderPrivate::failWith(const QString& what, int ffmpegStatus)
{
    return fail(what + QStringLiteral(": ") + ffmpegErrorText(ffmpegStatus));
}

std::optional<AVRational> VideoSequenceEncoderPrivate::frameRateFor(double framesPerSecond)
{
    // NaN compares false with everything and would pass the second test, so isfinite() is needed.
    if (!std::isfinite(framesPerSecond) || framesPerSecond <= 0.0) {
        refuse(QStringLiteral("Invalid frame rate %1 (frames per second must be greater than 0)").arg(framesPerSecond));
        return std::nullopt;
    }
    // Finds a close fraction with both terms within the limit: 29.97 becomes 2997/100.
    const AVRational rate = av_d2q(framesPerSecond, kMaxRateTerm);
    // The result may miss the request by at most 0.1 percent. For 70000 the nearest permitted rate
    // is 65535, about 6 percent off, so it is refused rather than silently changed.
    const bool representable = rate.num > 0 && rate.den > 0 && rate.num <= kMaxRateTerm && rate.den <= kMaxRateTerm
                               && std::abs(av_q2d(rate) - framesPerSecond) <= framesPerSecond * 1e-3;
    if (!representable) {
        refuse(QStringLiteral("Unsupported frame rate %1 (use 1/%2 to %2 frames per second)")
                   .arg(framesPerSecond)
                   .arg(kMaxRateTerm));
        return std::nullopt;
    }
    return rate;
}

std::optional<EVideoCodec> VideoSequenceEncoderPrivate::chooseCodec(EVideoCodec requested,
                                                                    const VideoContainer& container)
{
    const EVideoCodec chosen = resolveCodec(requested, container, VideoEncoderCatalog::isUsable(EVideoCodec::H264));
    // A codec asked for by name is checked too, and is refused when unusable instead of being
    // swapped for another.
    if (!VideoEncoderCatalog::isUsable(chosen)) {
        refuse(QStringLiteral("No %1 encoder available").arg(VideoEncoderCatalog::displayName(chosen)));
        return std::nullopt;
    }
    return chosen;
}

bool VideoSequenceEncoderPrivate::createOutput(const VideoContainer& container, EVideoCodec codec, int width,
                                               int height, AVRational frameRate, int bitRate)
{
    AVFormatContext* output = nullptr;
    // The format is chosen by muxer name alone, and no file name is passed because openFile()
    // supplies the output.
    int status = avformat_alloc_output_context2(&output, nullptr, container.muxerName, nullptr);
    if (status < 0 || !output)
        return failWith(QStringLiteral("Cannot create a %1 container").arg(container.muxerName), status);
    // From here isOpen() is true and the handle owns the context, so every later failure frees it
    // through discardSession().
    m_output.reset(output);

    EncoderSettings settings;
    settings.width = width;
    settings.height = height;
    settings.frameRate = frameRate;
    settings.bitRate = bitRate > 0 ? bitRate : VideoEncoderCatalog::defaultBitRate(codec, width, height, frameRate);
    // The same rule that the converter applies to its target size, so the tag in the file matches
    // the pixels.
    settings.colorSpace = VideoFrameConverter::colorSpaceFor(QSize(width, height));
    settings.allowsReordering = container.allowsReordering;
    // The encoder has to know this before it opens, which is why the container is created first.
    settings.globalHeader = (output->oformat->flags & AVFMT_GLOBALHEADER) != 0;
    QString error;
    m_encoder = VideoEncoderCatalog::open(codec, settings, &error);
    if (!m_encoder)
        return fail(error);

    m_stream = avformat_new_stream(output, nullptr);
    if (!m_stream)
        return fail(QStringLiteral("Cannot add a video stream to %1").arg(nativePath(m_path)));
    // This is only a proposal, as the muxer may choose another time base when the header is
    // written.
    m_stream->time_base = m_encoder->time_base;
    m_stream->avg_frame_rate = frameRate;
    // Copies the codec headers too, so the encoder must already be open.
    status = avcodec_parameters_from_context(m_stream->codecpar, m_encoder.get());
    if (status < 0)
        return failWith(QStringLiteral("Cannot describe the video stream"), status);
    return true;
}

bool VideoSequenceEncoderPrivate::openFile()
{
    // Qt opens the file, so paths are never taken for FFmpeg protocol names.
    m_file = std::make_unique<QSaveFile>(m_path);
    if (!m_file->open(QIODevice::WriteOnly))
        return fail(QStringLiteral("Cannot open output file: %1: %2").arg(nativePath(m_path), m_file->errorString()));
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
    // The 1 makes the context writable, and no read callback is given. FFmpeg hands the QSaveFile
    // back to both callbacks as their first argument.
    m_io.reset(buffer ? avio_alloc_context(buffer, kIoBufferBytes, 1, m_file.get(), nullptr, &writeToFile, &seekInFile)
                      : nullptr);
    if (!m_io) {
        // Without a context the buffer still belongs to this function. When its own allocation
        // failed the pointer is null, which av_free() accepts.
        av_free(buffer);
        return fail(QStringLiteral("Out of memory for writing %1").arg(nativePath(m_path)));
    }
    m_output->pb = m_io.get();
    // Tells FFmpeg that the I/O context belongs to the caller, so it does not close it.
    m_output->flags |= AVFMT_FLAG_CUSTOM_IO;
    const int status = avformat_write_header(m_output.get(), nullptr);
    if (status < 0)
        return failWith(QStringLiteral("Cannot write the header of %1").arg(nativePath(m_path)), status);
    return true;
}

bool VideoSequenceEncoderPrivate::allocateBuffers(int width, int height)
{
    m_frame.reset(av_frame_alloc());
    m_packet.reset(av_packet_alloc());
    if (!m_frame || !m_packet)
        return fail(QStringLiteral("Out of memory for the video frames"));
    // av_frame_get_buffer() works out the planes from the format and size, so these must be set
    // first.
    m_frame->format = AV_PIX_FMT_YUV420P;
    m_frame->width = width;
    m_frame->height = height;
    // The tags match those of the encoder, so frame and stream describe the same colours.
    m_frame->color_range = m_encoder->color_range;
    m_frame->colorspace = m_encoder->colorspace;
    m_frame->color_primaries = m_encoder->color_primaries;
    m_frame->color_trc = m_encoder->color_trc;
    // The 0 lets FFmpeg choose the row alignment. Rows may be padded, so code filling the frame
    // must go by linesize.
    const int status = av_frame_get_buffer(m_frame.get(), 0);
    if (status < 0)
        return failWith(QStringLiteral("Cannot allocate a %1x%2 frame").arg(width).arg(height), status);
    m_converter = std::make_unique<VideoFrameConverter>(QSize(width, height));
    return true;
}

bool VideoSequenceEncoderPrivate::encode(const AVFrame* frame)
{
    // The packets are drained after each send, so the encoder has room for the next frame here.
    const int status = avcodec_send_frame(m_encoder.get(), frame);
    if (status < 0) {
        const QString what =
            frame ? QStringLiteral("frame %1").arg(m_framesWritten) : QStringLiteral("the last frames");
        return failWith(QStringLiteral("Cannot encode %1").arg(what), status);
    }
    return writePendingPackets();
}

bool VideoSequenceEncoderPrivate::writePendingPackets()
{
    for (;;) {
        // One frame may yield no packet or several, because encoders delay output for reordering
        // and threading. EAGAIN means that more input is needed, AVERROR_EOF that the flush is
        // complete. Both are normal ends of the loop.
        int status = avcodec_receive_packet(m_encoder.get(), m_packet.get());
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF)
            return true;
        if (status < 0)
            return failWith(QStringLiteral("Encoding failed"), status);
        // Every packet holds one frame; containers that store durations need it.
        if (m_packet->duration == 0)
            m_packet->duration = 1;
        // Converts from frames to the muxer's units: with 1/25 and a stream time base of 1/12800,
        // pts 3 becomes 1536. It comes after the duration is set, as that is rescaled too.
        av_packet_rescale_ts(m_packet.get(), m_encoder->time_base, m_stream->time_base);
        m_packet->stream_index = m_stream->index;
        // The muxer takes over the packet's data and leaves the packet blank, so m_packet can be
        // reused in the next round.
        status = av_interleaved_write_frame(m_output.get(), m_packet.get());
        if (status < 0)
            return failWith(QStringLiteral("Cannot write to %1").arg(nativePath(m_path)), status);
    }
}

bool VideoSequenceEncoderPrivate::closeFile()
{
    // Writes report their errors through the buffer, so ask it after flushing.
    avio_flush(m_io.get());
    if (m_io->error < 0)
        return failWith(QStringLiteral("Cannot write to %1").arg(nativePath(m_path)), m_io->error);
    // Only now does the temporary file replace the target, after the buffered bytes are known to
    // have been accepted.
    if (!m_file->commit())
        return fail(QStringLiteral("Cannot write to %1: %2").arg(nativePath(m_path), m_file->errorString()));
    return true;
}

void VideoSequenceEncoderPrivate::releaseSession()
{
    // The muxer context goes before the I/O context it points to, and that goes before the file
    // its callbacks use. Bytes still in the I/O buffer are dropped, so closeFile() must have
    // flushed them if the video is to be kept. Calling this on a partly built session is fine,
    // since the handles may be null.
    m_converter.reset();
    m_packet.reset();
    m_frame.reset();
    m_encoder.reset();
    // The stream was created in m_output and is freed with it.
    m_stream = nullptr;
    m_output.reset();
    m_io.reset();
    m_file.reset(); // an uncommitted file is discarded, the target left as it was
}

void VideoSequenceEncoderPrivate::discardSession()
{
    // m_path is left as it is, and open() overwrites it.
    releaseSession();
    m_framesWritten = 0;
    m_codec = EVideoCodec::Auto;
}

} // namespace Mavix::Video
