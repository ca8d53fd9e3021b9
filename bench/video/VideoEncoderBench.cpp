// Encoding speed of 640x480 frames, in frames per second, per codec and for
// frames that must be scaled first.
#include <video/VideoSequenceEncoder.h>

#include <benchmark/benchmark.h>

#include <QImage>
#include <QTemporaryDir>

#include <vector>

namespace {

using Mavix::Video::EVideoCodec;
using Mavix::Video::VideoSequenceEncoder;

// Times whole sequences: opening an encoder, adding 60 prepared frames and finishing the file. The
// benchmarks differ only in codec, file name and source size, and all go through one helper that
// stops with the encoder's message at the first failing step.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFramesPerSequence = 60;

// A moving gradient with a square, so that the encoder sees motion and detail.
std::vector<QImage> makeFrames(int width, int height)
{
    std::vector<QImage> frames;
    for (int i = 0; i < kFramesPerSequence; ++i) {
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            // The gradient shifts 4 pixels left and 2 up per frame, while the blue x ^ y pattern
            // stands still.
            for (int x = 0; x < width; ++x)
                line[x] = qRgb((x + 4 * i) & 0xff, (y + 2 * i) & 0xff, (x ^ y) & 0xff);
        }
        // Keeps the 64-pixel square inside the row; the width must exceed 64, or the modulus is
        // zero or negative. At width 640 the last frame puts it at 413.
        const int left = (i * 7) % (width - 64);
        for (int y = height / 3; y < height / 3 + 64; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = left; x < left + 64; ++x)
                line[x] = qRgb(240, 240, 40);
        }
        frames.push_back(image);
    }
    return frames;
}

void encodeSequences(benchmark::State& state, EVideoCodec codec, const char* fileName, int sourceWidth,
                     int sourceHeight)
{
    if (!VideoSequenceEncoder::isCodecAvailable(codec)) {
        state.SkipWithError("codec not available");
        return;
    }
    // The folder and the files in it are removed when this goes out of scope, on the early returns
    // too.
    QTemporaryDir folder;
    const QString path = folder.filePath(QString::fromUtf8(fileName));
    // Frames are built before the timed loop and all held in memory: about 74 MB at 640x480, four
    // times that for the larger source.
    const std::vector<QImage> frames = makeFrames(sourceWidth, sourceHeight);
    int64_t framesEncoded = 0;
    for (auto _ : state) {
        VideoSequenceEncoder encoder;
        if (!encoder.open(path, kWidth, kHeight, 30.0, codec)) {
            state.SkipWithError(encoder.errorString().toUtf8().constData());
            return;
        }
        for (const QImage& frame : frames) {
            if (!encoder.addFrame(frame)) {
                state.SkipWithError(encoder.errorString().toUtf8().constData());
                return;
            }
        }
        if (!encoder.finish()) {
            state.SkipWithError(encoder.errorString().toUtf8().constData());
            return;
        }
        // Counted only after finish() succeeds.
        framesEncoded += kFramesPerSequence;
    }
    // The rate divides by elapsed time: 300 frames in 2 s give 150.
    state.counters["fps"] = benchmark::Counter(double(framesEncoded), benchmark::Counter::kIsRate);
}

void BM_Mpeg4(benchmark::State& state)
{
    encodeSequences(state, EVideoCodec::Mpeg4, "bench.avi", kWidth, kHeight);
}

void BM_H264(benchmark::State& state)
{
    encodeSequences(state, EVideoCodec::H264, "bench.mp4", kWidth, kHeight);
}

void BM_Mpeg4FromLargerFrames(benchmark::State& state)
{
    // 1280x960 frames go into a 640x480 video, so the gap to BM_Mpeg4 shows the cost of the larger
    // source.
    encodeSequences(state, EVideoCodec::Mpeg4, "bench-scaled.avi", 2 * kWidth, 2 * kHeight);
}

} // namespace

BENCHMARK(BM_Mpeg4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_H264)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Mpeg4FromLargerFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
