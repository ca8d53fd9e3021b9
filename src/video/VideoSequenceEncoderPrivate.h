/*
 * Holds the state and steps of one encoding session behind the public encoder class. open() fills
 * the members in stages through createOutput(), openFile() and allocateBuffers(). After that
 * addFrame() and finish() push data through converter, encoder and muxer. The object can be opened
 * again after finish(), cancel() or a failure.
 */
#pragma once

#include "FfmpegHandles.h"
#include "VideoContainerRules.h"
#include "VideoFrameConverter.h"

#include <video/VideoSequenceEncoder.h>

#include <QSaveFile>
#include <QString>

#include <memory>
#include <optional>

// A forward declaration is enough, as images are only passed by reference here.
class QImage;

namespace Mavix::Video {

class VideoSequenceEncoderPrivate {
public:
    VideoSequenceEncoderPrivate() = default;
    ~VideoSequenceEncoderPrivate();

    // A copy would share the raw pointers between FFmpeg's objects and the file.
    VideoSequenceEncoderPrivate(const VideoSequenceEncoderPrivate&) = delete;
    VideoSequenceEncoderPrivate& operator=(const VideoSequenceEncoderPrivate&) = delete;

    bool open(const QString& path, int width, int height, double framesPerSecond, EVideoCodec codec, int bitRate);
    bool addFrame(const QImage& frame);
    bool finish();
    void cancel();

    // The muxer context doubles as the open flag: it is the first resource open() creates.
    bool isOpen() const { return m_output != nullptr; }
    // Still valid after finish(), but back to 0 after a cancel or failure.
    int framesWritten() const { return m_framesWritten; }
    EVideoCodec codec() const { return m_codec; }
    // Keeps the last message until the next successful open().
    QString errorString() const { return m_error; }

private:
    struct OutputDeleter {
        void operator()(AVFormatContext* output) const;
    };
    using OutputPtr = std::unique_ptr<AVFormatContext, OutputDeleter>;
    struct IoContextDeleter {
        void operator()(AVIOContext* io) const;
    };
    using IoContextPtr = std::unique_ptr<AVIOContext, IoContextDeleter>;

    // A refusal leaves the state as it was; a failure ends the open file.
    bool refuse(const QString& reason);
    bool fail(const QString& reason);
    bool failWith(const QString& what, int ffmpegStatus); // "what: FFmpeg's reason"

    // Both return nothing after calling refuse(), so open() need not set a message.
    std::optional<AVRational> frameRateFor(double framesPerSecond);
    std::optional<EVideoCodec> chooseCodec(EVideoCodec requested, const VideoContainer& container);
    bool createOutput(const VideoContainer& container, EVideoCodec codec, int width, int height, AVRational frameRate,
                      int bitRate);
    bool openFile();
    bool allocateBuffers(int width, int height);
    bool encode(const AVFrame* frame);
    bool writePendingPackets();
    bool closeFile();
    void releaseSession();
    void discardSession();

    QString m_path;
    EVideoCodec m_codec = EVideoCodec::Auto;
    int m_framesWritten = 0;
    QString m_error;

    // The video goes to a temporary file beside the target, which replaces
    // the target only when the video is complete; FFmpeg writes through m_io.
    std::unique_ptr<QSaveFile> m_file;
    // Holds a raw pointer to m_file, and m_output one to this. Members are destroyed in reverse
    // order, so this order keeps the pointers valid.
    IoContextPtr m_io;
    OutputPtr m_output;
    AVStream* m_stream = nullptr; // owned by m_output
    CodecContextPtr m_encoder;
    // Frame and packet are reused for the whole video.
    FramePtr m_frame;
    PacketPtr m_packet;
    // Made anew by each open(), because its target size is fixed.
    std::unique_ptr<VideoFrameConverter> m_converter;
};

} // namespace Mavix::Video
