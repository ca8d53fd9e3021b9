// Texture reprojection through the engine's own programs: a package of an
// object rendered from known cameras, keeping those cameras, is retextured
// from the same photos and from a tinted copy of them. The new packages keep
// the mesh as it was and carry the photos' colours: the tint shows in the
// texture and nowhere else. Needs a display (the photos are rendered) and the
// engine's programs beside the test.

#include "../CreateTestSupport.h"
#include "EngineTestSupport.h"
#include "PhotoSetFixture.h"
#include "SceneDescription.h"

#include <Mavix/IO/MeshIOService.h>
#include <app_create/local/PhotoProjectionCommand.h>
#include <app_create/local/PhotoProjectionFlyout.h>
#include <app_create/local/ProgressDialog.h>
#include <app_create/pages/CreateView.h>
#include <app_create/pages/LocalCreateViewController.h>
#include <app_create/reconstruction/LocalReconstruct.h>
#include <ui_base/flyout/FlyoutBase.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cmath>

namespace {

using namespace Kvl::AppCreate;
using namespace Kvl::Engine;
using namespace Kvl::Engine::Test;
using namespace Kvl::AppCreate::Testing;

// The tint of the retouched photos, per channel.
constexpr std::array<double, 3> kTint{1.0, 0.75, 0.5};

bool TintPhotos(const QString& from, const QString& to)
{
    for (const QFileInfo& photo : QDir(from).entryInfoList({"*.jpg"}, QDir::Files)) {
        QImage image(photo.absoluteFilePath());
        if (image.isNull())
            return false;
        image = image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb(int(qRed(line[x]) * kTint[0]), int(qGreen(line[x]) * kTint[1]),
                               int(qBlue(line[x]) * kTint[2]));
        }
        if (!image.save(QDir(to).filePath(photo.fileName()), "JPG", 95))
            return false;
    }
    return true;
}

// Mean channel values of the texture's painted texels (the atlas's untouched
// fill is mid grey).
std::array<double, 3> MeanColour(const Mavix::IO::ModelData& model)
{
    std::array<double, 3> sum{0, 0, 0};
    if (model.textures.empty())
        return sum;
    const QImage image = QImage::fromData(model.textures.front().encoded).convertToFormat(QImage::Format_RGB32);
    double count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qRed(c) == 128 && qGreen(c) == 128 && qBlue(c) == 128)
                continue;
            sum[0] += qRed(c);
            sum[1] += qGreen(c);
            sum[2] += qBlue(c);
            ++count;
        }
    for (double& channel : sum)
        channel /= std::max(count, 1.0);
    return sum;
}

bool Read(const QString& path, Mavix::IO::ModelData& model)
{
    return Mavix::IO::GetMeshIOService()->readPackage(path.toStdWString(), model, {}) == Mavix::IO::eMeshLoaded;
}

void ExpectSameGeometry(const Mavix::IO::ModelData& made, const Mavix::IO::ModelData& source, const char* run)
{
    ASSERT_EQ(made.mesh.n_vertices(), source.mesh.n_vertices()) << run;
    ASSERT_EQ(made.mesh.n_faces(), source.mesh.n_faces()) << run;
    float largest = 0;
    for (auto v : source.mesh.vertices())
        largest = std::max(largest, (made.mesh.point(v) - source.mesh.point(v)).norm());
    EXPECT_LT(largest, 1e-5f) << run;
    size_t differentFaces = 0;
    for (auto f : source.mesh.faces()) {
        auto a = source.mesh.cfv_begin(f);
        auto b = made.mesh.cfv_begin(f);
        for (int k = 0; k < 3; ++k, ++a, ++b)
            differentFaces += a->idx() != b->idx();
    }
    EXPECT_EQ(differentFaces, 0u) << run;
}

// The photos, their tinted copies and the package, made once for the tests.
class ReprojectTexturesRunTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_scene = new Scene;
        QString missing;
        if (!LocalReconstruct::IsAvailable(false, &missing)) {
            s_scene->skip = "the engine's programs (target kvl_engine) are not built: " + missing;
            return;
        }
        const PhotoSet photos(EPhotoObject::eBumpySphere);
        QString reason;
        if (!photos.Render(s_scene->rendered.path(), reason)) {
            s_scene->skip = reason;
            return;
        }
        if (!TintPhotos(s_scene->rendered.path(), s_scene->tinted.path())) {
            s_scene->skip = "cannot tint the photos";
            return;
        }
        // The package as the engine leaves one: the mesh with its cameras.
        Mavix::IO::ModelData source = photos.Source();
        const QString cameras = QDir(s_scene->models.path()).filePath("cameras.pxi");
        QFile camerasFile(cameras);
        if (!WriteSceneDescription(cameras, photos.KnownPose(), reason) || !camerasFile.open(QIODevice::ReadOnly)) {
            s_scene->skip = "cannot describe the cameras: " + reason;
            return;
        }
        source.camerasPxi = camerasFile.readAll();
        camerasFile.close();
        QFile::remove(cameras);
        s_scene->package = QDir(s_scene->models.path()).filePath("bumpy sphere.qvm");
        if (Mavix::IO::GetMeshIOService()->writePackage(source, s_scene->package.toStdWString(), {})
                != Mavix::IO::eMeshSaved
            || !Read(s_scene->package, s_scene->input))
            s_scene->skip = "cannot write the package";
    }
    static void TearDownTestSuite()
    {
        delete s_scene;
        s_scene = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_scene->skip.isEmpty()) << qPrintable(s_scene->skip);
        LocalReconstruct::sCancel = false;
    }

    struct Scene {
        QTemporaryDir rendered, tinted, models;
        QString package, skip;
        Mavix::IO::ModelData input;
    };
    static Scene* s_scene;
};

ReprojectTexturesRunTest::Scene* ReprojectTexturesRunTest::s_scene = nullptr;

TEST_F(ReprojectTexturesRunTest, RetexturesAPackageFromTintedPhotosAndKeepsItsMesh)
{
    const QString package = s_scene->package;
    const Mavix::IO::ModelData& input = s_scene->input;
    QTemporaryDir& models = s_scene->models;
    std::array<double, 3> means[2];
    for (int tint = 0; tint < 2; ++tint) {
        LocalReconstructProject project;
        project.name = "bumpysphere_reproject";
        project.packagePath = package;
        project.resultPath = models.path();
        project.photoDir = tint ? s_scene->tinted.path() : s_scene->rendered.path();
        project.packageSize = 1024;
        LocalReconstruct run(project);
        ASSERT_TRUE(run.ReprojectTexturesToQvmOnly()) << qPrintable(run.FailureReason());
        Mavix::IO::ModelData made;
        ASSERT_TRUE(Read(run.getProject().resultPath, made));
        ExpectSameGeometry(made, input, tint ? "tinted" : "as shot");
        ASSERT_EQ(made.textures.size(), 1u);
        EXPECT_FALSE(made.camerasPxi.isEmpty()) << "the new package keeps the cameras";
        means[tint] = MeanColour(made);
        std::printf("[reproject] %s: mean texel %.1f %.1f %.1f\n", tint ? "tinted" : "as shot", means[tint][0],
                    means[tint][1], means[tint][2]);
    }
    // The package's own texture is the photos' source, so the untinted run
    // gives back about its colours; the tinted one those colours tinted.
    for (int c = 0; c < 3; ++c) {
        ASSERT_GT(means[0][c], 10) << c;
        EXPECT_NEAR(means[1][c] / means[0][c], kTint[size_t(c)], 0.08) << "channel " << c;
    }
    EXPECT_EQ(QDir(models.path()).entryList({"*_caches*"}, QDir::Dirs).size(), 0);
    for (const QString& made : QDir(models.path()).entryList({"bumpysphere_reproject_*.qvm"}, QDir::Files))
        QFile::remove(QDir(models.path()).filePath(made));
}

// The flyout of the local page, as the X screen shows it, refuses fields that
// cannot start a run, and reports a run through the engine with the new
// model's path, one message per run.
TEST_F(ReprojectTexturesRunTest, TheFlyoutChecksItsFieldsAndReportsEachRunOnce)
{
    MessageRecorder recorder;
    auto* controller = new LocalCreateViewController();
    QPointer<QWidget> view;
    QString error;
    ASSERT_TRUE(InitializeCreatePage(*controller, view, error)) << error.toStdString();
    view->resize(1000, 720);
    view->move(40, 40);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    auto* command = dynamic_cast<PhotoProjectionCommand*>(
        controller->findCommand(QStringLiteral("Kvl::AppCreate::PhotoProjectionCommand")));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->text(), QStringLiteral("Reproject Textures"));
    EXPECT_TRUE(command->onExecuteAsync(false)) << "the page is in its main state";
    PhotoProjectionFlyout* panel = command->Panel();
    ASSERT_NE(panel, nullptr);
    command->trigger();
    Settle(300);
    QWidget* shown = command->flyout();
    ASSERT_NE(shown, nullptr);
    if (!shown->isVisible()) {
        shown->move(view->mapToGlobal(QPoint(300, 120)));
        shown->show();
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown->window()));
    auto* model = panel->findChild<QLineEdit*>(QStringLiteral("lineEdit_qvmfile"));
    auto* photos = panel->findChild<QLineEdit*>(QStringLiteral("lineEdit_texturepath"));
    auto* reproject = panel->findChild<QPushButton*>(QStringLiteral("reproject_button"));
    ASSERT_TRUE(model && photos && reproject);

    // Fields that cannot start a run are refused with their reason, before any work.
    const struct {
        QString model, photos, reason;
    } refused[] = {{"", s_scene->tinted.path(), "Choose an existing model (.qvm) to project the photos onto."},
                   {"/nonexistent/model.qvm", s_scene->tinted.path(),
                    "Choose an existing model (.qvm) to project the photos onto."},
                   {s_scene->package, "", "Choose an existing folder with the photos to project."},
                   {s_scene->package, "/nonexistent/photos", "Choose an existing folder with the photos to project."}};
    for (const auto& c : refused) {
        recorder.messages.clear();
        model->setText(c.model);
        photos->setText(c.photos);
        reproject->click();
        EXPECT_FALSE(panel->IsRunning());
        ASSERT_EQ(recorder.messages.size(), 1) << qPrintable(c.reason);
        EXPECT_EQ(recorder.messages.first().text, c.reason);
    }

    model->setText(s_scene->package);
    photos->setText(s_scene->tinted.path());
    recorder.messages.clear();
    Settle(200);
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect onScreen(shown->mapToGlobal(QPoint(0, 0)), shown->size());
    const QImage picture = screen->grabWindow(0, onScreen.x(), onScreen.y(), onScreen.width(), onScreen.height())
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(picture.isNull());
    QDir().mkpath(QStringLiteral(KVL_ARTIFACT_DIR));
    EXPECT_TRUE(picture.save(QDir(QStringLiteral(KVL_ARTIFACT_DIR)).filePath(QStringLiteral("reproject_flyout.png"))));
    // The Reproject button shows its colour on the screen.
    const QColor button = picture.pixelColor(reproject->mapTo(shown, QPoint(4, reproject->height() / 2)));
    EXPECT_EQ(button, QColor(0x66, 0xAE, 0xC3)) << button.name().toStdString();

    // Two runs one after the other: each ends with exactly one message.
    QStringList made;
    for (int run = 0; run < 2; ++run) {
        QSignalSpy finished(panel, &PhotoProjectionFlyout::ReprojectionFinished);
        reproject->click();
        EXPECT_TRUE(panel->IsRunning());
        ASSERT_TRUE(WaitFor([&] { return finished.size() == 1; }, 120000));
        EXPECT_TRUE(finished.first().first().toBool());
        ASSERT_EQ(recorder.messages.size(), run + 1);
        const CreateMessage& message = recorder.messages.last();
        EXPECT_EQ(message.title, QStringLiteral("Model is successfully generated!"));
        EXPECT_TRUE(QFileInfo(message.text).isFile()) << qPrintable(message.text);
        EXPECT_TRUE(QFileInfo(message.text).fileName().startsWith("bumpysphere_reproject_"));
        made.append(message.text);
        EXPECT_FALSE(panel->Progress()->isVisible());
    }
    EXPECT_NE(made.at(0), made.at(1));

    // A confirmed close of the progress dialog cancels the run: the engine's
    // program is ended, and neither a model nor a working folder is left.
    const QStringList before = QDir(s_scene->models.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QSignalSpy cancelled(panel, &PhotoProjectionFlyout::ReprojectionFinished);
    reproject->click();
    Settle(1500);
    ASSERT_TRUE(panel->IsRunning());
    emit panel->Progress()->CancelStitching();
    ASSERT_TRUE(WaitFor([&] { return cancelled.size() == 1; }, 10000));
    EXPECT_FALSE(cancelled.first().first().toBool());
    EXPECT_EQ(recorder.messages.last().title, QStringLiteral("Texture reprojection failed!"));
    EXPECT_EQ(QDir(s_scene->models.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    LocalReconstruct::sCancel = false;
    // The fields keep their texts for a further run.
    EXPECT_EQ(model->text(), s_scene->package);
    for (const QString& path : made)
        QFile::remove(path);
    delete view.data();
    Settle();
}

// A run still going is not started twice, and a panel closed under it
// cancels it and waits: nothing is left and no object is lost under the worker.
TEST_F(ReprojectTexturesRunTest, ARunningPanelRefusesASecondStartAndCancelsWhenDestroyed)
{
    MessageRecorder recorder;
    const QStringList before = QDir(s_scene->models.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    auto* panel = new PhotoProjectionFlyout(nullptr);
    panel->findChild<QLineEdit*>(QStringLiteral("lineEdit_qvmfile"))->setText(s_scene->package);
    panel->findChild<QLineEdit*>(QStringLiteral("lineEdit_texturepath"))->setText(s_scene->tinted.path());
    auto* reproject = panel->findChild<QPushButton*>(QStringLiteral("reproject_button"));
    QSignalSpy finished(panel, &PhotoProjectionFlyout::ReprojectionFinished);
    reproject->click();
    Settle(500);
    ASSERT_TRUE(panel->IsRunning());
    reproject->click();
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages.first().text, QStringLiteral("A texture reprojection is still running."));
    EXPECT_TRUE(panel->IsRunning());
    QElapsedTimer clock;
    clock.start();
    delete panel;
    EXPECT_LT(clock.elapsed(), 5000) << "the run is cancelled, not waited out";
    Settle(200);
    EXPECT_EQ(recorder.messages.size(), 1) << "a closed panel reports nothing";
    EXPECT_EQ(QDir(s_scene->models.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    LocalReconstruct::sCancel = false;
}

} // namespace
