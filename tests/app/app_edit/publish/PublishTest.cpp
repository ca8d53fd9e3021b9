// The publication's pieces without a display: the guards between typed or
// served text and this machine, the model packer on a package the test
// writes, and the gallery publisher against the development server.
#include "../../app_service/cloud/PhotoSceneServerFixture.h"
#include "../../app_service/documents/DocumentTestSupport.h"

#include <Mavix/IO/Formats.h>
#include <Mavix/IO/MeshIOService.h>
#include <Mavix/IO/ModelData.h>
#include <app_edit/publish/GalleryPublication.h>
#include <app_edit/publish/GalleryPublisher.h>
#include <app_edit/publish/ModelPacker.h>
#include <app_edit/publish/PublishGuards.h>
#include <app_edit/publish/PublishToGalleryFlyout.h>
#include <app_edit/publish/ScreenShooter.h>
#include <common_util/Compress.h>
#include <ui_base/dialog/TaskDialog.h>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDevice>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <future>

namespace Kvl::AppEdit::Test {
namespace {

using Gallery = Kvl::Services::GalleryWebApiWrapper;

// The table fixes the rules for turning a title into a file name. Separators and the characters :
// ? < > | " * and line breaks become underscores, a run of dots shrinks to one, and dots and
// spaces at the ends go. So "a/../b" gives "a_._b". A title with nothing usable left takes the
// fallback name, and device names such as CON get an underscore in either case of letters.
TEST(PublishGuardsTest, TitlesBecomeBareFileNames)
{
    const struct {
        const char* title;
        const char* name;
    } cases[] = {
        {"Clay vase", "Clay vase"},
        {"../../etc/passwd", "_._etc_passwd"},
        {"/tmp/evil", "_tmp_evil"},
        {"..\\..\\win", "_._win"},
        {"a/../b", "a_._b"},
        {"C:\\Users", "C__Users"},
        {"what? <yes> | \"no\" *", "what_ _yes_ _ _no_ _"},
        {"   ", "model"},
        {"..", "model"},
        {"///", "model"},
        {" .hidden. ", "hidden"},
        {"CON", "CON_"},
        {"com1", "com1_"},
        {"line\nbreak", "line_break"},
    };
    for (const auto& c : cases) {
        const QString name = PublishGuards::FileNameFromTitle(QString::fromUtf8(c.title), QStringLiteral("model"));
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.title;
        // Checked apart from the table, so a wrong expected name in a new row cannot let a
        // separator or ".." through.
        EXPECT_FALSE(name.contains('/') || name.contains('\\') || name.contains(QStringLiteral(".."))) << c.title;
    }
    // A title of 200 letters is cut to exactly the limit and is not replaced by the fallback.
    EXPECT_EQ(PublishGuards::FileNameFromTitle(QString(200, 'x'), QStringLiteral("model")).size(),
              PublishGuards::kMaxFileNameLength);
}

// A link is opened only when scheme, host and port all match the configured gallery. Letter case
// and a spelled-out default port (443 for https) make no difference, while a user name in the
// address refuses it. "gallery.example.test.evil.test" shows why the whole host is compared: a
// test for a common beginning would accept it.
TEST(PublishGuardsTest, OnlyLinksToTheConfiguredGalleryMayBeOpened)
{
    const QString gallery = QStringLiteral("https://gallery.example.test");
    const struct {
        const char* link;
        bool opened;
    } cases[] = {
        {"https://gallery.example.test/share_to_gallery/projects/7", true},
        {"HTTPS://Gallery.Example.Test/p", true},
        {"https://gallery.example.test:443/p", true},
        {"http://gallery.example.test/p", false},
        {"https://gallery.example.test:8443/p", false},
        {"https://gallery.example.test.evil.test/p", false},
        {"https://evil.test/gallery.example.test", false},
        {"https://user:pw@gallery.example.test/p", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"smb://gallery.example.test/share", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PublishGuards::IsGalleryLink(QUrl(QString::fromUtf8(c.link)), gallery), c.opened) << c.link;
    // A development gallery served over plain http keeps its own links openable.
    EXPECT_TRUE(PublishGuards::IsGalleryLink(QUrl(QStringLiteral("http://127.0.0.1:8080/p")),
                                             QStringLiteral("http://127.0.0.1:8080")));
    // Without a configured gallery no link qualifies, not even one that would match a development
    // server.
    EXPECT_FALSE(PublishGuards::IsGalleryLink(QUrl(QStringLiteral("http://127.0.0.1:8080/p")), QString()));
}

// The screenshot's file stays in a private folder of its own, whatever the
// title it is renamed after, and goes with the shooter.
TEST(ScreenShooterTest, PicturesStayInAPrivateFolder)
{
    // Declared outside the inner scope, so that the folder can still be looked for after the
    // shooter is destroyed.
    QString folder;
    {
        ScreenShooter shooter(nullptr);
        const QString first = shooter.GetFilePath();
        folder = QFileInfo(first).absolutePath();
        ASSERT_FALSE(first.isEmpty());
        EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("screenshot.png"));
        // The mask keeps just the read and write bits of group and others; an empty result means
        // that the folder is open to its owner alone.
        EXPECT_EQ(
            QFileInfo(folder).permissions()
                & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
            QFileDevice::Permissions());
        // There is no view to photograph, so the test writes the picture itself at the shooter's
        // path. SetName() then has a file to move: the old path must be gone and the new one must
        // exist in the same folder.
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::white);
        ASSERT_TRUE(picture.save(first));
        shooter.SetName(QStringLiteral("../../outside"));
        EXPECT_EQ(QFileInfo(shooter.GetFilePath()).absolutePath(), folder);
        EXPECT_FALSE(QFileInfo::exists(first));
        EXPECT_TRUE(QFileInfo::exists(shooter.GetFilePath())) << "the picture taken follows the name";
        // Without a view Capture() has to return false and must not call the callback, which would
        // record a failure.
        EXPECT_FALSE(shooter.Capture([](bool) { ADD_FAILURE() << "no capture without a view"; }));
    }
    EXPECT_FALSE(QFileInfo::exists(folder)) << "removed with the shooter";
}

TEST(ModelPackerTest, DecimationKeepsTheEstimateInsideTheBudget)
{
    // With 1000 vertices and 1000 faces the estimate is 1000 times this sum. A budget of 2000
    // needs no reduction, 500 means that half has to go (0.5), and 1000 fits exactly and stays at
    // 0.0.
    const qint64 oneFace = ModelPacker::kBytesPerVertex + ModelPacker::kBytesPerFace;
    EXPECT_EQ(ModelPacker::DecimationFor(1000, 1000, 2000 * oneFace), 0.0);
    EXPECT_DOUBLE_EQ(ModelPacker::DecimationFor(1000, 1000, 500 * oneFace), 0.5);
    EXPECT_DOUBLE_EQ(ModelPacker::DecimationFor(1000, 1000, 1000 * oneFace), 0.0);
    // Budgets over 2 GB stay budgets (no 32-bit wrap to a negative number).
    EXPECT_EQ(ModelPacker::DecimationFor(1000, 1000, qint64(4096) << 20), 0.0);
    // Without a scene there is nothing to reduce, so even a budget of one byte gives 0.0 and not
    // an extreme level.
    ModelPacker empty(nullptr);
    EXPECT_EQ(empty.EstimateDecimation(1), 0.0);
}

TEST(ModelPackerTest, WideTexturesShrinkAndTallOnesStay)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto picture = [&](const char* name, int w, int h) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        EXPECT_TRUE(image.save(folder.filePath(QString::fromUtf8(name))));
    };
    // Only the width counts against the limit. The wide picture goes from 5000 to 4096, and its
    // height follows in proportion: 3000 * 4096 / 5000 = 2457.6, rounded to 2458. The tall one is
    // 5000 high but 3000 wide, so it stays as it is.
    picture("wide.png", 5000, 3000);
    picture("tall.jpg", 3000, 5000);
    ModelPacker packer(nullptr);
    packer.DownsizeTextures(folder.path(), 4096);
    EXPECT_EQ(QImageReader(folder.filePath(QStringLiteral("wide.png"))).size(), QSize(4096, 2458));
    EXPECT_EQ(QImageReader(folder.filePath(QStringLiteral("tall.jpg"))).size(), QSize(3000, 5000));
}

TEST(ModelPackerTest, MainModeKeepsOnlyTheMainTextures)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"main-diffuse.png", "main_0.png", "main_normal.png", "other.png", "Main-x.jpg",
                             "mainly.png", "main.mtl", "other.mtl", "main.obj"})
        ASSERT_TRUE(Kvl::Services::DocumentTest::WriteBytes(folder.filePath(QString::fromUtf8(name)), "x"));
    ModelPacker packer(nullptr);
    // The first call is made outside main mode and must leave all nine files in place.
    packer.KeepMainTextures(folder.path());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 9) << "only in main mode";
    packer.SetMainMode(true);
    EXPECT_EQ(packer.GetName(), QStringLiteral("main"));
    EXPECT_EQ(packer.GetTextureSize(), ModelPacker::kMainTextureSize);
    packer.KeepMainTextures(folder.path());
    // Five of the nine stay. Gone are other.png, Main-x.jpg, mainly.png and other.mtl: beginning
    // with the letters "main" is not enough, since a dash, an underscore or a dot has to follow.
    // Material files are sorted out in the same way as the textures.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("main-diffuse.png"), QStringLiteral("main.mtl"), QStringLiteral("main.obj"),
                           QStringLiteral("main_0.png"), QStringLiteral("main_normal.png")}));
}

// Runs the event loop until `done` or about ten seconds have passed.
template<typename Done>
bool SpinUntil(Done done)
{
    // Results from the worker are delivered through the event loop of the test's thread, so
    // waiting without processing events would never see them.
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents() returns at once when nothing is queued; the short sleep keeps the loop
        // from taking a whole core while the worker runs.
        QThread::msleep(5);
    }
    // Asked once more after the loop, so a condition that came true in the last round still
    // counts.
    return done();
}

// A job that holds its worker until the test lets it go.
struct HeldJob {
    // The state is shared because the job may outlive the object that started it. The lambda holds
    // its own references, and a worker that ends late still writes to live memory.
    std::shared_ptr<std::promise<void>> release = std::make_shared<std::promise<void>>();
    std::shared_ptr<std::atomic<int>> runs = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<bool>> ended = std::make_shared<std::atomic<bool>>(false);
    GalleryPublication::Job job()
    {
        // A promise gives out its future once, so job() may be called only once for each HeldJob.
        // The shared future can be copied, and so can the lambda that holds it.
        std::shared_future<void> go = release->get_future().share();
        auto counted = runs;
        auto finished = ended;
        return [go, counted, finished](const GalleryPublicationRequest& request) {
            // Counted before the wait, so a count of one tells a test that the worker has entered
            // the job and is now held there.
            ++*counted;
            go.wait();
            GalleryPublicationResult result;
            result.published = true;
            // The title comes back as the link, which lets a test see which request was carried
            // out. `openable` is left empty, so no gallery has vouched for this link.
            result.link = QUrl(request.title);
            // Set as the job's last step before it returns, which is still before the result can
            // reach the receiver.
            finished->store(true);
            return result;
        };
    }
};

TEST(GalleryPublicationTest, OnePublicationAtATimeAndStartNeverWaits)
{
    HeldJob held;
    GalleryPublication publication(held.job());
    QObject receiver;
    int ends = 0;
    QUrl seen;
    GalleryPublicationRequest request;
    request.title = QStringLiteral("https://one.test");
    // Shared by both publications of this test, so `ends` reaches 2 with the second. It also
    // checks that the end arrives on the receiver's thread and not on the worker's.
    const auto onEnd = [&](const GalleryPublicationResult& result) {
        ++ends;
        seen = result.link;
        EXPECT_EQ(QThread::currentThread(), receiver.thread());
    };
    // Start returns while its worker is still held.
    ASSERT_TRUE(publication.Start(request, &receiver, onEnd));
    EXPECT_TRUE(publication.IsRunning());
    request.title = QStringLiteral("https://two.test");
    // The second request is refused and not queued: after the release one run is counted, and the
    // link seen belongs to the first request.
    EXPECT_FALSE(publication.Start(request, &receiver, onEnd)) << "a second Apply while the first runs";
    held.release->set_value();
    ASSERT_TRUE(SpinUntil([&] { return ends == 1; }));
    EXPECT_EQ(seen, QUrl(QStringLiteral("https://one.test")));
    EXPECT_EQ(*held.runs, 1);
    EXPECT_FALSE(publication.IsRunning());

    HeldJob again;
    GalleryPublication next(again.job());
    // Released before the start. The job already holds the future, so it passes its wait without
    // stopping.
    again.release->set_value();
    EXPECT_TRUE(next.Start(request, &receiver, onEnd));
    ASSERT_TRUE(SpinUntil([&] { return ends == 2; }));
}

TEST(GalleryPublicationTest, OwnerAndReceiverMayGoWhileTheWorkerRuns)
{
    HeldJob held;
    int ends = 0;
    {
        // Both objects are held by pointer so that they can be destroyed in the middle of the run.
        auto publication = std::make_unique<GalleryPublication>(held.job());
        auto receiver = std::make_unique<QObject>();
        ASSERT_TRUE(publication->Start(GalleryPublicationRequest(), receiver.get(),
                                       [&](const GalleryPublicationResult&) { ++ends; }));
        // The owner has to go while the job is running, not before the worker has picked it up, so
        // the test first waits for the job to be entered.
        ASSERT_TRUE(SpinUntil([&] { return *held.runs == 1; }));
        // The job is released only further down, so a destructor that waited for its worker would
        // hang here. The owner has to leave the worker to finish alone.
        publication.reset();
        receiver.reset();
    }
    held.release->set_value();
    ASSERT_TRUE(SpinUntil([&] { return held.ended->load(); }));
    // `ended` is set inside the job, slightly before the worker hands on its result. The pause
    // gives it time to do so, and processing events would then deliver a result that was not
    // dropped.
    QThread::msleep(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(ends, 0) << "the end of a gone panel is dropped";
}

TEST(GalleryPublicationTest, TagsAreSplitAtCommasAsTyped)
{
    // Empty parts are dropped and spaces are kept: "a, b,,c," gives "a", " b" and "c".
    EXPECT_EQ(GalleryPublication::SplitTags(QStringLiteral("a, b,,c,")),
              (QStringList{QStringLiteral("a"), QStringLiteral(" b"), QStringLiteral("c")}));
    EXPECT_TRUE(GalleryPublication::SplitTags(QString()).isEmpty());
}

QLineEdit* TitleEdit(PublishToGalleryFlyout& panel)
{
    return panel.findChild<QLineEdit*>(QStringLiteral("lineEdit_projecttitle"));
}

// Closes every task dialog shown while it lives, keeping its texts.
class DialogCloser {
public:
    // The timer also runs inside a dialog's own event loop, so a dialog that holds up its caller
    // is still closed. It has to be created before the dialog can appear.
    DialogCloser()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<Kvl::UiBase::TaskDialog*>(widget);
                if (!dialog || !dialog->isVisible())
                    continue;
                QStringList texts;
                for (const QLabel* label : dialog->findChildren<QLabel*>()) {
                    if (!label->text().isEmpty())
                        texts << label->text();
                }
                seen << texts.join(QLatin1Char('|'));
                // Questions are closed the same way as messages, without a "Yes". A panel that
                // asks about the gallery's terms therefore takes this as a refusal.
                dialog->on_closebutton_clicked();
            }
        });
        m_timer.start();
    }
    QStringList seen;

private:
    QTimer m_timer;
};

// Stands in for the question to the gallery, so each possible answer can be tried without a
// server. The answer is copied into the lambda, which may be called after this function has
// returned.
GalleryPublication::TermsQuery Answer(GalleryPublication::ETermsAnswer answer)
{
    return [answer] { return answer; };
}

// A panel signed in without a server, whose gallery has accepted terms.
std::unique_ptr<PublishToGalleryFlyout> HeldPanel(HeldJob& held)
{
    // The panel has no scene. That is enough here because the held job takes the place of packing
    // and sending and never looks at one.
    auto panel = std::make_unique<PublishToGalleryFlyout>(
        nullptr, std::make_unique<GalleryPublication>(held.job(), Answer(GalleryPublication::ETermsAnswer_Accepted)));
    panel->SetSignInStep([] { return true; });
    return panel;
}

TEST(PublishToGalleryFlyoutTest, ApplyStartsOnePublicationAndTheButtonFollowsTheTitle)
{
    DialogCloser dialogs;
    HeldJob held;
    auto panel = HeldPanel(held);
    QSignalSpy title(panel.get(), &PublishToGalleryFlyout::HaveProjectTitle);
    QSignalSpy started(panel.get(), &PublishToGalleryFlyout::PublishInitiated);
    QSignalSpy ended(panel.get(), &PublishToGalleryFlyout::PublishCompleted);
    panel->resize(256, 444);
    panel->show();
    // The spy was connected before show(), so it also holds the state announced when the panel
    // appears. takeLast() reads the newest state and removes it, and the next check sees what came
    // after, or what was still in the list.
    ASSERT_FALSE(title.isEmpty());
    EXPECT_FALSE(title.takeLast().at(0).toBool()) << "no title yet";
    QTest::keyClicks(TitleEdit(*panel), QStringLiteral("https://vase.test"));
    EXPECT_TRUE(title.takeLast().at(0).toBool());
    EXPECT_EQ(panel->Request().categoryId, 1);

    const QString pictures = QStringLiteral(KVL_ARTIFACT_DIR);
    ASSERT_TRUE(QDir().mkpath(pictures));
    EXPECT_TRUE(panel->grab().save(pictures + QStringLiteral("/publish_to_gallery_flyout.png")));

    panel->OnApplyChanges();
    // Waiting for the job itself, and not just for the signal, makes sure that the second Apply
    // below meets a publication that is really running.
    ASSERT_TRUE(SpinUntil([&] { return *held.runs == 1; }));
    EXPECT_EQ(started.size(), 1);
    EXPECT_FALSE(title.takeLast().at(0).toBool()) << "Apply is off while publishing";
    panel->OnApplyChanges();
    EXPECT_EQ(started.size(), 1) << "a second Apply while the first runs starts nothing";
    held.release->set_value();
    ASSERT_TRUE(SpinUntil([&] { return ended.size() == 1; }));
    EXPECT_TRUE(ended.at(0).at(0).toBool());
    EXPECT_EQ(*held.runs, 1);
    // The held job fills `link` but not `openable`, and the panel must not open a link on the
    // strength of `link` alone.
    EXPECT_TRUE(panel->LastResult().openable.isEmpty());
    EXPECT_FALSE(panel->OpenPublishedLink()) << "nothing the gallery vouched for";
    ASSERT_TRUE(SpinUntil([&] { return !dialogs.seen.isEmpty(); }));
    // Compared as a whole: the success message holds this one sentence and no further text.
    EXPECT_EQ(dialogs.seen.first(), QStringLiteral("Model has been published successfully."))
        << "no button to launch a link that is not the gallery's";
}

// Signed out (the sign-in declined) or the gallery's terms refused or not
// known: nothing starts, and only a failed question says why.
TEST(PublishToGalleryFlyoutTest, NothingStartsWithoutASignInOrTheTerms)
{
    const struct {
        bool signedIn;
        GalleryPublication::ETermsAnswer terms;
        const char* told;
    } cases[] = {
        {false, GalleryPublication::ETermsAnswer_Accepted, ""},
        {true, GalleryPublication::ETermsAnswer_QueryFailed, "Failed to publish model.|Server connection lost."},
        {true, GalleryPublication::ETermsAnswer_NotAccepted, ""},
    };
    for (const auto& c : cases) {
        DialogCloser dialogs;
        HeldJob held;
        // Released in advance. A job started against expectation would then run through and show
        // up in the count instead of keeping its worker held.
        held.release->set_value();
        PublishToGalleryFlyout panel(nullptr, std::make_unique<GalleryPublication>(held.job(), Answer(c.terms)));
        int asked = 0;
        panel.SetSignInStep([&] {
            ++asked;
            return c.signedIn;
        });
        QSignalSpy started(&panel, &PublishToGalleryFlyout::PublishInitiated);
        QSignalSpy title(&panel, &PublishToGalleryFlyout::HaveProjectTitle);
        panel.show();
        TitleEdit(panel)->setText(QStringLiteral("Vase"));
        panel.OnApplyChanges();
        EXPECT_EQ(asked, 1);
        // A declined sign-in ends at once, while the terms answer may take a turn of the event
        // loop. Waiting for the panel to be idle covers both.
        ASSERT_TRUE(SpinUntil([&] { return !panel.IsPublishing(); }));
        // The terms question (No and Yes) is closed like the other dialogs.
        QTest::qWait(100);
        EXPECT_EQ(started.size(), 0) << c.told;
        EXPECT_EQ(*held.runs, 0) << c.told;
        // An empty `told` is contained in any text, so this line only tests the case with a
        // message. The two checks below deal with the others: one question for terms not accepted,
        // no dialog at all for a declined sign-in.
        EXPECT_EQ(dialogs.seen.join(QLatin1Char('/')).contains(QString::fromUtf8(c.told)), true)
            << dialogs.seen.join(QLatin1Char('/')).toStdString();
        if (c.terms == GalleryPublication::ETermsAnswer_NotAccepted) {
            ASSERT_EQ(dialogs.seen.size(), 1);
            EXPECT_TRUE(dialogs.seen.first().contains(QStringLiteral("Publish this model?")));
        }
        if (!c.signedIn) {
            EXPECT_TRUE(dialogs.seen.isEmpty()) << "a declined sign-in is not a failure to tell";
        }
        ASSERT_FALSE(title.isEmpty());
        EXPECT_EQ(title.last().at(0).toBool(), c.signedIn) << "Apply is offered again";
    }
}

// The viewer service's form: no gallery rows, no title, no terms question.
TEST(PublishToGalleryFlyoutTest, TheViewerFormAsksNothingAndHidesTheGalleryRows)
{
    DialogCloser dialogs;
    HeldJob held;
    held.release->set_value();
    // Shared and atomic because the query may be called on the worker's thread and is held by the
    // publication, not by this test.
    auto termsAsked = std::make_shared<std::atomic<int>>(0);
    PublishToGalleryFlyout panel(nullptr, std::make_unique<GalleryPublication>(held.job(), [termsAsked] {
                                     ++*termsAsked;
                                     return GalleryPublication::ETermsAnswer_Accepted;
                                 }));
    panel.SetSignInStep([] { return true; });
    panel.SetPublishToVyzo(true);
    panel.show();
    EXPECT_FALSE(panel.findChild<QWidget*>(QStringLiteral("gallery_frame"))->isVisible());
    EXPECT_FALSE(panel.findChild<QWidget*>(QStringLiteral("screencapture_frame"))->isVisible());
    EXPECT_TRUE(panel.Request().toViewer);
    QSignalSpy ended(&panel, &PublishToGalleryFlyout::PublishCompleted);
    // Apply is pressed with the title still empty. The viewer's form needs none, and the run
    // counted below shows that the publication went ahead.
    panel.OnApplyChanges();
    ASSERT_TRUE(SpinUntil([&] { return ended.size() == 1; }));
    EXPECT_EQ(*held.runs, 1) << "published without a title";
    EXPECT_EQ(*termsAsked, 0);
    ASSERT_TRUE(SpinUntil([&] { return !dialogs.seen.isEmpty(); }));
    EXPECT_EQ(dialogs.seen.first(), QStringLiteral("Model has been published successfully."));
}

TEST(PublishToGalleryFlyoutTest, PanelMayCloseWhileItsPublicationRuns)
{
    HeldJob held;
    auto panel = HeldPanel(held);
    panel->show();
    TitleEdit(*panel)->setText(QStringLiteral("Vase"));
    int ends = 0;
    QObject::connect(panel.get(), &PublishToGalleryFlyout::PublishCompleted, [&](bool) { ++ends; });
    panel->OnApplyChanges();
    ASSERT_TRUE(SpinUntil([&] { return *held.runs == 1; }));
    // The panel owns its publication, so both go while the job is still held. As the release comes
    // later, closing the panel must not wait for the worker.
    panel.reset();
    held.release->set_value();
    ASSERT_TRUE(SpinUntil([&] { return held.ended->load(); }));
    QThread::msleep(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(ends, 0);
}

class PackedModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_files.isValid());
        m_model = m_files.filePath(QStringLiteral("grid.qvm"));
        // A flat grid of 20 by 20 cells with two triangles each: 21 * 21 = 441 vertices and 800
        // faces. The expected sizes in the tests below follow from these numbers.
        ASSERT_TRUE(Kvl::Services::DocumentTest::WritePackage(m_model, 20));
        m_document = Kvl::Services::DocumentTest::OpenLoaded(m_model);
        ASSERT_TRUE(m_document);
    }
    void TearDown() override
    {
        // TearDown also runs after a SetUp that stopped at a failed ASSERT, when there may be no
        // document to close.
        if (m_document)
            Kvl::Services::DocumentTest::Service().closeDocument(m_document->getId());
    }
    // The scene belongs to the document. The pointer holds only as long as the document is open,
    // which here means until TearDown.
    Mavix::Graphics::QvmScene* Scene() const { return m_document->getScene(); }

    QTemporaryDir m_files;
    QString m_model;
    std::shared_ptr<Kvl::Data::KvlDocument> m_document;
};

TEST_F(PackedModelTest, HostileTitleStaysInsideAPrivateFolder)
{
    QString folder;
    {
        ModelPacker packer(Scene());
        // "../../outside" becomes "_._outside" by the same rules as in the guards' table, and the
        // zip and the OBJ inside it both carry that name.
        packer.SetName(QStringLiteral("../../outside"));
        folder = packer.Folder();
        ASSERT_FALSE(folder.isEmpty());
        // Made with mkdtemp: another user of the shared temporary folder can
        // neither have made it first nor look into it.
        EXPECT_EQ(
            QFileInfo(folder).permissions()
                & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
            QFileDevice::Permissions());
        EXPECT_NE(QFileInfo(folder).fileName(), QStringLiteral("tempExport"));

        const QPair<QString, QString> packed = packer.Pack();
        ASSERT_FALSE(packed.first.isEmpty()) << packer.LastError().toStdString();
        EXPECT_EQ(QFileInfo(packed.first).absolutePath(), folder);
        EXPECT_EQ(QFileInfo(packed.first).fileName(), QStringLiteral("_._outside.zip"));
        EXPECT_EQ(QFileInfo(packed.second).absolutePath(), folder);

        QTemporaryDir unpacked;
        ASSERT_TRUE(Utilities::Compress::UnzipFile(packed.first, unpacked.path()));
        const QString obj = unpacked.filePath(QStringLiteral("_._outside.obj"));
        ASSERT_TRUE(QFileInfo::exists(obj));
        // The second file of the pair is the mesh package. It still has all 800 faces, so a pack
        // without a tight budget loses nothing.
        EXPECT_EQ(Kvl::Services::DocumentTest::PackageFaces(packed.second), 2 * 20 * 20);
        EXPECT_FALSE(QFileInfo::exists(QDir(m_files.path()).filePath(QStringLiteral("../outside.zip"))));
    }
    // The folder and the packed files last no longer than the packer, so whoever uses the paths
    // from Pack() has to keep the packer alive until then.
    EXPECT_FALSE(QFileInfo::exists(folder)) << "removed with the packer";
}

TEST_F(PackedModelTest, ATightBudgetDecimatesBeforeTheExport)
{
    ModelPacker packer(Scene());
    packer.SetWithMeshPackage(false);
    // The packer's own estimate for the grid, worked out from its 441 vertices and 800 faces. Half
    // of it as budget gives a level of 0.5, which should leave about 400 faces; the check allows
    // 40 either way, since decimation does not hit a count exactly.
    const qint64 estimate = 21 * 21 * ModelPacker::kBytesPerVertex + 800 * ModelPacker::kBytesPerFace;
    const double level = packer.EstimateDecimation(estimate / 2);
    EXPECT_NEAR(level, 0.5, 1e-9);
    QTemporaryDir out;
    ASSERT_TRUE(packer.ExportModel(out.path(), out.path(), level)) << packer.LastError().toStdString();
    // No name was set, so the files are called "model".
    const QString obj = QDir(out.path()).filePath(QStringLiteral("model.obj"));
    Mavix::IO::ModelData data;
    std::string error;
    ASSERT_TRUE(Mavix::IO::Formats::readMesh(obj.toStdWString(), data, {}, error)) << error;
    EXPECT_NEAR(static_cast<double>(data.mesh.n_faces()), 400.0, 40.0);
    EXPECT_FALSE(QFileInfo::exists(QDir(out.path()).filePath(QStringLiteral("model.qvm")))) << "no copy asked for";
}

TEST_F(PackedModelTest, FailedExportAnswersNothingAndSaysWhy)
{
    ModelPacker packer(nullptr);
    // Without a scene the export fails. Both paths come back empty, the reason is in LastError(),
    // and no half-made zip is left in the folder.
    const QPair<QString, QString> packed = packer.Pack();
    EXPECT_TRUE(packed.first.isEmpty());
    EXPECT_TRUE(packed.second.isEmpty());
    EXPECT_TRUE(packer.LastError().contains(QStringLiteral("Export to OBJ model failed")))
        << packer.LastError().toStdString();
    EXPECT_TRUE(QDir(packer.Folder()).entryList({QStringLiteral("*.zip")}, QDir::Files).isEmpty());
}

// A textured model packed for the viewer service keeps the maps it was
// baked with: the zip, unpacked, opens in another reader with its map.
TEST(ModelPackerTest, AViewerPackKeepsTheBakedMapsOfATexturedModel)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    // All three files are copied side by side because the OBJ finds its material file, and that
    // its picture, by name.
    for (const char* name : {"textured_quad.obj", "textured_quad.mtl", "checker.png"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/") + QString::fromUtf8(name),
                                files.filePath(QString::fromUtf8(name))));
    Mavix::IO::ModelData data;
    std::string error;
    ASSERT_TRUE(Mavix::IO::Formats::readMesh(files.filePath(QStringLiteral("textured_quad.obj")).toStdWString(), data,
                                             {}, error))
        << error;
    ASSERT_FALSE(data.textures.empty());
    const QString package = files.filePath(QStringLiteral("quad.qvm"));
    // The model goes through a package and is opened as a document, because the packer works on a
    // document's scene and not on the data just read.
    ASSERT_EQ(Mavix::IO::GetMeshIOService()->writePackage(data, package.toStdWString(), {}), Mavix::IO::eMeshSaved);
    const std::shared_ptr<Kvl::Data::KvlDocument> document = Kvl::Services::DocumentTest::OpenLoaded(package);
    ASSERT_TRUE(document);

    {
        // The inner scope ends the packer before the document is closed, since the packer works on
        // the scene the document owns.
        ModelPacker packer(document->getScene());
        // Main mode gives the fixed name "main" and limits the textures to kMainTextureSize, which
        // the picture's width is compared with at the end.
        packer.SetMainMode(true);
        packer.SetWithMeshPackage(false);
        const QPair<QString, QString> packed = packer.Pack();
        ASSERT_FALSE(packed.first.isEmpty()) << packer.LastError().toStdString();
        EXPECT_EQ(QFileInfo(packed.first).fileName(), QStringLiteral("main.zip"));
        QTemporaryDir unpacked;
        ASSERT_TRUE(Utilities::Compress::UnzipFile(packed.first, unpacked.path()));
        const QStringList names = QDir(unpacked.path()).entryList(QDir::Files, QDir::Name);
        EXPECT_TRUE(names.contains(QStringLiteral("main.obj"))) << names.join(' ').toStdString();
        EXPECT_TRUE(names.contains(QStringLiteral("main.mtl"))) << names.join(' ').toStdString();
        EXPECT_TRUE(names.contains(QStringLiteral("main_normal.png"))) << names.join(' ').toStdString();

        Assimp::Importer importer;
        // The scene belongs to the importer and is valid only while the importer lives. Using a
        // different library to read the file shows that the OBJ, its material and its map fit
        // together for other readers as well.
        const aiScene* scene =
            importer.ReadFile(unpacked.filePath(QStringLiteral("main.obj")).toStdString(), aiProcess_Triangulate);
        ASSERT_NE(scene, nullptr) << importer.GetErrorString();
        ASSERT_GT(scene->mNumMeshes, 0u);
        const aiMesh* mesh = scene->mMeshes[0];
        EXPECT_TRUE(mesh->HasTextureCoords(0));
        ASSERT_LT(mesh->mMaterialIndex, scene->mNumMaterials);
        aiString map;
        ASSERT_EQ(scene->mMaterials[mesh->mMaterialIndex]->GetTexture(aiTextureType_DIFFUSE, 0, &map), AI_SUCCESS)
            << "the mesh has a diffuse map";
        // The material names its map relative to the OBJ, so the picture is looked for in the
        // unpacked folder. A name pointing back to the original files would not be found there.
        const QImage image(unpacked.filePath(QString::fromUtf8(map.C_Str())));
        ASSERT_FALSE(image.isNull()) << map.C_Str() << " is in the zip";
        EXPECT_EQ(image.width(), ModelPacker::kMainTextureSize);
    }
    Kvl::Services::DocumentTest::Service().closeDocument(document->getId());
}

TEST(GalleryPublisherTest, FilesAreListedOnceAndTheCoverKept)
{
    QTemporaryDir folder;
    const QString a = folder.filePath(QStringLiteral("a.png"));
    const QString b = folder.filePath(QStringLiteral("b.png"));
    GalleryPublisher publisher;
    EXPECT_TRUE(publisher.AddImage(a, false));
    EXPECT_TRUE(publisher.AddImage(b, true));
    // Adding a listed file again succeeds but changes nothing: it is not listed twice, and the
    // cover stays b although this call asks for a to be the cover.
    EXPECT_TRUE(publisher.AddImage(a, true)) << "already listed";
    EXPECT_EQ(publisher.Images(), (QStringList{a, b}));
    EXPECT_EQ(publisher.CoverPath(), b);
    EXPECT_EQ(publisher.GetModelSizeLimitInMB(), 42u);

    QFile big(folder.filePath(QStringLiteral("big.zip")));
    // One byte over the limit: 42 << 20 is 44,040,192 bytes. resize() sets the length without the
    // test having to write the content.
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize((qint64(42) << 20) + 1));
    big.close();
    EXPECT_FALSE(publisher.AddModel(big.fileName()));
    EXPECT_TRUE(publisher.Models().isEmpty());

    publisher.Reset();
    EXPECT_TRUE(publisher.Images().isEmpty());
    EXPECT_TRUE(publisher.CoverPath().isEmpty());
    // With nothing listed the first stage already fails, so the gallery is not needed for this
    // answer.
    EXPECT_EQ(publisher.Publish(), GalleryPublisher::EPublishResult_ImageUploadFailed) << "no picture, no cover";
}

class GalleryPublishTest : public PackedModelTest {
protected:
    void SetUp() override
    {
        PackedModelTest::SetUp();
        QString error;
        // The server is a member, so each test gets its own and starts with an empty gallery; the
        // counts of projects rely on that. ServerArguments() is virtual and is called here, not in
        // the constructor, so a derived fixture can change how the server is started.
        ASSERT_TRUE(m_server.Start(ServerArguments(), error)) << error.toStdString();
        Gallery::SetAddressesForTesting(m_server.server.BaseUrl(), m_server.server.BaseUrl());
        ASSERT_TRUE(m_server.SignIn(m_server.server.account));
    }
    void TearDown() override
    {
        Gallery::SetAddressesForTesting(QString(), QString());
        // The web services are one object for the whole process, so the sign-in made in SetUp has
        // to be cleared or it would carry over to the next test.
        Ostrel::WebServices::WebServicesManager::GetInstance().ResetForTesting();
        PackedModelTest::TearDown();
    }
    virtual QStringList ServerArguments() const { return {}; }
    QString Picture(const QString& name)
    {
        QImage image(64, 36, QImage::Format_RGB32);
        image.fill(Qt::white);
        const QString path = m_files.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    Kvl::Services::Test::PhotoSceneServer m_server;
};

TEST_F(GalleryPublishTest, PackedModelAppearsInTheGallery)
{
    ModelPacker packer(Scene());
    // The slash is replaced in the file names only. The project's title is set separately below
    // and reaches the gallery as typed.
    packer.SetName(QStringLiteral("Grid / tiles"));
    const QPair<QString, QString> packed = packer.Pack();
    ASSERT_FALSE(packed.first.isEmpty()) << packer.LastError().toStdString();

    GalleryPublisher publisher;
    bool accepted = false;
    // Two answers in one call: the return value says whether the question could be put, `accepted`
    // what the answer was.
    ASSERT_TRUE(publisher.HasUserAcceptedTermsOfUse(accepted));
    EXPECT_TRUE(accepted);
    ASSERT_TRUE(publisher.AddModel(packed.first));
    ASSERT_TRUE(publisher.AddModel(packed.second));
    ASSERT_TRUE(publisher.AddImage(Picture(QStringLiteral("side.png")), false));
    ASSERT_TRUE(publisher.AddImage(Picture(QStringLiteral("cover.png")), true));
    // A reference to the publisher's own record, filled in place before Publish(). isSet has to be
    // true: with an unset record no project is created, as the test of the failed stages shows.
    Gallery::ProjectInfo& info = publisher.GetProjectInfo();
    info.title = QStringLiteral("Grid / tiles");
    info.description = QStringLiteral("A flat grid");
    info.categoryId = 9;
    info.tags = QStringList{QStringLiteral("grid"), QStringLiteral(" flat")};
    info.isSet = true;
    ASSERT_EQ(publisher.Publish(), GalleryPublisher::EPublishResult_Published);
    const QString address = publisher.GetProjectUrl();
    EXPECT_TRUE(PublishGuards::IsGalleryLink(QUrl(address), Gallery::GetBaseUrl())) << address.toStdString();

    Gallery gallery;
    const QList<Gallery::ProjectLink> projects = gallery.GetExistingProjects();
    ASSERT_EQ(projects.size(), 1);
    EXPECT_EQ(projects[0].url, address);
    EXPECT_EQ(projects[0].info.title, QStringLiteral("Grid / tiles"));
    EXPECT_EQ(projects[0].info.categoryId, 9);
    EXPECT_EQ(projects[0].info.tags, (QStringList{QStringLiteral("grid"), QStringLiteral(" flat")}));
}

TEST_F(GalleryPublishTest, FailedStagesAreTold)
{
    GalleryPublisher missingPicture;
    // AddImage() does not look whether the file exists; that shows only when Publish() tries to
    // send it. AddModel() takes a path without a file in the same way, further down.
    ASSERT_TRUE(missingPicture.AddImage(m_files.filePath(QStringLiteral("gone.png")), true));
    EXPECT_EQ(missingPicture.Publish(), GalleryPublisher::EPublishResult_ImageUploadFailed);

    // Pictures go first, then models, then the project's record. Each publisher here passes the
    // stages before its own, so the result names the one that failed. The last has no model at
    // all, which does not stop it at the model stage.
    GalleryPublisher missingModel;
    ASSERT_TRUE(missingModel.AddImage(Picture(QStringLiteral("c.png")), true));
    ASSERT_TRUE(missingModel.AddModel(m_files.filePath(QStringLiteral("gone.zip"))));
    EXPECT_EQ(missingModel.Publish(), GalleryPublisher::EPublishResult_ModelUploadFailed);

    GalleryPublisher untitled;
    ASSERT_TRUE(untitled.AddImage(Picture(QStringLiteral("d.png")), true));
    EXPECT_EQ(untitled.Publish(), GalleryPublisher::EPublishResult_ProjectNotCreated) << "an unset record";
    EXPECT_TRUE(untitled.GetProjectUrl().isEmpty());
}

TEST_F(GalleryPublishTest, PublicationOnItsWorkerEndsInTheGallery)
{
    GalleryPublicationRequest request;
    // The worker reads this scene while the test waits, so the document has to stay open until the
    // end is reported.
    request.scene = Scene();
    request.title = QStringLiteral("../Tiles: the grid");
    request.description = QStringLiteral("Twenty by twenty");
    request.categoryId = 3;
    request.tags = QStringLiteral("grid, tiles");
    request.allowDownload = true;
    request.coverPath = Picture(QStringLiteral("screenshot.png"));

    GalleryPublication publication;
    QObject receiver;
    // Serves as result and flag in one: it stays null until the callback has run, and that is what
    // the wait below looks at.
    std::unique_ptr<GalleryPublicationResult> ended;
    ASSERT_TRUE(publication.Start(request, &receiver, [&](const GalleryPublicationResult& result) {
        ended = std::make_unique<GalleryPublicationResult>(result);
    }));
    ASSERT_TRUE(SpinUntil([&] { return ended != nullptr; }));
    ASSERT_TRUE(ended->published) << ended->error.toStdString() << " " << ended->details.toStdString();
    EXPECT_EQ(ended->openable, ended->link) << "a link to the configured gallery";
    // The title would give the cover another file name. The caller's file must be neither renamed
    // nor moved for that, and no picture named after the title may appear outside the folder.
    EXPECT_TRUE(QFileInfo::exists(request.coverPath)) << "the caller's picture is left where it was";
    EXPECT_FALSE(QFileInfo::exists(m_files.filePath(QStringLiteral("../Tiles_ the grid.png"))));

    Gallery gallery;
    const QList<Gallery::ProjectLink> projects = gallery.GetExistingProjects();
    ASSERT_EQ(projects.size(), 1);
    EXPECT_EQ(QUrl(projects[0].url), ended->link);
    EXPECT_EQ(projects[0].info.title, request.title);
    EXPECT_EQ(projects[0].info.description, request.description);
    EXPECT_EQ(projects[0].info.categoryId, 3);
    EXPECT_EQ(projects[0].info.tags, (QStringList{QStringLiteral("grid"), QStringLiteral(" tiles")}));
    EXPECT_FALSE(projects[0].imageUrl.isEmpty());
}

TEST_F(GalleryPublishTest, PublicationWithoutAModelSaysWhy)
{
    GalleryPublicationRequest request;
    request.title = QStringLiteral("Nothing");
    // Run() does the whole work in the calling thread, so the result is there on return and no
    // event loop is needed.
    const GalleryPublicationResult result = GalleryPublication::Run(request);
    EXPECT_FALSE(result.published);
    EXPECT_EQ(result.error, QStringLiteral("Failed to prepare model for publish."));
    EXPECT_EQ(result.details, QStringLiteral("Error occurred during decimating and compressing model."));
    EXPECT_TRUE(result.openable.isEmpty());

    // No cover: the gallery's image stage fails and is named.
    request.scene = Scene();
    // Now the model can be packed, but coverPath is still empty. The failure moves on to the image
    // stage, and since that comes before the record, the gallery stays empty.
    const GalleryPublicationResult uncovered = GalleryPublication::Run(request);
    EXPECT_FALSE(uncovered.published);
    EXPECT_EQ(uncovered.details, QStringLiteral("Error occurred when uploading images to gallery."));
    Gallery gallery;
    EXPECT_TRUE(gallery.GetExistingProjects().isEmpty());
}

TEST_F(GalleryPublishTest, PanelPublishesTheOpenModelToTheGallery)
{
    DialogCloser dialogs;
    // Built with the scene alone, the panel uses its real publication, so packing, sending and the
    // gallery's answer all take part. Only the sign-in step is replaced, as SetUp has already
    // signed in.
    PublishToGalleryFlyout panel(Scene());
    panel.SetSignInStep([] { return true; });
    QSignalSpy ended(&panel, &PublishToGalleryFlyout::PublishCompleted);
    panel.show();
    const QString picture = Picture(QStringLiteral("view.png"));
    panel.SetCoverPicture(picture);
    TitleEdit(panel)->setText(QStringLiteral("Grid from the panel"));
    panel.OnApplyChanges();
    // The cover was taken when Apply was pressed: the picture may go now.
    ASSERT_TRUE(QFile::remove(picture));
    ASSERT_TRUE(SpinUntil([&] { return ended.size() == 1; }));
    ASSERT_TRUE(ended.at(0).at(0).toBool()) << panel.LastResult().details.toStdString();
    EXPECT_FALSE(panel.LastResult().openable.isEmpty());

    Gallery gallery;
    const QList<Gallery::ProjectLink> projects = gallery.GetExistingProjects();
    ASSERT_EQ(projects.size(), 1);
    EXPECT_EQ(projects[0].info.title, QStringLiteral("Grid from the panel"));
    EXPECT_EQ(QUrl(projects[0].url), panel.LastResult().link);
    // The link opened is the project's, signed for the browser.
    EXPECT_EQ(panel.LastResult().openable.adjusted(QUrl::RemoveQuery), panel.LastResult().link);
    // The picture was deleted right after Apply, so a cover in the gallery shows that the panel
    // had made its own copy by then.
    EXPECT_FALSE(projects[0].imageUrl.isEmpty());
    ASSERT_TRUE(SpinUntil([&] { return !dialogs.seen.isEmpty(); }));
    EXPECT_TRUE(dialogs.seen.first().startsWith(QStringLiteral("Model has been published successfully.")));
}

// Every upload held back for two seconds by the server, so that a cancel
// lands while one runs; the packer's files go to a temporary folder of the test's own.
class SlowGalleryTest : public GalleryPublishTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temporary.isValid());
        // Changed before the base class sets up, so that temporary folders made from then on land
        // in m_temporary. m_files was already created with the fixture and lies elsewhere, so it
        // does not show up in LeftInTemporary().
        m_savedTemporary = qgetenv("TMPDIR");
        qputenv("TMPDIR", m_temporary.path().toLocal8Bit());
        GalleryPublishTest::SetUp();
    }
    void TearDown() override
    {
        GalleryPublishTest::TearDown();
        qputenv("TMPDIR", m_savedTemporary);
    }
    QStringList ServerArguments() const override
    {
        return {QStringLiteral("--fault"), QStringLiteral("/share_to_gallery/upload=slow")};
    }
    QStringList LeftInTemporary() const
    {
        // Hidden entries are listed too, so a leftover whose name begins with a dot does not go
        // unnoticed.
        return QDir(m_temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir m_temporary;
    QByteArray m_savedTemporary;
};

// The publisher's cancel from another thread ends the upload it is waiting
// for at once, and nothing later is sent: no project comes of it.
TEST_F(SlowGalleryTest, CancelEndsTheRunningUploadAndCreatesNothing)
{
    GalleryPublisher publisher;
    ASSERT_TRUE(publisher.AddImage(Picture(QStringLiteral("cover.png")), true));
    Gallery::ProjectInfo& info = publisher.GetProjectInfo();
    info.title = QStringLiteral("Never");
    info.isSet = true;
    // launch::async gives the publisher a thread of its own at once. The future is declared after
    // the publisher and destroyed before it, and its destructor waits for that thread, so the
    // reference stays valid even when an ASSERT leaves the test early.
    std::future<int> published = std::async(std::launch::async, [&publisher] { return publisher.Publish(); });
    ASSERT_EQ(published.wait_for(std::chrono::milliseconds(600)), std::future_status::timeout) << "the upload is held";
    QElapsedTimer clock;
    clock.start();
    publisher.Cancel();
    ASSERT_EQ(published.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    // After 600 ms of a two-second hold about 1.4 seconds would remain. Less than one second
    // therefore shows that the cancel broke off the upload and did not wait for its answer.
    EXPECT_LT(clock.elapsed(), 1000) << "not the held answer's end";
    EXPECT_EQ(published.get(), GalleryPublisher::EPublishResult_Cancelled);
    // A cancelled publisher stays cancelled and sends nothing more. A new attempt needs a new
    // publisher.
    EXPECT_EQ(publisher.Publish(), GalleryPublisher::EPublishResult_Cancelled) << "a cancel is not undone";
    Gallery gallery;
    EXPECT_TRUE(gallery.GetExistingProjects().isEmpty());
}

// The panel's cancel during the upload: the publication ends promptly as a
// cancel (told as such, not as an error), its worker and files are gone, the
// gallery holds nothing, and the next Apply publishes.
TEST_F(SlowGalleryTest, PanelCancelEndsThePublicationAndTheNextOneWorks)
{
    DialogCloser dialogs;
    PublishToGalleryFlyout panel(Scene());
    panel.SetSignInStep([] { return true; });
    QSignalSpy started(&panel, &PublishToGalleryFlyout::PublishInitiated);
    QSignalSpy ended(&panel, &PublishToGalleryFlyout::PublishCompleted);
    panel.show();
    panel.SetCoverPicture(Picture(QStringLiteral("view.png")));
    TitleEdit(panel)->setText(QStringLiteral("Cancelled grid"));
    panel.OnApplyChanges();
    ASSERT_TRUE(SpinUntil([&] { return started.size() == 1; }));
    // Packing the small grid is quick; the first upload is then held by the server.
    QElapsedTimer clock;
    clock.start();
    // About 800 ms of running events carries the publication through packing and into the held
    // upload. At least roughly 1.2 seconds of the hold are then left, so the limit of one second
    // below tells a prompt cancel from one that waited.
    while (clock.elapsed() < 800)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(ended.isEmpty());
    clock.restart();
    panel.CancelPublication();
    ASSERT_TRUE(SpinUntil([&] { return ended.size() == 1; }));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_FALSE(ended.at(0).at(0).toBool());
    EXPECT_TRUE(panel.LastResult().cancelled);
    // A cancel is marked by its own flag, with the error left empty, and that is how the panel
    // knows to show "Publication cancelled." and not a failure.
    EXPECT_TRUE(panel.LastResult().error.isEmpty());
    EXPECT_FALSE(panel.IsPublishing()) << "the worker has ended";
    ASSERT_TRUE(SpinUntil([&] { return !dialogs.seen.isEmpty(); }));
    EXPECT_TRUE(dialogs.seen.first().startsWith(QStringLiteral("Publication cancelled.")))
        << dialogs.seen.first().toStdString();
    // The packer's folder has to be gone by now as well, so a cancel leaves no packed model
    // behind.
    EXPECT_TRUE(LeftInTemporary().isEmpty()) << LeftInTemporary().join(QLatin1Char(' ')).toStdString();
    {
        Gallery gallery;
        EXPECT_TRUE(gallery.GetExistingProjects().isEmpty());
    }

    dialogs.seen.clear();
    // The same panel is used again with its title and cover still set. A cancel ends one
    // publication, not the panel, in contrast to the publisher, which stays cancelled. The uploads
    // are held this time too, and all of them have to fit into the ten seconds SpinUntil allows.
    panel.OnApplyChanges();
    ASSERT_TRUE(SpinUntil([&] { return ended.size() == 2; }));
    EXPECT_TRUE(ended.at(1).at(0).toBool()) << panel.LastResult().details.toStdString();
    EXPECT_FALSE(panel.LastResult().cancelled);
    Gallery gallery;
    const QList<Gallery::ProjectLink> projects = gallery.GetExistingProjects();
    // A single project, although Apply was pressed twice with the same title: the cancelled
    // attempt left none behind.
    ASSERT_EQ(projects.size(), 1);
    EXPECT_EQ(projects[0].info.title, QStringLiteral("Cancelled grid"));
}

} // namespace
} // namespace Kvl::AppEdit::Test
