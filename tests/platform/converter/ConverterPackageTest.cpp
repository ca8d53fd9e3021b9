// Packages: old ones are migrated, current ones copied or rewritten, and a
// failed conversion in place leaves the original as it was.

#include "ConverterTestSupport.h"
#include "LegacyPackageWriter.h"
#include "PackageTestSupport.h"

#include <Mavix/IO/MeshIOService.h>

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <QvmConverterUtil.h>
#include <csignal>
#include <sys/resource.h>

namespace {

using namespace ConverterTest;
namespace PackageTest = Mavix::IO::PackageTest;
namespace Common = Ostrel::Veridane::Common;
using Vec = Mavix::Objects::Vector3<float>;

Mavix::IO::ModelData LegacyAsModel(const PackageTest::LegacyModel& legacy)
{
    Mavix::IO::ModelData model;
    for (const auto& p : legacy.positions)
        model.mesh.add_vertex(p);
    return model;
}

// The target goes in and comes out: an empty one asks for conversion in place. With `keep` set,
// the package's own unit stays and `unit` has no effect on the coordinates, as the keepPackageUnit
// cases expect.
bool Convert(const QString& source, std::wstring& target, Common::UnitType unit, float scale, bool keep = false)
{
    return QvmConverterUtil::createQVM(source.toStdWString(), L"", target, unit, scale, Vec(0, 0, 1), keep);
}

// A supported version number alone would also be found in a damaged package, so the corruption
// check has to pass as well.
bool IsCurrentPackage(const QString& path)
{
    const auto version = Mavix::IO::GetMeshIOService()->GetQvmFileVersion(path.toStdWString());
    return version.isSupported() && !Mavix::IO::GetMeshIOService()->isQvmCorrupted(path.toStdWString());
}

TEST(ConverterPackageTest, MigratesAnOldPackageInPlaceWithTheDefaultTarget)
{
    QTemporaryDir folder;
    const QString source = folder.filePath("old.qvm");
    const PackageTest::LegacyModel legacy = PackageTest::MakeLegacyGrid(4);
    ASSERT_TRUE(PackageTest::WriteLegacyPackage(source, legacy));

    // Left empty on purpose: the converter then picks the source as its target and reports that
    // path back.
    QString target;
    ASSERT_TRUE(ConvertDefault(source, target)) << QvmConverterUtil::lastError();
    // Canonical paths are compared because the same file may be spelled differently, for instance
    // when the temporary folder lies behind a symbolic link.
    EXPECT_EQ(QFileInfo(target).canonicalFilePath(), QFileInfo(source).canonicalFilePath());
    EXPECT_TRUE(IsCurrentPackage(source));
    Mavix::IO::ModelData package;
    ASSERT_TRUE(ReadPackage(source, package));
    EXPECT_EQ(package.mesh.n_faces(), legacy.faces.size());
    EXPECT_EQ(CompareScaledBounds(BoundsOf(LegacyAsModel(legacy).mesh), 1.0, BoundsOf(package.mesh)), "");
    // The folder listing would reveal a temporary or backup file left beside the migrated package.
    EXPECT_EQ(PackageTest::FolderEntries(folder.path()), std::vector<std::string>{"old.qvm"});
}

TEST(ConverterPackageTest, MigratesAnOldPackageInAnotherUnit)
{
    QTemporaryDir folder;
    const PackageTest::LegacyModel legacy = PackageTest::MakeLegacyGrid(3);
    ASSERT_TRUE(PackageTest::WriteLegacyPackage(folder.filePath("old.qvm"), legacy));
    std::wstring target = folder.filePath("new.qvm").toStdWString();
    ASSERT_TRUE(Convert(folder.filePath("old.qvm"), target, Common::UT_Centimeter, 1.0f))
        << QvmConverterUtil::lastError();
    Mavix::IO::ModelData package;
    ASSERT_TRUE(ReadPackage(QString::fromStdWString(target), package));
    // Asking for centimetres at scale 1 multiplies the stored coordinates by 10: a corner at 3 is
    // expected at 30.
    EXPECT_EQ(CompareScaledBounds(BoundsOf(LegacyAsModel(legacy).mesh), 10.0, BoundsOf(package.mesh)), "");
    EXPECT_EQ(package.unit, Common::UT_Centimeter);
}

TEST(ConverterPackageTest, CopiesACurrentPackageUnchanged)
{
    QTemporaryDir folder;
    const QString source = folder.filePath("current.qvm");
    const Mavix::IO::ModelData model = PackageTest::MakeGridModel(4, PackageTest::eEverything);
    ASSERT_TRUE(WriteMesh(model, source));
    // The bytes are taken before the first conversion, so both later comparisons are against the
    // package as it was first written.
    const QByteArray original = PackageTest::ReadFile(source);

    std::wstring copy = folder.filePath("copy.qvm").toStdWString();
    ASSERT_TRUE(Convert(source, copy, Common::UT_Millimeter, 1.0f)) << QvmConverterUtil::lastError();
    // Comparing bytes is stricter than comparing bounds: it also shows a rewrite that kept the
    // geometry but changed the encoding.
    EXPECT_EQ(PackageTest::ReadFile(QString::fromStdWString(copy)), original);
    // The same request with an empty target runs in place, where a package that needs no change
    // must keep its bytes too.
    std::wstring inPlace;
    ASSERT_TRUE(Convert(source, inPlace, Common::UT_Millimeter, 1.0f)) << QvmConverterUtil::lastError();
    EXPECT_EQ(PackageTest::ReadFile(source), original);
}

// One conversion request and its expected outcome: `factor` is the ratio of new to old
// coordinates, `displayUnit` the unit the result must carry.
struct RewriteCase {
    const char* name;
    Common::UnitType unit;
    float scale;
    bool keepSourceFrame;
    double factor;
    Common::UnitType displayUnit;
};

class ConverterPackageRewriteTest : public testing::TestWithParam<RewriteCase> {};

// The package shows inches; its coordinates are millimetres whatever it shows.
TEST_P(ConverterPackageRewriteTest, AppliesUnitAndScaleToACurrentPackage)
{
    const RewriteCase& c = GetParam();
    QTemporaryDir folder;
    Mavix::IO::ModelData model = PackageTest::MakeGridModel(4, PackageTest::eEverything);
    // Inches differ from both units the cases ask for, so the unit read back tells whether the
    // package's own was kept or replaced.
    model.unit = Common::UT_Inch;
    ASSERT_TRUE(WriteMesh(model, folder.filePath("current.qvm")));

    std::wstring target = folder.filePath("rewritten.qvm").toStdWString();
    ASSERT_TRUE(Convert(folder.filePath("current.qvm"), target, c.unit, c.scale, c.keepSourceFrame))
        << QvmConverterUtil::lastError();
    Mavix::IO::ModelData package;
    ASSERT_TRUE(ReadPackage(QString::fromStdWString(target), package));
    EXPECT_EQ(package.mesh.n_faces(), model.mesh.n_faces());
    // Bounds are taken from the model in memory, so the factor covers the write, the conversion
    // and the read together.
    EXPECT_EQ(CompareScaledBounds(BoundsOf(model.mesh), c.factor, BoundsOf(package.mesh)), "");
    EXPECT_EQ(package.unit, c.displayUnit);
    EXPECT_EQ(package.textures.size(), model.textures.size());
}

// The factor is the scale times the unit's step, and the step drops out when the package unit is
// kept. A coordinate of 4 becomes 8 in "scaled", 40 in "otherUnit", 4 in "keepPackageUnit" and 12
// in "keepPackageUnitScaled".
const RewriteCase kRewrites[] = {
    {"scaled", Common::UT_Millimeter, 2.0f, false, 2.0, Common::UT_Millimeter},
    {"otherUnit", Common::UT_Centimeter, 1.0f, false, 10.0, Common::UT_Centimeter},
    {"keepPackageUnit", Common::UT_Centimeter, 1.0f, true, 1.0, Common::UT_Inch},
    {"keepPackageUnitScaled", Common::UT_Centimeter, 3.0f, true, 3.0, Common::UT_Inch},
};

INSTANTIATE_TEST_SUITE_P(Rewrites, ConverterPackageRewriteTest, testing::ValuesIn(kRewrites),
                         [](const testing::TestParamInfo<RewriteCase>& info) { return info.param.name; });

// Files may not grow past a few hundred bytes while it lives: the disk is "full".
// Root ignores permissions, but not this limit.
class FileSizeLimit {
public:
    // The signal is ignored before the limit is lowered, because SIGXFSZ ends the process by
    // default; ignored, it lets the oversized write fail with an error the converter can handle.
    // Only the soft limit changes, so the destructor may raise it again without privileges.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Undone in reverse: the limit goes back first, so no write can meet it once the signal has
    // its former handler.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }

private:
    // Limit and signal handler belong to the whole process, so other threads' file writes are
    // bound too while an instance lives.
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};

// `legacy` chooses the starting package, and with it whether the conversion fails while migrating
// or while rewriting.
struct InPlaceFailureCase {
    const char* name;
    bool legacy;
    Common::UnitType unit;
    float scale;
};

class ConverterInPlaceFailureTest : public testing::TestWithParam<InPlaceFailureCase> {};

TEST_P(ConverterInPlaceFailureTest, LeavesTheOriginalUntouched)
{
    const InPlaceFailureCase& c = GetParam();
    QTemporaryDir folder;
    const QString source = folder.filePath("model.qvm");
    if (c.legacy)
        ASSERT_TRUE(PackageTest::WriteLegacyPackage(source, PackageTest::MakeLegacyGrid(12)));
    else
        ASSERT_TRUE(WriteMesh(PackageTest::MakeGridModel(12, PackageTest::eEverything), source));
    const QByteArray original = PackageTest::ReadFile(source);
    constexpr rlim_t kDiskFullAt = 1024;
    // The new package cannot fit below the limit, whatever the original's size.
    ASSERT_GT(rlim_t(original.size()), kDiskFullAt);

    // Here the target names the source explicitly, where the migration test reaches the same place
    // with an empty target.
    std::wstring target = source.toStdWString();
    bool converted = true;
    {
        // The inner scope keeps the limit around the conversion alone. The result is carried out
        // and checked afterwards, so the test's own output and file reads run without it.
        FileSizeLimit full(kDiskFullAt);
        converted = Convert(source, target, c.unit, c.scale);
    }
    EXPECT_FALSE(converted);
    EXPECT_FALSE(QvmConverterUtil::lastError().empty());
    EXPECT_EQ(PackageTest::ReadFile(source), original);
    // The unfinished output must be gone as well, not just kept out of the original's place.
    EXPECT_EQ(PackageTest::FolderEntries(folder.path()), std::vector<std::string>{"model.qvm"});
}

// Each case forces a new package to be written. A current package in millimetres at scale 1 would
// not serve, since its bytes are expected to stay the same.
const InPlaceFailureCase kInPlaceFailures[] = {
    {"migration", true, Common::UT_Millimeter, 1.0f},
    {"migrationInOtherUnit", true, Common::UT_Centimeter, 1.0f},
    {"rewriteScaled", false, Common::UT_Millimeter, 2.0f},
};

INSTANTIATE_TEST_SUITE_P(InPlace, ConverterInPlaceFailureTest, testing::ValuesIn(kInPlaceFailures),
                         [](const testing::TestParamInfo<InPlaceFailureCase>& info) { return info.param.name; });

} // namespace
