/*
 * Opens a video file with FFmpeg, decodes its best video stream completely and returns the stream
 * facts together with the frames as images. The probe reads the container first, then opens a
 * decoder and feeds it packet by packet, collecting frames after each one and once more after a
 * final flush. A failure fills in the error text and returns what was gathered up to that point.
 * FFmpeg objects are held by unique_ptr, so early returns release them.
 */
#include "VideoFileProbe.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <memory>

namespace Mavix::Video::Test {

namespace {

struct InputCloser {
    // FFmpeg's free functions for these types take the address of the pointer and null it. Here
    // that is the deleter's own copy of the parameter.
    void operator()(AVFormatContext* input) const { avformat_close_input(&input); }
};
struct DecoderCloser {
    void operator()(AVCodecContext* decoder) const { avcodec_free_context(&decoder); }
};
struct FrameCloser {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketCloser {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScalerCloser {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};

// Untagged streams are read the way players guess: BT.601 up to standard
// definition, BT.709 above.
int matrixOf(const AVFrame& frame)
{
    AVColorSpace space = frame.colorspace;
    // A 64x48 clip without a tag is read as BT.601, a 1280x720 one as BT.709. A tag other than
    // BT.709 also ends up as BT.601 below.
    if (space == AVCOL_SPC_UNSPECIFIED)
        space = frame.width > 1024 || frame.height > 576 ? AVCOL_SPC_BT709 : AVCOL_SPC_SMPTE170M;
    return space == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_ITU601;
}

QImage toImage(const AVFrame& frame)
{
    QImage image(frame.width, frame.height, QImage::Format_RGB32);
    std::unique_ptr<SwsContext, ScalerCloser> scaler(
        sws_getContext(frame.width, frame.height, AVPixelFormat(frame.format), frame.width, frame.height,
                       AV_PIX_FMT_RGB32, SWS_POINT, nullptr, nullptr, nullptr));
    if (!scaler)
        return QImage();
    const int* coefficients = sws_getCoefficients(matrixOf(frame));
    const int fullRange = frame.color_range == AVCOL_RANGE_JPEG ? 1 : 0;
    // Has to come before sws_scale, which would otherwise convert with the scaler's default
    // matrix. The output is full range; 0 is neutral brightness, and 1 << 16 is 1.0 in 16.16 fixed
    // point for contrast and saturation.
    sws_setColorspaceDetails(scaler.get(), coefficients, fullRange, coefficients, 1, 0, 1 << 16, 1 << 16);
    uint8_t* planes[] = {image.bits()};
    const int strides[] = {image.bytesPerLine()};
    sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);
    return image;
}

bool receiveFrames(AVCodecContext* decoder, AVFrame* frame, VideoFileInfo& info)
{
    for (;;) {
        const int status = avcodec_receive_frame(decoder, frame);
        // One packet can yield no frame or several. EAGAIN means the decoder wants more input, EOF
        // that it is drained, so both end the loop without an error.
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF)
            return true;
        if (status < 0) {
            info.error = QStringLiteral("decoding failed");
            return false;
        }
        info.frames.push_back(toImage(*frame));
        av_frame_unref(frame);
    }
}

} // namespace

VideoFileInfo probeVideoFile(const QString& path)
{
    VideoFileInfo info;
    // The explicit protocol keeps FFmpeg from reading a name such as "take:2.avi" as protocol
    // "take".
    const QByteArray url = QByteArrayLiteral("file:") + path.toUtf8();
    AVFormatContext* rawInput = nullptr;
    if (avformat_open_input(&rawInput, url.constData(), nullptr, nullptr) < 0) {
        info.error = QStringLiteral("cannot open ") + path;
        return info;
    }
    std::unique_ptr<AVFormatContext, InputCloser> input(rawInput);
    if (avformat_find_stream_info(input.get(), nullptr) < 0) {
        info.error = QStringLiteral("no stream information");
        return info;
    }
    info.streamCount = int(input->nb_streams);
    // The duration counts in units of 1 / AV_TIME_BASE seconds, so 2000000 becomes 2.0. When it is
    // unknown, the field stays 0.
    if (input->duration != AV_NOPTS_VALUE)
        info.durationSeconds = double(input->duration) / AV_TIME_BASE;

    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (index < 0 || !codec) {
        info.error = QStringLiteral("no decodable video stream");
        return info;
    }
    const AVCodecParameters* parameters = input->streams[index]->codecpar;
    info.codecId = parameters->codec_id;
    info.width = parameters->width;
    info.height = parameters->height;

    std::unique_ptr<AVCodecContext, DecoderCloser> decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), parameters) < 0
        || avcodec_open2(decoder.get(), codec, nullptr) < 0) {
        info.error = QStringLiteral("cannot open the decoder");
        return info;
    }
    std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameCloser> frame(av_frame_alloc());
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        const bool ours = packet->stream_index == index;
        const bool sent = !ours || avcodec_send_packet(decoder.get(), packet.get()) >= 0;
        // Released before the result is looked at, so the packet is free for the next read and on
        // the error path too.
        av_packet_unref(packet.get());
        if (!sent) {
            info.error = QStringLiteral("the decoder refused a packet");
            return info;
        }
        if (ours && !receiveFrames(decoder.get(), frame.get(), info))
            return info;
    }
    // A null packet starts draining. Frames the decoder still holds back for reordering come out
    // only now; without this the last ones could be missing.
    avcodec_send_packet(decoder.get(), nullptr);
    receiveFrames(decoder.get(), frame.get(), info);
    return info;
}

} // namespace Mavix::Video::Test
