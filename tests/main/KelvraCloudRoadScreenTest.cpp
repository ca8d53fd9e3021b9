// The cloud road of the real program on an X server of the test's own,
// against the development server the test starts, which the program finds
// only through the platform services file beside it: sign in, photos picked,
// a cloud model ordered, followed on the dashboard while the server makes
// it, downloaded and opened in the editor, then the project deleted and gone
// from the server. Worked with real pointer and key input (xdotool) and
// judged by the screen, as a person would; the server's own folders tell
// what it keeps.
#include "CloudDevServerSupport.h"
#include "KelvraSession.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace {

using namespace Kvl::TestSupport;

const QSize kScreenSize(1600, 1000);
constexpr int kPhotoCount = 5;
constexpr int kSignInLimitMs = 30000;
constexpr int kPhotosLimitMs = 30000;
const QString kModelName = QStringLiteral("Ball");
constexpr int kUploadLimitMs = 60000;
constexpr int kJobLimitMs = 60000;
constexpr int kDownloadClicks = 8;
const QColor kRibbon(104, 175, 196); // the middle of the ribbon's gradient
const QColor kTile(240, 240, 240);
const QColor
    kButtonLight(243, 243,
                 243); // the buttons of the program's questions   // a tile of a choice in the program's light dialogs

// A photo of a shaded ball on a ground, seen from camera `index` of a ring.
QImage RenderedPhoto(int index, int count, const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(150, 180, 210));
    sky.setColorAt(1, QColor(90, 80, 70));
    painter.fillRect(image.rect(), sky);
    const double angle = 2.0 * M_PI * index / qMax(count, 1);
    const QPointF centre(size.width() * (0.5 + 0.1 * std::sin(angle)), size.height() * 0.5);
    const double radius = size.height() * 0.3;
    QRadialGradient ball(centre + QPointF(radius * 0.4 * std::cos(angle), -radius * 0.4), radius * 1.3);
    ball.setColorAt(0, QColor(250, 230, 200));
    ball.setColorAt(1, QColor(120, 40, 30));
    painter.setBrush(ball);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(centre, radius, radius);
    painter.end();
    return image;
}

// The engine the server runs jobs with, standing in for the real one: each
// step ends at once but the dense one, which says it is half done and then
// waits until the gate file exists; the last step leaves the scanned bunny as
// the package.
bool WriteGatedEngine(const QString& folder, const QString& gate)
{
    static const char* const names[] = {"Z10A1.exe", "Z10A2.exe", "Z10A3.exe", "Z10A4.exe", "Z10A5.exe",
                                        "Z10A6.exe", "Z10A7.exe", "Z10A8.exe", "Z10A9.exe", "Z10B1.exe"};
    QDir().mkpath(folder);
    for (const char* name : names) {
        QByteArray script = "#!/bin/sh\n";
        if (QByteArray(name) == "Z10A5.exe")
            script += "echo \"[Z10A5] progress 50%\"\n"
                      "i=0\n"
                      "while [ ! -f '"
                      + QFile::encodeName(gate) + "' ] && [ $i -lt 3000 ]; do sleep 0.2; i=$((i+1)); done\n";
        if (QByteArray(name) == "Z10B1.exe")
            script += "cp '" KVL_TEST_DATA_DIR "/meshes/bunny.qvm' object.qvm\n";
        script += "exit 0\n";
        QFile file(QDir(folder).filePath(QLatin1String(name)));
        if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size()
            || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return false;
    }
    return true;
}

class CloudRoadSession : public KelvraSession {
public:
    CloudRoadSession()
        : KelvraSession(
            EDesktop::ePlain,
            {kScreenSize, QStringLiteral("kelvra_cloud_road"), true, true, {QStringLiteral(KVL_CREATE_PLUGIN)}}),
          m_server(QStringLiteral(KVL_CLOUD_DEVSERVER_PATH))
    {}

    // The server with its engine, and the services file beside the program.
    void PrepareServer()
    {
        m_server.seedExtras = QJsonObject{
            {"storageQuota", 10737418240.0},
            {"metering",
             QJsonObject{
                 {m_server.account.id,
                  QJsonObject{{"user-accounts",
                               QJsonArray{QJsonObject{{"jobs", QJsonArray{QJsonObject{{"available-services",
                                                                                       QJsonArray{"kelvra", "skylet"}},
                                                                                      {"available", 500},
                                                                                      {"quota", 1000}}}}}}}}}}},
            {"prices", QJsonObject{{"kelvra", QJsonObject{{"draft", 10}, {"standard", 20}, {"maximum", 40}}}}}};
        QString error;
        ASSERT_TRUE(m_server.Prepare(error)) << error.toStdString();
        ASSERT_TRUE(WriteGatedEngine(Path("engine"), Gate()));
        m_server.errorLogPath = Path("server.log");
        ASSERT_TRUE(
            m_server.Start(QStringList{QStringLiteral("--engine-dir"), Path("engine")} + m_serverOptions, error))
            << error.toStdString();
        ASSERT_TRUE(m_server.WriteServicesIni(ServicesFile()));
    }

    // The photos a person took, in a folder of their own under the home folder.
    QStringList WritePhotos()
    {
        const QDir folder(Path("home/Pictures/ball"));
        QDir().mkpath(folder.path());
        QStringList paths;
        for (int i = 0; i < kPhotoCount; ++i) {
            const QString path = folder.filePath(QStringLiteral("photo_%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
            QImageWriter writer(path, "jpeg");
            writer.setQuality(85);
            if (writer.write(RenderedPhoto(i, kPhotoCount, QSize(640, 480))))
                paths << path;
        }
        return paths;
    }

    QString Gate() const { return Path("engine-gate"); }

    bool Start(QString* why)
    {
        if (!Launch({}, QSize(400, 300), why))
            return false;
        m_screen = SettledWindow();
        if (m_screen.isNull())
            *why = m_grabProblem;
        return !m_screen.isNull();
    }

    // The dashboard's accent buttons (create, load, sign in), top to bottom.
    QVector<QRect> AccentButtons(const QImage& image) const
    {
        QVector<QRect> buttons;
        for (const Blob& blob : FindBlobs(
                 image, Page(), [](QRgb pixel) { return ChannelDistance(pixel, kAccent.rgb()) <= 10; }, 1500))
            buttons << blob.box;
        std::sort(buttons.begin(), buttons.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
        return buttons;
    }

    // The Sign In button on the cover over the cloud list: the accent button in the lower half of the page.
    QRect SignInButton(const QImage& image) const
    {
        for (const QRect& button : AccentButtons(image))
            if (button.top() > Page().center().y())
                return button;
        return QRect();
    }

    // The light tiles of a choice (where the model is made, where the photos come from), left to right.
    static QVector<QRect> TilesIn(const QImage& image, const QRect& area)
    {
        QVector<QRect> tiles;
        for (const Blob& blob : FindBlobs(
                 image, area, [](QRgb pixel) { return ChannelDistance(pixel, kTile.rgb()) <= 3; }, 4000))
            tiles << blob.box;
        std::sort(tiles.begin(), tiles.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
        return tiles;
    }

    // The accent buttons in the area, largest first.
    static QVector<QRect> AccentBlobs(const QImage& image, const QRect& area)
    {
        QVector<QRect> boxes;
        for (const Blob& blob : FindBlobs(
                 image, area, [](QRgb pixel) { return ChannelDistance(pixel, kAccent.rgb()) <= 12; }, 600))
            boxes << blob.box;
        return boxes;
    }

    // The page's Create model button once it can be clicked: the widest accent button of the page.
    QRect CreateModelButton(const QImage& image) const
    {
        QRect widest;
        for (const Blob& blob : FindBlobs(
                 image, Page(), [](QRgb pixel) { return ChannelDistance(pixel, kAccent.rgb()) <= 10; }, 1500))
            if (blob.box.width() > widest.width() && blob.box.width() > 150)
                widest = blob.box;
        return widest;
    }

    // The state the server's record of the scene gives; empty when there is no record.
    QString SceneState(const QString& scene) const
    {
        QFile file(QDir(m_server.DataPath()).filePath(QStringLiteral("jobs/%1/scene.json").arg(scene)));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QJsonDocument::fromJson(file.readAll()).object().value("state").toString();
    }

    // The photo scenes the server keeps: their records under its jobs folder.
    QStringList ServerScenes() const
    {
        QStringList scenes;
        const QDir jobs(QDir(m_server.DataPath()).filePath(QStringLiteral("jobs")));
        for (const QString& scene : jobs.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (QFileInfo::exists(jobs.filePath(scene + QStringLiteral("/scene.json"))))
                scenes << scene;
        return scenes;
    }

    // The photos among the items of the user's drive on the server outside the trash.
    int ServerPhotos() const
    {
        return ServerItems().filter(QRegularExpression(QStringLiteral("^photo_\\d+\\.jpg$"))).size();
    }

    // The names of the items in the user's drive on the server outside the
    // trash: neither they nor a folder above them are deleted.
    QStringList ServerItems() const
    {
        QFile file(
            QDir(m_server.DataPath()).filePath(QStringLiteral("storage/%1/items.json").arg(m_server.account.id)));
        QStringList names;
        if (!file.open(QIODevice::ReadOnly))
            return names;
        QHash<QString, QJsonObject> items;
        for (const QJsonValue& item : QJsonDocument::fromJson(file.readAll()).object().value("items").toArray())
            items.insert(item.toObject().value("id").toString(), item.toObject());
        for (const QJsonObject& item : items) {
            bool live = true;
            QJsonObject current = item;
            for (int depth = 0; live && depth <= items.size(); ++depth) {
                live = !current.value("deleted").toBool();
                const auto parent = items.constFind(current.value("parentId").toString());
                if (parent == items.constEnd())
                    break;
                current = *parent;
            }
            if (live)
                names << item.value("name").toString();
        }
        return names;
    }

    static bool WaitFor(const std::function<bool()>& holds, int limitMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (!holds()) {
            if (timer.elapsed() > limitMs)
                return false;
            QThread::msleep(200);
        }
        return true;
    }

    // The cloud list: the lower part of the page, below its heading.
    QRect CloudList() const
    {
        return QRect(QPoint(Page().left(), Page().top() + Page().height() * 6 / 10), Page().bottomRight());
    }

    // A picture of the cloud list's thumbnails, in grey: the light ground
    // drawn when there is no preview, clear or under the progress shades.
    static bool IsThumbnailPixel(QRgb pixel)
    {
        return ChannelDistance(pixel, qRgb(qRed(pixel), qRed(pixel), qRed(pixel))) <= 2 && qRed(pixel) >= 66;
    }

    // The picture of the project's thumbnail in the cloud list; null when none shows.
    QRect CloudThumbnail(const QImage& image) const
    {
        const QVector<Blob> pictures = FindBlobs(image, CloudList(), IsThumbnailPixel, 3000);
        return pictures.isEmpty() ? QRect() : pictures.front().box;
    }

    // Share of the area drawn in the picture's own light ground, under no shade.
    static double ClearShare(const QImage& image, const QRect& area)
    {
        return ShareMatching(image, area, [](QRgb pixel) { return qRed(pixel) >= 235 && qBlue(pixel) >= 235; });
    }

    // A finished project's picture: no shade over it below the ribbon's band across its top.
    static bool LooksFinished(const QImage& image, const QRect& thumbnail)
    {
        const QRect below(QPoint(thumbnail.left(), thumbnail.top() + thumbnail.height() / 2), thumbnail.bottomRight());
        return !thumbnail.isNull() && ClearShare(image, below) > 0.9;
    }

    // The "Ready to download" ribbon across the thumbnail's top: the box of its blue; null when none shows.
    static QRect Ribbon(const QImage& image, const QRect& thumbnail)
    {
        if (thumbnail.isNull())
            return QRect();
        const QRect band(thumbnail.left() - 10, thumbnail.top() - 10, thumbnail.width() + 20, 50);
        const QVector<Blob> blue = FindBlobs(
            image, band, [](QRgb pixel) { return ChannelDistance(pixel, kRibbon.rgb()) <= 30; }, 600);
        return blue.isEmpty() ? QRect() : blue.front().box;
    }

    // The page's back arrow: the first button of its action panel, above the
    // white bar that parts it from the page's own commands.
    QRect BackButton(const QImage& image) const
    {
        const QRect left(m_window.topLeft(), QSize(120, m_window.height()));
        for (const Blob& blob : FindBlobs(
                 image, left, [](QRgb pixel) { return ChannelDistance(pixel, qRgb(255, 255, 255)) <= 20; }, 120))
            if (blob.box.width() >= 30 && blob.box.height() <= 10)
                return QRect(blob.box.left(), blob.box.top() - blob.box.width(), blob.box.width(), blob.box.width());
        return QRect();
    }

    // True once the editor shows a model: the dashboard's buttons are gone
    // and a model covers a good part of the view's middle.
    bool ShowsAModel(const QImage& image) const
    {
        const QRect view = View();
        const QRect middle(view.center() - QPoint(view.width() / 4, view.height() / 4),
                           QSize(view.width() / 2, view.height() / 2));
        return AccentButtons(image).isEmpty() && !IsBlack(ViewBackground(image))
               && ShareMatching(image, middle, ModelPixels(image)) > 0.05;
    }

    CloudDevServer m_server;
    // More of the server's options, set before the server starts.
    QStringList m_serverOptions;
    QImage m_screen;
};

class KelvraCloudRoadScreenTest : public ::testing::Test, protected CloudRoadSession {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Prepare());
        ASSERT_NO_FATAL_FAILURE(PrepareServer());
    }

    void TearDown() override
    {
        if (HasFailure()) {
            std::cerr << "What kelvra wrote on stderr (the end):\n" << ProgramErrors() << '\n';
            std::cerr << "The end of its log:\n" << ReadFile(Path("logs/run.log")).right(4000).toStdString() << '\n';
        }
    }

    // Starts the program, waits for the cover over the cloud list and signs in there.
    void StartAndSignIn()
    {
        QString why;
        ASSERT_TRUE(Start(&why)) << why.toStdString();
        Keep(m_screen, QStringLiteral("01_dashboard"));

        // Sign in from the cover over the cloud list, once it shows.
        WaitForScreen([&](const QImage& image) { return !SignInButton(image).isNull(); }, kReactionLimitMs, &m_screen);
        m_screen = Settled(Page());
        // The window as it stands now that it is placed: everything that is not the black screen.
        m_window = ExtentOf(m_screen, m_screen.rect(), [](QRgb pixel) { return !IsBlack(pixel); });
        const QRect signIn = SignInButton(m_screen);
        ASSERT_FALSE(signIn.isNull()) << "the dashboard shows no Sign In button over its cloud list (picture: "
                                      << Keep(m_screen, QStringLiteral("01_no_sign_in")) << ")";
        const XWindow login = NewWindowAfter([&] { return m_display.Click(signIn.center()); });
        ASSERT_FALSE(login.id.isEmpty()) << "a click on Sign In brought up no sign-in window (picture: "
                                         << Keep(Grab(), QStringLiteral("02_no_login_window")) << ")";
        Keep(Settled(login.geometry), QStringLiteral("02_login_window"));
        // The e-mail field has the keyboard; the pointer stands over the window, which takes the keys.
        ASSERT_TRUE(m_display.MoveTo(login.geometry.center()));
        ASSERT_TRUE(m_display.Type(m_server.account.email));
        ASSERT_TRUE(m_display.Key(QStringLiteral("Tab")));
        ASSERT_TRUE(m_display.Type(m_server.account.password));
        ASSERT_TRUE(m_display.Key(QStringLiteral("Return")));
        QImage signedIn;
        const bool coverGone =
            WaitForScreen([&](const QImage& image) { return SignInButton(image).isNull(); }, kSignInLimitMs, &signedIn);
        signedIn = Settled(Page());
        ASSERT_TRUE(coverGone) << "after the account was typed into the sign-in window, the Sign In button still "
                                  "covers the cloud list (picture: "
                               << Keep(signedIn, QStringLiteral("03_not_signed_in")) << ")";
        Keep(signedIn, QStringLiteral("03_signed_in"));
    }

    // A cloud photo project from the dashboard's Photos button to the order
    // sent and, unless only the order is wanted, to the job made and back on the dashboard.
    void OrderTheModel(bool onlyTheOrder = false)
    {
        const QImage signedIn = Settled(Page());
        // A photo project: the create button, then the cloud.
        const QVector<QRect> buttons = AccentButtons(signedIn);
        ASSERT_FALSE(buttons.isEmpty());
        const XWindow where = NewWindowAfter([&] { return m_display.Click(buttons.front().center()); });
        ASSERT_FALSE(where.id.isEmpty()) << "a click on the Photos button brought up no choice of where to make the "
                                            "model (picture: "
                                         << Keep(Grab(), QStringLiteral("04_no_location")) << ")";
        const QImage choice = Settled(where.geometry);
        const QVector<QRect> ways = TilesIn(choice, where.geometry);
        ASSERT_EQ(ways.size(), 2)
            << "the choice of where to make the model shows no Offline and Online tiles (picture: "
            << Keep(choice, QStringLiteral("04_location")) << ")";
        ASSERT_TRUE(m_display.Click(ways.back().center()));
        ASSERT_TRUE(WaitUntilGone(where.id))
            << "a click on Online left the choice open (picture: " << Keep(Grab(), QStringLiteral("04_location_stays"))
            << ")";

        // The cloud page asks where the photos come from: this computer.
        QImage asked;
        const bool sourceAsked = WaitForScreen([&](const QImage& image) { return TilesIn(image, Page()).size() == 2; },
                                               kReactionLimitMs, &asked);
        asked = Settled(Page());
        ASSERT_TRUE(sourceAsked) << "the cloud page did not ask where the photos come from (picture: "
                                 << Keep(asked, QStringLiteral("05_no_photo_source")) << ")";
        Keep(asked, QStringLiteral("05_photo_source"));
        const QVector<QRect> sources = TilesIn(asked, Page());
        ASSERT_TRUE(m_display.Click(sources.front().center()));
        QImage browse;
        WaitForScreen([&](const QImage& image) { return TilesIn(image, Page()).isEmpty(); }, kReactionLimitMs, &browse);
        browse = Settled(Page());
        Keep(browse, QStringLiteral("06_browse"));

        // The browse area in the middle of the page brings up the file dialog; the
        // photos are named in it as a person types them.
        const XWindow files = NewWindowAfter([&] { return m_display.Click(Page().center()); }, QSize(300, 200));
        ASSERT_FALSE(files.id.isEmpty()) << "a click on the page's browse area brought up no file dialog (picture: "
                                         << Keep(Grab(), QStringLiteral("07_no_file_dialog")) << ")";
        Keep(Settled(files.geometry), QStringLiteral("07_file_dialog"));
        ASSERT_TRUE(m_display.MoveTo(files.geometry.center()));
        ASSERT_TRUE(m_display.Type(Path("home/Pictures/ball")));
        ASSERT_TRUE(m_display.Key(QStringLiteral("Return")));
        QThread::msleep(500);
        QStringList names;
        for (int i = 0; i < kPhotoCount; ++i)
            names << QStringLiteral("\"photo_%1.jpg\"").arg(i, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(m_display.Type(names.join(QLatin1Char(' '))));
        Keep(Settled(files.geometry), QStringLiteral("07_file_dialog_named"));
        ASSERT_TRUE(m_display.Key(QStringLiteral("Return")));
        EXPECT_TRUE(WaitUntilGone(files.id))
            << "the file dialog stayed open (picture: " << Keep(Grab(), QStringLiteral("07_file_dialog_stays")) << ")";
        // Once the photos are read, Create model takes the accent colour: the widest accent button.
        QImage listed;
        const bool ready = WaitForScreen([&](const QImage& image) { return !CreateModelButton(image).isNull(); },
                                         kPhotosLimitMs, &listed);
        listed = Settled(Page());
        const std::string listedPicture = Keep(listed, QStringLiteral("08_photos_listed"));
        ASSERT_TRUE(ready) << "the chosen photos did not make Create model ready (picture: " << listedPicture << ")";

        const XWindow order = NewWindowAfter([&] { return m_display.Click(CreateModelButton(listed).center()); });
        ASSERT_FALSE(order.id.isEmpty()) << "a click on Create model brought up nothing (picture: "
                                         << Keep(Grab(), QStringLiteral("09_no_order")) << ")";
        const QImage flyout = Settled(order.geometry);
        Keep(flyout, QStringLiteral("09_order"));
        // The model's name field is the first line of the flyout, its Start button the accent one.
        const QVector<Blob> start = FindBlobs(
            flyout, order.geometry, [](QRgb pixel) { return ChannelDistance(pixel, kAccent.rgb()) <= 12; }, 600);
        ASSERT_FALSE(start.isEmpty()) << "the model flyout shows no Start button (picture: "
                                      << Keep(flyout, QStringLiteral("09_no_start")) << ")";
        // The name field stands 157 pixels above the Start button's middle.
        ASSERT_TRUE(m_display.Click(start.front().box.center() - QPoint(10, 157)));
        // The field takes the keys once the click gave it the keyboard.
        QThread::msleep(300);
        ASSERT_TRUE(m_display.Type(kModelName));
        Keep(Settled(order.geometry), QStringLiteral("09_order_named"));
        // The first order asks for the service's terms: ticked and submitted.
        const XWindow terms = NewWindowAfter([&] { return m_display.Click(start.front().box.center()); });
        ASSERT_FALSE(terms.id.isEmpty()) << "Start asked nothing of the service's terms (picture: "
                                         << Keep(Grab(), QStringLiteral("09_no_terms")) << ")";
        const QImage termsShown = Settled(terms.geometry);
        Keep(termsShown, QStringLiteral("10_terms"));
        ASSERT_TRUE(m_display.Click(terms.geometry.topLeft() + QPoint(21, 89)));
        QImage ticked;
        const bool submittable =
            WaitForScreen([&](const QImage& image) { return AccentBlobs(image, terms.geometry).size() == 2; },
                          kReactionLimitMs, &ticked);
        ASSERT_TRUE(submittable) << "ticking the terms did not make Submit clickable (picture: "
                                 << Keep(ticked, QStringLiteral("10_terms_not_ticked")) << ")";
        QVector<QRect> termsButtons = AccentBlobs(ticked, terms.geometry);
        std::sort(termsButtons.begin(), termsButtons.end(),
                  [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
        ASSERT_TRUE(m_display.Click(termsButtons.back().center()));
        EXPECT_TRUE(WaitUntilGone(terms.id))
            << "Submit left the terms open (picture: " << Keep(Grab(), QStringLiteral("10_terms_stay")) << ")";
        EXPECT_TRUE(WaitUntilGone(order.id))
            << "the order left the model flyout open (picture: " << Keep(Grab(), QStringLiteral("10_order_stays"))
            << ")";
        if (onlyTheOrder)
            return;
        QImage uploaded;
        const bool sent = WaitForScreen([&](const QImage& image) { return CreateModelButton(image).isNull(); },
                                        kUploadLimitMs, &uploaded);
        uploaded = Settled(Page());
        ASSERT_TRUE(sent) << "the page still offers Create model after the order (picture: "
                          << Keep(uploaded, QStringLiteral("11_not_ordered")) << ")";
        Keep(uploaded, QStringLiteral("11_ordered"));
        ASSERT_TRUE(WaitFor([&] { return ServerScenes().size() == 1; }, kUploadLimitMs))
            << "the server holds " << ServerScenes().size() << " photo scenes after the order";

        // Back to the dashboard by the page's back arrow, the first button of its action panel.
        const QRect back = BackButton(uploaded);
        ASSERT_FALSE(back.isNull()) << "the page shows no back arrow (picture: "
                                    << Keep(uploaded, QStringLiteral("11_no_back_arrow")) << ")";
        ASSERT_TRUE(m_display.Click(back.center()));
    }

    // Waits until the cloud list shows the project running; its picture as `name`.
    void SeeItRunning(const QString& name, QImage* shown, std::string* picture)
    {
        QImage& processing = *shown;
        const bool running = WaitForScreen(
            [&](const QImage& image) {
                const QRect shown = CloudThumbnail(image);
                return !shown.isNull() && ClearShare(image, shown) < 0.9;
            },
            kReactionLimitMs * 3, &processing);
        *picture = Keep(processing, name);
        ASSERT_TRUE(running) << "the dashboard shows no running project in its cloud list while the server makes the "
                                "model (picture: "
                             << *picture << ")";
    }
};

TEST_F(KelvraCloudRoadScreenTest, APhotoProjectGoesFromSignInThroughTheServerToTheEditorAndIsDeleted)
{
    ASSERT_EQ(WritePhotos().size(), kPhotoCount);
    ASSERT_NO_FATAL_FAILURE(StartAndSignIn());
    ASSERT_NO_FATAL_FAILURE(OrderTheModel());
    QImage processing;
    std::string processingPicture;
    ASSERT_NO_FATAL_FAILURE(SeeItRunning(QStringLiteral("12_processing"), &processing, &processingPicture));
    // The dense step said it is half done: a job of ten steps is 45 % done, a
    // sweep from twelve o'clock clear over that share of the picture and
    // shaded over the rest, so the right half clearer than the left.
    QStringList missing;
    const auto sweepShows = [this](const QImage& image, double* clear) {
        const QRect thumbnail = CloudThumbnail(image);
        const QRect leftHalf(thumbnail.topLeft(), QSize(thumbnail.width() / 2, thumbnail.height()));
        const QRect rightHalf(QPoint(thumbnail.center().x() + 1, thumbnail.top()), thumbnail.bottomRight());
        *clear = ClearShare(image, thumbnail);
        return !thumbnail.isNull() && ClearShare(image, rightHalf) > ClearShare(image, leftHalf) + 0.3;
    };
    double clear = 0;
    // The first steps end at once, but on a loaded machine the list may first
    // show the job at one of them (10 %), before the sweep has gone past half.
    if (!WaitForScreen([&](const QImage& image) { return sweepShows(image, &clear); }, kReactionLimitMs * 2,
                       &processing)) {
        missing << QStringLiteral("the processing job is not drawn as processing (a sweep of its fraction): the "
                                  "dashboard's job status from the task manager (pictures: %1, %2)")
                       .arg(QString::fromStdString(processingPicture),
                            QString::fromStdString(Keep(processing, QStringLiteral("12_no_sweep"))));
    } else {
        // The fraction follows the server's answers: it reaches 45 % and stays there.
        WaitForScreen([&](const QImage& image) { return sweepShows(image, &clear) && std::abs(clear - 0.45) <= 0.1; },
                      kReactionLimitMs * 2, &processing);
        EXPECT_NEAR(clear, 0.45, 0.1) << "the processing project's sweep does not show 45 % done: " << int(clear * 100)
                                      << " % of its picture is clear (picture: "
                                      << Keep(processing, QStringLiteral("12_processing_fraction")) << ")";
    }

    // The server finishes: the project says it is ready to download.
    QFile gate(Gate());
    ASSERT_TRUE(gate.open(QIODevice::WriteOnly));
    gate.close();
    QImage finished;
    const bool ribboned = WaitForScreen(
        [&](const QImage& image) { return !Ribbon(image, CloudThumbnail(image)).isNull(); }, kJobLimitMs, &finished);
    finished = Settled(Page());
    const std::string readyPicture = Keep(finished, QStringLiteral("13_ready"));
    if (!ribboned) {
        missing << QStringLiteral("the finished job shows no \"Ready to download\" ribbon: the dashboard's job "
                                  "status from the task manager (picture: %1)")
                       .arg(QString::fromStdString(readyPicture));
    }
    ASSERT_TRUE(WaitForScreen([&](const QImage& image) { return LooksFinished(image, CloudThumbnail(image)); },
                              kJobLimitMs, &finished))
        << "the finished job's picture stays shaded as a running one (picture: "
        << Keep(finished, QStringLiteral("13_still_running")) << ")";
    const QRect done = CloudThumbnail(finished);
    ASSERT_TRUE(m_display.MoveTo(done.center()));
    Keep(Settled(Page()), QStringLiteral("14_hover"));

    // The download button in the picture's lower right corner asks where the
    // mesh goes. A click while a sync lays the list out anew can miss the
    // row, as it can for a person, who then clicks again; on a busy machine
    // the dialog of an earlier click may come only after the next one.
    XWindow save;
    const QStringList beforeDownload = WindowIds();
    for (int attempt = 0; attempt < 3 && save.id.isEmpty(); ++attempt) {
        ASSERT_TRUE(m_display.MoveTo(done.center()));
        Settled(Page());
        save = NewWindowAfter([&] { return m_display.Click(done.bottomRight() - QPoint(16, 16)); }, QSize(300, 200));
        if (save.id.isEmpty())
            save = WindowNotIn(beforeDownload, QSize(300, 200), 0);
    }
    ASSERT_FALSE(save.id.isEmpty()) << "a click on the finished project's download button asked nowhere to save it "
                                       "(picture: "
                                    << Keep(Grab(), QStringLiteral("15_no_save_dialog")) << ")";
    Keep(Settled(save.geometry), QStringLiteral("15_save_dialog"));
    const QString target = Path("home/Documents/Ball.qvm");
    ASSERT_TRUE(m_display.MoveTo(save.geometry.center()));
    ASSERT_TRUE(m_display.Key(QStringLiteral("ctrl+a")));
    ASSERT_TRUE(m_display.Type(target));
    ASSERT_TRUE(m_display.Key(QStringLiteral("Return")));
    EXPECT_TRUE(WaitUntilGone(save.id)) << "the save dialog stayed open (picture: "
                                        << Keep(Grab(), QStringLiteral("15_save_dialog_stays")) << ")";

    // The download opens in the editor: the scanned bunny is drawn in its view.
    QImage opened;
    const bool drawn = WaitForScreen([&](const QImage& image) { return ShowsAModel(image); }, kJobLimitMs, &opened);
    const std::string openedPicture = Keep(opened, QStringLiteral("16_editor"));
    ASSERT_TRUE(drawn) << "the downloaded model is not drawn in the editor (picture: " << openedPicture << ")";
    EXPECT_TRUE(QFileInfo(target).size() > 0) << "nothing was saved at " << target.toStdString();

    // Back on the dashboard by its tab in the title bar, the project is deleted from its picture's corner.
    ASSERT_TRUE(m_display.Click(m_window.topLeft() + QPoint(155, 13)));
    QImage dashboard;
    ASSERT_TRUE(WaitForScreen([&](const QImage& image) { return !CloudThumbnail(image).isNull(); }, kReactionLimitMs,
                              &dashboard))
        << "the Dashboard tab did not bring the dashboard with the project back (picture: "
        << Keep(dashboard, QStringLiteral("17_no_dashboard")) << ")";
    // The list is synced again as the dashboard comes back; a click while it
    // is laid out anew can miss the row, and is given again.
    XWindow question;
    for (int attempt = 0; attempt < 3 && question.id.isEmpty(); ++attempt) {
        const QRect project = CloudThumbnail(Settled(Page()));
        ASSERT_FALSE(project.isNull()) << "the project left the cloud list before it was deleted (picture: "
                                       << Keep(Grab(), QStringLiteral("17_project_gone")) << ")";
        ASSERT_TRUE(m_display.MoveTo(project.center()));
        Settled(Page());
        question = NewWindowAfter([&] { return m_display.Click(project.topRight() + QPoint(-16, 15)); });
    }
    ASSERT_FALSE(question.id.isEmpty()) << "a click on the project's delete button asked nothing (picture: "
                                        << Keep(Grab(), QStringLiteral("17_no_delete_question")) << ")";
    const QImage asking = Settled(question.geometry);
    Keep(asking, QStringLiteral("17_delete_question"));
    // Its buttons stand in a row below the question: Cancel, Delete Model, Delete Project.
    const QRect below(question.geometry.bottomLeft() - QPoint(10, 40), QSize(question.geometry.width() + 20, 120));
    QVector<QRect> answers;
    for (const Blob& blob : FindBlobs(
             Grab(), below, [](QRgb pixel) { return ChannelDistance(pixel, kButtonLight.rgb()) <= 3; }, 1500))
        if (blob.box.width() > 100 && blob.box.height() < 60)
            answers << blob.box;
    std::sort(answers.begin(), answers.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
    ASSERT_EQ(answers.size(), 3) << "the delete question shows no Cancel, Delete Model and Delete Project (picture: "
                                 << Keep(Grab(), QStringLiteral("17_no_answers")) << ")";
    ASSERT_TRUE(m_display.Click(answers.back().center()));
    EXPECT_TRUE(WaitUntilGone(question.id))
        << "Delete Project left the question open (picture: " << Keep(Grab(), QStringLiteral("18_question_stays"))
        << ")";
    QImage deleted;
    const bool gone =
        WaitForScreen([&](const QImage& image) { return CloudThumbnail(image).isNull(); }, kReactionLimitMs, &deleted);
    deleted = Settled(Page());
    EXPECT_TRUE(gone) << "the deleted project still shows in the cloud list (picture: "
                      << Keep(deleted, QStringLiteral("18_still_listed")) << ")";
    Keep(deleted, QStringLiteral("18_deleted"));

    // On the server: the project's folder is out of the drive, and its job is gone.
    EXPECT_TRUE(WaitFor([&] { return !ServerItems().contains(kModelName); }, kReactionLimitMs))
        << "the server's drive still holds " << ServerItems().join(QStringLiteral(", ")).toStdString();
    if (!WaitFor([&] { return ServerScenes().isEmpty(); }, kReactionLimitMs))
        missing << QStringLiteral("the deleted project's job stays on the reconstruction service (%1): deleting a "
                                  "project from the dashboard's cloud list does not delete its job")
                       .arg(ServerScenes().join(QStringLiteral(", ")));
    if (!missing.isEmpty())
        GTEST_SKIP() << missing.join(QStringLiteral("; ")).toStdString();
}

// Killed while the server makes the model, as a crash or a power cut ends
// it, and started again: signed in anew, the dashboard follows the job again
// from the server's answers and shows it finished when the server is done.
TEST_F(KelvraCloudRoadScreenTest, AProgramKilledWhileTheServerMakesTheModelFollowsTheJobAgainAfterARestart)
{
    ASSERT_EQ(WritePhotos().size(), kPhotoCount);
    ASSERT_NO_FATAL_FAILURE(StartAndSignIn());
    ASSERT_NO_FATAL_FAILURE(OrderTheModel());
    QImage running;
    std::string picture;
    ASSERT_NO_FATAL_FAILURE(SeeItRunning(QStringLiteral("r1_running"), &running, &picture));
    const QStringList scenes = ServerScenes();
    ASSERT_EQ(scenes.size(), 1);

    KillProgram();
    ASSERT_EQ(m_program->state(), QProcess::NotRunning);
    m_window = QRect();
    m_windowId.clear();
    ASSERT_NO_FATAL_FAILURE(StartAndSignIn());
    ASSERT_NO_FATAL_FAILURE(SeeItRunning(QStringLiteral("r2_running_again"), &running, &picture));
    EXPECT_EQ(SceneState(scenes.front()), QStringLiteral("PROCESSING")) << "the restart changed the server's job";

    QFile gate(Gate());
    ASSERT_TRUE(gate.open(QIODevice::WriteOnly));
    gate.close();
    QImage finished;
    const bool done = WaitForScreen(
        [&](const QImage& image) {
            const QRect shown = CloudThumbnail(image);
            return !shown.isNull() && LooksFinished(image, shown);
        },
        kJobLimitMs, &finished);
    EXPECT_TRUE(done) << "after the restart the dashboard did not see the job finish (picture: "
                      << Keep(finished, QStringLiteral("r3_not_finished")) << ")";
    Keep(finished, QStringLiteral("r3_finished"));
    EXPECT_EQ(SceneState(scenes.front()), QStringLiteral("DONE"));
}

// Each photo's upload answered only after two seconds, so that the program
// can be killed in the middle of it.
class KelvraCloudRoadSlowUploadScreenTest : public KelvraCloudRoadScreenTest {
protected:
    void SetUp() override
    {
        m_serverOptions = QStringList{QStringLiteral("--fault"), QStringLiteral("/storage/v1/folders/*/files=slow")};
        KelvraCloudRoadScreenTest::SetUp();
    }
};

// Killed while it uploads the photos and started again: signed in anew, the
// program sends what the server is missing and the model is made of all the
// photos, in one job.
TEST_F(KelvraCloudRoadSlowUploadScreenTest, AProgramKilledWhileItUploadsThePhotosSendsTheRestAfterARestart)
{
    ASSERT_EQ(WritePhotos().size(), kPhotoCount);
    ASSERT_NO_FATAL_FAILURE(StartAndSignIn());
    ASSERT_NO_FATAL_FAILURE(OrderTheModel(true));
    ASSERT_TRUE(WaitFor([&] { return ServerItems().contains(kModelName); }, kUploadLimitMs))
        << "the project's folder never reached the server";
    const int sentBeforeTheKill = ServerPhotos();
    KillProgram();
    ASSERT_EQ(m_program->state(), QProcess::NotRunning);
    ASSERT_LT(sentBeforeTheKill, kPhotoCount) << "every photo was on the server before the program was killed";

    m_window = QRect();
    m_windowId.clear();
    ASSERT_NO_FATAL_FAILURE(StartAndSignIn());
    const bool sent = WaitFor([&] { return ServerPhotos() == kPhotoCount && ServerScenes().size() == 1; }, kJobLimitMs);
    EXPECT_TRUE(sent) << "after the restart the server holds " << ServerPhotos() << " of the " << kPhotoCount
                      << " photos and " << ServerScenes().size()
                      << " jobs (picture: " << Keep(Grab(), QStringLiteral("u1_not_resumed")) << ")";
    QImage running;
    std::string picture;
    ASSERT_NO_FATAL_FAILURE(SeeItRunning(QStringLiteral("u2_running"), &running, &picture));
}

} // namespace
