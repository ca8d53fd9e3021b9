// The first start of the real program, when it greets with its welcome
// screen, on an X display of the test's own: once on a plain X server and once
// with a compositing manager, the screen read from the root window as a person
// sees it, closed with the Escape key a person presses.
#include "KelvraSession.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QThread>

#include <cstdlib>
#include <functional>

namespace {

using namespace Kvl::TestSupport;

const QSize kScreenSize(1800, 1000);
constexpr int kModelLimitMs = 60000;
// How the welcome screen's window is named (its form's title, never shown:
// the dialog has no frame), and a size it stays within.
const QString kWelcomeTitle = QStringLiteral("Check for Updates");
const QSize kWelcomeMaximum(800, 700);
// Where the test puts the window and the welcome screen when it looks at the
// mesh view beneath: the window narrower and taller than the program placed
// it, the welcome screen beside it.
const QRect kEditorWindow(0, 0, 1000, 1000);
const QPoint kWelcomeAside(1030, 170);

// The welcome screen's grounds: its form, tab page, tabs and bottom strip are greys from 230 up.
bool IsLight(QRgb pixel)
{
    return qRed(pixel) >= 215 && qGreen(pixel) >= 215 && qBlue(pixel) >= 215;
}

// Its captions: black to the grey of 80 on those grounds.
bool IsText(QRgb pixel)
{
    return qRed(pixel) <= 110 && qGreen(pixel) <= 110 && qBlue(pixel) <= 110;
}

int CountMatching(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& match)
{
    const QRect clipped = area.intersected(image.rect());
    int count = 0;
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            count += match(image.pixel(x, y)) ? 1 : 0;
    return count;
}

QString Where(const QRect& box)
{
    return QStringLiteral("%1 x %2 at %3, %4").arg(box.width()).arg(box.height()).arg(box.x()).arg(box.y());
}

// The program in a folder of its own with a test configuration and per-user
// folders that have never seen it, on a display the test started.
class FirstStart : public KelvraSession {
public:
    explicit FirstStart(EDesktop desktop) : KelvraSession(desktop, Options()) {}

    static KelvraSessionOptions Options()
    {
        KelvraSessionOptions options{kScreenSize, QStringLiteral("kelvra_welcome")};
        options.welcomeSeen = false;
        options.ownHome = false;
        return options;
    }

    // Starts the program and waits until its main window shows: the largest
    // of its windows (the welcome screen is smaller).
    bool Start(const QStringList& arguments, QString* why)
    {
        return Launch(arguments, kWelcomeMaximum + QSize(1, 1), why);
    }

    // The first window of the program whose title `wanted` accepts, as it
    // stands on the screen; an empty id when none shows within the limit.
    XWindow WaitForWindow(const std::function<bool(const QString&)>& wanted, int limitMs) const
    {
        QElapsedTimer timer;
        timer.start();
        do {
            for (const XWindow& window : m_display.WindowsOf(m_program->processId()))
                if (wanted(m_display.Title(window.id)))
                    return window;
            QThread::msleep(200);
        } while (timer.elapsed() < limitMs && m_program->state() == QProcess::Running);
        return XWindow();
    }

    // The welcome screen once it shows; by then the program has placed its
    // window, which is taken where it stands now.
    XWindow WaitForWelcomeScreen()
    {
        const XWindow welcome =
            WaitForWindow([](const QString& title) { return title == kWelcomeTitle; }, kWindowLimitMs);
        QRect placed;
        if (!welcome.id.isEmpty() && m_display.Geometry(m_windowId, &placed))
            m_window = placed;
        return welcome;
    }

    // Places the window as a window manager would, and waits until it stands there.
    bool Place(const QString& id, const QRect& where) const
    {
        if (!m_display.XDoTool(
                {QStringLiteral("windowmove"), id, QString::number(where.x()), QString::number(where.y())}))
            return false;
        if (!where.size().isEmpty()
            && !m_display.XDoTool(
                {QStringLiteral("windowsize"), id, QString::number(where.width()), QString::number(where.height())}))
            return false;
        QElapsedTimer timer;
        timer.start();
        QRect now;
        while (timer.elapsed() < kReactionLimitMs) {
            if (m_display.Geometry(id, &now) && now.topLeft() == where.topLeft()
                && (where.size().isEmpty() || now.size() == where.size()))
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    // What a person reads off the title bar: no black, the title in its
    // middle and the window's buttons at its right end, light on dark.
    void ExpectTheTitleBar(const QImage& image, const std::string& picture) const
    {
        const QRect bar = TitleBar();
        EXPECT_LT(ShareMatching(image, bar, IsBlack), 0.05)
            << "the title bar (" << Where(bar).toStdString() << ") is black (picture: " << picture << ")";
        const auto light = [](QRgb pixel) { return qGray(pixel) > 150; };
        EXPECT_GT(CountMatching(image, QRect(bar.center().x() - 120, bar.top(), 240, bar.height()), light), 20)
            << "the title bar shows no title (picture: " << picture << ")";
        EXPECT_GT(CountMatching(image, QRect(bar.right() - 100, bar.top(), 100, bar.height()), light), 10)
            << "the title bar shows no window buttons (picture: " << picture << ")";
    }

    // Black areas in the page, where the page or the view should show.
    QStringList BlackAreas(const QImage& image) const
    {
        QStringList black;
        for (const Blob& blob : FindBlobs(image, Page(), IsBlack, 400))
            black << Where(blob.box);
        return black;
    }

    // The Open button drawn in its flat colour, not in a pattern of dots or
    // stripes: its colour fills the button but for the icon.
    void ExpectAPlainOpenButton(const QImage& image, const std::string& picture) const
    {
        const QVector<Blob> blobs = FindBlobs(
            image, Page(), [](QRgb pixel) { return ChannelDistance(pixel, kAccent.rgb()) <= 10; }, 2000);
        ASSERT_FALSE(blobs.isEmpty()) << "the dashboard shows no Open button in its colour (picture: " << picture
                                      << ")";
        const Blob& button = blobs.front();
        EXPECT_GT(double(button.pixels) / (button.box.width() * button.box.height()), 0.85)
            << "the Open button (" << Where(button.box).toStdString() << ") is not drawn in its flat colour "
            << "(picture: " << picture << ")";
    }

    // The welcome screen as a person sees it: its light grounds, the tabs'
    // captions along its top and "Don't show again" along its bottom.
    static void ExpectTheWelcomeScreen(const QImage& image, const QRect& dialog, const std::string& picture)
    {
        const std::string where = Where(dialog).toStdString();
        EXPECT_LT(ShareMatching(image, dialog, IsBlack), 0.01)
            << "the welcome screen (" << where << ") is black (picture: " << picture << ")";
        const double light = ShareMatching(image, dialog, IsLight);
        EXPECT_GT(light, 0.4) << "only " << int(light * 100) << "% of the welcome screen (" << where
                              << ") shows its light grounds (picture: " << picture << ")";
        const QRect tabs(dialog.left(), dialog.top(), dialog.width(), 56);
        EXPECT_GT(CountMatching(image, tabs, IsText), 200)
            << "the welcome screen's tabs show no captions (picture: " << picture << ")";
        const QRect bottom(dialog.left(), dialog.bottom() - 49, dialog.width(), 50);
        EXPECT_GT(CountMatching(image, bottom, IsText), 50)
            << "the welcome screen shows no \"Don't show again\" (picture: " << picture << ")";
    }

    // Where the model is drawn in the view; null when nowhere.
    QRect ModelExtent(const QImage& image) const
    {
        if (ShareMatching(image, View(), ModelPixels(image)) < 0.03)
            return QRect();
        return ExtentOf(image, View(), ModelPixels(image));
    }

    // The view's edges, all round: the background only, where a frame drawn
    // for the view's size shows nothing of the model.
    QString EdgeNotDrawn(const QImage& image) const
    {
        constexpr int kEdge = 40;
        const QRect view = View();
        const QRgb background = ViewBackground(image);
        const auto isBackground = [background](QRgb pixel) { return ChannelDistance(pixel, background) <= 30; };
        const QVector<QPair<QString, QRect>> edges{
            {QStringLiteral("top"), QRect(view.left(), view.top(), view.width(), kEdge)},
            {QStringLiteral("bottom"), QRect(view.left(), view.bottom() - kEdge + 1, view.width(), kEdge)},
            {QStringLiteral("left"), QRect(view.left(), view.top(), kEdge, view.height())},
            {QStringLiteral("right"), QRect(view.right() - kEdge + 1, view.top(), kEdge, view.height())}};
        for (const auto& edge : edges)
            if (ShareMatching(image, edge.second, isBackground) < 0.95)
                return edge.first;
        return QString();
    }

    // A model framed in the middle of the view as it stands now, the view's
    // edges its background: a frame drawn after the last change of the view's
    // size, not one left over from before it.
    bool ShowsTheModelInTheMiddle(const QImage& image) const
    {
        const QRect model = ModelExtent(image);
        const QPoint offset = model.center() - View().center();
        return !model.isNull() && EdgeNotDrawn(image).isEmpty() && std::abs(offset.x()) < View().width() * 0.06
               && std::abs(offset.y()) < View().height() * 0.06;
    }

    // Why the view does not show the model in its middle, for a failure's message.
    std::string ModelProblem(const QImage& image) const
    {
        const QRect model = ModelExtent(image);
        QString problem = model.isNull() ? QStringLiteral("no model is drawn")
                                         : QStringLiteral("the model is drawn %1").arg(Where(model));
        const QString edge = EdgeNotDrawn(image);
        if (!edge.isEmpty())
            problem += QStringLiteral(", and the view's %1 edge is not its background").arg(edge);
        return (problem + QStringLiteral(", in the view ") + Where(View())).toStdString();
    }
};

// Each scenario once on a plain X server and once with a compositing manager.
class KelvraWelcomeDisplayTest : public KelvraSessionTest<FirstStart> {};

TEST_P(KelvraWelcomeDisplayTest, TheWelcomeScreenShowsOverTheDashboardAndEscapeGivesThePageBack)
{
    QString why;
    ASSERT_TRUE(Start({}, &why)) << why.toStdString();
    const XWindow welcome = WaitForWelcomeScreen();
    ASSERT_FALSE(welcome.id.isEmpty()) << "a first start shows no welcome screen in " << kWindowLimitMs / 1000
                                       << " s (picture: " << Keep(Grab(), QStringLiteral("no_welcome")) << ")";
    EXPECT_TRUE(m_window.contains(welcome.geometry))
        << "the welcome screen (" << Where(welcome.geometry).toStdString() << ") does not stand over the window ("
        << Where(m_window).toStdString() << ")";

    const QImage shown = Settled(m_window);
    ASSERT_FALSE(shown.isNull()) << m_grabProblem.toStdString();
    const std::string picture = Keep(shown, QStringLiteral("dashboard_welcome"));
    ExpectTheWelcomeScreen(shown, welcome.geometry, picture);
    ExpectTheTitleBar(shown, picture);
    // The dashboard beneath, disabled while the welcome screen is up.
    EXPECT_TRUE(BlackAreas(shown).isEmpty())
        << "black areas stand where the dashboard should show: "
        << BlackAreas(shown).join(QStringLiteral(", ")).toStdString() << " (picture: " << picture << ")";
    ExpectAPlainOpenButton(shown, picture);

    ASSERT_TRUE(m_display.Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitUntilGone(welcome.id))
        << "Escape did not close the welcome screen (picture: " << Keep(Grab(), QStringLiteral("dashboard_escape_kept"))
        << ")";
    const QImage after = Settled(m_window);
    ASSERT_FALSE(after.isNull()) << m_grabProblem.toStdString();
    const std::string afterPicture = Keep(after, QStringLiteral("dashboard_after"));
    // Where the welcome screen stood, the dashboard's empty page shows now:
    // its ground above, the signed-out cloud list's cover below.
    const QColor page = after.pixelColor(Page().topRight() + QPoint(-20, 40));
    const QColor cloudList = after.pixelColor(Page().bottomLeft() + QPoint(40, -12));
    EXPECT_GT(ShareOfColour(after, welcome.geometry, page, 8) + ShareOfColour(after, welcome.geometry, cloudList, 8),
              0.9)
        << "the dashboard's page does not show where the welcome screen stood (picture: " << afterPicture << ")";
    EXPECT_GT(page.lightness(), 20) << "the dashboard's page is black (picture: " << afterPicture << ")";
    EXPECT_TRUE(BlackAreas(after).isEmpty())
        << "black areas stand where the dashboard should show: "
        << BlackAreas(after).join(QStringLiteral(", ")).toStdString() << " (picture: " << afterPicture << ")";
    ExpectTheTitleBar(after, afterPicture);
    ExpectAPlainOpenButton(after, afterPicture);
}

TEST_P(KelvraWelcomeDisplayTest, TheMeshViewDrawsWhileTheWelcomeScreenShowsAndAfterItCloses)
{
    QString why;
    ASSERT_TRUE(Start({Bunny()}, &why)) << why.toStdString();
    const XWindow welcome = WaitForWelcomeScreen();
    ASSERT_FALSE(welcome.id.isEmpty()) << "a first start shows no welcome screen in " << kWindowLimitMs / 1000
                                       << " s (picture: " << Keep(Grab(), QStringLiteral("no_welcome")) << ")";
    // The main window is titled after the model once it is open.
    const XWindow main =
        WaitForWindow([](const QString& title) { return title.contains(QStringLiteral("bunny")); }, kModelLimitMs);
    ASSERT_FALSE(main.id.isEmpty()) << "no window of kelvra is titled after bunny.ply (picture: "
                                    << Keep(Grab(), QStringLiteral("no_model_title")) << ")";

    // While the welcome screen is up, the window is placed and sized anew, so
    // that the view has to draw the model again where it stands now; the
    // welcome screen, which the program centres over the window, is then
    // moved aside to look at the view beneath it.
    ASSERT_TRUE(Place(main.id, kEditorWindow)) << "the window could not be placed";
    m_window = kEditorWindow;
    QThread::msleep(500);
    ASSERT_TRUE(Place(welcome.id, QRect(kWelcomeAside, QSize()))) << "the welcome screen could not be moved";
    QImage shown;
    const bool drawn =
        WaitForScreen([this](const QImage& image) { return ShowsTheModelInTheMiddle(image); }, kModelLimitMs, &shown);
    shown = Settled(m_window);
    const std::string picture = Keep(shown, QStringLiteral("editor_welcome"));
    EXPECT_TRUE(drawn) << "while the welcome screen shows, the view does not show the model in its middle: "
                       << ModelProblem(shown) << " (picture: " << picture << ")";
    ExpectTheWelcomeScreen(shown, QRect(kWelcomeAside, welcome.geometry.size()), picture);
    EXPECT_LT(ShareMatching(shown, TitleBar(), IsBlack), 0.05) << "the title bar is black (picture: " << picture << ")";
    EXPECT_TRUE(BlackAreas(shown).isEmpty())
        << "black areas stand over the mesh view: " << BlackAreas(shown).join(QStringLiteral(", ")).toStdString()
        << " (picture: " << picture << ")";

    // Back over the model, where the program placed it, and closed there:
    // the view draws where it stood.
    const QRect over(m_window.center() - QPoint(welcome.geometry.width() / 2, welcome.geometry.height() / 2), QSize());
    ASSERT_TRUE(Place(welcome.id, over)) << "the welcome screen could not be moved back";
    ASSERT_TRUE(m_display.Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitUntilGone(welcome.id))
        << "Escape did not close the welcome screen (picture: " << Keep(Grab(), QStringLiteral("editor_escape_kept"))
        << ")";
    QImage after;
    const bool redrawn = WaitForScreen([this](const QImage& image) { return ShowsTheModelInTheMiddle(image); },
                                       kReactionLimitMs, &after);
    after = Settled(m_window);
    const std::string afterPicture = Keep(after, QStringLiteral("editor_after"));
    EXPECT_TRUE(redrawn) << "once the welcome screen closed, the view does not show the model in its middle: "
                         << ModelProblem(after) << " (picture: " << afterPicture << ")";
    EXPECT_LT(ShareMatching(after, TitleBar(), IsBlack), 0.05)
        << "the title bar is black (picture: " << afterPicture << ")";
    EXPECT_TRUE(BlackAreas(after).isEmpty())
        << "black areas stand over the mesh view: " << BlackAreas(after).join(QStringLiteral(", ")).toStdString()
        << " (picture: " << afterPicture << ")";
}

INSTANTIATE_TEST_SUITE_P(Desktops, KelvraWelcomeDisplayTest, ::testing::Values(EDesktop::ePlain, EDesktop::eComposited),
                         [](const ::testing::TestParamInfo<EDesktop>& info) {
                             return DesktopName(info.param).toStdString();
                         });

} // namespace
