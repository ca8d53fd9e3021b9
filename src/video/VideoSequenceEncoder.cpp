/*
 * Forwards the public encoder interface to VideoSequenceEncoderPrivate, which holds the session
 * and does the work. This keeps the FFmpeg types out of these signatures. Only isCodecAvailable()
 * goes elsewhere, asking the catalog without needing a session.
 */
#include "VideoEncoderCatalog.h"
#include "VideoSequenceEncoderPrivate.h"

#include <video/VideoSequenceEncoder.h>

namespace Mavix::Video {

VideoSequenceEncoder::VideoSequenceEncoder() : d(std::make_unique<VideoSequenceEncoderPrivate>()) {}

// Destroying an encoder that is still open cancels it, so an unfinished video never replaces the
// target.
VideoSequenceEncoder::~VideoSequenceEncoder() = default;

bool VideoSequenceEncoder::open(const QString& path, int width, int height, double framesPerSecond, EVideoCodec codec,
                                int bitRate)
{
    return d->open(path, width, height, framesPerSecond, codec, bitRate);
}

bool VideoSequenceEncoder::addFrame(const QImage& frame)
{
    return d->addFrame(frame);
}

bool VideoSequenceEncoder::finish()
{
    return d->finish();
}

void VideoSequenceEncoder::cancel()
{
    d->cancel();
}

bool VideoSequenceEncoder::isOpen() const
{
    return d->isOpen();
}

int VideoSequenceEncoder::framesWritten() const
{
    return d->framesWritten();
}

EVideoCodec VideoSequenceEncoder::codec() const
{
    return d->codec();
}

QString VideoSequenceEncoder::errorString() const
{
    return d->errorString();
}

bool VideoSequenceEncoder::isCodecAvailable(EVideoCodec codec)
{
    // resolveCodec() falls back to MPEG-4 whenever H.264 is ruled out, so MPEG-4 alone decides
    // whether Auto can be relied on.
    if (codec == EVideoCodec::Auto)
        return VideoEncoderCatalog::isUsable(EVideoCodec::Mpeg4);
    return VideoEncoderCatalog::isUsable(codec);
}

} // namespace Mavix::Video
