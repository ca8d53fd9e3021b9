// A photo-to-mesh job from end to end: photos rendered by the graphics engine
// uploaded to the development server, which runs the real engine on them,
// polled to its end, and the package downloaded and opened by the mesh store.
#include "PhotoSceneServerFixture.h"
#include "PhotoSetFixture.h"

#include <Mavix/IO/MeshIOService.h>

#include <QTemporaryDir>

#include <cstdio>

namespace Kvl::Services::Test {
namespace {

using Client = LidoraWebApiWrapper;

// The stages run in order and stop at the first failed ASSERT, since each needs the one before. A
// missing tool or a failed render skips the test instead of failing it.
TEST(PhotoSceneJobTest, RenderedPhotosBecomeAPackageThatOpens)
{
    if (!Kvl::Engine::Test::HasColmap())
        GTEST_SKIP() << "colmap is not installed";
    Kvl::Engine::Test::PhotoLayout layout;
    layout.ring = 16;
    layout.top = 6;
    layout.width = 640;
    layout.height = 480;
    const Kvl::Engine::Test::PhotoSet photos(Kvl::Engine::Test::EPhotoObject::eBumpySphere, layout);
    QTemporaryDir folder;
    QString reason;
    if (!photos.Render(folder.path(), reason))
        GTEST_SKIP() << qPrintable(reason);
    QStringList paths;
    for (size_t i = 0; i < photos.Cameras().size(); ++i)
        paths << folder.filePath(Kvl::Engine::Test::PhotoSet::PhotoName(i));

    PhotoSceneServer server;
    QString error;
    ASSERT_TRUE(server.Start({QStringLiteral("--engine-dir"), QStringLiteral(KVL_ENGINE_DIR)}, error))
        << error.toStdString();
    ASSERT_TRUE(server.SignIn(server.server.account));
    // This one-byte file is what the n2 reference below names. The last check finds the package in
    // its place, so the x must have been replaced.
    ASSERT_TRUE(server.PutStorageFile(server.server.account.id, QStringLiteral("mesh-placeholder"), "x"));

    Client client;
    const QString id = client.CreatePhotoScene(QStringLiteral("Bumpy sphere"), Client::EMeshQuality_Draft, false, false,
                                               QStringLiteral("n2://mesh-placeholder"), false, false, false);
    ASSERT_FALSE(id.isEmpty());
    int count = 0;
    ASSERT_TRUE(client.AddFilesToScene(id, Client::EFileType_Image, paths, count));
    EXPECT_EQ(count, paths.size());
    ASSERT_EQ(client.ProcessPhotoScene(id), id);

    QElapsedTimer clock;
    clock.start();
    // Polls every 500 ms for at most 480000 ms, which is eight minutes. On a timeout the last
    // status comes back, for example Processing, and lands in the failure branch below.
    const Client::EProgressStatus status = PhotoSceneServer::WaitForEnd(client, id, 480000, 500);
    std::printf("[job] %zu photos to the end in %.1f s\n", photos.Cameras().size(), clock.elapsed() / 1000.0);
    Client::SceneProperties properties;
    // Queried before the branch because the query needs a running server and the branch stops it.
    ASSERT_TRUE(client.QueryProperties(id, properties));
    if (status != Client::EProgressStatus_Done) {
        server.server.Stop();
        FAIL() << "error " << properties.errorMessageId << "; the server said:\n"
               << server.server.Log().right(4000).constData();
    }

    const QString package = folder.filePath(QStringLiteral("downloaded.qvm"));
    ASSERT_TRUE(server.DownloadPackage(id, package));
    Mavix::IO::ModelData model;
    ASSERT_EQ(Mavix::IO::GetMeshIOService()->readPackage(package.toStdWString(), model, {}), Mavix::IO::eMeshLoaded);
    // A package holding a nearly empty mesh could open as well, so the face count is checked too.
    EXPECT_GT(model.mesh.n_faces(), 500u);
    // The same package went into the user's storage file the scene named.
    QFile downloaded(package);
    ASSERT_TRUE(downloaded.open(QIODevice::ReadOnly));
    // StorageFile gives empty bytes for a missing file, but DownloadPackage has already refused an
    // empty body, so two empty values cannot match here.
    EXPECT_EQ(server.StorageFile(server.server.account.id, QStringLiteral("mesh-placeholder")), downloaded.readAll());
}

} // namespace
} // namespace Kvl::Services::Test
