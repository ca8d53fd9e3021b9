/*
 * Turns FFmpeg status codes into readable text, with the bare number as fallback when FFmpeg has
 * no description.
 */
#include "FfmpegHandles.h"

extern "C" {
#include <libavutil/error.h>
}

namespace Mavix::Video {

QString ffmpegErrorText(int errorCode)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (av_strerror(errorCode, text, sizeof text) < 0)
        return QStringLiteral("FFmpeg error %1").arg(errorCode);
    return QString::fromUtf8(text);
}

} // namespace Mavix::Video
