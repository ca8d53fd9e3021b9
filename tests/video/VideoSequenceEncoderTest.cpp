/*
 * Tests VideoSequenceEncoder by writing short synthetic clips and decoding them again with
 * probeVideoFile, so that what counts is the file and not only the return values. A normal run
 * goes open, addFrame for each image, finish, and the target file can be probed only after finish.
 * The later tests leave that path through refused arguments, calls in the wrong state, failed
 * frames, cancelling or destruction, and then check the error text and what is left on disk.
 * Fixture tests work in a temporary folder of their own, which lets them list it for leftovers.
 */
#include "VideoFileProbe.h"

#include <video/VideoSequenceEncoder.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

namespace {

using Mavix::Video::EVideoCodec;
using Mavix::Video::VideoSequenceEncoder;
using Mavix::Video::Test::probeVideoFile;
using Mavix::Video::Test::VideoFileInfo;

// The numbers fit together. Both sizes are even, as the encoder refuses 63x48 and 64x47, and 24
// frames at 12 per second last 2 seconds. In the last frame the square starts at x = 2 * 23 = 46
// and ends before 62, still inside the width of 64.
constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kFrames = 24;
constexpr double kRate = 12.0;
constexpr int kSquare = 16;
constexpr int kSquareTop = 16;
// The two colours differ by 210, 160 and 80 in red, green and blue, far more than the tolerance,
// so one cannot pass for the other.
const QColor kBackground(20, 40, 120);
const QColor kSquareColor(230, 200, 40);

// Compression changes colours a little; a wrong channel order or matrix
// changes them a lot.
constexpr int kColorTolerance = 28;

// Shared by the drawing and the checking code, so both agree on where the square belongs in a
// given frame.
int squareLeft(int frameIndex)
{
    return 2 * frameIndex;
}

// A coloured square moving right by two pixels a frame, drawn at any scale.
QImage movingSquareFrame(int frameIndex, double scale = 1.0)
{
    QImage image(int(kWidth * scale), int(kHeight * scale), QImage::Format_RGB32);
    image.fill(kBackground);
    // With the scales in use, 0.5, 1 and 2, these products are whole numbers. At 0.5, frame 23 has
    // its left edge at 23 and a side of 8 in a 32x24 image.
    const int left = int(squareLeft(frameIndex) * scale);
    const int top = int(kSquareTop * scale);
    const int side = int(kSquare * scale);
    for (int y = top; y < top + side; ++y) {
        for (int x = left; x < left + side; ++x)
            image.setPixelColor(x, y, kSquareColor);
    }
    return image;
}

// Each channel may be off by up to 28, inclusive; alpha is not compared. Swapping red and blue in
// the background would put red off by 100 and fail.
bool isNear(QColor actual, QColor expected)
{
    return std::abs(actual.red() - expected.red()) <= kColorTolerance
           && std::abs(actual.green() - expected.green()) <= kColorTolerance
           && std::abs(actual.blue() - expected.blue()) <= kColorTolerance;
}

std::string describe(QColor color)
{
    return QStringLiteral("(%1, %2, %3)").arg(color.red()).arg(color.green()).arg(color.blue()).toStdString();
}

// The square sits where frame `frameIndex` drew it, and the background around it.
void expectSquareOf(const QImage& decoded, int frameIndex)
{
    // Both samples keep eight pixels from the square's horizontal edges, away from the blur of
    // compression. For frame 0 they are (8, 24) and (8, 40), for frame 23 (54, 24) and (54, 40).
    const QPoint inside(squareLeft(frameIndex) + kSquare / 2, kSquareTop + kSquare / 2);
    const QPoint below(inside.x(), kSquareTop + kSquare + 8);
    EXPECT_TRUE(isNear(decoded.pixelColor(inside), kSquareColor))
        << "frame " << frameIndex << " square " << describe(decoded.pixelColor(inside));
    EXPECT_TRUE(isNear(decoded.pixelColor(below), kBackground))
        << "frame " << frameIndex << " background " << describe(decoded.pixelColor(below));
}

std::string why(const VideoSequenceEncoder& encoder)
{
    return encoder.errorString().toStdString();
}

// Stops at the first refused frame, so that errorString still holds the reason when the caller
// prints it with why().
bool encodeMovingSquare(VideoSequenceEncoder& encoder, double scale = 1.0)
{
    for (int i = 0; i < kFrames; ++i) {
        if (!encoder.addFrame(movingSquareFrame(i, scale)))
            return false;
    }
    return true;
}

// The choice expected from Auto for mp4, mov and mkv: H.264 if this FFmpeg can encode it,
// otherwise MPEG-4.
EVideoCodec autoCodecForModernContainers()
{
    return VideoSequenceEncoder::isCodecAvailable(EVideoCodec::H264) ? EVideoCodec::H264 : EVideoCodec::Mpeg4;
}

// Auto has no codec id of its own and would come out as MPEG-4 here, so callers pass a codec that
// is already resolved.
AVCodecID codecIdOf(EVideoCodec codec)
{
    return codec == EVideoCodec::H264 ? AV_CODEC_ID_H264 : AV_CODEC_ID_MPEG4;
}

class VideoEncoderTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test writes to a folder
    // that could not be created.
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }
    QString pathOf(const QString& name) const { return m_folder.filePath(name); }

    // Deletes the folder and its content when the test ends.
    QTemporaryDir m_folder;
};

// ---------------------------------------------------------------------------
// Files that are written and read back

struct EncodeCase {
    const char* fileName;
    EVideoCodec requested;
    bool autoModern;      // Auto on a container that prefers H.264 when usable
    EVideoCodec expected; // when autoModern is false
};

// GoogleTest finds this by argument-dependent lookup and shows the file name for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const EncodeCase& c, std::ostream* out)
{
    *out << c.fileName;
}

class VideoEncodeRoundTrip : public VideoEncoderTest, public ::testing::WithParamInterface<EncodeCase> {};

TEST_P(VideoEncodeRoundTrip, ReadsBackWhatWasWritten)
{
    const EncodeCase& c = GetParam();
    // Resolved at run time, because the answer depends on the FFmpeg in use. In the autoModern
    // rows the expected field is just a placeholder and is not read.
    const EVideoCodec expected = c.autoModern ? autoCodecForModernContainers() : c.expected;
    if (!VideoSequenceEncoder::isCodecAvailable(expected))
        GTEST_SKIP() << "this FFmpeg has no usable encoder for the case";
    const QString path = pathOf(QString::fromUtf8(c.fileName));

    VideoSequenceEncoder encoder;
    ASSERT_TRUE(encoder.open(path, kWidth, kHeight, kRate, c.requested)) << why(encoder);
    EXPECT_TRUE(encoder.isOpen());
    // Auto must already be resolved to a real codec once open has succeeded.
    EXPECT_EQ(encoder.codec(), expected);
    ASSERT_TRUE(encodeMovingSquare(encoder)) << why(encoder);
    ASSERT_TRUE(encoder.finish()) << why(encoder);
    EXPECT_FALSE(encoder.isOpen());
    // The count survives finish; the next successful open sets it back to 0, while cancel and a
    // failed frame clear it at once.
    EXPECT_EQ(encoder.framesWritten(), kFrames);

    const VideoFileInfo info = probeVideoFile(path);
    ASSERT_TRUE(info.error.isEmpty()) << info.error.toStdString();
    EXPECT_EQ(info.streamCount, 1);
    EXPECT_EQ(info.codecId, codecIdOf(expected));
    EXPECT_EQ(info.width, kWidth);
    EXPECT_EQ(info.height, kHeight);
    // Fatal on purpose: the loop below indexes up to the last frame.
    ASSERT_EQ(int(info.frames.size()), kFrames);
    // Allows one frame more or less plus a little rounding: 2.0 seconds, give or take about 0.093.
    EXPECT_NEAR(info.durationSeconds, kFrames / kRate, 1.0 / kRate + 0.01);
    // Checks the first two frames, the middle one and the last, so that a shift in order at either
    // end of the clip shows up.
    for (int i : {0, 1, kFrames / 2, kFrames - 1})
        expectSquareOf(info.frames[size_t(i)], i);
}

// CLIP.AVI shows that the suffix is matched without regard to case. The h264.avi row asks for a
// codec that Auto would not pick for that container, so an explicit request has to win.
INSTANTIATE_TEST_SUITE_P(Containers, VideoEncodeRoundTrip,
                         ::testing::Values(EncodeCase{"clip.avi", EVideoCodec::Auto, false, EVideoCodec::Mpeg4},
                                           EncodeCase{"clip.mp4", EVideoCodec::Auto, true, EVideoCodec::Auto},
                                           EncodeCase{"clip.mov", EVideoCodec::Auto, true, EVideoCodec::Auto},
                                           EncodeCase{"clip.mkv", EVideoCodec::Auto, true, EVideoCodec::Auto},
                                           EncodeCase{"CLIP.AVI", EVideoCodec::Auto, false, EVideoCodec::Mpeg4},
                                           EncodeCase{"mpeg4.mp4", EVideoCodec::Mpeg4, false, EVideoCodec::Mpeg4},
                                           EncodeCase{"mpeg4.mkv", EVideoCodec::Mpeg4, false, EVideoCodec::Mpeg4},
                                           EncodeCase{"h264.mkv", EVideoCodec::H264, false, EVideoCodec::H264},
                                           EncodeCase{"h264.avi", EVideoCodec::H264, false, EVideoCodec::H264},
                                           // UTF-8 names, and a colon FFmpeg must not take for a protocol.
                                           EncodeCase{"Drehteller ü 日本.mp4", EVideoCodec::Auto, true,
                                                      EVideoCodec::Auto},
                                           EncodeCase{"take:2.avi", EVideoCodec::Auto, false, EVideoCodec::Mpeg4}));

TEST_F(VideoEncoderTest, ScalesFramesOfAnotherSize)
{
    // The frames are 128x96 and then 32x24, while the video stays 64x48. After scaling, the square
    // must sit where an unscaled frame would have it, so the usual check applies.
    for (double scale : {2.0, 0.5}) {
        const QString path = pathOf(QStringLiteral("scaled-%1.avi").arg(scale));
        VideoSequenceEncoder encoder;
        ASSERT_TRUE(encoder.open(path, kWidth, kHeight, kRate));
        ASSERT_TRUE(encodeMovingSquare(encoder, scale)) << why(encoder);
        ASSERT_TRUE(encoder.finish()) << why(encoder);

        const VideoFileInfo info = probeVideoFile(path);
        ASSERT_EQ(int(info.frames.size()), kFrames) << "scale " << scale;
        EXPECT_EQ(info.frames.front().size(), QSize(kWidth, kHeight));
        expectSquareOf(info.frames[0], 0);
        expectSquareOf(info.frames[kFrames - 1], kFrames - 1);
    }
}

// Every QImage format arrives with its colours intact (transparency dropped).
struct FormatCase {
    QImage::Format format;
    QColor color;
};

class VideoFrameFormats : public VideoEncoderTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(VideoFrameFormats, KeepTheColour)
{
    const FormatCase& c = GetParam();
    QImage frame(kWidth, kHeight, c.format);
    // A pixel in this format is an index into the colour table. The colour therefore goes into
    // entry 0 and the image is filled with that index.
    if (c.format == QImage::Format_Indexed8) {
        frame.setColorTable({c.color.rgba()});
        frame.fill(0);
    } else {
        frame.fill(c.color);
    }
    const QString path = pathOf(QStringLiteral("format.mkv"));
    VideoSequenceEncoder encoder;
    ASSERT_TRUE(encoder.open(path, kWidth, kHeight, kRate));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(encoder.addFrame(frame)) << why(encoder);
    ASSERT_TRUE(encoder.finish()) << why(encoder);

    const VideoFileInfo info = probeVideoFile(path);
    ASSERT_EQ(info.frames.size(), 3u) << info.error.toStdString();
    // The expected colour is the plain one without alpha, neither blended nor darkened. For the
    // premultiplied case, blue 200 at alpha 128 is stored as about 100; taking the stored value as
    // it is would miss by about 100.
    const QColor opaque(c.color.red(), c.color.green(), c.color.blue());
    // The image is one flat colour, so the centre stands for all of it. The last frame is used,
    // after the encoder has had earlier ones to predict from.
    const QColor decoded = info.frames.back().pixelColor(kWidth / 2, kHeight / 2);
    EXPECT_TRUE(isNear(decoded, opaque)) << describe(decoded) << " expected " << describe(opaque);
}

INSTANTIATE_TEST_SUITE_P(QImageFormats, VideoFrameFormats,
                         ::testing::Values(FormatCase{QImage::Format_RGB32, QColor(200, 60, 30)},
                                           FormatCase{QImage::Format_ARGB32, QColor(30, 180, 90, 128)},
                                           FormatCase{QImage::Format_ARGB32_Premultiplied, QColor(30, 90, 200, 128)},
                                           FormatCase{QImage::Format_RGB888, QColor(250, 240, 20)},
                                           FormatCase{QImage::Format_RGBA8888, QColor(120, 20, 160)},
                                           FormatCase{QImage::Format_RGB16, QColor(16, 200, 200)},
                                           FormatCase{QImage::Format_Grayscale8, QColor(128, 128, 128)},
                                           FormatCase{QImage::Format_Indexed8, QColor(220, 110, 0)}));

TEST_F(VideoEncoderTest, OverwritesAnExistingFile)
{
    const QString path = pathOf(QStringLiteral("old.avi"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("not a video");
    old.close();

    VideoSequenceEncoder encoder;
    ASSERT_TRUE(encoder.open(path, kWidth, kHeight, kRate));
    ASSERT_TRUE(encodeMovingSquare(encoder));
    ASSERT_TRUE(encoder.finish());
    // Reading back the full frame count shows that the text was replaced by a real video.
    EXPECT_EQ(int(probeVideoFile(path).frames.size()), kFrames);
}

TEST_F(VideoEncoderTest, CanBeOpenedAgainAfterFinishing)
{
    VideoSequenceEncoder encoder;
    // One encoder object writes both files, in different containers, so state left over from the
    // first would disturb the second.
    for (const char* name : {"first.mp4", "second.avi"}) {
        const QString path = pathOf(QString::fromUtf8(name));
        ASSERT_TRUE(encoder.open(path, kWidth, kHeight, kRate)) << why(encoder);
        // Opening starts the count afresh; it still stood at 24 after the first finish.
        EXPECT_EQ(encoder.framesWritten(), 0);
        ASSERT_TRUE(encodeMovingSquare(encoder));
        ASSERT_TRUE(encoder.finish());
        EXPECT_EQ(int(probeVideoFile(path).frames.size()), kFrames) << name;
    }
}

// ---------------------------------------------------------------------------
// Refusals and failures

struct RefusedOpenCase {
    const char* fileName;
    int width;
    int height;
    double framesPerSecond;
    int bitRate;
    // Compared as a prefix, so a row can leave out the part of the message that follows.
    const char* reason;
};

void PrintTo(const RefusedOpenCase& c, std::ostream* out)
{
    *out << c.reason;
}

class VideoRefusedOpen : public VideoEncoderTest, public ::testing::WithParamInterface<RefusedOpenCase> {};

TEST_P(VideoRefusedOpen, LeavesNoFile)
{
    const RefusedOpenCase& c = GetParam();
    const QString path = pathOf(QString::fromUtf8(c.fileName));
    VideoSequenceEncoder encoder;
    EXPECT_FALSE(encoder.open(path, c.width, c.height, c.framesPerSecond, EVideoCodec::Auto, c.bitRate));
    EXPECT_TRUE(encoder.errorString().startsWith(QString::fromUtf8(c.reason))) << why(encoder);
    EXPECT_FALSE(encoder.isOpen());
    // The refusal has to come before anything is created at the target.
    EXPECT_FALSE(QFile::exists(path));
    // A refused open leaves the encoder closed, so a frame sent afterwards is turned down as well.
    EXPECT_FALSE(encoder.addFrame(movingSquareFrame(0)));
}

// NaN compares false with everything, so a plain "rate <= 0" check would let it through; infinity
// passes such a check too. Both need a row of their own.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Only the last suffix counts, as clip.avi.txt is refused for .txt. The rate 1e-9 is positive and
// finite and therefore gets another message than the invalid rates.
INSTANTIATE_TEST_SUITE_P(
    Arguments, VideoRefusedOpen,
    ::testing::Values(RefusedOpenCase{"clip.gif", 64, 48, 12, 0, "Unsupported video file suffix: .gif"},
                      RefusedOpenCase{"clip", 64, 48, 12, 0, "Unsupported video file suffix: (none)"},
                      RefusedOpenCase{"clip.avi.txt", 64, 48, 12, 0, "Unsupported video file suffix: .txt"},
                      RefusedOpenCase{"clip.avi", 0, 0, 12, 0, "Invalid frame size 0x0"},
                      RefusedOpenCase{"clip.avi", -64, 48, 12, 0, "Invalid frame size -64x48"},
                      RefusedOpenCase{"clip.avi", 63, 48, 12, 0, "Invalid frame size 63x48"},
                      RefusedOpenCase{"clip.mp4", 64, 47, 12, 0, "Invalid frame size 64x47"},
                      RefusedOpenCase{"clip.avi", 64, 48, 0, 0, "Invalid frame rate 0"},
                      RefusedOpenCase{"clip.avi", 64, 48, -25, 0, "Invalid frame rate -25"},
                      RefusedOpenCase{"clip.avi", 64, 48, kNaN, 0, "Invalid frame rate"},
                      RefusedOpenCase{"clip.avi", 64, 48, kInfinity, 0, "Invalid frame rate"},
                      RefusedOpenCase{"clip.avi", 64, 48, 1e-9, 0, "Unsupported frame rate"},
                      RefusedOpenCase{"clip.avi", 64, 48, 12, -1, "Invalid bit rate -1"}));

TEST_F(VideoEncoderTest, RefusesAnEmptyPath)
{
    VideoSequenceEncoder encoder;
    EXPECT_FALSE(encoder.open(QString(), kWidth, kHeight, kRate));
    EXPECT_EQ(encoder.errorString(), QStringLiteral("No output file path given"));
}

TEST_F(VideoEncoderTest, RefusedOpenLeavesAnExistingFileAlone)
{
    const QString path = pathOf(QStringLiteral("keep.avi"));
    QFile existing(path);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("precious");
    existing.close();

    VideoSequenceEncoder encoder;
    // The path is fine and the rate of 0 is what gets refused, so the arguments must be checked
    // before the existing file is touched.
    EXPECT_FALSE(encoder.open(path, kWidth, kHeight, 0.0));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("precious"));
}

TEST_F(VideoEncoderTest, CallsInTheWrongStateAreRefused)
{
    VideoSequenceEncoder encoder;
    EXPECT_FALSE(encoder.addFrame(movingSquareFrame(0)));
    EXPECT_EQ(encoder.errorString(), QStringLiteral("The encoder is not open"));
    EXPECT_FALSE(encoder.finish());
    EXPECT_EQ(encoder.errorString(), QStringLiteral("The encoder is not open"));
    encoder.cancel(); // harmless when closed

    // Opening twice is refused and the first file goes on undisturbed.
    const QString first = pathOf(QStringLiteral("first.avi"));
    const QString second = pathOf(QStringLiteral("second.avi"));
    ASSERT_TRUE(encoder.open(first, kWidth, kHeight, kRate));
    // A successful open clears the message left by the refused calls above.
    EXPECT_TRUE(encoder.errorString().isEmpty());
    // The refusal sets an error text but must not close the running export, as the full frame
    // count of the first file proves below.
    EXPECT_FALSE(encoder.open(second, kWidth, kHeight, kRate));
    EXPECT_TRUE(encoder.errorString().startsWith(QStringLiteral("The encoder is already open"))) << why(encoder);
    EXPECT_FALSE(QFile::exists(second));
    ASSERT_TRUE(encodeMovingSquare(encoder));
    ASSERT_TRUE(encoder.finish());
    EXPECT_EQ(int(probeVideoFile(first).frames.size()), kFrames);

    // Finishing closes the encoder, so a second finish is a call in the wrong state, just like one
    // before open.
    EXPECT_FALSE(encoder.finish());
    EXPECT_EQ(encoder.errorString(), QStringLiteral("The encoder is not open"));
}

// The target appears only when the video is finished; the partial file
// beside it goes with a cancel.
TEST_F(VideoEncoderTest, CancelLeavesNoFile)
{
    const QString path = pathOf(QStringLiteral("cancelled.mp4"));
    VideoSequenceEncoder encoder;
    ASSERT_TRUE(encoder.open(path, kWidth, kHeight, kRate));
    ASSERT_TRUE(encoder.addFrame(movingSquareFrame(0)));
    // The frame was accepted, yet nothing shows under the target name before finish.
    EXPECT_FALSE(QFile::exists(path));
    encoder.cancel();
    EXPECT_FALSE(encoder.isOpen());
    // Hidden entries are listed too, so a leftover partial file would be seen even under a hidden
    // name.
    EXPECT_TRUE(QDir(m_folder.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    // Cancelling puts the encoder back to its initial state: no frames, codec Auto, and closed for
    // further frames.
    EXPECT_EQ(encoder.framesWritten(), 0);
    EXPECT_EQ(encoder.codec(), EVideoCodec::Auto);
    EXPECT_FALSE(encoder.addFrame(movingSquareFrame(1)));
}

TEST_F(VideoEncoderTest, DestructionWithoutFinishLeavesNoFile)
{
    const QString path = pathOf(QStringLiteral("abandoned.mkv"));
    {
        VideoSequenceEncoder encoder;
        ASSERT_TRUE(encoder.open(path, kWidth, kHeight, kRate));
        ASSERT_TRUE(encoder.addFrame(movingSquareFrame(0)));
    }
    // The inner scope has ended, so the destructor has run before the folder is listed.
    EXPECT_TRUE(QDir(m_folder.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST_F(VideoEncoderTest, AFailedFrameEndsTheFileAndRemovesIt)
{
    const QString path = pathOf(QStringLiteral("broken.avi"));
    VideoSequenceEncoder encoder;
    ASSERT_TRUE(encoder.open(path, kWidth, kHeight, kRate));
    ASSERT_TRUE(encoder.addFrame(movingSquareFrame(0)));
    EXPECT_FALSE(encoder.addFrame(QImage()));
    // Frames are numbered from 0 in the message, so the second one is "Frame 1". The text must
    // outlast the cleanup, which closes the encoder.
    EXPECT_EQ(encoder.errorString(), QStringLiteral("Frame 1: The frame image is empty"));
    EXPECT_FALSE(encoder.isOpen());
    EXPECT_FALSE(QFile::exists(path));
    // The first frame had been accepted, but its file is gone, so it no longer counts.
    EXPECT_EQ(encoder.framesWritten(), 0);
}

TEST_F(VideoEncoderTest, FinishingWithoutFramesFailsAndRemovesTheFile)
{
    const QString path = pathOf(QStringLiteral("empty.mp4"));
    VideoSequenceEncoder encoder;
    ASSERT_TRUE(encoder.open(path, kWidth, kHeight, kRate));
    // An export without frames counts as a failure even though open succeeded, and finish itself
    // has to clean up.
    EXPECT_FALSE(encoder.finish());
    EXPECT_TRUE(encoder.errorString().startsWith(QStringLiteral("No frames were added")));
    EXPECT_FALSE(encoder.isOpen());
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(VideoEncoderTest, AnUnwritablePathFailsWithTheReason)
{
    // A plain file stands where a folder would be needed. That fails for any user, whereas a
    // read-only folder would not stop an administrator.
    const QString blocker = pathOf(QStringLiteral("plain-file"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString path = blocker + QStringLiteral("/clip.avi");

    VideoSequenceEncoder encoder;
    EXPECT_FALSE(encoder.open(path, kWidth, kHeight, kRate));
    const QString expectedStart = QStringLiteral("Cannot open output file: %1: ").arg(QDir::toNativeSeparators(path));
    EXPECT_TRUE(encoder.errorString().startsWith(expectedStart)) << why(encoder);
    // The message has to be longer than the fixed part, so the test does not depend on the wording
    // of the system's reason.
    EXPECT_GT(encoder.errorString().size(), expectedStart.size()); // FFmpeg's reason follows
    EXPECT_FALSE(encoder.isOpen());
    EXPECT_TRUE(QFileInfo(blocker).isFile());
}

// ---------------------------------------------------------------------------
// Writing over an earlier video

// The ways an export can end without a finished file.
enum class EUnfinished { eCancelled, eFrameFailed, eNoFrames, eDestroyed };

struct UnfinishedCase {
    const char* what;
    EUnfinished end;
};

void PrintTo(const UnfinishedCase& c, std::ostream* out)
{
    *out << c.what;
}

class VideoUnfinishedReExport : public VideoEncoderTest, public ::testing::WithParamInterface<UnfinishedCase> {};

// Gives an empty array when the file cannot be opened as well as when it is empty, so a caller
// must first make sure the content it compares with is not empty.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A re-export goes to a file of its own beside the target: until it finishes,
// the earlier video is there untouched, and after a failure nothing else is.
TEST_P(VideoUnfinishedReExport, KeepsTheEarlierVideo)
{
    const QString path = pathOf(QStringLiteral("turntable.mp4"));
    {
        VideoSequenceEncoder first;
        ASSERT_TRUE(first.open(path, kWidth, kHeight, kRate)) << why(first);
        ASSERT_TRUE(encodeMovingSquare(first)) << why(first);
        ASSERT_TRUE(first.finish()) << why(first);
    }
    const QByteArray earlier = contentOf(path);
    // Without this, a missing file before and after would compare as equal.
    ASSERT_FALSE(earlier.isEmpty());

    {
        VideoSequenceEncoder again;
        ASSERT_TRUE(again.open(path, kWidth, kHeight, kRate)) << why(again);
        // Left out for eNoFrames, because finish would succeed once a frame had been added.
        if (GetParam().end != EUnfinished::eNoFrames) {
            ASSERT_TRUE(again.addFrame(movingSquareFrame(0))) << why(again);
        }
        // Read while the second encoder is still open: the new data must not go to the target yet.
        EXPECT_EQ(contentOf(path), earlier) << "while the new video is written";
        switch (GetParam().end) {
        case EUnfinished::eCancelled: again.cancel(); break;
        case EUnfinished::eFrameFailed: EXPECT_FALSE(again.addFrame(QImage())); break;
        case EUnfinished::eNoFrames: EXPECT_FALSE(again.finish()); break;
        // Nothing to do here; leaving the enclosing scope destroys the encoder.
        case EUnfinished::eDestroyed: break;
        }
    }
    EXPECT_EQ(contentOf(path), earlier);
    // The earlier video must be the only file left, with hidden ones counted, so a forgotten
    // partial file fails the test.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"turntable.mp4"});
}

INSTANTIATE_TEST_SUITE_P(Endings, VideoUnfinishedReExport,
                         ::testing::Values(UnfinishedCase{"cancelled", EUnfinished::eCancelled},
                                           UnfinishedCase{"a frame failed", EUnfinished::eFrameFailed},
                                           UnfinishedCase{"finished without frames", EUnfinished::eNoFrames},
                                           UnfinishedCase{"destroyed unfinished", EUnfinished::eDestroyed}));

// Other tests rely on this: those that write .avi files with Auto expect MPEG-4 and do not skip
// when it is missing.
TEST(VideoCodecAvailability, Mpeg4IsAlwaysThere)
{
    EXPECT_TRUE(VideoSequenceEncoder::isCodecAvailable(EVideoCodec::Mpeg4));
    EXPECT_TRUE(VideoSequenceEncoder::isCodecAvailable(EVideoCodec::Auto));
}

TEST_F(VideoEncoderTest, ExplicitH264FollowsItsAvailability)
{
    const QString path = pathOf(QStringLiteral("explicit.mp4"));
    VideoSequenceEncoder encoder;
    // A codec named explicitly is not replaced by another, unlike Auto, which falls back to
    // MPEG-4. Which branch below runs depends on the FFmpeg in use, and each checks a complete
    // outcome.
    const bool opened = encoder.open(path, kWidth, kHeight, kRate, EVideoCodec::H264);
    if (VideoSequenceEncoder::isCodecAvailable(EVideoCodec::H264)) {
        EXPECT_TRUE(opened) << why(encoder);
        EXPECT_EQ(encoder.codec(), EVideoCodec::H264);
    } else {
        EXPECT_FALSE(opened);
        EXPECT_EQ(encoder.errorString(), QStringLiteral("No H.264 encoder available"));
        EXPECT_FALSE(QFile::exists(path));
    }
}

} // namespace
