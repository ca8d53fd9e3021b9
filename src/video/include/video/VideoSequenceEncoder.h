#pragma once

#include "mvx_video_export.h"

#include <QString>

#include <memory>

class QImage;

namespace Mavix::Video {

// Mpeg4 is MPEG-4 Visual (simple profile, the classic AVI codec); H264 is
// MPEG-4 AVC. Auto picks by the file suffix: ".avi" gets Mpeg4; ".mp4", ".mov"
// and ".mkv" get H264 when an H.264 encoder is usable, Mpeg4 otherwise.
enum class EVideoCodec { Auto, Mpeg4, H264 };

class VideoSequenceEncoderPrivate;

// Writes a sequence of images as a video file.
//
// Usage: open(), addFrame() for every frame, then finish(). The video is
// written to a temporary file beside the target, which replaces the target
// only when finish() succeeds: until then an earlier file of that name stays
// as it was. cancel(), a failure or destruction without finish() close the
// encoder and remove the temporary file, leaving the target untouched.
//
// Every call returns false with a reason in errorString() when it fails;
// nothing throws. A call refused because of the state (open() while open,
// addFrame() or finish() while closed) changes nothing. Any other failure of an
// open encoder ends it and removes the temporary file.
//
// Width and height must be positive and even (the frames are stored as
// YUV 4:2:0); odd sizes are refused rather than silently changed, so that the
// caller's size is the size of the video. Frames of another size are scaled
// (stretched) to the opened size. Transparency in frames is dropped.
//
// Not thread-safe: use one encoder from one thread at a time.
class MVX_VIDEO_EXPORT VideoSequenceEncoder {
public:
    VideoSequenceEncoder();
    ~VideoSequenceEncoder();

    VideoSequenceEncoder(const VideoSequenceEncoder&) = delete;
    VideoSequenceEncoder& operator=(const VideoSequenceEncoder&) = delete;

    // Starts a video for the path (an existing file there is replaced by
    // finish()). bitRate is in bits per second; 0 picks a default for the
    // size, frame rate and codec.
    bool open(const QString& path, int width, int height, double framesPerSecond, EVideoCodec codec = EVideoCodec::Auto,
              int bitRate = 0);
    // Accepts any QImage format; converts it and scales it to the opened size.
    bool addFrame(const QImage& frame);
    // Flushes the encoder, writes the trailer and moves the file into place.
    // Fails (and removes the temporary file) when no frame was added.
    bool finish();
    // Closes without completing the file and removes it; nothing when closed.
    void cancel();

    bool isOpen() const;
    // Frames added since the last successful open(); kept after finish(),
    // reset to 0 by cancel() or a failure.
    int framesWritten() const;
    // The codec of the open or last finished file; Auto when there is none.
    EVideoCodec codec() const;
    // The reason of the last failure; empty after a successful open().
    QString errorString() const;

    // Whether an encoder for the codec can be opened with this FFmpeg. Auto is
    // available when every accepted suffix can be served (MPEG-4 Visual can).
    static bool isCodecAvailable(EVideoCodec codec);

private:
    std::unique_ptr<VideoSequenceEncoderPrivate> d;
};

} // namespace Mavix::Video
