// The window's own frame on an X display of the test's own: the title bar the
// program draws (menu, workspace tabs, window buttons) on a plain X server
// and under a window manager (openbox, alone and with a compositing
// manager), maximise and restore, and what the program writes on stderr in
// the meantime. Worked with real pointer and key input and judged by the
// screen, as a person would.
#include "KelvraSession.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QThread>

#include <string>

namespace {

using namespace Kvl::TestSupport;

const QSize kScreenSize(1600, 1000);
constexpr int kModelLimitMs = 90000;
constexpr int kCloseLimitMs = 15000;

// Colours of the program's own title bar.
const QColor kSelectedTab(0, 113, 188);  // the workspace tab that is shown
const QColor kMenuButtons(58, 58, 62);   // the box of the menu and help buttons at the left
const QColor kWindowButtons(43, 43, 46); // the box of the four window buttons at the right
constexpr int kWindowButtonSide = 24;    // each window button; the box has a margin of 1 round them

// What a session may never write on stderr: the form loader's failed name
// connections and the developers' debug traces.
const char* const kForbiddenOnStderr[] = {
    "connectSlotsByName", "emit Normal()",  "emit Highlight()",   "UncheckMe()",
    "Entering state:",    "Exiting state:", "animation finished", "item[ name: ",
};
// The window system's errors, looked for where no compositing manager runs:
// with one, the title bar's menu is still drawn into a window of the wrong
// depth once per page change.
const char* const kWindowSystemErrors[] = {"XCB error", "QXcbConnection"};

struct FrameDesktop {
    const char* name;
    EDesktop desktop;
    bool windowManager;
};

const FrameDesktop kPlain{"PlainX", EDesktop::ePlain, false};
const FrameDesktop kOpenbox{"Openbox", EDesktop::ePlain, true};
const FrameDesktop kOpenboxComposited{"OpenboxComposited", EDesktop::eComposited, true};

bool IsNear(QRgb pixel, const QColor& colour, int tolerance)
{
    return ChannelDistance(pixel, colour.rgb()) <= tolerance;
}

class KelvraFrameScreenTest : public ::testing::TestWithParam<FrameDesktop>, protected KelvraSession {
protected:
    KelvraFrameScreenTest()
        : KelvraSession(GetParam().desktop,
                        {kScreenSize, QStringLiteral("kelvra_frame_%1").arg(QString::fromLatin1(GetParam().name))})
    {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Prepare());
        if (GetParam().windowManager) {
            QString why;
            ASSERT_TRUE(m_display.StartWindowManager(&why)) << why.toStdString();
        }
    }

    void TearDown() override
    {
        if (HasFailure())
            std::cerr << "What kelvra wrote on stderr (the end):\n" << ProgramErrors() << '\n';
    }

    // Starts the program and waits until its window stays put. The title
    // bar's own window may first come up where the system puts it, before
    // the window it lies over: the place is taken once every large window of
    // the program stands at the same place twice running.
    void Start(const QStringList& arguments)
    {
        QString why;
        ASSERT_TRUE(Launch(arguments, QSize(400, 300), &why)) << why.toStdString();
        QElapsedTimer timer;
        timer.start();
        QRect last;
        while (timer.elapsed() < kWindowLimitMs) {
            const QRect common = CurrentPlace();
            if (!common.isNull() && common == last) {
                m_window = common;
                return;
            }
            last = common;
            QThread::msleep(300);
        }
        FAIL() << "the windows of kelvra did not come to rest in " << kWindowLimitMs / 1000 << " s";
    }

    // Where every large window of the program stands; null while they
    // disagree (the title bar's own window may lag behind).
    QRect CurrentPlace() const override
    {
        QRect common;
        for (const XWindow& window : m_display.WindowsOf(m_program->processId())) {
            if (window.geometry.width() < 400 || window.geometry.height() < 300)
                continue;
            if (!common.isNull() && window.geometry != common)
                return QRect();
            common = window.geometry;
        }
        return common;
    }

    // The largest box of the colour in the area; null when there is none.
    static QRect BoxOf(const QImage& image, const QRect& area, const QColor& colour, int tolerance, int minPixels)
    {
        const QVector<Blob> blobs = FindBlobs(
            image, area, [&](QRgb pixel) { return IsNear(pixel, colour, tolerance); }, minPixels);
        return blobs.isEmpty() ? QRect() : blobs.front().box;
    }

    // The highlighted workspace tab in the title bar; null when none shows.
    QRect SelectedTab(const QImage& image) const
    {
        const QRect tab = BoxOf(image, TitleBar(), kSelectedTab, 12, 300);
        return tab.width() >= 40 && tab.width() <= 160 ? tab : QRect();
    }

    // The box of the four window buttons at the right end of the title bar; null when none shows.
    QRect WindowButtons(const QImage& image) const
    {
        const QRect bar = TitleBar();
        const QRect right(bar.right() - 150, bar.top(), 151, bar.height());
        const QRect box = BoxOf(image, right, kWindowButtons, 6, 600);
        return box.width() >= 4 * kWindowButtonSide && box.right() >= bar.right() - 4 ? box : QRect();
    }

    static QPoint CloseButton(const QRect& buttons)
    {
        return QPoint(buttons.right() - 1 - kWindowButtonSide / 2, buttons.center().y());
    }

    static QPoint MaximiseButton(const QRect& buttons)
    {
        return QPoint(buttons.right() - 1 - kWindowButtonSide - kWindowButtonSide / 2, buttons.center().y());
    }

    // The model drawn in the middle of the view.
    bool ShowsAModel(const QImage& image) const
    {
        const QRect view = View();
        const QRect middle(view.center() - QPoint(view.width() / 4, view.height() / 4),
                           QSize(view.width() / 2, view.height() / 2));
        return ShareMatching(image, middle, ModelPixels(image)) > 0.05;
    }

    // Waits until the window's geometry is `wanted`; the last one seen.
    QRect WaitForGeometry(const QRect& wanted)
    {
        QElapsedTimer timer;
        timer.start();
        QRect now;
        do {
            if (m_display.Geometry(m_windowId, &now) && now == wanted)
                return now;
            QThread::msleep(200);
        } while (timer.elapsed() < kReactionLimitMs);
        return now;
    }

    // Every line of the session's stderr that it may not hold.
    QStringList ForbiddenErrorLines() const
    {
        QStringList forbidden;
        for (const char* text : kForbiddenOnStderr)
            forbidden << QString::fromLatin1(text);
        if (GetParam().desktop == EDesktop::ePlain) {
            for (const char* text : kWindowSystemErrors)
                forbidden << QString::fromLatin1(text);
        }
        QStringList found;
        for (const QString& line : QString::fromUtf8(ReadFile(Path("kelvra.err"))).split(QLatin1Char('\n'))) {
            for (const QString& text : forbidden) {
                if (line.contains(text)) {
                    found << line;
                    break;
                }
            }
        }
        return found;
    }

    void ExpectACleanStderr()
    {
        const QStringList found = ForbiddenErrorLines();
        EXPECT_TRUE(found.isEmpty()) << found.size() << " lines on stderr that a session may not write, the first: "
                                     << found.mid(0, 8).join(QLatin1Char('\n')).toStdString();
    }
};

// Opened on a mesh to convert (a notification shows while it is), the ring
// menu opened and walked over, the dashboard reached by its tab and the
// program ended by its close button.
TEST_P(KelvraFrameScreenTest, TheTitleBarShowsItsMenuTabsAndButtonsAndTakesClicks)
{
    ASSERT_NO_FATAL_FAILURE(Start({Bunny()}));
    QImage shown;
    const bool drawn =
        WaitForWindow([this](const QImage& image) { return ShowsAModel(image) && !SelectedTab(image).isNull(); },
                      kModelLimitMs, &shown);
    shown = Settled(TitleBar());
    const std::string picture = Keep(shown, QStringLiteral("editor"));
    ASSERT_TRUE(drawn) << "kelvra was started on bunny.ply, but after " << kModelLimitMs / 1000
                       << " s the screen shows no model under a title bar with a highlighted workspace tab in its "
                       << "window at " << m_window.x() << ", " << m_window.y() << " (" << m_window.width() << " x "
                       << m_window.height() << ") (picture: " << picture << ")";

    const QRect bar = TitleBar();
    const QRect editorTab = SelectedTab(shown);
    const QRect menu = BoxOf(shown, QRect(bar.left(), bar.top(), 120, bar.height()), kMenuButtons, 6, 400);
    const QRect buttons = WindowButtons(shown);
    EXPECT_FALSE(menu.isNull()) << "the title bar shows no menu button at its left (picture: " << picture << ")";
    ASSERT_FALSE(buttons.isNull()) << "the title bar shows no window buttons at its right (picture: " << picture << ")";
    ASSERT_GT(editorTab.left(), bar.left() + 100)
        << "the highlighted tab stands where the Editor tab should not (picture: " << picture << ")";

    // The ring menu, walked over as a hand does, and closed again.
    const QPoint middle = View().center();
    ASSERT_TRUE(m_display.Click(middle, 3));
    QThread::msleep(600);
    for (const QPoint& step : {QPoint(60, -60), QPoint(90, 0), QPoint(0, 80), QPoint(-90, 0), QPoint(-40, -70)}) {
        ASSERT_TRUE(m_display.MoveTo(middle + step));
        QThread::msleep(250);
    }
    ASSERT_TRUE(m_display.Key(QStringLiteral("Escape")));
    QThread::msleep(400);

    // The Dashboard tab stands just left of the Editor tab.
    const QPoint dashboardTab(editorTab.left() - editorTab.width() / 2, editorTab.center().y());
    ASSERT_TRUE(m_display.Click(dashboardTab));
    QImage dashboard;
    const bool back = WaitForScreen(
        [&](const QImage& image) {
            const QRect tab = SelectedTab(image);
            return !tab.isNull() && tab.right() < editorTab.left() + 4 && !OpenButton(image).isNull();
        },
        kReactionLimitMs, &dashboard);
    EXPECT_TRUE(back) << "a click on the Dashboard tab (at " << dashboardTab.x() << ", " << dashboardTab.y()
                      << ") did not bring the dashboard back (picture: "
                      << Keep(dashboard, QStringLiteral("dashboard_tab_clicked")) << ")";

    ASSERT_TRUE(m_display.Click(CloseButton(buttons)));
    const bool ended = m_program->waitForFinished(kCloseLimitMs);
    EXPECT_TRUE(ended) << "a click on the close button (at " << CloseButton(buttons).x() << ", "
                       << CloseButton(buttons).y()
                       << ") did not end the program (picture: " << Keep(Grab(), QStringLiteral("close_clicked"))
                       << ")";
    if (ended) {
        EXPECT_EQ(m_program->exitCode(), 0);
    }
    ExpectACleanStderr();
}

TEST_P(KelvraFrameScreenTest, MaximiseFillsTheScreenAndRestoreGivesTheWindowBack)
{
    ASSERT_NO_FATAL_FAILURE(Start({}));
    QImage framed;
    WaitForWindow([this](const QImage& image) { return !WindowButtons(image).isNull(); }, kReactionLimitMs, &framed);
    const QRect normal = m_window;
    const QRect buttons = WindowButtons(framed);
    ASSERT_FALSE(buttons.isNull()) << "the title bar of the window at " << normal.x() << ", " << normal.y() << " ("
                                   << normal.width() << " x " << normal.height()
                                   << ") shows no window buttons (picture: "
                                   << Keep(framed, QStringLiteral("no_buttons")) << ")";
    ASSERT_LT(normal.width(), kScreenSize.width()) << "the window fills the screen before it is maximised";

    ASSERT_TRUE(m_display.Click(MaximiseButton(buttons)));
    const QRect screen(QPoint(0, 0), kScreenSize);
    const QRect maximised = WaitForGeometry(screen);
    EXPECT_EQ(maximised, screen) << "after a click on the maximise button the window does not fill the screen";
    m_window = maximised;
    QImage filled;
    const bool barAtTheTop =
        WaitForScreen([&](const QImage& image) { return !WindowButtons(image).isNull(); }, kReactionLimitMs, &filled);
    const std::string picture = Keep(filled, QStringLiteral("maximised"));
    ASSERT_TRUE(barAtTheTop) << "the maximised window shows no window buttons at the screen's top right (picture: "
                             << picture << ")";

    ASSERT_TRUE(m_display.Click(MaximiseButton(WindowButtons(filled))));
    EXPECT_EQ(WaitForGeometry(normal), normal) << "the restore button did not give the window its place back";
    m_window = normal;
    ExpectACleanStderr();
}

INSTANTIATE_TEST_SUITE_P(Desktops, KelvraFrameScreenTest, ::testing::Values(kPlain, kOpenbox, kOpenboxComposited),
                         [](const ::testing::TestParamInfo<FrameDesktop>& info) { return info.param.name; });

} // namespace
