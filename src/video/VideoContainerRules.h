#pragma once

#include <video/VideoSequenceEncoder.h>

#include <QString>

#include <optional>

namespace Mavix::Video {

// What the file suffix says about the file to write.
struct VideoContainer {
    const char* muxerName; // FFmpeg's name of the container format
    bool prefersH264;      // Auto picks H.264 when it is usable
    bool allowsReordering; // false: no B-frames (AVI keeps no presentation times)
};

// The container for the path's suffix (case-insensitive); nothing when refused.
std::optional<VideoContainer> containerForPath(const QString& path);

// The suffix as the user wrote it, with its dot, for messages ("(none)" if none).
QString suffixForMessage(const QString& path);

// The codec Auto means for the container, given what this FFmpeg offers.
EVideoCodec resolveCodec(EVideoCodec requested, const VideoContainer& container, bool h264Usable);

} // namespace Mavix::Video
