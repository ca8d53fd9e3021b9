// A floating panel on a real X display, driven by the real pointer (xdotool)
// and read from the root window, once without a compositing manager and once
// with xcompmgr on the same display.
#include "ScreenshotSupport.h"

#include <Kvl/Platform/Windowing.h>
#include <ui_base/panel/FloatingWidget.h>
#include <ui_base/view/BaseView.h>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

#include <memory>

using Kvl::UiBase::FloatingWidget;
namespace Support = Kvl::TestSupport;

namespace {

const QColor kPageColour(40, 160, 90);
const QColor kLabelColour(230, 140, 30);
const QColor kDiscColour(50, 90, 200);

// Paints a disc and leaves the corners of its square transparent.
class Disc : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kDiscColour);
        painter.drawEllipse(rect());
    }
};

// Counts the presses that reach it.
class PressCounter : public QLabel {
public:
    using QLabel::QLabel;
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        QLabel::mousePressEvent(event);
    }
};

// A window whose page holds a button, under a panel hosting a label and a
// disc that cover only a corner of it.
struct Scene {
    Scene()
    {
        window.setWindowFlags(Qt::FramelessWindowHint);
        window.setGeometry(100, 80, 520, 400);
        page->setAutoFillBackground(true);
        QPalette palette = page->palette();
        palette.setColor(QPalette::Window, kPageColour);
        page->setPalette(palette);
        window.setCentralWidget(page);
        button->setGeometry(260, 220, 160, 60);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });

        label->setAutoFillBackground(true);
        QPalette labelPalette = label->palette();
        labelPalette.setColor(QPalette::Window, kLabelColour);
        label->setPalette(labelPalette);
        label->setGeometry(20, 20, 140, 50);
        disc->setGeometry(200, 20, 60, 60);
        panel->addWidget(label);
        panel->addWidget(disc);
        window.show();
        panel->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel));
        Support::Pump(400);
    }

    QPoint Global(const QWidget* widget, const QPoint& local) const { return widget->mapToGlobal(local); }

    QMainWindow window;
    QWidget* page = new QWidget;
    QPushButton* button = new QPushButton(QStringLiteral("Under the panel"), page);
    FloatingWidget* panel = new FloatingWidget(page);
    PressCounter* label = new PressCounter(QStringLiteral("hosted"));
    Disc* disc = new Disc;
    int clicks = 0;
};

// Clicks with the real pointer where a person would, at a global position.
bool ClickAt(const QPoint& global)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
                   QStringLiteral("click"), QStringLiteral("1")});
    return xdotool.waitForFinished(5000) && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

// The screen as the X server holds it, in global coordinates.
QImage Screen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

bool IsBlack(const QColor& colour)
{
    return colour.lightness() < 12;
}

// Starts a compositing manager on the display for the test's time.
class Compositor {
public:
    bool Start()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("xcompmgr"));
        if (program.isEmpty())
            return false;
        m_process.start(program, QStringList());
        if (!m_process.waitForStarted(5000))
            return false;
        return QTest::qWaitFor([] { return Kvl::Platform::IsCompositingManagerRunning(); }, 5000);
    }

    ~Compositor()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(3000);
        // The next test asks the display whether it composites.
        if (!QTest::qWaitFor([] { return !Kvl::Platform::IsCompositingManagerRunning(); }, 3000))
            ADD_FAILURE() << "xcompmgr still holds the display";
    }

private:
    QProcess m_process;
};

class FloatingWidgetScreen : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "needs an X display";
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            << "xdotool is missing: scripts/deps.sh installs it";
        ASSERT_FALSE(Kvl::Platform::IsCompositingManagerRunning())
            << "another compositing manager runs on this display";
        if (GetParam()) {
            m_compositor = std::make_unique<Compositor>();
            ASSERT_TRUE(m_compositor->Start()) << "xcompmgr did not take the display (scripts/deps.sh installs it)";
        }
    }

    void TearDown() override { m_compositor.reset(); }

    QString Name(const char* what) const
    {
        return QStringLiteral("floating_panel_%1_%2")
            .arg(QLatin1String(what), GetParam() ? QStringLiteral("composited") : QStringLiteral("plain"));
    }

    std::unique_ptr<Compositor> m_compositor;
};

TEST_P(FloatingWidgetScreen, ThePointerReachesThePageWhereThePanelShowsNothing)
{
    Scene scene;
    EXPECT_EQ(scene.panel->isComposited(), GetParam());
    ASSERT_TRUE(scene.panel->geometry().contains(scene.button->mapToGlobal(scene.button->rect().center())))
        << "the button must lie under the panel for the click to say anything";

    ASSERT_TRUE(ClickAt(scene.Global(scene.button, scene.button->rect().center())));
    EXPECT_TRUE(QTest::qWaitFor([&] { return scene.clicks == 1; }, 3000)) << "the panel swallowed the click";

    ASSERT_TRUE(ClickAt(scene.Global(scene.label, scene.label->rect().center())));
    EXPECT_TRUE(QTest::qWaitFor([&] { return scene.label->presses == 1; }, 3000))
        << "the hosted widget must still take the pointer";
    EXPECT_EQ(scene.clicks, 1);

    scene.label->hide();
    Support::Pump(200);
    ASSERT_TRUE(ClickAt(scene.Global(scene.page, scene.label->geometry().center())));
    Support::Pump(300);
    EXPECT_EQ(scene.label->presses, 1) << "a hidden child's place belongs to the page again";
}

TEST_P(FloatingWidgetScreen, NothingIsBlackWhereThePageShows)
{
    Scene scene;
    const QImage screen = Screen();
    const QRect window = scene.window.geometry();
    Support::Keep(screen.copy(window), Name("screen"));

    // Everywhere off the hosted widgets and the button the page shows itself.
    QRegion covered;
    for (const QWidget* widget :
         {static_cast<QWidget*>(scene.label), static_cast<QWidget*>(scene.disc), static_cast<QWidget*>(scene.button)})
        covered += QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()).adjusted(-2, -2, 2, 2);
    int pageSamples = 0;
    int wrong = 0;
    for (int y = window.top() + 3; y < window.bottom(); y += 7) {
        for (int x = window.left() + 3; x < window.right(); x += 7) {
            if (covered.contains(QPoint(x, y)))
                continue;
            ++pageSamples;
            if (!Support::Near(screen.pixelColor(x, y), kPageColour, 8))
                ++wrong;
        }
    }
    EXPECT_GT(pageSamples, 2000);
    EXPECT_EQ(wrong, 0) << "pixels of the page do not show the page";

    const QPoint labelCentre = scene.Global(scene.label, scene.label->rect().center());
    EXPECT_TRUE(Support::Near(screen.pixelColor(labelCentre), kLabelColour, 8)) << "the hosted label does not show";
    const QPoint discCentre = scene.Global(scene.disc, scene.disc->rect().center());
    EXPECT_TRUE(Support::Near(screen.pixelColor(discCentre), kDiscColour, 8)) << "the hosted disc does not show";

    // The disc's square leaves its corners to what lies beneath: composited
    // the page, opaque the panel's own fill; black in neither.
    const QPoint corner = scene.Global(scene.disc, QPoint(2, 2));
    EXPECT_FALSE(IsBlack(screen.pixelColor(corner))) << "a transparent corner shows black";
    if (GetParam()) {
        EXPECT_TRUE(Support::Near(screen.pixelColor(corner), kPageColour, 8));
    }

    // With nothing left to show, the whole panel shows the page.
    scene.label->hide();
    scene.disc->hide();
    Support::Pump(300);
    const QImage empty = Screen();
    Support::Keep(empty.copy(window), Name("nothing_shown"));
    for (const QPoint& point : {labelCentre, corner, discCentre})
        EXPECT_TRUE(Support::Near(empty.pixelColor(point), kPageColour, 8)) << "the empty panel still covers the page";
}

// A view that draws pictures of its own, as a 3D view does into its window:
// its painting and the picture it reports are the same colour.
class PictureView : public Kvl::UiBase::BaseView {
public:
    QColor colour = QColor(200, 30, 40);

    void ShowColour(const QColor& next)
    {
        colour = next;
        repaint();
        emit PictureShown();
    }

    QImage shownPicture(const QRect& area) override
    {
        QImage picture(area.intersected(rect()).size(), QImage::Format_RGB32);
        picture.fill(colour);
        return picture;
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour); }
};

// Over a view that draws its own pictures, a translucent child's transparent
// pixels show the view's picture, with or without a compositor, and follow
// each new picture; without a compositor they once showed the panel's fill.
TEST_P(FloatingWidgetScreen, ATranslucentChildShowsTheViewsPictureBeneath)
{
    QMainWindow window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setGeometry(100, 80, 420, 300);
    auto* view = new PictureView;
    window.setCentralWidget(view);
    auto* panel = new FloatingWidget(view);
    auto* disc = new Disc;
    disc->setAttribute(Qt::WA_TranslucentBackground);
    disc->setGeometry(100, 80, 120, 120);
    panel->addWidget(disc);
    window.show();
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    Support::Pump(400);

    const QPoint corner = disc->mapToGlobal(QPoint(4, 4));
    const QPoint centre = disc->mapToGlobal(disc->rect().center());
    const QImage first = Screen();
    Support::Keep(first.copy(window.geometry()), Name("picture_beneath"));
    EXPECT_TRUE(Support::Near(first.pixelColor(centre), kDiscColour, 8)) << "the disc does not show";
    EXPECT_TRUE(Support::Near(first.pixelColor(corner), view->colour, 8))
        << "the disc's transparent corner shows " << first.pixelColor(corner).name().toStdString()
        << ", not the view's picture beneath";

    const QColor next(240, 220, 40);
    view->ShowColour(next);
    Support::Pump(400);
    const QImage second = Screen();
    Support::Keep(second.copy(window.geometry()), Name("picture_followed"));
    EXPECT_TRUE(Support::Near(second.pixelColor(corner), next, 8))
        << "the corner shows " << second.pixelColor(corner).name().toStdString()
        << " after the view showed a new picture";
}

INSTANTIATE_TEST_SUITE_P(Compositing, FloatingWidgetScreen, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "WithACompositor" : "WithoutACompositor");
                         });

} // namespace
