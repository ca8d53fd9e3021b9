// Writing a photo scene back to its file, and what a failed write leaves.
#include "SceneDataTestSupport.h"

#include <app_service/scenexml/CpelxProject.h>
#include <app_service/scenexml/CpelxShot.h>
#include <app_service/service/scenedata/ICameraFrameData.h>
#include <app_service/service/scenedata/PhotoData.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMatrix4x4>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <utility>
#include <vector>

namespace Kvl::Data {
namespace {

using Fixture::DataPath;
using Fixture::LoadFixtureScene;

// A file that cannot be opened gives the same empty array as an empty file, so a comparison of two
// reads cannot tell those cases apart.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lowers the largest file size this process may write, so that every write
// fails past the first bytes, also for root; restored when it goes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // A write past the limit raises SIGXFSZ, whose default action ends the process. Ignoring
        // the signal first turns such a write into an ordinary error that the code under test can
        // report.
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        active = getrlimit(RLIMIT_FSIZE, &previous) == 0;
        rlimit lowered = previous;
        // Only the soft limit goes down. The hard limit keeps its value, which lets an
        // unprivileged process raise the soft one again in the destructor.
        lowered.rlim_cur = bytes;
        // True only when the old limit was read and the new one set, so the destructor does not
        // restore from a value that was never filled in.
        active = active && setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        // The limit goes back up before the signal handler does; in the other order a write in
        // between could still end the process.
        if (active)
            setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    bool IsActive() const { return active; }

private:
    rlimit previous{};
    void (*previousHandler)(int) = nullptr;
    bool active = false;
};

class PhotoSceneSaveTest : public ::testing::Test {
protected:
    // A failed assertion in here makes GoogleTest skip the test body, so the tests use the scene
    // without checking it for null.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        scene = LoadFixtureScene();
        ASSERT_TRUE(scene);
        target = folder.filePath(QStringLiteral("scene.pelx"));
    }

    // Each test gets its own fixture object and so its own folder, deleted with its contents
    // afterwards. That is why the tests can compare the whole folder listing.
    QTemporaryDir folder;
    std::shared_ptr<PhotoSceneData> scene;
    QString target;
};

TEST_F(PhotoSceneSaveTest, SavedSceneReadsBack)
{
    // The loader left the path on the shared fixture file; redirecting it before Save keeps the
    // test data unchanged.
    scene->SetFilePath(target);
    // The cast is unchecked: it relies on the fixture having a photo 7 and on the scene storing
    // PhotoData objects.
    std::static_pointer_cast<PhotoData>(scene->GetPhotoDataById(7))->SetMaskImage(QStringLiteral("side_mask.png"));
    ASSERT_TRUE(scene->Save());

    PhotoSceneData reread;
    reread.SetFilePath(target);
    // Parsing into the document of a new scene makes the values below come from the disk and not
    // from the objects that were saved.
    ASSERT_TRUE(Fixture::ParseInto(target, *reread.GetDocument()));
    EXPECT_EQ(reread.GetId(), QStringLiteral("PELX:scene-42"));
    ASSERT_EQ(reread.GetPhotoDataCount(), 4u);
    const auto photo = reread.GetPhotoDataById(7);
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->GetMaskImage(), QStringLiteral("side_mask.png"));
    EXPECT_EQ(photo->GetCameraFrameCount(), 1u);
    EXPECT_EQ(reread.GetPhotoDataById(5)->GetViewUpCorrection(), IPhotoData::EViewUpCorrection_R90CW);
    EXPECT_DOUBLE_EQ(reread.GetPhotoDataById(5)->GetCameraFrame(0)->GetPr(), 1.25);
    EXPECT_TRUE(ReadAll(target).startsWith("<?xml"));
    // The target must be the sole entry, so a visible temporary or backup file left beside it
    // fails the test.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("scene.pelx")});
}

// Every camera of every photo, as its view matrix and field of view.
std::vector<std::pair<QMatrix4x4, double>> PosesOf(const IPhotoSceneData& scene)
{
    // Poses are appended photo by photo and frame by frame. An index means the same camera before
    // and after a save only while both orders are kept, so a reordering shows up as a mismatch.
    std::vector<std::pair<QMatrix4x4, double>> poses;
    for (uint photo = 0; photo < scene.GetPhotoDataCount(); ++photo) {
        const auto data = scene.GetPhotoData(photo);
        for (uint frame = 0; frame < data->GetCameraFrameCount(); ++frame) {
            const auto camera = data->GetCameraFrame(frame);
            poses.emplace_back(camera->GetViewMatrix(), camera->GetFovX());
        }
    }
    return poses;
}

TEST_F(PhotoSceneSaveTest, EveryCameraKeepsItsPoseThroughSaveAndReload)
{
    const auto before = PosesOf(*scene);
    // Without a minimum count, an empty scene would pass the comparison loop without comparing
    // anything.
    ASSERT_GE(before.size(), 4u);
    // The second round saves a scene that was itself read from a saved file. Both rounds compare
    // exactly against the first poses, so a small rounding loss per save is caught too.
    for (int round = 0; round < 2; ++round) {
        scene->SetFilePath(target);
        ASSERT_TRUE(scene->Save());
        // The new scene parses the target alone, without the separate locator document that the
        // fixture loader adds, so the poses must be recoverable from the saved file.
        scene = std::make_shared<PhotoSceneData>();
        scene->SetFilePath(target);
        ASSERT_TRUE(Fixture::ParseInto(target, *scene->GetDocument()));
        const auto after = PosesOf(*scene);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t index = 0; index < before.size(); ++index) {
            EXPECT_EQ(after[index].first, before[index].first) << "camera " << index << ", save " << round + 1;
            EXPECT_EQ(after[index].second, before[index].second) << "camera " << index << ", save " << round + 1;
        }
    }
}

TEST_F(PhotoSceneSaveTest, SaveReplacesAnExistingFile)
{
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    // Closing flushes the old text to the disk before the scene is written over it.
    old.close();
    scene->SetFilePath(target);
    ASSERT_TRUE(scene->Save());
    EXPECT_TRUE(ReadAll(target).contains("scene-42"));
}

TEST_F(PhotoSceneSaveTest, SceneWithoutPathIsNotSaved)
{
    scene->SetFilePath(QString());
    EXPECT_FALSE(scene->Save());
}

TEST_F(PhotoSceneSaveTest, SaveUnderARegularFileFails)
{
    // A regular file stands where a folder is needed, so the path cannot be created whatever
    // rights the process has, root included.
    const QString notAFolder = folder.filePath(QStringLiteral("plain"));
    QFile plain(notAFolder);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    scene->SetFilePath(notAFolder + QStringLiteral("/scene.pelx"));
    EXPECT_FALSE(scene->Save());
}

TEST_F(PhotoSceneSaveTest, FailedWriteLeavesTheOldFileIntact)
{
    // The target starts as a different document from the scene being saved, so a write that got
    // through would change its bytes.
    ASSERT_TRUE(QFile::copy(DataPath(QStringLiteral("scene_locators.pelx")), target));
    const QByteArray before = ReadAll(target);
    scene->SetFilePath(target);
    // Starts as true so that the expectation below holds only if Save ran and returned false.
    bool saved = true;
    {
        // The limit lives in its own block, so it is lifted before the checks run, and also when
        // the assertion inside returns early.
        FileSizeLimit limit(16);
        ASSERT_TRUE(limit.IsActive());
        saved = scene->Save();
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadAll(target), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("scene.pelx")});
}

} // namespace
} // namespace Kvl::Data
