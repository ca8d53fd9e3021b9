// Scan projects round-trip their description and points, and refuse what they cannot read.

#include "PackageTestSupport.h"

#include <Mavix/Converter/ScanProject.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

using namespace Mavix::Converter;
namespace PackageTest = Mavix::IO::PackageTest;
using Vec = Mavix::Objects::Vector3<float>;

// Halves and whole numbers of this size are exact as floats, so the tests can compare positions
// with plain equality. Colours differ from point to point, which exposes a mixed-up order; 2 * i
// stays within a byte up to i = 127, and 99 gives 198.
ScanPointCloud MakeScan(const char* name, int count, bool withNormals, bool withColors, double shift)
{
    ScanPointCloud scan;
    scan.name = name;
    for (int i = 0; i < count; ++i) {
        scan.positions.emplace_back(float(i), float(i) * 0.5f, -float(i));
        if (withNormals)
            scan.normals.emplace_back(0.0f, 0.0f, 1.0f);
        if (withColors)
            scan.colors.push_back({uint8_t(i), uint8_t(2 * i), uint8_t(255 - i)});
    }
    // Each axis gets a different offset: a shift of 5 gives (5, 10, 0), so swapped components
    // would show.
    scan.pose.overrideTranslation({shift, 2.0 * shift, 0.0});
    return scan;
}

TEST(ScanProjectTest, RoundTripsDescriptionAndPoints)
{
    QTemporaryDir folder;
    ScanProjectData project;
    // Unit and axes are set explicitly so that the comparison below covers given values.
    project.unit = Ostrel::Veridane::Common::UT_Inch;
    project.ucsUp = Vec(0, 1, 0);
    project.ucsFront = Vec(0, 0, 1);
    project.scans.push_back(MakeScan("front", 100, true, true, 5.0));
    // The second scan has neither normals nor colours, and its lists must come back empty rather
    // than filled in.
    project.scans.push_back(MakeScan("back", 7, false, false, -3.0));
    const std::wstring path = folder.filePath("p.qvp").toStdWString();
    std::string error;
    ASSERT_TRUE(ScanProject::write(project, path, error)) << error;

    ScanProjectData read;
    // The flag asks for the points too; the later read with false brings back the description
    // alone.
    ASSERT_TRUE(ScanProject::read(path, read, true, error)) << error;
    EXPECT_EQ(read.unit, project.unit);
    EXPECT_EQ(read.ucsUp, project.ucsUp);
    EXPECT_EQ(read.ucsFront, project.ucsFront);
    EXPECT_FALSE(read.hasMesh);
    ASSERT_EQ(read.scans.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(read.scans[i].name, project.scans[i].name);
        EXPECT_EQ(read.scans[i].positions, project.scans[i].positions);
        EXPECT_EQ(read.scans[i].normals, project.scans[i].normals);
        EXPECT_EQ(read.scans[i].colors, project.scans[i].colors);
        // A tolerance of zero demands that the pose survives the text description without
        // rounding.
        EXPECT_TRUE(read.scans[i].pose.IsEqual(project.scans[i].pose, 0.0));
    }

    // Read into a fresh object, since points left from the first read would hide whether this one
    // skipped them.
    ScanProjectData description;
    ASSERT_TRUE(ScanProject::read(path, description, false, error)) << error;
    ASSERT_EQ(description.scans.size(), 2u);
    EXPECT_TRUE(description.scans[0].positions.empty());
}

TEST(ScanProjectTest, StoresAndExtractsTheMeshPackageByteForByte)
{
    QTemporaryDir folder;
    const QString package = folder.filePath("mesh.bin");
    // The content is an image, not a package, which shows that the project stores and returns the
    // file without interpreting it.
    const QByteArray bytes = PackageTest::MakeImage("PNG", 64, 64, 3);
    ASSERT_TRUE(PackageTest::WriteFile(package, bytes));
    ScanProjectData project;
    // The project carries a path, not the bytes, so the file has to exist until the project is
    // written.
    project.meshPackagePath = package.toStdWString();
    const std::wstring path = folder.filePath("p.qvp").toStdWString();
    std::string error;
    ASSERT_TRUE(ScanProject::write(project, path, error)) << error;

    ScanProjectData read;
    // The mesh is announced even when the points are not asked for; its bytes come out through the
    // separate extraction.
    ASSERT_TRUE(ScanProject::read(path, read, false, error)) << error;
    EXPECT_TRUE(read.hasMesh);
    ASSERT_TRUE(ScanProject::extractMeshPackage(path, folder.filePath("out.qvm").toStdWString(), error)) << error;
    EXPECT_EQ(PackageTest::ReadFile(folder.filePath("out.qvm")), bytes);
}

// `description` becomes the project.json of an otherwise empty archive, and the matching is by
// substring, so the rest of the message may change freely.
struct BadProjectCase {
    const char* name;
    QByteArray description;
    const char* expected; // part of the error text
};

class ScanProjectRejectTest : public testing::TestWithParam<BadProjectCase> {};

TEST_P(ScanProjectRejectTest, RefusesWithAReason)
{
    QTemporaryDir folder;
    PackageTest::ZipContent zip;
    // The archive holds this single entry, so a description that points to scans or a mesh refers
    // to something absent.
    zip.names = {"project.json"};
    zip.data["project.json"] = GetParam().description;
    const QString path = folder.filePath("p.qvp");
    ASSERT_TRUE(PackageTest::WriteZip(path, zip));
    ScanProjectData read;
    std::string error;
    EXPECT_FALSE(ScanProject::read(path.toStdWString(), read, true, error));
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

// The cases move from unreadable text over the wrong format and version to a valid header with bad
// content. "shortPose" also names points that are absent yet expects the pose error, so the pose
// has to be rejected before the points are looked up. Two numbers are too few for a pose.
const BadProjectCase kBadProjects[] = {
    {"notJson", "{ nope", "not valid JSON"},
    {"otherFormat", R"({"format": "qvm", "version": 1})", "not a scan project"},
    {"newerVersion", R"({"format": "qvp", "version": 2})", "newer program"},
    {"missingPoints", R"({"format": "qvp", "version": 1, "scans": [{"name": "a", "points": "scans/a.ply"}]})",
     "no entry"},
    {"shortPose", R"({"format": "qvp", "version": 1, "scans": [{"name": "a", "points": "x", "pose": [1, 2]}]})",
     "malformed pose"},
    {"missingMesh", R"({"format": "qvp", "version": 1, "scans": [], "mesh": "mesh.qvm"})", "does not hold"},
};

INSTANTIATE_TEST_SUITE_P(BadProjects, ScanProjectRejectTest, testing::ValuesIn(kBadProjects),
                         [](const testing::TestParamInfo<BadProjectCase>& info) { return info.param.name; });

} // namespace
