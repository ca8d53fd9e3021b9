/*
 * Checks how a package is judged by the versions in its manifest, and that opening it agrees with
 * that judgement. Each row of a table makes a file at a given path, by writing a current package,
 * editing its manifest, writing a legacy package or storing bytes that are no package. One
 * parameterised test then asks the service for the file's version, compares each answer with the
 * row, and reads the same file to compare the status.
 */
#include "LegacyPackageWriter.h"
#include "PackageTestSupport.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace Mavix::IO;
using namespace Mavix::IO::PackageTest;

namespace {

// Returns void because the ASSERT macros of gtest need it, which also lets the function serve
// directly as a row's `make`.
void WriteCurrent(const QString& path)
{
    ASSERT_EQ(GetMeshIOService()->writePackage(MakeGridModel(2, eNormals), W(path), {}), eMeshSaved);
}

void SetVersions(const QString& path, const char* version, const char* minReader)
{
    WriteCurrent(path);
    // Just the two version strings change. The mesh entries stay as the current writer made them,
    // so a different verdict can come from nothing but the versions.
    ASSERT_TRUE(RewritePackage(path, [&](ZipContent& content) {
        QJsonObject manifest = QJsonDocument::fromJson(content.data["manifest.json"]).object();
        manifest.insert(QStringLiteral("version"), QLatin1String(version));
        manifest.insert(QStringLiteral("minReaderVersion"), QLatin1String(minReader));
        content.data["manifest.json"] = QJsonDocument(manifest).toJson();
    }));
}

struct VersionCase {
    const char* name;
    std::function<void(const QString&)> make;
    // In a valid row exactly one of the last three flags is true; in an invalid row none is, and
    // `major` is 0. The minimum reader decides, not the version: "2.4" with minimum "2.0" loads,
    // while "2.1" with minimum "3.0" is too new although its major version is 2.
    bool valid, supported, migration, newer;
    MeshStatus load;
    int major;
};

class PackageVersionTable : public ::testing::TestWithParam<VersionCase> {};

TEST_P(PackageVersionTable, JudgesTheManifest)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("model.qvm"));
    // The file has to exist before the version is asked for; the row for a missing file makes none
    // on purpose.
    GetParam().make(path);
    const Mavix::Objects::QvmFileVersion version = GetMeshIOService()->GetQvmFileVersion(W(path));
    EXPECT_EQ(version.isValid(), GetParam().valid);
    EXPECT_EQ(version.isSupported(), GetParam().supported);
    EXPECT_EQ(version.isMigrationRequired(), GetParam().migration);
    EXPECT_EQ(version.isNewerThanReader(), GetParam().newer);
    EXPECT_EQ(version.majorVersion(), GetParam().major);
    ModelData model;
    EXPECT_EQ(GetMeshIOService()->readPackage(W(path), model, {}), GetParam().load);
}

const VersionCase kVersionCases[] = {
    {"Current", WriteCurrent, true, true, false, false, eMeshLoaded, 2},
    {"NewerMinorSameMinimum", [](const QString& p) { SetVersions(p, "2.4", "2.0"); }, true, true, false, false,
     eMeshLoaded, 2},
    {"MinimumReaderThree", [](const QString& p) { SetVersions(p, "2.1", "3.0"); }, true, false, false, true,
     eMeshUpdateRequired, 2},
    {"MajorThree", [](const QString& p) { SetVersions(p, "3.0", "3.0"); }, true, false, false, true,
     eMeshUpdateRequired, 3},
    {"LegacyOne", [](const QString& p) { ASSERT_TRUE(WriteLegacyPackage(p, MakeLegacyGrid(2))); }, true, false, true,
     false, eMeshVersionNotSupported, 1},
    {"Garbage", [](const QString& p) { WriteFile(p, QByteArray(5000, '\x5a') + "PK\x05\x06"); }, false, false, false,
     false, eMeshLoadFailed, 0},
    {"EmptyFile", [](const QString& p) { WriteFile(p, QByteArray()); }, false, false, false, false, eMeshLoadFailed, 0},
    {"ZipWithoutManifest",
     [](const QString& p) {
         // A well-formed archive with one mesh entry, so that the missing manifest is the reason
         // for the refusal and not a broken zip.
         ZipContent content;
         content.names = {"mesh/positions.f32"};
         content.data["mesh/positions.f32"] = QByteArray(24, '\0');
         WriteZip(p, content);
     },
     false, false, false, false, eMeshLoadFailed, 0},
    {"MissingFile", [](const QString&) {}, false, false, false, false, eMeshLoadFailed, 0},
};

INSTANTIATE_TEST_SUITE_P(Packages, PackageVersionTable, ::testing::ValuesIn(kVersionCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
