/*
 * Decides from the file suffix which container is written and which codec Auto stands for. Both
 * answers come from the one table below, so supporting a further suffix means adding a row to it.
 */
#include "VideoContainerRules.h"

#include <QFileInfo>

#include <array>

namespace Mavix::Video {

namespace {

struct SuffixRule {
    const char* suffix;
    VideoContainer container;
};

const std::array<SuffixRule, 4> kSuffixRules{{
    {"avi", {"avi", false, false}},
    {"mp4", {"mp4", true, true}},
    {"mov", {"mov", true, true}},
    {"mkv", {"matroska", true, true}},
}};

} // namespace

std::optional<VideoContainer> containerForPath(const QString& path)
{
    // QFileInfo takes the part after the last dot, so "clip.final.MP4" gives "mp4".
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const SuffixRule& rule : kSuffixRules) {
        if (suffix == QLatin1String(rule.suffix))
            return rule.container;
    }
    return std::nullopt;
}

QString suffixForMessage(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.isEmpty() ? QStringLiteral("(none)") : QLatin1Char('.') + suffix;
}

EVideoCodec resolveCodec(EVideoCodec requested, const VideoContainer& container, bool h264Usable)
{
    if (requested != EVideoCodec::Auto)
        return requested;
    // For avi, Auto gives MPEG-4 even when H.264 is usable.
    return container.prefersH264 && h264Usable ? EVideoCodec::H264 : EVideoCodec::Mpeg4;
}

} // namespace Mavix::Video
