// The scene base (identities, creation parameters, the quit hook), the mesh
// scene and the creation parameters of a cloud job.
#include <app_service/service/jobs/MeshCreationTask.h>
#include <app_service/service/scenedata/MeshData.h>
#include <app_service/service/scenedata/MeshSceneData.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QRegularExpression>
#include <QTimer>
#include <QWeakPointer>

#include <memory>

namespace Kvl::Data {
namespace {

using Parameters = Kvl::Services::MeshCreationTask::CreationParameters;

// Records how often the application's quit reached it.
class QuitRecordingScene : public MeshSceneData {
public:
    int deinitializeCalls = 0;

protected:
    // Counts the call and then passes it on, so the base class still does its own work when the
    // application quits.
    void Deinitialize() override
    {
        ++deinitializeCalls;
        MeshSceneData::Deinitialize();
    }
};

TEST(SceneDataTest, TaskIndependentIdIsAFreshBracedUuid)
{
    MeshSceneData first;
    MeshSceneData second;
    const QRegularExpression bracedUuid(
        QStringLiteral("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$"));

    // 32 hexadecimal digits, 4 hyphens and 2 braces make 38 characters.
    EXPECT_EQ(first.GetTaskIndependentId().size(), 38);
    EXPECT_TRUE(bracedUuid.match(first.GetTaskIndependentId()).hasMatch())
        << first.GetTaskIndependentId().toStdString();
    EXPECT_NE(first.GetTaskIndependentId(), second.GetTaskIndependentId());

    // The generated id is just a starting value: a replacement is kept as given, even when it is
    // not a UUID.
    first.SetTaskIndependentId(QStringLiteral("handed-over"));
    EXPECT_EQ(first.GetTaskIndependentId(), QStringLiteral("handed-over"));
}

TEST(SceneDataTest, AttachingCreationParametersReleasesThePreviousOnes)
{
    MeshSceneData scene;
    EXPECT_TRUE(scene.GetCreationParams().isNull());

    // A weak pointer watches the parameters without keeping them alive, so it turns null as soon
    // as the last owner lets go.
    QWeakPointer<Parameters> firstWatch;
    {
        // The inner block ends the test's own reference, leaving the scene as the one owner.
        // Without it the release checked further down could not be seen.
        QSharedPointer<Parameters> first(new Parameters());
        first->name = QStringLiteral("first");
        firstWatch = first;
        scene.AttachCreationParams(first);
    }
    ASSERT_FALSE(firstWatch.isNull());
    EXPECT_EQ(scene.GetCreationParams()->name, QStringLiteral("first"));

    scene.AttachCreationParams(QSharedPointer<Parameters>(new Parameters()));
    // Null here means that attaching the new parameters dropped the last reference to the old ones
    // at once.
    EXPECT_TRUE(firstWatch.isNull());
    EXPECT_TRUE(scene.GetCreationParams()->name.isEmpty());
}

TEST(SceneDataTest, QuitRunsDeinitializeOnEveryLiveScene)
{
    QuitRecordingScene first;
    QuitRecordingScene second;
    MeshSceneData plain;
    plain.SetFilePath(QStringLiteral("/m/a.qvm"));
    // This scene is destroyed before the application quits. The quit must not reach it any more,
    // since a call into it would use freed memory.
    auto gone = std::make_unique<QuitRecordingScene>();
    gone.reset();

    // Quitting has no effect before the event loop runs, so a zero timer asks for it on the loop's
    // first pass. exec announces the quit to its listeners before it returns, so the counts below
    // are final.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();

    EXPECT_EQ(first.deinitializeCalls, 1);
    EXPECT_EQ(second.deinitializeCalls, 1);
    // A scene without an override of Deinitialize goes through the same quit and must keep its
    // path, and with it its id and name.
    EXPECT_EQ(plain.GetId(), QStringLiteral("QVM:/m/a.qvm"));
    EXPECT_EQ(plain.GetName(), QStringLiteral("/m/a.qvm"));
}

TEST(MeshSceneDataTest, IdAndNameComeFromTheFilePath)
{
    MeshSceneData scene;
    // The id is the prefix followed by the path, so without a path the prefix remains alone. The
    // name is the full path, not just the file name.
    EXPECT_EQ(scene.GetId(), QStringLiteral("QVM:"));
    EXPECT_TRUE(scene.GetName().isEmpty());

    scene.SetFilePath(QStringLiteral("C:/m/a.qvm"));
    EXPECT_EQ(scene.GetId(), QStringLiteral("QVM:C:/m/a.qvm"));
    EXPECT_EQ(scene.GetName(), QStringLiteral("C:/m/a.qvm"));
}

TEST(MeshSceneDataTest, MeshDataIsSharedBetweenBothViews)
{
    MeshSceneData scene;
    const auto editable = scene.GetEditableMeshData();
    ASSERT_TRUE(editable);
    EXPECT_TRUE(editable->GetPath().isNull());
    EXPECT_TRUE(editable->GetPath2().isNull());
    EXPECT_TRUE(editable->GetPath3().isNull());

    editable->SetPath(QStringLiteral("/m/a.qvm"));
    editable->SetPath2(QStringLiteral("/m/b"));
    editable->SetPath3(QStringLiteral("/m/c"));
    const auto mesh = scene.GetMeshData();
    // The two getters return different pointer types, so the raw addresses are compared. One
    // shared object means that edits through the editable view need no copying back.
    EXPECT_EQ(mesh.get(), editable.get());
    EXPECT_EQ(mesh->GetPath(), QStringLiteral("/m/a.qvm"));
    EXPECT_EQ(mesh->GetPath2(), QStringLiteral("/m/b"));
    EXPECT_EQ(mesh->GetPath3(), QStringLiteral("/m/c"));
}

// The caller must take the earlier time before it creates or resets the parameters: the creation
// time has to lie between that moment and now.
void ExpectDefaults(const Parameters& parameters, const QDateTime& before)
{
    EXPECT_EQ(parameters.quality, Parameters::EMeshQuality_Draft);
    EXPECT_FALSE(parameters.smartCrop);
    EXPECT_FALSE(parameters.smartTexture);
    EXPECT_FALSE(parameters.meshInSubfolder);
    EXPECT_FALSE(parameters.meshIsZipped);
    for (const QString* text : {&parameters.name, &parameters.localFolder, &parameters.folderId, &parameters.meshFileId,
                                &parameters.placeholderFileId, &parameters.meshFolderId})
        EXPECT_TRUE(text->isEmpty());
    EXPECT_EQ(parameters.meshFileSize, 0);
    // Checked separately because date comparisons look at the instant only and would accept a
    // local time as well.
    EXPECT_EQ(parameters.creationDateTime.timeSpec(), Qt::UTC);
    EXPECT_GE(parameters.creationDateTime, before);
    EXPECT_LE(parameters.creationDateTime, QDateTime::currentDateTimeUtc());
}

TEST(CreationParametersTest, NewAndResetParametersHoldTheDefaults)
{
    const QDateTime before = QDateTime::currentDateTimeUtc();
    Parameters fresh;
    ExpectDefaults(fresh, before);

    // Each field gets a value other than its default, so one that Reset forgot would be noticed.
    // The 2001 date lies before the lower bound and fails if it survives.
    Parameters filled;
    filled.quality = Parameters::EMeshQuality_Best;
    filled.smartCrop = filled.smartTexture = filled.meshInSubfolder = filled.meshIsZipped = true;
    filled.name = filled.localFolder = filled.folderId = QStringLiteral("x");
    filled.meshFileId = filled.placeholderFileId = filled.meshFolderId = QStringLiteral("y");
    filled.meshFileSize = 99;
    filled.creationDateTime = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
    filled.Reset();
    ExpectDefaults(filled, before);
}

TEST(CreationParametersTest, AssignmentCopiesEveryField)
{
    Parameters source;
    source.quality = Parameters::EMeshQuality_Standard;
    source.smartTexture = true;
    source.name = QStringLiteral("bridge");
    source.meshFileId = QStringLiteral("file-1");
    source.meshFileSize = 1234;
    source.creationDateTime = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);

    // Built first and assigned afterwards, so the assignment operator runs and not the copy
    // constructor. The target's own creation time is the present, which makes an uncopied date
    // visible against 2001.
    Parameters target;
    target = source;
    EXPECT_EQ(target.quality, Parameters::EMeshQuality_Standard);
    EXPECT_TRUE(target.smartTexture);
    // A field left at its default in the source must arrive as the default too.
    EXPECT_FALSE(target.smartCrop);
    EXPECT_EQ(target.name, QStringLiteral("bridge"));
    EXPECT_EQ(target.meshFileId, QStringLiteral("file-1"));
    EXPECT_EQ(target.meshFileSize, 1234);
    EXPECT_EQ(target.creationDateTime, source.creationDateTime);
}

} // namespace
} // namespace Kvl::Data
