/*
 * Converts images to limited-range YUV 4:2:0 with FFmpeg's scaler. convert() first brings the
 * image to RGB32, then has prepareScaler() supply a scaler for that source size. The scaler is
 * kept between calls, so a sequence of equally sized images sets it up once. The matrix follows
 * from the target size through colorSpaceFor(), the same function the encoder's colour tag is
 * taken from.
 */
#include "VideoFrameConverter.h"

#include <QImage>

namespace Mavix::Video {

namespace {

// QImage::Format_RGB32 is 0xffRRGGBB in native byte order, which is what
// FFmpeg's endian-neutral AV_PIX_FMT_RGB32 names.
constexpr AVPixelFormat kSourceFormat = AV_PIX_FMT_RGB32;

QImage asRgb32(const QImage& image)
{
    // Qt's conversion to RGB32 un-premultiplies and drops alpha, for every
    // format alike.
    if (image.format() == QImage::Format_RGB32)
        return image;
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

VideoFrameConverter::VideoFrameConverter(QSize targetSize) : m_targetSize(targetSize) {}

AVColorSpace VideoFrameConverter::colorSpaceFor(QSize size)
{
    constexpr int kMaxStandardWidth = 1024; // wide PAL
    constexpr int kMaxStandardHeight = 576;
    // Exceeding either limit is enough: 720x576 gives BT.601, 1280x720 gives BT.709.
    const bool highDefinition = size.width() > kMaxStandardWidth || size.height() > kMaxStandardHeight;
    return highDefinition ? AVCOL_SPC_BT709 : AVCOL_SPC_SMPTE170M;
}

bool VideoFrameConverter::convert(const QImage& image, AVFrame* target, QString* error)
{
    if (image.isNull()) {
        *error = QStringLiteral("The frame image is empty");
        return false;
    }
    // This local must outlive the sws_scale() call, which reads its pixels through a raw pointer.
    const QImage source = asRgb32(image);
    if (source.isNull()) {
        *error = QStringLiteral("Cannot convert the frame image (format %1) to RGB").arg(int(image.format()));
        return false;
    }
    if (!prepareScaler(source.size(), error))
        return false;
    const uint8_t* const planes[] = {source.constBits()};
    const int strides[] = {source.bytesPerLine()};
    const int rows = sws_scale(m_scaler.get(), planes, strides, 0, source.height(), target->data, target->linesize);
    // The whole source goes in as one slice, so success means that every target row was produced.
    // Negative error codes fail this test as well.
    if (rows != m_targetSize.height()) {
        *error = QStringLiteral("Converting the frame to YUV failed");
        return false;
    }
    return true;
}

bool VideoFrameConverter::prepareScaler(QSize sourceSize, QString* error)
{
    // A failed setup leaves m_scaler null, so the next call tries again even for the same size.
    if (m_scaler && sourceSize == m_sourceSize)
        return true;
    m_scaler.reset(sws_getContext(sourceSize.width(), sourceSize.height(), kSourceFormat, m_targetSize.width(),
                                  m_targetSize.height(), AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr));
    m_sourceSize = sourceSize;
    if (!m_scaler) {
        *error = QStringLiteral("Cannot convert %1x%2 frames to %3x%4 YUV")
                     .arg(sourceSize.width())
                     .arg(sourceSize.height())
                     .arg(m_targetSize.width())
                     .arg(m_targetSize.height());
        return false;
    }
    // Full-range RGB in, limited-range YUV out, matching the stream's tags.
    const int matrix = colorSpaceFor(m_targetSize) == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_ITU601;
    const int* coefficients = sws_getCoefficients(matrix);
    constexpr int kUnit = 1 << 16;
    // The 1 marks the source as full range and the first 0 the output as limited range. The second
    // 0 is neutral brightness, and kUnit is 1.0 in 16.16 fixed point for contrast and saturation.
    sws_setColorspaceDetails(m_scaler.get(), coefficients, 1, coefficients, 0, 0, kUnit, kUnit);
    return true;
}

} // namespace Mavix::Video
