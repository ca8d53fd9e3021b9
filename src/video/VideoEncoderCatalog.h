#pragma once

#include "FfmpegHandles.h"

#include <video/VideoSequenceEncoder.h>

#include <QString>

#include <vector>

namespace Mavix::Video {

// How an encoder is to be set up for one file.
struct EncoderSettings {
    int width = 0;
    int height = 0;
    AVRational frameRate{0, 1};
    int64_t bitRate = 0;
    AVColorSpace colorSpace = AVCOL_SPC_BT709; // the RGB-to-YUV matrix the frames use
    bool allowsReordering = true;              // B-frames allowed
    bool globalHeader = false;                 // the container wants the codec headers out of band
};

// Finds and opens the FFmpeg encoders behind EVideoCodec.
class VideoEncoderCatalog {
public:
    static AVCodecID codecId(EVideoCodec codec);
    static QString displayName(EVideoCodec codec);

    // Encoders of the codec that take YUV 4:2:0 frames from memory, software
    // ones first (hardware ones may be listed but have no device).
    static std::vector<const AVCodec*> candidates(EVideoCodec codec);

    // Opens the first candidate that accepts the settings; null with the last
    // encoder's complaint in *error when none does.
    static CodecContextPtr open(EVideoCodec codec, const EncoderSettings& settings, QString* error);

    // Whether open() succeeds for a small sample; tried once per process.
    static bool isUsable(EVideoCodec codec);

    // A bit rate that gives a clean picture for the size and rate.
    static int64_t defaultBitRate(EVideoCodec codec, int width, int height, AVRational frameRate);
};

} // namespace Mavix::Video
