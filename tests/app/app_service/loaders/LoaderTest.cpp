#include "KernelTestLog.h"

#include <app_service/service/loaders/LoaderJpeg.h>
#include <app_service/service/loaders/LoaderMesh.h>
#include <app_service/service/loaders/LoaderQvp.h>
#include <app_service/service/scenedata/IMeshData.h>
#include <app_service/service/scenedata/ISceneData.h>
#include <app_service/service/scenedata/MeshSceneData.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMutex>
#include <QThread>

#include <stdexcept>
#include <vector>

using Kvl::Data::ISceneData;
using Kvl::Services::IFileLoader;

namespace {

// Collects LoadCompleted on whatever thread emits it.
class CompletionRecorder {
public:
    explicit CompletionRecorder(IFileLoader& loader)
    {
        QObject::connect(
            &loader, &IFileLoader::LoadCompleted, &loader,
            [this](int code, std::shared_ptr<ISceneData> scene) {
                QMutexLocker lock(&m_mutex);
                m_results.push_back({code, std::move(scene)});
            },
            Qt::DirectConnection);
    }

    struct Result {
        int code;
        std::shared_ptr<ISceneData> scene;
    };

    std::vector<Result> results()
    {
        QMutexLocker lock(&m_mutex);
        return m_results;
    }

private:
    QMutex m_mutex;
    std::vector<Result> m_results;
};

struct MeshLoaderCase {
    const char* name;
    IFileLoader* (*make)();
    const char* path;
};

class MeshLoaderTest : public ::testing::TestWithParam<MeshLoaderCase> {};

TEST_P(MeshLoaderTest, RecordsThePathUnchangedWithoutReadingTheFile)
{
    std::unique_ptr<IFileLoader> loader(GetParam().make());
    CompletionRecorder recorder(*loader);
    const QString path = QString::fromUtf8(GetParam().path);

    const std::shared_ptr<ISceneData> scene = loader->LoadFile(path);

    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->GetId(), "QVM:" + path);
    EXPECT_EQ(scene->GetName(), path);
    const auto meshScene = std::dynamic_pointer_cast<Kvl::Data::MeshSceneData>(scene);
    ASSERT_TRUE(meshScene);
    EXPECT_EQ(meshScene->GetMeshData()->GetPath(), path);
    const auto results = recorder.results();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].code, IFileLoader::eLoadSucceeded);
    EXPECT_EQ(results[0].scene, scene);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MeshLoaderTest,
    ::testing::Values(MeshLoaderCase{"qvm", [] { return static_cast<IFileLoader*>(new Kvl::Services::LoaderQvm); },
                                     "/no/such/folder/m.qvm"},
                      MeshLoaderCase{"obj", [] { return static_cast<IFileLoader*>(new Kvl::Services::LoaderOBJ); },
                                     "relative/../m.obj"},
                      MeshLoaderCase{"ply", [] { return static_cast<IFileLoader*>(new Kvl::Services::LoaderPLY); },
                                     "C:/m/a.ply"},
                      MeshLoaderCase{"stl", [] { return static_cast<IFileLoader*>(new Kvl::Services::LoaderSTL); },
                                     "/data/part.STL"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoaderTest, OverlappingAsynchronousLoadsAllComplete)
{
    Kvl::Services::LoaderSTL loader;
    CompletionRecorder recorder(loader);

    for (int i = 0; i < 20; ++i)
        loader.Load(QStringLiteral("/data/part%1.stl").arg(i));
    loader.WaitForLoads();

    const auto results = recorder.results();
    ASSERT_EQ(results.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(results[size_t(i)].code, IFileLoader::eLoadSucceeded);
        ASSERT_TRUE(results[size_t(i)].scene);
        EXPECT_EQ(results[size_t(i)].scene->GetName(), QStringLiteral("/data/part%1.stl").arg(i));
    }
}

TEST(LoaderTest, ALoadThatThrowsIsReportedAsFailedAndStaysInItsThread)
{
    class ThrowingLoader : public Kvl::Services::Loader {
    public:
        ThrowingLoader() : Loader("throwing", "x", "Throwing") {}
        std::shared_ptr<ISceneData> LoadFile(const QString&) override { throw std::runtime_error("disk on fire"); }
    };
    ASSERT_TRUE(KernelTestLog::Configure());
    ThrowingLoader loader;
    CompletionRecorder recorder(loader);

    loader.Load("/data/a.x");
    loader.WaitForLoads();

    const auto results = recorder.results();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].code, IFileLoader::eLoadFailed);
    EXPECT_FALSE(results[0].scene);
    EXPECT_TRUE(KernelTestLog::Read().contains("disk on fire"));
}

TEST(LoaderTest, PointCloudProjectsFailWithTheirReason)
{
    ASSERT_TRUE(KernelTestLog::Configure());
    Kvl::Services::LoaderQvp loader;
    CompletionRecorder recorder(loader);

    EXPECT_FALSE(loader.LoadFile("/data/p.qvp"));
    loader.Load("/data/q.qvp");
    loader.WaitForLoads();

    const auto results = recorder.results();
    ASSERT_EQ(results.size(), 2u);
    for (const auto& result : results) {
        EXPECT_EQ(result.code, IFileLoader::eLoadFailed);
        EXPECT_FALSE(result.scene);
    }
    EXPECT_TRUE(KernelTestLog::Read().contains("Method not implemented for this operating system."));
}

TEST(LoaderJpegTest, AnEmptySetFails)
{
    Kvl::Services::LoaderJpeg loader;
    CompletionRecorder recorder(loader);

    EXPECT_FALSE(loader.LoadFiles({}));

    const auto results = recorder.results();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].code, IFileLoader::eLoadFailed);
}

TEST(LoaderJpegTest, OneFileIsEnoughAndTheSceneMovesToTheApplicationThread)
{
    Kvl::Services::LoaderJpeg loader;
    CompletionRecorder recorder(loader);
    EXPECT_EQ(loader.GetMinimumFileCount(), 4u);
    EXPECT_EQ(loader.GetMaximumFileCount(), 250u);
    EXPECT_TRUE(loader.GetDescription().isEmpty());

    loader.LoadFilesAsync({"/photos/a.jpg"});
    loader.WaitForLoads();

    const auto results = recorder.results();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].code, IFileLoader::eLoadSucceeded);
    ASSERT_TRUE(results[0].scene);
    EXPECT_EQ(results[0].scene->thread(), QCoreApplication::instance()->thread());
    EXPECT_TRUE(results[0].scene->GetName().endsWith("a.jpg"));
}

TEST(LoaderJpegTest, SingleFileCallsDoNothing)
{
    Kvl::Services::LoaderJpeg loader;
    CompletionRecorder recorder(loader);

    EXPECT_FALSE(loader.LoadFile("/photos/a.jpg"));
    loader.Load("/photos/a.jpg");

    EXPECT_TRUE(recorder.results().empty());
    EXPECT_TRUE(loader.CanLoad("/photos/A.JPG"));
    EXPECT_FALSE(loader.CanLoad("/photos/a.jp"));
}

} // namespace
