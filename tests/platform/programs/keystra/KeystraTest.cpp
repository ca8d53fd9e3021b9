// Keystra.exe turns a package into a scan project that converts back to the
// same geometry; scan projects without a mesh are reconstructed from points.

#include "LegacyPackageWriter.h"
#include "PackageTestSupport.h"

#include <Mavix/Converter/ScanProject.h>
#include <Mavix/IO/MeshIOService.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <QvmConverterUtil.h>
#include <cmath>

namespace {

namespace PackageTest = Mavix::IO::PackageTest;
using Mavix::Converter::ScanProject;
using Mavix::Converter::ScanProjectData;
using Vec = Mavix::Objects::Vector3<float>;

// exitCode starts at -1 and keeps that value when the process does not start or crashes, so
// neither can match one of the codes 0 to 3 that the tests expect.
struct RunResult {
    int exitCode = -1;
    QByteArray errorOutput;
};

// Runs the program from the test executable's own folder and blocks until it ends. Starting may
// take 30 seconds, while the run itself has no time limit. The arguments go over as a list, so a
// base name with a blank stays one argument without quoting.
RunResult RunKeystra(const QStringList& arguments)
{
    QProcess process;
    process.start(QCoreApplication::applicationDirPath() + "/Keystra.exe", arguments);
    RunResult result;
    if (!process.waitForStarted(30000) || !process.waitForFinished(-1))
        return result;
    // QProcess::exitCode() has a meaning only after a normal exit; a crash is therefore mapped to
    // -1 here.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.errorOutput = process.readAllStandardError();
    return result;
}

bool WritePackage(const Mavix::IO::ModelData& model, const QString& path)
{
    return Mavix::IO::GetMeshIOService()->writePackage(model, path.toStdWString(), {}) == Mavix::IO::eMeshSaved;
}

bool ReadPackage(const QString& path, Mavix::IO::ModelData& out)
{
    return Mavix::IO::GetMeshIOService()->readPackage(path.toStdWString(), out, {}) == Mavix::IO::eMeshLoaded;
}

// target goes both ways. The round trips pass the path they want written, while the reconstruction
// test passes an empty string and afterwards reads the package from the path that createQVM left
// there.
bool ConvertDefault(const QString& source, std::wstring& target)
{
    return QvmConverterUtil::createQVM(source.toStdWString(), L"", target, Ostrel::Veridane::Common::UT_Millimeter,
                                       1.0f, Vec(0, 0, 1), false);
}

TEST(KeystraTest, RoundTripThroughTheScanProjectKeepsTheGeometry)
{
    QTemporaryDir work;
    // The source package and the output get separate folders, so the listing of "out" below shows
    // just what the program left behind, including any temporary file.
    ASSERT_TRUE(QDir(work.path()).mkdir("in") && QDir(work.path()).mkdir("out"));
    Mavix::IO::ModelData model = PackageTest::MakeGridModel(8, PackageTest::eEverything);
    // Centimetre is set explicitly to give the unit check on the scan project a known value, one
    // that differs from the millimetre ConvertDefault passes.
    model.unit = Ostrel::Veridane::Common::UT_Centimeter;
    const QString package = work.filePath("in/model.qvm");
    ASSERT_TRUE(WritePackage(model, package));

    const RunResult run = RunKeystra({"--import", work.filePath("out"), "model", package});
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput.constData();
    const QString project = work.filePath("out/model.qvp");
    EXPECT_EQ(PackageTest::FolderEntries(work.filePath("out")), std::vector<std::string>{"model.qvp"});

    ScanProjectData content;
    std::string error;
    ASSERT_TRUE(ScanProject::read(project.toStdWString(), content, true, error)) << error;
    EXPECT_TRUE(content.hasMesh);
    EXPECT_EQ(content.unit, Ostrel::Veridane::Common::UT_Centimeter);
    // An assertion rather than an expectation, because front() on an empty vector is undefined.
    ASSERT_EQ(content.scans.size(), 1u);
    const auto& scan = content.scans.front();
    // The number of points is exact, and normals and colors run parallel to positions: entry i of
    // each describes the same point.
    EXPECT_EQ(scan.positions.size(), 2000000u);
    EXPECT_EQ(scan.normals.size(), scan.positions.size());
    EXPECT_EQ(scan.colors.size(), scan.positions.size());
    // The scan starts with every vertex of the mesh.
    for (auto v : model.mesh.vertices()) {
        const auto& p = model.mesh.point(v);
        // The vertex index is also the index into the scan, so the order of the vertices has to
        // survive as well. The comparison is exact, without a tolerance for rounding.
        ASSERT_EQ(scan.positions[size_t(v.idx())], Vec(p[0], p[1], p[2]));
    }

    std::wstring back = work.filePath("back.qvm").toStdWString();
    ASSERT_TRUE(ConvertDefault(project, back)) << QvmConverterUtil::lastError();
    Mavix::IO::ModelData original, roundTrip;
    // The reference is read back from the package instead of using the model in memory. Both sides
    // have then passed through the package format, and what remains is the effect of the two
    // conversions.
    ASSERT_TRUE(ReadPackage(package, original));
    ASSERT_TRUE(ReadPackage(QString::fromStdWString(back), roundTrip));
    // CompareModels returns a text, and an empty one means that it found no difference.
    EXPECT_EQ(PackageTest::CompareModels(original, roundTrip), "");
}

// An old package is migrated on the way; the original stays as it was.
TEST(KeystraTest, ExportsAnOldPackageAsACurrentOne)
{
    QTemporaryDir work;
    const QString package = work.filePath("old.qvm");
    const PackageTest::LegacyModel legacy = PackageTest::MakeLegacyGrid(4);
    ASSERT_TRUE(PackageTest::WriteLegacyPackage(package, legacy));
    // The bytes are taken before the run, so that a migration done in place would show up in the
    // comparison afterwards.
    const QByteArray original = PackageTest::ReadFile(package);

    // The output goes into the folder of the source under the same base name; old.qvm and old.qvp
    // differ in their suffix alone.
    const RunResult run = RunKeystra({"--import", work.path(), "old", package});
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput.constData();
    EXPECT_EQ(PackageTest::ReadFile(package), original);
    std::wstring back = work.filePath("back.qvm").toStdWString();
    ASSERT_TRUE(ConvertDefault(work.filePath("old.qvp"), back)) << QvmConverterUtil::lastError();
    Mavix::IO::ModelData converted;
    ASSERT_TRUE(ReadPackage(QString::fromStdWString(back), converted));
    // The source is a LegacyModel, which CompareModels does not take, so the number of faces
    // serves as the check.
    EXPECT_EQ(converted.mesh.n_faces(), legacy.faces.size());
}

struct NameCase {
    // Becomes the last part of the test's name, so it must be unique in its table and consist of
    // characters that GoogleTest accepts there, without blanks or dots.
    const char* name;
    const char* baseName;
    bool backslashes; // give the paths with '\' separators
    const char* expectedFile;
};

class KeystraNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(KeystraNameTest, WritesExactlyTheBaseNameWithTheProjectSuffix)
{
    const NameCase& c = GetParam();
    QTemporaryDir work;
    ASSERT_TRUE(QDir(work.path()).mkdir("out"));
    const QString package = work.filePath("m.qvm");
    ASSERT_TRUE(WritePackage(PackageTest::MakeGridModel(2, PackageTest::eColors), package));
    QString folder = work.filePath("out"), packageArgument = package;
    if (c.backslashes) {
        // Only the copies handed to the program are changed, for example "C:/work/out" to
        // "C:\work\out". The listing below still uses the path with slashes.
        folder.replace('/', '\\');
        packageArgument.replace('/', '\\');
    }
    const RunResult run = RunKeystra({"--import", folder, c.baseName, packageArgument});
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput.constData();
    EXPECT_EQ(PackageTest::FolderEntries(work.filePath("out")), std::vector<std::string>{c.expectedFile});
}

const NameCase kNames[] = {
    // The caller cuts "scan.final.qvp" at its first dot.
    {"firstPartOfTwoDots", "scan", false, "scan.qvp"},
    {"nameWithBlank", "my scan", false, "my scan.qvp"},
    {"backslashSeparators", "scan", true, "scan.qvp"},
};

INSTANTIATE_TEST_SUITE_P(Names, KeystraNameTest, testing::ValuesIn(kNames),
                         [](const testing::TestParamInfo<NameCase>& info) { return info.param.name; });

// One faulty command line and the exit code it must give. The name follows the same GoogleTest
// limits as in NameCase.
struct ExitCase {
    const char* name;
    QStringList arguments; // "%w" stands for the work folder
    int exitCode;
};

class KeystraExitTest : public testing::TestWithParam<ExitCase> {};

// Each case runs in a folder that holds a valid package and a file that is no package, so a case
// fails for its own reason and not for lack of input. Whatever the code, the run must print
// something to the error output and leave the same entries in the folder.
TEST_P(KeystraExitTest, ExitsWithTheDocumentedCode)
{
    QTemporaryDir work;
    ASSERT_TRUE(WritePackage(PackageTest::MakeGridModel(2, 0), work.filePath("m.qvm")));
    ASSERT_TRUE(PackageTest::WriteFile(work.filePath("plain-file"), "x"));
    // A copy, since the parameter is shared and constant while the placeholders have to be
    // replaced for each run.
    QStringList arguments = GetParam().arguments;
    for (QString& argument : arguments)
        argument.replace("%w", work.path());
    // Taken after both input files exist, so any entry that differs later comes from the program.
    const auto before = PackageTest::FolderEntries(work.path());

    const RunResult run = RunKeystra(arguments);
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    EXPECT_FALSE(run.errorOutput.isEmpty());
    // The usage text is required for mistakes in the arguments; for codes 2 and 3 it is enough
    // that some message appears.
    if (GetParam().exitCode == 1) {
        EXPECT_TRUE(run.errorOutput.contains("usage:"));
    }
    EXPECT_EQ(PackageTest::FolderEntries(work.path()), before);
}

// Code 1 stands for a wrong command line, 2 for a package that cannot be read, 3 for a folder that
// cannot be written. The last case names a plain file as the folder, which fails even for a user
// with full rights.
const ExitCase kExits[] = {
    {"noArguments", {}, 1},
    {"tooFewArguments", {"--import", "%w", "scan"}, 1},
    {"tooManyArguments", {"--import", "%w", "scan", "%w/m.qvm", "extra"}, 1},
    {"unknownOption", {"--export", "%w", "scan", "%w/m.qvm"}, 1},
    {"relativeFolder", {"--import", "out", "scan", "%w/m.qvm"}, 1},
    {"missingPackage", {"--import", "%w", "scan", "%w/missing.qvm"}, 2},
    {"notAPackage", {"--import", "%w", "scan", "%w/plain-file"}, 2},
    {"unwritableFolder", {"--import", "%w/plain-file", "scan", "%w/m.qvm"}, 3},
};

INSTANTIATE_TEST_SUITE_P(Exits, KeystraExitTest, testing::ValuesIn(kExits),
                         [](const testing::TestParamInfo<ExitCase>& info) { return info.param.name; });

// Points on a sphere (radius 50 around (10, 0, 0) once the pose is applied),
// without normals, red above the equator and blue below.
ScanProjectData SphereProject()
{
    ScanProjectData project;
    Mavix::Converter::ScanPointCloud scan;
    scan.name = "sphere";
    // An even spread (a Fibonacci lattice), as a scanner would give.
    const int count = 20000;
    // The golden angle, about 2.39996 radians or 137.5 degrees. Turning by it from point to point
    // keeps neighbours from lining up.
    const double golden = std::acos(-1.0) * (3.0 - std::sqrt(5.0));
    for (int i = 0; i < count; ++i) {
        // Equal steps in z cover equal areas of a sphere. The half step keeps z off the poles and
        // the equator: i = 0 gives 0.99995, and i = 9999 and 10000 give 0.00005 and -0.00005, so
        // each point has a clear colour.
        const double z = 1.0 - 2.0 * (i + 0.5) / count;
        const double r = std::sqrt(1.0 - z * z);
        const Vec p(float(50 * r * std::cos(golden * i)), float(50 * r * std::sin(golden * i)), float(50 * z));
        scan.positions.push_back(p);
        scan.colors.push_back(p.z > 0 ? std::array<uint8_t, 3>{255, 0, 0} : std::array<uint8_t, 3>{0, 0, 255});
    }
    // The positions stay centred on the origin and the shift is held by the pose alone. A
    // conversion that ignored the pose would put vertices up to 10 units off in the test below.
    scan.pose.overrideTranslation({10, 0, 0});
    project.scans.push_back(scan);
    return project;
}

TEST(KeystraPoissonTest, ScanProjectWithoutMeshIsReconstructedFromItsPoints)
{
    QTemporaryDir work;
    const QString project = work.filePath("sphere.qvp");
    std::string error;
    ASSERT_TRUE(ScanProject::write(SphereProject(), project.toStdWString(), error)) << error;

    std::wstring target;
    ASSERT_TRUE(ConvertDefault(project, target)) << QvmConverterUtil::lastError();
    Mavix::IO::ModelData mesh;
    ASSERT_TRUE(ReadPackage(QString::fromStdWString(target), mesh));
    // The reconstruction decides how many faces it makes, so this is a rough lower bound against
    // an empty or crippled mesh.
    EXPECT_GT(mesh.mesh.n_faces(), 500u);
    EXPECT_TRUE(mesh.hasColors);
    double worst = 0;
    int wrongColours = 0;
    for (auto v : mesh.mesh.vertices()) {
        const auto p = mesh.mesh.point(v) - OpenMesh::Vec3f(10, 0, 0);
        // The distance of the vertex from the ideal surface, inwards or outwards. The limit below
        // is 0.02 * 50 = 1 unit.
        worst = std::max(worst, std::abs(double(p.norm()) - 50.0));
        const auto c = mesh.mesh.color(v);
        // Vertices within 5 units of the equator are skipped, because red and blue points meet
        // there. Above that band the colour must be exactly red, below it must not be.
        if (std::abs(p[2]) > 5 && ((p[2] > 0) != (c[0] == 255 && c[2] == 0)))
            ++wrongColours;
    }
    EXPECT_LT(worst, 0.02 * 50.0);
    EXPECT_EQ(wrongColours, 0);
    // Outward normals: the reconstruction kept the orientation of the estimate.
    double outward = 0;
    // The operator | is the dot product of OpenMesh. A face that looks outward adds about +50, one
    // that looks inward about -50, so a mesh turned inside out gives a negative sum.
    for (auto f : mesh.mesh.faces())
        outward +=
            double((mesh.mesh.calc_face_centroid(f) - OpenMesh::Vec3f(10, 0, 0)) | mesh.mesh.calc_face_normal(f));
    EXPECT_GT(outward, 0.0);
}

} // namespace
