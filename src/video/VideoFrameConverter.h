#pragma once

#include "FfmpegHandles.h"

#include <QSize>
#include <QString>

class QImage;

namespace Mavix::Video {

// Turns QImages of any format and size into YUV 4:2:0 frames of one size.
class VideoFrameConverter {
public:
    explicit VideoFrameConverter(QSize targetSize);

    // The RGB-to-YUV matrix for frames of the size. Some containers and codecs
    // cannot say which matrix they hold, and players then guess by the size:
    // BT.601 for standard definition, BT.709 above it. Following the same rule
    // keeps colours right in those files too.
    static AVColorSpace colorSpaceFor(QSize size);

    // Writes the image into target (a writable YUV420P frame of the target
    // size), stretched when its size differs; false with *error otherwise.
    bool convert(const QImage& image, AVFrame* target, QString* error);

private:
    bool prepareScaler(QSize sourceSize, QString* error);

    QSize m_targetSize;
    QSize m_sourceSize;
    ScaleContextPtr m_scaler;
};

} // namespace Mavix::Video
