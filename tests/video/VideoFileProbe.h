#pragma once

#include <cstdint> // FFmpeg's C headers need the C99 integer-constant macros

extern "C" {
#include <libavcodec/codec_id.h>
}

#include <QImage>
#include <QString>

#include <vector>

namespace Mavix::Video::Test {

// What a video file holds, as FFmpeg's demuxers and decoders see it.
struct VideoFileInfo {
    QString error; // empty when the file was read to its end
    int streamCount = 0;
    AVCodecID codecId = AV_CODEC_ID_NONE;
    int width = 0;
    int height = 0;
    double durationSeconds = 0.0;
    std::vector<QImage> frames; // every decoded frame, in display order, as RGB32
};

VideoFileInfo probeVideoFile(const QString& path);

} // namespace Mavix::Video::Test
