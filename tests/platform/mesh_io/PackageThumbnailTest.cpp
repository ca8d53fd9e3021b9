/*
 * Adds a PNG thumbnail to a finished package and checks that the picture comes back byte for byte
 * while the model stays as it was. The fixture writes a package without a thumbnail before each
 * test; WritePng supplies pictures and Thumbnail fetches the stored one through the service.
 * Everything lies in the fixture's temporary folder, so its listing also shows what a thumbnail
 * update leaves behind.
 */
#include "PackageTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <array>
#include <cstring>
#include <thread>

using namespace Mavix::IO;
using namespace Mavix::IO::PackageTest;

namespace {

class PackageThumbnail : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = m_folder.filePath(QStringLiteral("model.qvm"));
        m_model = MakeGridModel(5, eNormals | eUVs | eTextures);
        // A fatal failure in SetUp keeps the test body from running, so the tests can count on the
        // package being there.
        ASSERT_EQ(GetMeshIOService()->writePackage(m_model, W(m_path), {}), eMeshSaved);
    }

    QString WritePng(const char* name, unsigned seed)
    {
        const QString png = m_folder.filePath(QLatin1String(name));
        // EXPECT rather than ASSERT, which can be used only in functions that return void.
        EXPECT_TRUE(WriteFile(png, MakeImage("PNG", 32, 20, seed)));
        return png;
    }

    // No thumbnail gives an empty array. The bytes are copied, so they outlive the shared pointer.
    QByteArray Thumbnail() const
    {
        size_t size = 0;
        const std::shared_ptr<unsigned char> data = GetMeshIOService()->GetThumbnailData(W(m_path), size);
        return data ? QByteArray(reinterpret_cast<const char*>(data.get()), int(size)) : QByteArray();
    }

    QTemporaryDir m_folder;
    QString m_path;
    ModelData m_model;
};

TEST_F(PackageThumbnail, IsAddedAndThenReplaced)
{
    EXPECT_FALSE(GetMeshIOService()->HasThumbnail(W(m_path)));
    EXPECT_TRUE(Thumbnail().isEmpty());

    // The second round meets a package that already has a thumbnail; its other seed gives other
    // bytes, so a stale picture would be noticed.
    for (const auto& [name, seed] : {std::pair{"first.png", 1u}, std::pair{"second.png", 2u}}) {
        const QString png = WritePng(name, seed);
        ASSERT_TRUE(GetMeshIOService()->WriteThumbnailPNGFile(W(m_path), W(png)));
        EXPECT_TRUE(GetMeshIOService()->HasThumbnail(W(m_path)));
        EXPECT_EQ(Thumbnail(), ReadFile(png));
        EXPECT_FALSE(QImage::fromData(Thumbnail()).isNull());
        EXPECT_FALSE(GetMeshIOService()->isQvmCorrupted(W(m_path)));
        ModelData loaded;
        ASSERT_EQ(GetMeshIOService()->readPackage(W(m_path), loaded, {}), eMeshLoaded);
        ModelData expected = m_model;
        expected.thumbnailPng = ReadFile(png);
        EXPECT_EQ(CompareModels(expected, loaded), "");
    }
    // The two pictures and the package are all that may remain, with no temporary file beside
    // them.
    EXPECT_EQ(FolderEntries(m_folder.path()), (std::vector<std::string>{"first.png", "model.qvm", "second.png"}));
}

TEST_F(PackageThumbnail, CopiesTheOtherEntriesUnchanged)
{
    ZipContent before;
    ASSERT_TRUE(ReadZip(m_path, before));
    ASSERT_TRUE(GetMeshIOService()->WriteThumbnailPNGFile(W(m_path), W(WritePng("thumb.png", 3))));
    ZipContent after;
    ASSERT_TRUE(ReadZip(m_path, after));
    // The manifest is skipped because it lists the entries and so may change with the new one.
    for (const std::string& name : before.names)
        if (name != "manifest.json") {
            EXPECT_EQ(after.data[name], before.data[name]) << name;
        }
    EXPECT_EQ(after.names.back(), "thumbnail.png");
}

TEST_F(PackageThumbnail, RefusesBadInput)
{
    const QString notPng = m_folder.filePath(QStringLiteral("fake.png"));
    ASSERT_TRUE(WriteFile(notPng, "not an image"));
    const QByteArray before = ReadFile(m_path);
    EXPECT_FALSE(GetMeshIOService()->WriteThumbnailPNGFile(W(m_path), W(notPng)));
    EXPECT_FALSE(
        GetMeshIOService()->WriteThumbnailPNGFile(W(m_path), W(m_folder.filePath(QStringLiteral("none.png")))));
    // The picture is a real PNG here, so only the missing package can cause the refusal.
    EXPECT_FALSE(GetMeshIOService()->WriteThumbnailPNGFile(W(m_folder.filePath(QStringLiteral("none.qvm"))),
                                                           W(WritePng("ok.png", 4))));
    EXPECT_EQ(ReadFile(m_path), before);
    EXPECT_FALSE(GetMeshIOService()->HasThumbnail(W(notPng)));
}

TEST_F(PackageThumbnail, IsReadFromEightThreadsAtOnce)
{
    const QString png = WritePng("thumb.png", 5);
    ASSERT_TRUE(GetMeshIOService()->WriteThumbnailPNGFile(W(m_path), W(png)));
    const QByteArray expected = ReadFile(png);
    // Each thread writes only its own element, so no lock is needed, and the expectations wait
    // until all threads have been joined.
    std::array<QByteArray, 8> results;
    std::vector<std::thread> threads;
    for (size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&, i] {
            for (int round = 0; round < 20; ++round) {
                size_t size = 0;
                const auto data = GetMeshIOService()->GetThumbnailData(W(m_path), size);
                const QByteArray bytes = data ? QByteArray(reinterpret_cast<const char*>(data.get()), int(size)) : "";
                // The first round always stores its bytes, later ones only when they are wrong. A
                // bad read in round 3 thus stays in place, however many good ones follow.
                if (round == 0 || bytes != expected)
                    results[i] = bytes;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (const QByteArray& result : results)
        EXPECT_EQ(result, expected);
}

} // namespace
