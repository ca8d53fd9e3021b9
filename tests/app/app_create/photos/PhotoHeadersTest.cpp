// The frame size of a JPEG read from its own segments, and the files whose
// segments do not lead to a frame.
#include <app_create/photos/PhotoHeaders.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <functional>

namespace {

using Kvl::AppCreate::PhotoHeader;
using Kvl::AppCreate::ReadPhotoHeader;

// Builds JPEG files in memory, whole ones with Qt's own writer and broken ones byte by byte, saves
// each in a temporary folder and reads its header back from there. The table pairs a builder of
// bytes with the size it should yield, and one parameterized test runs the rows. An invalid size
// turns a row from a check of the frame size into a check that the error speaks of damage.
QByteArray Jpeg(const QSize& size, bool progressive)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(120, 80, 40));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    return writer.write(image) ? buffer.data() : QByteArray();
}

struct HeaderCase {
    const char* name;
    // A function rather than ready bytes, so a row is encoded or filled when its test runs and not
    // while the table is initialized.
    std::function<QByteArray()> bytes;
    QSize size; // invalid: the header is named damaged
};

class PhotoHeadersTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(PhotoHeadersTest, TheFrameSizeComesFromTheSegmentsOrTheHeaderIsNamedDamaged)
{
    const HeaderCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = QDir(folder.path()).filePath(QStringLiteral("photo.jpg"));
    QByteArray bytes = c.bytes();
    ASSERT_FALSE(bytes.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    // Closed first, so that buffered bytes have reached the file before it is opened again by
    // path.
    file.close();

    const PhotoHeader header = ReadPhotoHeader(path);
    // A default QSize is -1 by -1 and invalid, while 0 by 0 would count as valid.
    if (c.size.isValid()) {
        // What the decoder takes, this reader takes too.
        EXPECT_EQ(QImageReader(path).size(), c.size);
        EXPECT_TRUE(header.IsUsable()) << header.error.toStdString();
        EXPECT_EQ(header.size, c.size);
    } else {
        EXPECT_FALSE(header.IsUsable());
        EXPECT_TRUE(header.error.contains(QStringLiteral("damaged"))) << header.error.toStdString();
    }
}

// The end-of-image marker alone, so that only the header decides.
QByteArray WithEnd(QByteArray bytes)
{
    return bytes.append("\xFF\xD9", 2);
}

// A segment's two length bytes count themselves, so 2 is the smallest possible value: 00 01 is too
// short, and FF F0 claims 65,520 bytes in a file of 8.
const HeaderCase kHeaders[] = {
    {"Baseline", [] { return Jpeg(QSize(640, 480), false); }, QSize(640, 480)},
    {"Progressive", [] { return Jpeg(QSize(300, 200), true); }, QSize(300, 200)},
    {"FillBytesBeforeTheFrame",
     [] {
         QByteArray jpeg = Jpeg(QSize(64, 48), false);
         return jpeg.insert(2, QByteArray(5, '\xFF'));
     },
     QSize(64, 48)},
    {"StrayBytesBeforeAMarker",
     [] {
         // After the first segment, as some writers leave them; the decoder skips them.
         QByteArray jpeg = Jpeg(QSize(64, 48), false);
         // The start marker and the segment's marker take 4 bytes, and the length covers the rest:
         // 00 10 gives 4 + 16 = 20. The casts keep bytes above 127 from turning negative.
         const int afterFirst = 4 + ((quint8(jpeg[4]) << 8) | quint8(jpeg[5]));
         return jpeg.insert(afterFirst, QByteArray("\x00\x12junk\x00", 7));
     },
     QSize(64, 48)},
    {"ALongRunOfFillBytes",
     [] {
         QByteArray jpeg = Jpeg(QSize(64, 48), false);
         return jpeg.insert(2, QByteArray(3 << 20, '\xFF'));
     },
     QSize(64, 48)},
    {"AFrameFarLargerThanItsFile",
     [] {
         // 104 bytes that state 65,533 x 64,733 pixels.
         QByteArray bytes("\xFF\xD8\xFF\xC0\x00\x11\x08\xFC\xDD\xFF\xFD\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 21);
         // 21 + 81 + 2 end bytes make the 104; the height FC DD comes before the width FF FD.
         bytes.append(QByteArray(81, '\0'));
         return WithEnd(bytes);
     },
     QSize()},
    {"CutInsideTheFirstSegment", [] { return WithEnd(Jpeg(QSize(64, 48), false).left(8)); }, QSize()},
    {"ASegmentLongerThanTheFile", [] { return WithEnd(QByteArray("\xFF\xD8\xFF\xE0\xFF\xF0", 6)); }, QSize()},
    {"AScanBeforeAnyFrame", [] { return WithEnd(QByteArray("\xFF\xD8\xFF\xDA\x00\x02", 6)); }, QSize()},
    {"AFrameOfNoPixels",
     [] { return WithEnd(QByteArray("\xFF\xD8\xFF\xC0\x00\x0B\x08\x00\x00\x00\x00\x01\x01\x11\x00", 15)); }, QSize()},
    {"ASegmentShorterThanItsOwnLength", [] { return WithEnd(QByteArray("\xFF\xD8\xFF\xE0\x00\x01", 6)); }, QSize()},
};

INSTANTIATE_TEST_SUITE_P(Files, PhotoHeadersTest, ::testing::ValuesIn(kHeaders),
                         [](const ::testing::TestParamInfo<HeaderCase>& info) { return info.param.name; });

} // namespace
