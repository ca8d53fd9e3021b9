// What a local reconstruction leaves for support: the statistics file, the
// encoded failure log, and the card description of the graphics probe.

#include <app_create/reconstruction/GpuContext.h>
#include <app_create/reconstruction/LocalReconstruct.h>
#include <app_create/reconstruction/ReconLogStats.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <Validater.h>
#include <map>

namespace {

using namespace Kvl::AppCreate;

// Every element's text by its path of element names, and attributes as "path@name".
std::map<QString, QString> ReadXml(const QString& path, QString& error)
{
    // An element or attribute path that occurs twice keeps just its last value, so a test sees
    // what a reader would find last and not that there were two entries.
    std::map<QString, QString> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // An unopened file gives an empty map with the error set, so a caller has to check the
        // error before it looks up values.
        error = "cannot open";
        return values;
    }
    QXmlStreamReader xml(&file);
    QStringList at;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            // The stack holds the names of the open elements, pushed at a start tag and popped at
            // its end tag. It must grow before the attributes are read, so that they are filed
            // under their own element, as in "ReconstructionLog.ReconstructionProject@ID".
            at.append(xml.name().toString());
            for (const QXmlStreamAttribute& attribute : xml.attributes())
                values[at.join('.') + "@" + attribute.name().toString()] = attribute.value().toString();
        } else if (xml.isEndElement())
            at.removeLast();
        else if (xml.isCharacters() && !xml.isWhitespace())
            values[at.join('.')] = xml.text().toString();
    }
    // Malformed XML also ends the loop, because atEnd() turns true on an error. The values read up
    // to that point are still returned, and just the error text tells the two endings apart.
    if (xml.hasError())
        error = xml.errorString();
    return values;
}

TEST(ReconstructionRecordsTest, StatisticsAreAWellFormedUtf8Document)
{
    QTemporaryDir folder;
    ReconLogStats stats(folder.filePath("proj_1.rcl"));
    // XML names cannot hold spaces, so the key's last part has to come back as the element
    // Avg_Clock_Speed.
    stats.Put("SystemSpecs.CPU.Avg Clock Speed", "3.200GHz");
    // The "<xmlattr>" part turns the rest of the key into an attribute of its parent element. The
    // value mixes a two-byte character with "&" and "<", which must be escaped in the file and
    // come back unchanged.
    stats.Put("ReconstructionProject.<xmlattr>.ID", QString::fromUtf8("caf\xc3\xa9 & <b>"));
    stats.Put("ReconstructionProject.Process.Z10A1.TimeTaken", "1.000s");
    stats.Put("ReconstructionProject.Process.Z10A1.TimeTaken", "2.500s"); // a second run replaces the value
    stats.Put("ReconstructionProject.Process.Z10A2.TimeTaken", "0.100s");
    EXPECT_EQ(stats.Get("ReconstructionProject.Process.Z10A1.TimeTaken"), "2.500s");
    ASSERT_TRUE(stats.Save());

    QString error;
    const auto values = ReadXml(stats.GetFilePath(), error);
    EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
    EXPECT_EQ(values.at("ReconstructionLog.SystemSpecs.CPU.Avg_Clock_Speed"), "3.200GHz");
    EXPECT_EQ(values.at("ReconstructionLog.ReconstructionProject@ID"), QString::fromUtf8("caf\xc3\xa9 & <b>"));
    EXPECT_EQ(values.at("ReconstructionLog.ReconstructionProject.Process.Z10A1.TimeTaken"), "2.500s");
    EXPECT_EQ(values.at("ReconstructionLog.ReconstructionProject.Process.Z10A2.TimeTaken"), "0.100s");

    // Neither parent folder exists, so Save() has to report the failed write through its result.
    ReconLogStats unwritable(folder.filePath("missing/folder/x.rcl"));
    unwritable.Put("a", "b");
    EXPECT_FALSE(unwritable.Save());
}

TEST(ReconstructionRecordsTest, TheEncodedLogDecodesToTheWholeTextWithItsMarker)
{
    // The text holds a two-byte and a three-byte UTF-8 character, so a codec that dropped or
    // changed high bytes would fail the comparison below.
    const QString text = QString::fromUtf8("step Z10A5 failed: caf\xc3\xa9 \xe2\x82\xac\n");
    // The array is not const because dec() below decodes in place through data(). The encoded form
    // therefore has to be checked first.
    QByteArray bytes = LocalReconstruct::EncodeLogText(text);
    EXPECT_NE(bytes, text.toUtf8());
    EXPECT_TRUE(Validater::isEncodedLog(bytes.constData(), static_cast<unsigned long long>(bytes.size())));
    (void)Validater::dec(bytes.data(), static_cast<unsigned long long>(bytes.size()));
    // Decoding gives the text followed by the marker, so a reader of the log must expect that
    // tail.
    EXPECT_EQ(QString::fromUtf8(bytes), text + QString::fromLatin1(Validater::chaos_string()));
}

// The first three fields are what the probe read, the last three what DescribeGpu must return and
// fill in.
struct GpuCase {
    const char* vendor;
    bool nvx;
    int64_t nvxKb;
    bool known;
    const char* upper;
    uint64_t memory;
};

TEST(ReconstructionRecordsTest, TheCardIsToldByItsVendor)
{
    // NVX memory is given in kilobytes: 8 * 1024 * 1024 KB times 1024 is 8 << 30 bytes. Without
    // that reading the expected size is 0, except for Intel, which gets a fixed 1048576.
    const GpuCase cases[] = {
        {"NVIDIA Corporation", true, 8 * 1024 * 1024, true, "NVIDIA CORPORATION", uint64_t(8) << 30},
        {"NVIDIA Corporation", false, 0, true, "NVIDIA CORPORATION", 0},
        {"ATI Technologies Inc.", false, 0, true, "ATI TECHNOLOGIES INC.", 0},
        {"Advanced Micro Devices, Inc.", false, 0, false, "ADVANCED MICRO DEVICES, INC.", 0},
        {"Corporation of Pirates", false, 0, true, "CORPORATION OF PIRATES", 0}, // "ATI" inside a word
        {"Intel", false, 0, true, "INTEL", 1048576},
        {"Mesa", false, 0, false, "MESA", 0},
    };
    for (const GpuCase& c : cases) {
        GlReadings readings;
        readings.vendor = c.vendor;
        readings.renderer = "card";
        readings.hasNvxMemoryInfo = c.nvx;
        readings.nvxTotalMemoryKb = c.nvxKb;
        GpuInfo info;
        // The call fills info, so it has to come before the checks below. Vendor and renderer are
        // expected even when it returns false, as for "Mesa".
        EXPECT_EQ(DescribeGpu(readings, info), c.known) << c.vendor;
        EXPECT_EQ(info.vendor, c.upper) << c.vendor;
        EXPECT_EQ(info.videoMemoryBytes, c.memory) << c.vendor;
        EXPECT_EQ(info.renderer, "card");
    }
}

TEST(ReconstructionRecordsTest, ANameThatLeavesThePhotoFolderIsRefusedBeforeAnythingIsMade)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath("photos"));
    QFile photo(root.filePath("photos/a.jpg"));
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    photo.close();
    // These are a step to the parent folder, a nested path, no name, and a backslash, which
    // separates folders on Windows though it is an ordinary character on Linux.
    for (const char* name : {"../escape", "sub/dir", "", "a\\b"}) {
        LocalReconstructProject project;
        project.name = name;
        project.images = {QFileInfo(photo.fileName())};
        LocalReconstruct run(project);
        EXPECT_FALSE(run.Reconstruct(false)) << name;
        EXPECT_FALSE(run.FailureReason().isEmpty()) << name;
        // A folder made for "../escape" would show up here in the root, one for "sub/dir" in the
        // listing of the photo folder below.
        EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"photos"}) << name;
        EXPECT_EQ(QDir(root.filePath("photos")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{"a.jpg"})
            << name;
    }
}

} // namespace
