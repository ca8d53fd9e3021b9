// The real program on an X display of the test's own, once on a plain X
// server and once with a compositing manager, used as a person uses it: real
// pointer and key input, and only the screen to tell what happened.
#include "CloudDevServerSupport.h"
#include "KelvraSession.h"

#include <common_util/Compress.h>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPolygon>
#include <QSettings>
#include <QThread>
#include <QVector3D>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <memory>

namespace {

using namespace Kvl::TestSupport;

const QSize kScreenSize(1600, 1000);
constexpr int kModelLimitMs = 90000;
constexpr int kLassoLimitMs = 20000;
// The least size of a question of the program's, a small window of its own.
const QSize kQuestionSize(100, 0);
constexpr int kLassoMoves = 300;
constexpr int kLassoPauseMs = 8;

// Colours of the program's own style that a person tells things apart by.
const QColor kTileCard(250, 250, 250);     // the light card behind a recent file's picture
const QColor kButtonFace(72, 72, 76);      // a command button
const QColor kButtonChecked(81, 138, 155); // a checked command button
const QColor kProgressFill(138, 196, 255); // the fill of a long job's progress bar

bool IsNear(QRgb pixel, const QColor& colour, int tolerance)
{
    return ChannelDistance(pixel, colour.rgb()) <= tolerance;
}

// Selected faces are drawn tinted with the accent's blue over their grey.
bool IsSelectionTinted(QRgb pixel)
{
    return qBlue(pixel) - qRed(pixel) >= 30 && qGreen(pixel) - qRed(pixel) >= 10;
}

// Points round an ellipse, as a hand draws a freehand loop.
QVector<QPoint> Loop(const QPoint& centre, int radiusX, int radiusY, int points)
{
    QVector<QPoint> loop;
    for (int i = 0; i <= points; ++i) {
        const double angle = 2.0 * M_PI * i / points;
        loop.append(centre
                    + QPoint(int(std::lround(radiusX * std::cos(angle))), int(std::lround(radiusY * std::sin(angle)))));
    }
    return loop;
}

bool InEllipse(const QPoint& point, const QPoint& centre, double radiusX, double radiusY)
{
    const double dx = (point.x() - centre.x()) / radiusX;
    const double dy = (point.y() - centre.y()) / radiusY;
    return dx * dx + dy * dy <= 1.0;
}

// The program on the test's display, seen and driven as a person does: its
// dashboard, mesh view, command bar and the windows it brings up.
class ScreenSession : public KelvraSession {
public:
    explicit ScreenSession(EDesktop desktop) : KelvraSession(desktop, {kScreenSize, QStringLiteral("kelvra_screen")}) {}
    ScreenSession(EDesktop desktop, KelvraSessionOptions options) : KelvraSession(desktop, std::move(options)) {}

    // Starts the program and waits until its window shows and stops changing.
    bool Start(const QStringList& arguments, QString* why)
    {
        if (!Launch(arguments, QSize(400, 300), why))
            return false;
        m_screen = SettledWindow();
        if (m_screen.isNull()) {
            *why = m_grabProblem;
            return false;
        }
        return true;
    }

    QRect CommandBar() const
    {
        return QRect(m_window.left(), m_window.bottom() - kCommandBarHeight + 1, m_window.width(), kCommandBarHeight);
    }

    // Command buttons in the area, left to right and then top to bottom: squares of a button's face colour.
    static QVector<QRect> ButtonsIn(const QImage& image, const QRect& area)
    {
        const auto isFace = [](QRgb pixel) {
            return IsNear(pixel, kButtonFace, 8) || IsNear(pixel, kButtonChecked, 10);
        };
        QVector<QRect> buttons;
        for (const Blob& blob : FindBlobs(image, area, isFace, 200)) {
            const QRect& box = blob.box;
            if (blob.pixels * 3 < box.width() * box.height())
                continue;
            // Buttons side by side or one above the other touch: a row or
            // column of them is cut into squares.
            const int side = std::min(box.width(), box.height());
            if (side < 20 || side > 72)
                continue;
            const int across = std::max(1, int(std::lround(double(box.width()) / side)));
            const int down = std::max(1, int(std::lround(double(box.height()) / side)));
            for (int i = 0; i < across; ++i)
                for (int j = 0; j < down; ++j)
                    buttons.append(QRect(box.left() + i * box.width() / across, box.top() + j * box.height() / down,
                                         box.width() / across, box.height() / down));
        }
        std::sort(buttons.begin(), buttons.end(), [](const QRect& a, const QRect& b) {
            return a.left() != b.left() ? a.left() < b.left() : a.top() < b.top();
        });
        return buttons;
    }

    // The command buttons along the bottom of the mesh view.
    QVector<QRect> CommandButtons(const QImage& image) const { return ButtonsIn(image, CommandBar()); }

    // The buttons a bar button brought up above the command bar: its flyout, top to bottom.
    QVector<QRect> FlyoutButtons(const QImage& before, const QImage& after, const QRect& opener) const
    {
        const QRect above(QPoint(opener.center().x() - 150, View().top()),
                          QPoint(opener.center().x() + 150, opener.top() - 3));
        QVector<QRect> flyout;
        for (const QRect& button : ButtonsIn(after, above))
            if (ShareChanged(before, after, button, 24) > 0.3)
                flyout.append(button);
        std::sort(flyout.begin(), flyout.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
        return flyout;
    }

    // An icon is a picture of icon size on its button; a blank square has
    // nothing there, and a text standing in for the icon is one line of
    // letters, less tall than an icon. The small triangle in the corner of a
    // bar's button, which says that the bar opens, does not count.
    static bool ShowsAnIcon(const QImage& image, const QRect& button)
    {
        constexpr int kIconSide = 12;
        constexpr int kCorner = 9;
        const QRgb face = image.pixel(button.topLeft() + QPoint(3, 3));
        const QRect inside = button.adjusted(3, 3, -3, -3);
        const QRect corner(inside.bottomRight() - QPoint(kCorner - 1, kCorner - 1), QSize(kCorner, kCorner));
        QRect mark;
        int drawn = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                if (!corner.contains(x, y) && ChannelDistance(image.pixel(x, y), face) > 40) {
                    mark |= QRect(x, y, 1, 1);
                    ++drawn;
                }
            }
        }
        return drawn >= 30 && mark.width() >= kIconSide && mark.height() >= kIconSide
               && mark.width() <= 2 * mark.height();
    }

    // Share of the model's pixels where `where` holds that the picture draws
    // in the selection colour; the model's pixels are those of `framed`.
    static double SelectedShare(const QImage& image, const QImage& framed, const QRect& model,
                                const std::function<bool(const QPoint&)>& where)
    {
        const QRgb background = framed.pixel(model.topLeft() - QPoint(4, 4));
        int inside = 0;
        int tinted = 0;
        for (int y = model.top(); y <= model.bottom(); y += 2) {
            for (int x = model.left(); x <= model.right(); x += 2) {
                const QPoint point(x, y);
                if (ChannelDistance(framed.pixel(point), background) > 30 && where(point)) {
                    ++inside;
                    tinted += IsSelectionTinted(image.pixel(point)) ? 1 : 0;
                }
            }
        }
        return inside == 0 ? 0.0 : double(tinted) / inside;
    }

    // Clicks there and waits for a window of the program that was not there
    // before; an empty id when none came up.
    XWindow ClickForNewWindow(const QPoint& point)
    {
        return NewWindowAfter([&] { return m_display.Click(point); });
    }

    // The dialogs these tests wait for are larger than a question.
    XWindow NewWindowAfter(const std::function<bool()>& act, const QSize& least = QSize(300, 200),
                           int limitMs = kReactionLimitMs)
    {
        return KelvraSession::NewWindowAfter(act, least, limitMs);
    }

    static QString Where(const QRect& box)
    {
        return QStringLiteral("at %1, %2").arg(box.center().x()).arg(box.center().y());
    }

    // The window's own close button: the rightmost mark in the title bar; null when there is none.
    QRect CloseButton(const QImage& image) const
    {
        // Any mark that stands apart from the buttons' ground.
        constexpr int kMarkContrast = 24;
        const QRect bar = TitleBar();
        const QRgb background = image.pixel(bar.right() - 2, bar.bottom() - 2);
        const auto isMark = [&](int x) {
            for (int y = bar.top() + 2; y <= bar.bottom() - 2; ++y)
                if (ChannelDistance(image.pixel(x, y), background) > kMarkContrast)
                    return true;
            return false;
        };
        int right = bar.right() - 2;
        while (right > bar.right() - 80 && !isMark(right))
            --right;
        if (!isMark(right))
            return QRect();
        int left = right;
        while (left > right - 30 && (isMark(left - 1) || isMark(left - 2)))
            --left;
        const QRect mark = ExtentOf(image, QRect(QPoint(left, bar.top()), QPoint(right, bar.bottom())),
                                    [&](QRgb pixel) { return ChannelDistance(pixel, background) > kMarkContrast; });
        return mark;
    }

    // Starts the program on a model named on the command line and waits until the model is drawn.
    void StartOnTheBunny(QImage* shown)
    {
        QString why;
        ASSERT_TRUE(Start({Bunny()}, &why)) << why.toStdString();
        const bool drawn =
            WaitForWindow([this](const QImage& image) { return ShowsAModel(image); }, kModelLimitMs, shown);
        ASSERT_TRUE(drawn) << "kelvra was started on bunny.ply, but no model is drawn in the view of its window at "
                           << m_window.x() << ", " << m_window.y() << " (" << m_window.width() << " x "
                           << m_window.height() << ") after " << kModelLimitMs / 1000
                           << " s (picture: " << Keep(*shown, QStringLiteral("bunny_missing")) << ")";
        *shown = Settled(View());
        ASSERT_FALSE(shown->isNull()) << m_grabProblem.toStdString();
    }

    // A flat grid of 2 x cells x cells triangles as an OBJ in the test's
    // folder: a conversion of it takes a person's moment, not an instant.
    QString LargeGridObj(int cells) const
    {
        const QString path = Path("models/grid.obj");
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        const auto at = [cells](int x, int y) { return QByteArray::number(y * (cells + 1) + x + 1); };
        for (int y = 0; y <= cells; ++y) {
            QByteArray row;
            for (int x = 0; x <= cells; ++x)
                row += "v " + QByteArray::number(x) + ' ' + QByteArray::number(y) + ' '
                       + QByteArray::number(((x * y) % 7) * 0.1) + '\n';
            file.write(row);
        }
        for (int y = 0; y < cells; ++y) {
            QByteArray row;
            for (int x = 0; x < cells; ++x)
                row += "f " + at(x, y) + ' ' + at(x + 1, y) + ' ' + at(x + 1, y + 1) + "\nf " + at(x, y) + ' '
                       + at(x + 1, y + 1) + ' ' + at(x, y + 1) + '\n';
            file.write(row);
        }
        return file.error() == QFileDevice::NoError ? path : QString();
    }

    // The fill of a progress bar somewhere on the screen: its box, null when none shows.
    static QRect ProgressFill(const QImage& image)
    {
        const QVector<Blob> blobs = FindBlobs(
            image, image.rect(), [](QRgb pixel) { return ChannelDistance(pixel, kProgressFill.rgb()) <= 12; }, 150);
        return blobs.isEmpty() ? QRect() : blobs.front().box;
    }

    QImage m_screen; // as the window first settled
};

// Each scenario once on a plain X server and once with a compositing manager.
class KelvraScreenTest : public KelvraSessionTest<ScreenSession> {};

TEST_P(KelvraScreenTest, TheDashboardShowsAndThePageIsNotBlack)
{
    QString why;
    ASSERT_TRUE(Start({}, &why)) << why.toStdString();
    const std::string picture = Keep(m_screen, QStringLiteral("dashboard"));
    const double black = ShareMatching(m_screen, Page(), IsBlack);
    EXPECT_LT(black, 0.5) << int(black * 100) << "% of the window below its title bar is black: a person sees "
                          << "no dashboard (picture: " << picture << ")";
    EXPECT_FALSE(OpenButton(m_screen).isNull()) << "the dashboard shows no Open button (picture: " << picture << ")";
}

TEST_P(KelvraScreenTest, NothingBlackStandsOverTheMeshView)
{
    QImage framed;
    ASSERT_NO_FATAL_FAILURE(StartOnTheBunny(&framed));
    ASSERT_TRUE(m_display.MoveTo(View().center()));
    const QImage shown = Settled(Page());
    QStringList black;
    for (const Blob& blob : FindBlobs(shown, Page(), IsBlack, 400))
        black << QStringLiteral("%1 x %2 %3").arg(blob.box.width()).arg(blob.box.height()).arg(Where(blob.box));
    EXPECT_TRUE(black.isEmpty()) << "black areas stand over the mesh view where the page should show: "
                                 << black.join(QStringLiteral(", ")).toStdString()
                                 << " (picture: " << Keep(shown, QStringLiteral("mesh_view")) << ")";
}

TEST_P(KelvraScreenTest, TheDashboardsOpenButtonOpensTheFileDialogAndTheModelChosenThere)
{
    QString why;
    ASSERT_TRUE(Start({}, &why)) << why.toStdString();
    const QRect open = OpenButton(m_screen);
    ASSERT_FALSE(open.isNull()) << "the dashboard shows no Open button to click (picture: "
                                << Keep(m_screen, QStringLiteral("dashboard_no_open_button")) << ")";

    XWindow dialog = ClickForNewWindow(open.center());
    const QImage shown = Settled(dialog.id.isEmpty() ? Page() : dialog.geometry);
    const std::string picture = Keep(shown, QStringLiteral("file_dialog"));
    ASSERT_FALSE(dialog.id.isEmpty()) << "a click on the dashboard's Open button (" << Where(open).toStdString()
                                      << ") brought up no file dialog in " << kReactionLimitMs / 1000
                                      << " s (picture: " << picture << ")";
    EXPECT_GT(ShareChanged(m_screen, shown, dialog.geometry), 0.3)
        << "a file dialog window came up, but the screen where it stands shows the same as before (picture: " << picture
        << ")";
    EXPECT_FALSE(ShareMatching(shown, dialog.geometry, IsBlack) > 0.5)
        << "the file dialog is black (picture: " << picture << ")";

    // Esc closes the dialog without opening anything.
    ASSERT_TRUE(m_display.MoveTo(dialog.geometry.center()));
    ASSERT_TRUE(m_display.Key(QStringLiteral("Escape")));
    EXPECT_TRUE(WaitUntilGone(dialog.id))
        << "Esc did not close the file dialog (picture: " << Keep(Grab(), QStringLiteral("file_dialog_after_escape"))
        << ")";

    // The model's name typed into the dialog and Enter open it.
    dialog = ClickForNewWindow(open.center());
    ASSERT_FALSE(dialog.id.isEmpty()) << "a second click on the Open button brought up no file dialog";
    Settled(dialog.geometry);
    ASSERT_TRUE(m_display.MoveTo(dialog.geometry.center()));
    ASSERT_TRUE(m_display.Type(Bunny()));
    ASSERT_TRUE(m_display.Key(QStringLiteral("Return")));
    QImage opened;
    const bool drawn =
        WaitForScreen([this](const QImage& image) { return ShowsAModel(image); }, kModelLimitMs, &opened);
    EXPECT_TRUE(drawn) << "bunny.ply typed into the file dialog and Enter did not open the model: none is drawn "
                       << "after " << kModelLimitMs / 1000
                       << " s (picture: " << Keep(opened, QStringLiteral("file_dialog_opened")) << ")";
}

TEST_P(KelvraScreenTest, ARecentFilesTileOpensItsModel)
{
    // The list a person has after opening the bunny once.
    {
        const std::unique_ptr<QSettings> settings = UserSettings();
        settings->setValue(QStringLiteral("Recent File List/File1/path"), Bunny());
        settings->setValue(QStringLiteral("Recent File List/File1/new"), false);
    }
    QString why;
    ASSERT_TRUE(Start({}, &why)) << why.toStdString();
    const QVector<Blob> cards = FindBlobs(
        m_screen, Page(), [](QRgb pixel) { return IsNear(pixel, kTileCard, 6); }, 8000);
    ASSERT_FALSE(cards.isEmpty()) << "the dashboard shows no tile for the recent file bunny.ply (picture: "
                                  << Keep(m_screen, QStringLiteral("recent_tile_missing")) << ")";
    const QRect tile = cards.front().box;

    ASSERT_TRUE(m_display.Click(tile.center(), 1, 2));
    QImage shown;
    const bool opened =
        WaitForScreen([this](const QImage& image) { return ShowsAModel(image); }, kModelLimitMs, &shown);
    const std::string picture = Keep(shown, QStringLiteral("recent_tile_opened"));
    EXPECT_TRUE(opened) << "a double click on the tile of the recent file bunny.ply did not open the model: no "
                        << "model is drawn after " << kModelLimitMs / 1000 << " s (picture: " << picture << ")";
    // The window list and the task bar name the model too.
    QStringList titles;
    for (const XWindow& window : m_display.WindowsOf(ProgramPid()))
        titles << m_display.Title(window.id);
    EXPECT_FALSE(titles.filter(QStringLiteral("bunny")).isEmpty())
        << "no window title names the opened model: " << titles.join(QStringLiteral(" | ")).toStdString();
}

TEST_P(KelvraScreenTest, ARightDragOrbitsTheWheelZoomsAndHomeFitsTheModel)
{
    QImage framed;
    ASSERT_NO_FATAL_FAILURE(StartOnTheBunny(&framed));
    Keep(framed, QStringLiteral("mesh_framed"));
    const QRect view = View();
    const QRect first = ExtentOf(framed, view, ModelPixels(framed));
    const auto area = [](const QRect& r) { return double(r.width()) * r.height(); };

    // The wheel turned away from the user brings the model closer; towards the user takes it away.
    ASSERT_TRUE(m_display.Wheel(first.center(), 3));
    const QImage closer = Settled(view);
    const QRect closeExtent = ExtentOf(closer, view, ModelPixels(closer));
    EXPECT_GT(area(closeExtent), area(first) * 1.15)
        << "three notches of the wheel forward did not bring the model closer: it covered " << first.width() << " x "
        << first.height() << " pixels and covers " << closeExtent.width() << " x " << closeExtent.height()
        << " (picture: " << Keep(closer, QStringLiteral("mesh_wheel_forward")) << ")";
    ASSERT_TRUE(m_display.Wheel(first.center(), -6));
    const QImage farther = Settled(view);
    const QRect farExtent = ExtentOf(farther, view, ModelPixels(farther));
    EXPECT_LT(area(farExtent), area(closeExtent) * 0.85)
        << "six notches of the wheel back did not take the model away: it covered " << closeExtent.width() << " x "
        << closeExtent.height() << " pixels and covers " << farExtent.width() << " x " << farExtent.height()
        << " (picture: " << Keep(farther, QStringLiteral("mesh_wheel_back")) << ")";

    // Home fits the model into the view as it was framed at the start.
    ASSERT_TRUE(m_display.MoveTo(view.center()));
    ASSERT_TRUE(m_display.Key(QStringLiteral("Home")));
    const QImage fitted = Settled(view);
    const QRect refit = ExtentOf(fitted, view, ModelPixels(fitted));
    EXPECT_NEAR(area(refit) / area(first), 1.0, 0.2)
        << "Home did not fit the model into the view again: framed it covered " << first.width() << " x "
        << first.height() << " pixels, after Home " << refit.width() << " x " << refit.height()
        << " (picture: " << Keep(fitted, QStringLiteral("mesh_home")) << ")";

    // A right drag across the model turns it: its outline and shading change.
    QVector<QPoint> across;
    for (int step = 0; step <= 40; ++step)
        across.append(refit.center() + QPoint(-150 + step * 300 / 40, 0));
    ASSERT_TRUE(m_display.Drag(3, across, 10));
    const QImage turned = Settled(view);
    const std::string picture = Keep(turned, QStringLiteral("mesh_right_drag"));
    EXPECT_GT(ShareChanged(fitted, turned, view), 0.03)
        << "a right drag of 300 pixels across the model did not turn it: the view shows the same picture (picture: "
        << picture << ")";
    EXPECT_TRUE(ShowsAModel(turned)) << "after the right drag the model is gone from the view (picture: " << picture
                                     << ")";
}

TEST_P(KelvraScreenTest, AFreehandLassoStaysInteractiveAndSelectsWhatItEncloses)
{
    QImage framed;
    ASSERT_NO_FATAL_FAILURE(StartOnTheBunny(&framed));
    const QRect view = View();
    const QRect model = ExtentOf(framed, view, ModelPixels(framed));

    // Tab steps through the selection tools: the brush, then the lasso. Each
    // step shows on the command bar's tool button; the next Tab waits for it.
    ASSERT_TRUE(m_display.MoveTo(view.center()));
    for (const char* tool : {"brush", "lasso"}) {
        const QImage before = Settled(CommandBar());
        ASSERT_TRUE(m_display.Key(QStringLiteral("Tab")));
        QImage after;
        const bool stepped =
            WaitForScreen([&](const QImage& image) { return ShareChanged(before, image, CommandBar()) > 0.0; },
                          kReactionLimitMs, &after);
        ASSERT_TRUE(stepped) << "Tab did not step the selection tool to the " << tool
                             << ": the command bar stayed as it was (picture: "
                             << Keep(after, QStringLiteral("lasso_tab_") + QLatin1String(tool)) << ")";
    }
    const QImage ready = Settled(view);

    const QPoint centre = model.center();
    const int radiusX = model.width() / 4;
    const int radiusY = model.height() / 4;
    const QVector<QPoint> loop = Loop(centre, radiusX, radiusY, kLassoMoves);
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<QProcess> hand = m_display.BeginXDoTool(XDisplay::DragCommands(1, loop, kLassoPauseMs));
    ASSERT_TRUE(hand != nullptr) << "xdotool did not start";

    // Half way round, the line drawn so far follows the pointer.
    QThread::msleep(kLassoMoves * kLassoPauseMs / 2);
    const QImage drawing = Grab();
    const std::string drawingPicture = Keep(drawing, QStringLiteral("lasso_drawing"));
    int traced = 0;
    int sampled = 0;
    for (int i = 10; i < kLassoMoves / 3; i += 10) {
        ++sampled;
        const QRect around(loop[i] - QPoint(3, 3), QSize(7, 7));
        traced += ShareChanged(ready, drawing, around, 20) > 0.0 ? 1 : 0;
    }
    EXPECT_GE(traced * 2, sampled) << "half way through the lasso drag, the screen shows no line along the first "
                                   << "third of the path (" << traced << " of " << sampled
                                   << " points traced; picture: " << drawingPicture << ")";

    ASSERT_TRUE(hand->waitForFinished(kLassoLimitMs)) << "xdotool did not finish the drag";
    const auto isSelected = [&](const QImage& image, double scale) {
        return SelectedShare(image, framed, model, [&](const QPoint& point) {
            return InEllipse(point, centre, radiusX * scale, radiusY * scale);
        });
    };
    QImage selected;
    const bool done = WaitForScreen([&](const QImage& image) { return isSelected(image, 0.6) > 0.6; },
                                    int(kLassoLimitMs - timer.elapsed()), &selected);
    const qint64 tookMs = timer.elapsed();
    RecordProperty("lasso_ms", int(tookMs));
    selected = Settled(view);
    const std::string picture = Keep(selected, QStringLiteral("lasso_selected"));
    EXPECT_TRUE(done && tookMs <= kLassoLimitMs)
        << "a freehand lasso of " << kLassoMoves << " pointer moves round the model's middle did not show a "
        << "selection within " << kLassoLimitMs / 1000 << " s (it took " << tookMs / 1000.0
        << " s; picture: " << picture << ")";
    EXPECT_GT(isSelected(selected, 0.6), 0.6) << "the faces inside the lasso are not drawn in the selection colour "
                                              << "(picture: " << picture << ")";
    // What lies well outside the loop stays as it was.
    const double outside = SelectedShare(selected, framed, model, [&](const QPoint& point) {
        return !InEllipse(point, centre, radiusX * 1.4, radiusY * 1.4);
    });
    EXPECT_LT(outside, 0.1) << "faces well outside the lasso are drawn selected as well (picture: " << picture << ")";

    // Esc clears the selection.
    ASSERT_TRUE(m_display.Key(QStringLiteral("Escape")));
    const QImage cleared = Settled(view);
    EXPECT_LT(isSelected(cleared, 0.6), 0.1)
        << "Esc did not clear the selection (picture: " << Keep(cleared, QStringLiteral("lasso_escape")) << ")";
}

TEST_P(KelvraScreenTest, AWindowSelectionsRectangleFollowsThePointerAndSelectsWhatItEncloses)
{
    QImage framed;
    ASSERT_NO_FATAL_FAILURE(StartOnTheBunny(&framed));
    const QRect view = View();
    const QRect model = ExtentOf(framed, view, ModelPixels(framed));
    ASSERT_TRUE(m_display.MoveTo(view.topLeft() + QPoint(20, 20)));
    const QImage ready = Settled(view);

    // The window selection is the left button's tool at the start: a drag
    // from a quarter into the model to three quarters, held still at its end.
    const QRect window(model.topLeft() + QPoint(model.width() / 4, model.height() / 4),
                       model.topLeft() + QPoint(model.width() * 3 / 4, model.height() * 3 / 4));
    QVector<QPoint> path;
    for (int step = 0; step <= 40; ++step)
        path.append(window.topLeft() + (window.bottomRight() - window.topLeft()) * step / 40);
    std::unique_ptr<QProcess> hand = m_display.BeginXDoTool(XDisplay::DragCommands(1, path, 10, 2000));
    ASSERT_TRUE(hand != nullptr) << "xdotool did not start";
    QThread::msleep(40 * 10 + 1200);
    const QImage held = Grab();
    const std::string heldPicture = Keep(held, QStringLiteral("window_selection_held"));
    QStringList missed;
    for (const QPoint& corner : {window.bottomRight(), QPoint(window.right(), window.center().y()),
                                 QPoint(window.center().x(), window.bottom())}) {
        if (ShareChanged(ready, held, QRect(corner - QPoint(3, 3), QSize(7, 7)), 20) == 0.0)
            missed << QStringLiteral("%1, %2").arg(corner.x()).arg(corner.y());
    }
    EXPECT_TRUE(missed.isEmpty()) << "while the drag is held at its end, the selection rectangle does not reach the "
                                  << "pointer: nothing is drawn at " << missed.join(QStringLiteral("; ")).toStdString()
                                  << " (picture: " << heldPicture << ")";

    ASSERT_TRUE(hand->waitForFinished(kLassoLimitMs)) << "xdotool did not finish the drag";
    const QImage selected = Settled(view);
    const std::string picture = Keep(selected, QStringLiteral("window_selection_selected"));
    const QRect inner =
        window.adjusted(window.width() / 5, window.height() / 5, -window.width() / 5, -window.height() / 5);
    const QRect outer =
        window.adjusted(-window.width() / 5, -window.height() / 5, window.width() / 5, window.height() / 5);
    EXPECT_GT(SelectedShare(selected, framed, model, [&](const QPoint& point) { return inner.contains(point); }), 0.6)
        << "the faces inside the selection rectangle are not drawn in the selection colour (picture: " << picture
        << ")";
    EXPECT_LT(SelectedShare(selected, framed, model, [&](const QPoint& point) { return !outer.contains(point); }), 0.1)
        << "faces well outside the selection rectangle are drawn selected as well (picture: " << picture << ")";
}

// What changed between the two pictures inside area: the bounding box of
// the pixels that moved by more than the tolerance.
QRect ChangedExtent(const QImage& before, const QImage& after, const QRect& area, int tolerance)
{
    QRect extent;
    const QRect clipped = area.intersected(before.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            if (ChannelDistance(before.pixel(x, y), after.pixel(x, y)) > tolerance)
                extent |= QRect(x, y, 1, 1);
        }
    }
    return extent;
}

TEST_P(KelvraScreenTest, TheContextRingShowsItsSegmentsAndTheViewAroundThem)
{
    QImage framed;
    ASSERT_NO_FATAL_FAILURE(StartOnTheBunny(&framed));
    const QRect view = View();
    const QPoint at = view.center();
    ASSERT_TRUE(m_display.MoveTo(at));
    const QImage before = Settled(view);

    // A right click without a drag opens the editor's context ring there.
    ASSERT_TRUE(m_display.Click(at, 3));
    QImage opened;
    ASSERT_TRUE(WaitForScreen(
        [&](const QImage& image) {
            return ShareChanged(before, image, QRect(at - QPoint(60, 60), QSize(121, 121))) > 0.2;
        },
        kSettleLimitMs, &opened))
        << "a right click in the view opened no ring (picture: " << Keep(opened, QStringLiteral("ring_missing")) << ")";
    opened = Settled(view);
    const std::string picture = Keep(opened, QStringLiteral("context_ring"));
    const QRect ring = ChangedExtent(before, opened, view, 24);
    ASSERT_GT(ring.width(), 80) << "picture: " << picture;

    // A ring covers at most the disc inside its square; an opaque square
    // around it (a window drawn without the ring's shape) covers the corners.
    const int corner = std::max(4, ring.width() / 10);
    for (const QPoint& origin : {ring.topLeft(), QPoint(ring.right() - corner + 1, ring.top()),
                                 QPoint(ring.left(), ring.bottom() - corner + 1),
                                 QPoint(ring.right() - corner + 1, ring.bottom() - corner + 1)}) {
        EXPECT_LT(ShareChanged(before, opened, QRect(origin, QSize(corner, corner)), 24), 0.05)
            << "the corner of the ring's square at " << origin.x() << ", " << origin.y()
            << " is covered: the view does not show around the ring (picture: " << picture << ")";
    }
    EXPECT_LT(ShareChanged(before, opened, ring, 24), 0.8)
        << "the ring covers its whole square (picture: " << picture << ")";

    ASSERT_TRUE(m_display.Key(QStringLiteral("Escape")));
    const QImage closed = Settled(view);
    EXPECT_LT(ShareChanged(before, closed, ring, 24), 0.02)
        << "Esc left the ring on the screen (picture: " << Keep(closed, QStringLiteral("context_ring_closed")) << ")";
}

TEST_P(KelvraScreenTest, ACommandButtonLooksPressedWhilePressedAndDoesItsCommand)
{
    QImage framed;
    ASSERT_NO_FATAL_FAILURE(StartOnTheBunny(&framed));
    const QRect view = View();
    const QRect first = ExtentOf(framed, view, ModelPixels(framed));
    ASSERT_TRUE(m_display.Wheel(first.center(), 3));
    const QImage closer = Settled(view);

    // The navigation bar is the fifth button of the editor's command bar, after
    // undo, redo, the options and the display modes; its flyout lists fit to
    // view first, at the top.
    const QVector<QRect> bar = CommandButtons(closer);
    ASSERT_GE(bar.size(), 5) << "the mesh view shows no navigation button along its bottom (picture: "
                             << Keep(closer, QStringLiteral("command_bar_missing")) << ")";
    ASSERT_TRUE(m_display.Click(bar[4].center()));
    const QImage opened = Settled(Page(), 5000);
    const std::string openedPicture = Keep(opened, QStringLiteral("navigation_flyout"));
    const QVector<QRect> flyout = FlyoutButtons(closer, opened, bar[4]);
    ASSERT_FALSE(flyout.isEmpty()) << "a click on the navigation button (" << Where(bar[4]).toStdString()
                                   << ") showed none of its commands above it (picture: " << openedPicture << ")";
    const QRect fit = flyout.front();

    ASSERT_TRUE(m_display.MoveTo(fit.center()));
    const QImage hovered = Settled(fit, 3000);
    ASSERT_TRUE(m_display.Press(1));
    const QImage pressed = Settled(fit, 3000);
    const std::string pressedPicture = Keep(pressed, QStringLiteral("fit_button_pressed"));
    ASSERT_TRUE(m_display.Release(1));
    EXPECT_GT(ShareChanged(hovered, pressed, fit, 12), 0.1)
        << "the fit-to-view button (" << Where(fit).toStdString()
        << ") looks the same pressed as not (picture: " << pressedPicture << ")";

    // Its command: the model is framed again as at the start.
    ASSERT_TRUE(m_display.MoveTo(view.center()));
    const QImage fitted = Settled(view);
    const QRect refit = ExtentOf(fitted, view, ModelPixels(fitted));
    const auto area = [](const QRect& r) { return double(r.width()) * r.height(); };
    EXPECT_NEAR(area(refit) / area(first), 1.0, 0.2)
        << "a click on the fit-to-view button did not fit the model into the view: framed it covered " << first.width()
        << " x " << first.height() << " pixels, after the click " << refit.width() << " x " << refit.height()
        << " (picture: " << Keep(fitted, QStringLiteral("fit_button_released")) << ")";
}

TEST_P(KelvraScreenTest, EveryCommandButtonShowsAnIcon)
{
    QImage framed;
    ASSERT_NO_FATAL_FAILURE(StartOnTheBunny(&framed));
    ASSERT_TRUE(m_display.MoveTo(View().center()));
    const QImage shown = Settled(CommandBar());
    const std::string picture = Keep(shown, QStringLiteral("command_buttons"));
    const QVector<QRect> bar = CommandButtons(shown);
    ASSERT_FALSE(bar.isEmpty()) << "the mesh view shows no command buttons along its bottom (picture: " << picture
                                << ")";
    QStringList blank;
    for (int i = 0; i < bar.size(); ++i)
        if (!ShowsAnIcon(shown, bar[i]))
            blank << QStringLiteral("bar button %1 (%2)").arg(i + 1).arg(Where(bar[i]));

    // The commands of each bar show in its flyout.
    for (int i = 0; i < bar.size(); ++i) {
        ASSERT_TRUE(m_display.MoveTo(View().center()));
        const QImage before = Settled(Page(), 3000);
        ASSERT_TRUE(m_display.Click(bar[i].center()));
        const QImage opened = Settled(Page(), 5000);
        const QVector<QRect> flyout = FlyoutButtons(before, opened, bar[i]);
        if (!flyout.isEmpty())
            Keep(opened, QStringLiteral("flyout_%1").arg(i + 1));
        for (int j = 0; j < flyout.size(); ++j)
            if (!ShowsAnIcon(opened, flyout[j]))
                blank << QStringLiteral("command %1 of bar button %2 (%3)").arg(j + 1).arg(i + 1).arg(Where(flyout[j]));
        ASSERT_TRUE(m_display.Key(QStringLiteral("Escape")));
    }
    EXPECT_TRUE(blank.isEmpty()) << "these command buttons show no icon, only a blank square or a line of text: "
                                 << blank.join(QStringLiteral(", ")).toStdString() << " (pictures: " << picture
                                 << " and the flyout_N pictures beside it)";
}

// Ctrl+Shift+S asks where the model goes as a new package, and writes it
// there: a package is a zip archive.
TEST_P(KelvraScreenTest, SaveAsWritesTheModelWhereTheDialogSays)
{
    QImage framed;
    ASSERT_NO_FATAL_FAILURE(StartOnTheBunny(&framed));
    ASSERT_TRUE(m_display.MoveTo(View().center()));
    const XWindow dialog = NewWindowAfter([this] { return m_display.Key(QStringLiteral("ctrl+shift+s")); });
    ASSERT_FALSE(dialog.id.isEmpty()) << "Ctrl+Shift+S in the mesh view brought up no dialog to save into (picture: "
                                      << Keep(Grab(), QStringLiteral("save_as_missing")) << ")";
    const std::string picture = Keep(Settled(dialog.geometry), QStringLiteral("save_as_dialog"));
    const QString target = Path(QStringLiteral("models/saved bunny.qvm"));
    ASSERT_TRUE(m_display.MoveTo(dialog.geometry.center()));
    ASSERT_TRUE(m_display.Key(QStringLiteral("ctrl+a")));
    ASSERT_TRUE(m_display.Type(target));
    ASSERT_TRUE(m_display.Key(QStringLiteral("Return")));
    QElapsedTimer timer;
    timer.start();
    const auto written = [&target] {
        QFile file(target);
        return file.open(QIODevice::ReadOnly) && file.size() > 1024 && file.read(2) == "PK";
    };
    while (!written() && timer.elapsed() < kModelLimitMs)
        QThread::msleep(200);
    EXPECT_TRUE(written()) << "the path typed into the save dialog (picture: " << picture << ") and Enter left no "
                           << "package there after " << kModelLimitMs / 1000
                           << " s (picture: " << Keep(Grab(), QStringLiteral("save_as_done")) << ")";
    EXPECT_TRUE(WaitUntilGone(dialog.id)) << "the save dialog stayed up";
    QStringList titles;
    for (const XWindow& window : m_display.WindowsOf(ProgramPid()))
        titles << m_display.Title(window.id);
    EXPECT_FALSE(titles.filter(QStringLiteral("saved bunny")).isEmpty())
        << "no window title names the saved package: " << titles.join(QStringLiteral(" | ")).toStdString();
}

// Pearson's correlation of the grey levels of two pictures over the points.
double GreyCorrelation(const QImage& a, const QImage& b, const QVector<QPoint>& points)
{
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    for (const QPoint& p : points) {
        const double x = qGray(a.pixel(p));
        const double y = qGray(b.pixel(p));
        sa += x;
        sb += y;
        saa += x * x;
        sbb += y * y;
        sab += x * y;
    }
    const double n = points.size();
    const double va = saa - sa * sa / n;
    const double vb = sbb - sb * sb / n;
    return n < 2 || va <= 0 || vb <= 0 ? 0.0 : (sab - sa * sb / n) / std::sqrt(va * vb);
}

double GreySpread(const QImage& image, const QVector<QPoint>& points)
{
    double s = 0, ss = 0;
    for (const QPoint& p : points) {
        const double x = qGray(image.pixel(p));
        s += x;
        ss += x * x;
    }
    const double n = points.size();
    return n < 2 ? 0.0 : std::sqrt(std::max(0.0, ss / n - (s / n) * (s / n)));
}

// A notice lies over the model as a translucent box: where it stands the
// model still shows through, on a plain X server as under a compositor,
// instead of a box of the view's backdrop that cuts the model while it shows.
TEST_P(KelvraScreenTest, ANoticeLetsTheModelShowThroughItsBox)
{
    QImage framed;
    ASSERT_NO_FATAL_FAILURE(StartOnTheBunny(&framed));
    // Closer, so that the model fills the bottom of the view where notices stand.
    ASSERT_TRUE(m_display.Wheel(View().center(), 4));
    ASSERT_TRUE(m_display.MoveTo(View().center()));
    const QImage before = Settled(View());
    const XWindow dialog = NewWindowAfter([this] { return m_display.Key(QStringLiteral("ctrl+shift+s")); });
    ASSERT_FALSE(dialog.id.isEmpty()) << "Ctrl+Shift+S brought up no dialog to save into";
    ASSERT_TRUE(m_display.MoveTo(dialog.geometry.center()));
    ASSERT_TRUE(m_display.Key(QStringLiteral("ctrl+a")));
    ASSERT_TRUE(m_display.Type(Path(QStringLiteral("models/noticed.qvm"))));
    ASSERT_TRUE(m_display.Key(QStringLiteral("Return")));
    ASSERT_TRUE(WaitUntilGone(dialog.id));
    ASSERT_TRUE(m_display.MoveTo(View().center()));

    // The notice stands centred at the bottom of the mesh view: what changed there.
    const QRect bottom(QPoint(m_window.center().x() - 250, m_window.bottom() - 57 - 170),
                       QPoint(m_window.center().x() + 250, m_window.bottom() - 50));
    const auto changedIn = [&](const QImage& image) {
        QRect changed;
        for (int y = bottom.top(); y <= bottom.bottom(); ++y)
            for (int x = bottom.left(); x <= bottom.right(); ++x)
                if (ChannelDistance(image.pixel(x, y), before.pixel(x, y)) > 6)
                    changed |= QRect(x, y, 1, 1);
        return changed;
    };
    const auto isNotice = [](const QRect& box) { return box.width() > 100 && box.width() < 450 && box.height() > 20; };
    QImage during;
    const bool shown =
        WaitForScreen([&](const QImage& image) { return isNotice(changedIn(image)); }, kReactionLimitMs, &during);
    Keep(before, QStringLiteral("notice_before"));
    ASSERT_TRUE(shown) << "no notice came up at the bottom of the view after the save (picture: "
                       << Keep(during, QStringLiteral("notice")) << ")";
    // Once it stands still: it holds for a few seconds.
    during = Settled(bottom, 1500);
    const QRect notice = changedIn(during);
    const std::string picture = Keep(during, QStringLiteral("notice"));
    ASSERT_TRUE(isNotice(notice)) << "the notice went before it could be looked at (picture: " << picture << ")";

    // The text runs across the middle of the box: its top and bottom rows,
    // inside the border, are what lies beneath seen through the box.
    QVector<QPoint> through;
    const int band = std::max(3, notice.height() / 4);
    for (int y = notice.top() + 2; y <= notice.bottom() - 2; ++y) {
        if (y > notice.top() + band && y < notice.bottom() - band)
            continue;
        for (int x = notice.left() + 2; x <= notice.right() - 2; ++x)
            through.append(QPoint(x, y));
    }
    ASSERT_GT(GreySpread(before, through), 6.0)
        << "the model does not lie under the notice " << Where(notice).toStdString()
        << " (picture: " << Keep(before, QStringLiteral("notice_before")) << ")";
    const double correlation = GreyCorrelation(before, during, through);
    EXPECT_GT(correlation, 0.6) << "the notice " << notice.width() << " x " << notice.height() << " "
                                << Where(notice).toStdString()
                                << " is an opaque box: the model it stands over does not show through it "
                                << "(correlation " << correlation << "; picture: " << picture << ")";
}

// A message box is a panel with buttons beside it on a translucent window:
// without a compositor its margins and the gaps between the buttons must
// show what lies beneath, not black.
TEST_P(KelvraScreenTest, AMessageBoxShowsNoBlackAroundItsPanelAndButtons)
{
    const QString obj = Path(QStringLiteral("models/bunny.obj"));
    QDir().mkpath(QFileInfo(obj).absolutePath());
    ASSERT_TRUE(QFile::copy(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/bunny.obj"), obj));
    // The package an open would convert into is there already: the program asks.
    QFile existing(Path(QStringLiteral("models/bunny.qvm")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly) && existing.write("taken") == 5);
    existing.close();
    QString why;
    ASSERT_TRUE(Start({obj}, &why)) << why.toStdString();
    XWindow dialog;
    QElapsedTimer timer;
    timer.start();
    while (dialog.id.isEmpty() && timer.elapsed() < kReactionLimitMs) {
        for (const XWindow& window : m_display.WindowsOf(ProgramPid()))
            if (window.id != m_windowId && m_display.Title(window.id).startsWith(QStringLiteral("Importing")))
                dialog = window;
        if (dialog.id.isEmpty())
            QThread::msleep(200);
    }
    ASSERT_FALSE(dialog.id.isEmpty()) << "opening an OBJ whose package exists asked nothing (picture: "
                                      << Keep(Grab(), QStringLiteral("already_exists_missing")) << ")";
    const QImage shown = Settled(dialog.geometry);
    QStringList black;
    for (const Blob& blob : FindBlobs(shown, dialog.geometry, IsBlack, 400))
        black << QStringLiteral("%1 x %2 at %3, %4")
                     .arg(blob.box.width())
                     .arg(blob.box.height())
                     .arg(blob.box.x() - dialog.geometry.x())
                     .arg(blob.box.y() - dialog.geometry.y());
    EXPECT_TRUE(black.isEmpty()) << "black areas in the message box: " << black.join(QStringLiteral(", ")).toStdString()
                                 << " (picture: " << Keep(shown, QStringLiteral("already_exists")) << ")";
    QFile kept(existing.fileName());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("taken")) << "the package was overwritten before the question was answered";
}

// The program with the print app beside it, as the configuration names it.
class PrintScreenSession : public ScreenSession {
public:
    explicit PrintScreenSession(EDesktop desktop)
        : ScreenSession(desktop,
                        {kScreenSize, QStringLiteral("kelvra_screen"), true, true, {QStringLiteral(KVL_PRINT_PLUGIN)}})
    {}
};
class KelvraPrintScreenTest : public KelvraSessionTest<PrintScreenSession> {};

// The print app in the real window: its shortcut and its button in the
// editor's action panel ask about print issues; "Yes" has a closed cube analysed, and the print
// workspace opens with the build plate around the model and the settings
// panel with its Print button.
TEST_P(KelvraPrintScreenTest, ThePrintShortcutAndButtonAskAndYesOpensThePrintWorkspace)
{
    const QString cube = Path("models/cube.off");
    QDir().mkpath(QFileInfo(cube).absolutePath());
    ASSERT_TRUE(QFile::copy(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/cube.off"), cube));
    QString why;
    ASSERT_TRUE(Start({cube}, &why)) << why.toStdString();
    QImage framed;
    ASSERT_TRUE(WaitForScreen([this](const QImage& image) { return ShowsAModel(image); }, kModelLimitMs, &framed))
        << "no model is drawn (picture: " << Keep(framed, QStringLiteral("print_cube_missing")) << ")";
    QRect now;
    if (m_display.Geometry(m_windowId, &now))
        m_window = now;
    framed = Settled(View());

    // The print app's group is the last of the editor's action panel.
    const QVector<QRect> panel =
        ButtonsIn(framed, QRect(m_window.left(), m_window.top() + kTitleBarHeight, kActionPanelWidth,
                                m_window.height() - kTitleBarHeight - kCommandBarHeight));
    ASSERT_FALSE(panel.isEmpty()) << "the editor shows no action panel (picture: "
                                  << Keep(framed, QStringLiteral("print_no_panel")) << ")";
    // The print shortcut over the model asks; Escape answers "Cancel".
    ASSERT_TRUE(m_display.MoveTo(View().center()));
    const XWindow byKey = NewWindowAfter([this] { return m_display.Key(QStringLiteral("ctrl+p")); }, kQuestionSize);
    ASSERT_FALSE(byKey.id.isEmpty()) << "the print shortcut brought up no question (picture: "
                                     << Keep(Grab(), QStringLiteral("print_no_question_by_key")) << ")";
    ASSERT_TRUE(m_display.Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitUntilGone(byKey.id));

    const XWindow question = NewWindowAfter([&] { return m_display.Click(panel.back().center()); }, kQuestionSize);
    ASSERT_FALSE(question.id.isEmpty()) << "the print button (" << Where(panel.back()).toStdString()
                                        << ") brought up no question (picture: "
                                        << Keep(Grab(), QStringLiteral("print_no_question")) << ")";
    Keep(Settled(question.geometry, 3000), QStringLiteral("print_question"));
    // "Yes" is the right one of the three buttons along the question's bottom.
    const QRect asked = question.geometry;
    ASSERT_TRUE(m_display.Click(QPoint(asked.right() - asked.width() / 6, asked.bottom() - 18)));
    ASSERT_TRUE(WaitUntilGone(question.id));

    // The plate's light blue fills a good part of the view, and the panel's
    // Print button stands in the page in the accent colour.
    const QColor plate(211, 232, 238);
    // The cube was found sound, and a notice at the bottom of the view says
    // so: its box's grey border runs across the middle of the window.
    const QRect noticeBand(QPoint(m_window.center().x() - 300, m_window.bottom() - 57 - 70),
                           QPoint(m_window.center().x() + 300, m_window.bottom() - 50));
    // The top edge of a box: a grey line with what lies beneath above it and
    // the box's light fill below.
    const auto showsANotice = [&](const QImage& image) {
        for (int y = noticeBand.top(); y <= noticeBand.bottom(); ++y) {
            int run = 0;
            for (int x = noticeBand.left(); x <= noticeBand.right(); ++x) {
                const bool edge = IsNear(image.pixel(x, y), QColor(180, 180, 180), 12)
                                  && qGray(image.pixel(x, y - 3)) >= 205 && qGray(image.pixel(x, y + 3)) >= 215;
                run = edge ? run + 1 : 0;
                if (run >= 150)
                    return true;
            }
        }
        return false;
    };
    QImage shown;
    QImage noticed;
    const bool opened = WaitForScreen(
        [&](const QImage& image) {
            const bool workspace = ShareOfColour(image, View(), plate, 14) > 0.03;
            if (workspace && noticed.isNull() && showsANotice(image))
                noticed = image;
            return workspace && !noticed.isNull();
        },
        kModelLimitMs, &shown);
    EXPECT_FALSE(noticed.isNull()) << "no notice tells that the cube is sound (picture: "
                                   << Keep(shown, QStringLiteral("print_no_sound_notice")) << ")";
    if (!noticed.isNull())
        Keep(noticed, QStringLiteral("print_sound_notice"));
    shown = Settled(Page(), 5000);
    const std::string picture = Keep(shown, QStringLiteral("print_workspace"));
    Kvl::TestSupport::Keep(shown.copy(m_window),
                           QStringLiteral("../app_3dp/print-workspace-program-%1").arg(DesktopName(m_desktop)));
    ASSERT_TRUE(opened || ShareOfColour(shown, View(), plate, 14) > 0.03)
        << "after \"Yes\" no build plate shows in the view (picture: " << picture << ")";
    const QVector<Blob> print = FindBlobs(
        shown, Page(), [&](QRgb pixel) { return ChannelDistance(pixel, kAccent.rgb()) <= 24; }, 400);
    EXPECT_FALSE(print.isEmpty()) << "the print settings panel shows no Print button (picture: " << picture << ")";
}

TEST_P(KelvraScreenTest, TheWindowsCloseButtonEndsTheProgram)
{
    QString why;
    ASSERT_TRUE(Start({}, &why)) << why.toStdString();
    const QRect close = CloseButton(m_screen);
    const std::string picture = Keep(m_screen, QStringLiteral("close_button"));
    ASSERT_FALSE(close.isNull()) << "the title bar shows no close button (picture: " << picture << ")";
    ASSERT_TRUE(m_display.Click(close.center()));
    const bool ended = m_program->waitForFinished(15000);
    EXPECT_TRUE(ended) << "a click on the window's close button (at " << close.center().x() << ", "
                       << close.center().y()
                       << ") did not end the program (picture: " << Keep(Grab(), QStringLiteral("close_button_clicked"))
                       << ")";
    if (ended) {
        EXPECT_EQ(m_program->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_program->exitCode(), 0) << "the program ended on its close button with an error";
    }
}

// What the icon check takes for an icon, on buttons drawn here as the
// program's command buttons look.
struct ButtonFaceCase {
    const char* name;
    std::function<void(QPainter&)> draw;
    bool icon;
};

class KelvraScreenIconTest : public ::testing::TestWithParam<ButtonFaceCase> {};

TEST_P(KelvraScreenIconTest, OnlyAPictureOfIconSizeCountsAsAnIcon)
{
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRect button(10, 10, 36, 36);
    {
        QPainter painter(&image);
        painter.fillRect(button, kButtonFace);
        painter.setPen(QColor(200, 200, 200));
        painter.translate(button.topLeft());
        GetParam().draw(painter);
    }
    EXPECT_EQ(ScreenSession::ShowsAnIcon(image, button), GetParam().icon);
}

const ButtonFaceCase kButtonFaces[] = {
    {"Blank", [](QPainter&) {}, false},
    {"TheTriangleOfABarThatOpens",
     [](QPainter& painter) {
         painter.setBrush(QColor(200, 200, 200));
         painter.drawPolygon(QPolygon({QPoint(27, 31), QPoint(31, 31), QPoint(31, 27)}));
     },
     false},
    {"AWordInsteadOfAnIcon",
     [](QPainter& painter) {
         QFont font = painter.font();
         font.setPixelSize(11);
         painter.setFont(font);
         painter.drawText(QRect(0, 0, 36, 36), Qt::AlignCenter, QStringLiteral("Home"));
     },
     false},
    {"AClippedWordWithADescender",
     [](QPainter& painter) {
         QFont font = painter.font();
         font.setPixelSize(11);
         painter.setFont(font);
         painter.drawText(QRect(2, 0, 32, 36), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("navigation"));
     },
     false},
    {"ARing",
     [](QPainter& painter) {
         painter.setPen(QPen(QColor(200, 200, 200), 2));
         painter.drawEllipse(QRect(8, 10, 20, 14));
     },
     true},
    {"ADashedSquare",
     [](QPainter& painter) {
         painter.setPen(QPen(QColor(200, 200, 200), 1, Qt::DashLine));
         painter.drawRect(QRect(10, 10, 16, 16));
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(Faces, KelvraScreenIconTest, ::testing::ValuesIn(kButtonFaces),
                         [](const ::testing::TestParamInfo<ButtonFaceCase>& info) { return info.param.name; });

// The window draws the same with and without a compositor: the program
// started alike on two displays side by side, its window compared pixel by pixel.
void ExpectTheSameOnBothDesktops(const std::function<void(ScreenSession&)>& bringUp, const QString& name,
                                 const KelvraSessionOptions& options = {kScreenSize, QStringLiteral("kelvra_screen")})
{
    ScreenSession plain(EDesktop::ePlain, options);
    ScreenSession composited(EDesktop::eComposited, options);
    ASSERT_NO_FATAL_FAILURE(plain.Prepare());
    ASSERT_NO_FATAL_FAILURE(composited.Prepare());
    for (ScreenSession* session : {&plain, &composited}) {
        ASSERT_NO_FATAL_FAILURE(bringUp(*session));
        ASSERT_TRUE(session->m_display.MoveTo(session->m_window.bottomRight() + QPoint(40, 40)));
    }
    ASSERT_EQ(plain.m_window, composited.m_window) << "the window stands in different places on the two displays";
    const QImage plainShot = plain.Settled(plain.Page());
    const QImage compositedShot = composited.Settled(composited.Page());
    ASSERT_FALSE(plainShot.isNull() || compositedShot.isNull()) << "the screens could not be read";
    const std::string plainPicture = plain.Keep(plainShot, name);
    const std::string compositedPicture = composited.Keep(compositedShot, name);

    // Where the two differ, in red over the composited picture.
    QImage difference = compositedShot;
    const QRect window = plain.m_window;
    for (int y = window.top(); y <= window.bottom(); ++y)
        for (int x = window.left(); x <= window.right(); ++x)
            if (ChannelDistance(plainShot.pixel(x, y), compositedShot.pixel(x, y)) > 24)
                difference.setPixel(x, y, qRgb(255, 0, 0));
    const std::string differencePicture = composited.Keep(difference, name + QStringLiteral("_differences"));
    QStringList areas;
    for (const Blob& blob : FindBlobs(
             difference, window, [](QRgb pixel) { return pixel == qRgb(255, 0, 0); }, 50))
        areas << QStringLiteral("%1 x %2 %3")
                     .arg(blob.box.width())
                     .arg(blob.box.height())
                     .arg(ScreenSession::Where(blob.box));
    EXPECT_LT(ShareChanged(plainShot, compositedShot, window), 0.002)
        << "the window looks different without a compositor than with one, in these areas: "
        << areas.join(QStringLiteral(", ")).toStdString() << " (pictures: " << plainPicture << ", " << compositedPicture
        << ", and the differences in red: " << differencePicture << ")";
}

void StartOnTheDashboard(ScreenSession& session)
{
    QString why;
    ASSERT_TRUE(session.Start({}, &why)) << why.toStdString();
}

TEST(KelvraScreenCompareTest, TheDashboardLooksTheSameWithAndWithoutACompositor)
{
    ExpectTheSameOnBothDesktops(StartOnTheDashboard, QStringLiteral("dashboard_compared"));
}

TEST(KelvraScreenCompareTest, TheMeshViewLooksTheSameWithAndWithoutACompositor)
{
    ExpectTheSameOnBothDesktops(
        [](ScreenSession& session) {
            QImage shown;
            session.StartOnTheBunny(&shown);
        },
        QStringLiteral("mesh_view_compared"));
}

// The colour of the object in the photos a person adds to a photo project.
const QColor kPhotoObject(200, 40, 160);

// Photos of a disc on a plain ground, as JPEG files in the session's folder; their folder.
QString WritePhotos(const ScreenSession& session, int count)
{
    const QString folder = session.Path(QStringLiteral("photos"));
    if (!QDir().mkpath(folder))
        return QString();
    for (int i = 0; i < count; ++i) {
        QImage photo(640, 480, QImage::Format_RGB32);
        photo.fill(QColor(90, 150, 110));
        QPainter painter(&photo);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kPhotoObject);
        painter.drawEllipse(QPoint(200 + 40 * i, 240), 150, 150);
        painter.end();
        if (!photo.save(QDir(folder).filePath(QStringLiteral("photo_%1.jpg").arg(i)), "JPG", 90))
            return QString();
    }
    return folder;
}

bool IsPhotoObject(QRgb pixel)
{
    return ChannelDistance(pixel, kPhotoObject.rgb()) <= 40;
}

// Moves the pointer there first and lets the program see it arrive: a window
// that has just come up may take a click only once the pointer is over it.
bool ClickAfterHover(const ScreenSession& session, const QPoint& point)
{
    if (!session.m_display.MoveTo(point))
        return false;
    QThread::msleep(300);
    return session.m_display.Click(point);
}

// From the dashboard's Photos button, as a person starts a photo project made
// on this workstation: the choice of where the model is made, Offline, then
// the page's browse area and the file dialog with four photos typed in.
void BringUpThePhotoPage(ScreenSession& session)
{
    const QString photos = WritePhotos(session, 4);
    ASSERT_FALSE(photos.isEmpty()) << "the test's photos could not be written";
    // The page opens only where the reconstruction engine stands beside the program.
    const QString engine = QFileInfo(QStringLiteral(KELVRA_PROGRAM)).absolutePath() + QStringLiteral("/Reconstruction");
    ASSERT_TRUE(QFile::link(engine, session.Path(QStringLiteral("Reconstruction")))) << engine.toStdString();
    QString why;
    ASSERT_TRUE(session.Start({}, &why)) << why.toStdString();

    // The Photos button is the upper of the dashboard's two large buttons.
    QVector<Blob> buttons = FindBlobs(
        session.m_screen, session.Page(), [](QRgb pixel) { return ChannelDistance(pixel, kAccent.rgb()) <= 10; }, 2000);
    std::sort(buttons.begin(), buttons.end(), [](const Blob& a, const Blob& b) { return a.box.top() < b.box.top(); });
    ASSERT_GE(buttons.size(), 2) << "the dashboard shows no Photos button (picture: "
                                 << session.Keep(session.m_screen, QStringLiteral("photo_page_no_button")) << ")";
    session.m_display.MoveTo(buttons.front().box.center());
    QThread::msleep(300);
    const XWindow choice = session.ClickForNewWindow(buttons.front().box.center());
    ASSERT_FALSE(choice.id.isEmpty()) << "a click on the dashboard's Photos button brought up no choice of where "
                                      << "the model is made (picture: "
                                      << session.Keep(session.Grab(), QStringLiteral("photo_page_no_choice")) << ")";
    const QImage asked = session.Settled(choice.geometry);

    // Its two choices are light squares side by side: Offline on the left.
    QVector<Blob> options = FindBlobs(
        asked, choice.geometry, [](QRgb pixel) { return ChannelDistance(pixel, qRgb(240, 240, 240)) <= 8; }, 2000);
    std::sort(options.begin(), options.end(), [](const Blob& a, const Blob& b) { return a.box.left() < b.box.left(); });
    ASSERT_GE(options.size(), 2) << "the choice shows no Offline and Online buttons (picture: "
                                 << session.Keep(asked, QStringLiteral("photo_page_choice")) << ")";
    ASSERT_TRUE(ClickAfterHover(session, options.front().box.center()));
    ASSERT_TRUE(session.WaitUntilGone(choice.id)) << "a click on Offline left the choice open";
    const QImage page = session.Settled(session.m_window);

    // A click anywhere on the empty page browses for photos.
    const XWindow dialog = session.NewWindowAfter([&] { return ClickAfterHover(session, session.m_window.center()); });
    ASSERT_FALSE(dialog.id.isEmpty()) << "a click on the empty photo page brought up no file dialog (picture: "
                                      << session.Keep(page, QStringLiteral("photo_page_empty")) << ")";
    session.Settled(dialog.geometry);
    ASSERT_TRUE(session.m_display.MoveTo(dialog.geometry.center()));
    ASSERT_TRUE(session.m_display.Type(photos));
    ASSERT_TRUE(session.m_display.Key(QStringLiteral("Return")));
    QThread::msleep(500);
    ASSERT_TRUE(
        session.m_display.Type(QStringLiteral("\"photo_0.jpg\" \"photo_1.jpg\" \"photo_2.jpg\" \"photo_3.jpg\"")));
    ASSERT_TRUE(session.m_display.Key(QStringLiteral("Return")));
    ASSERT_TRUE(session.WaitUntilGone(dialog.id)) << "the file dialog stayed open after four photos were chosen";

    // Each photo's picture shows on the page.
    QImage shown;
    const bool pictured = session.WaitForScreen(
        [&](const QImage& image) { return FindBlobs(image, session.m_window, IsPhotoObject, 300).size() >= 4; },
        kModelLimitMs, &shown);
    ASSERT_TRUE(pictured) << "four photos were chosen, but the page does not show their four pictures (picture: "
                          << session.Keep(shown, QStringLiteral("photo_page_without_pictures")) << ")";
}

TEST(KelvraScreenCompareTest, ThePhotoPageLooksTheSameWithAndWithoutACompositor)
{
    KelvraSessionOptions options{kScreenSize, QStringLiteral("kelvra_screen")};
    options.apps = QStringList{QStringLiteral(KVL_CREATE_PLUGIN)};
    ExpectTheSameOnBothDesktops(BringUpThePhotoPage, QStringLiteral("photo_page_compared"), options);
}

// A large OBJ named on the command line is converted and loaded with its
// progress in view: the bar's fill stands over the mesh view while the
// package is made, and goes once the model is drawn.
TEST_P(KelvraScreenTest, ADamagedScanOpensAndIsDrawn)
{
    // The bunny with the fan of one vertex turned over and one face given
    // twice, as a damaged scan comes: its reading falls back to the builder
    // that gives such faces vertices of their own.
    QFile bunny(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/bunny.obj"));
    ASSERT_TRUE(bunny.open(QIODevice::ReadOnly));
    QByteArray damaged;
    QByteArray lastFace;
    for (const QByteArray& line : bunny.readAll().split('\n')) {
        QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() == 4 && words[0] == "f") {
            if (words.mid(1).contains("500"))
                std::swap(words[2], words[3]);
            lastFace = words.join(' ');
            damaged += lastFace + '\n';
        } else {
            damaged += line + '\n';
        }
    }
    damaged += lastFace + '\n';
    const QString obj = Path(QStringLiteral("models/damaged bunny.obj"));
    QDir().mkpath(QFileInfo(obj).absolutePath());
    QFile file(obj);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(damaged), damaged.size());
    file.close();

    QString why;
    ASSERT_TRUE(Start({obj}, &why)) << why.toStdString();
    QImage shown;
    const bool drawn = WaitForScreen([this](const QImage& image) { return ShowsAModel(image); }, kModelLimitMs, &shown);
    EXPECT_TRUE(drawn) << "kelvra was started on a damaged bunny, but no model is drawn (picture: "
                       << Keep(shown, QStringLiteral("damaged_bunny")) << ")";
    EXPECT_EQ(m_program->state(), QProcess::Running) << "kelvra ended on a damaged scan";
}

TEST_P(KelvraScreenTest, ALargeObjShowsItsProgressBarUntilTheModelIsDrawn)
{
    const QString obj = LargeGridObj(1400);
    ASSERT_FALSE(obj.isEmpty());
    QString why;
    ASSERT_TRUE(Launch({obj}, QSize(400, 300), &why)) << why.toStdString();
    QImage during;
    const bool barShown =
        WaitForScreen([](const QImage& image) { return !ProgressFill(image).isNull(); }, kModelLimitMs, &during);
    const std::string picture = Keep(during, QStringLiteral("conversion_progress"));
    ASSERT_TRUE(barShown) << "no progress bar was seen while kelvra converted a large OBJ (picture: " << picture << ")";
    const QRect fill = ProgressFill(during);
    EXPECT_TRUE(m_window.contains(fill.center())) << "the progress bar stands outside the window, "
                                                  << Where(fill).toStdString() << " (picture: " << picture << ")";

    // The window may have been placed again since it first showed.
    QRect now;
    if (m_display.Geometry(m_windowId, &now))
        m_window = now;
    QImage after;
    const bool drawn =
        WaitForScreen([this](const QImage& image) { return ShowsAModel(image) && ProgressFill(image).isNull(); },
                      kModelLimitMs, &after);
    EXPECT_TRUE(drawn) << "the model is not drawn, or the progress bar stays, after the conversion (picture: "
                       << Keep(after, QStringLiteral("conversion_done")) << ")";
}

// The editor's action panel along the left of the mesh view.
QRect ActionPanelOf(const QRect& window)
{
    return QRect(window.left(), window.top() + kTitleBarHeight, kActionPanelWidth,
                 window.height() - kTitleBarHeight - kCommandBarHeight);
}

// Faces of the meshes in the file, as an independent reader sees them; -1
// when it cannot read the file.
long long FacesReadBack(const QString& path)
{
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path.toStdString(), aiProcess_Triangulate);
    if (scene == nullptr)
        return -1;
    long long faces = 0;
    for (unsigned i = 0; i < scene->mNumMeshes; ++i)
        faces += scene->mMeshes[i]->mNumFaces;
    return faces;
}

// The editor's bars in the action panel, top to bottom: model settings, edit,
// retopology, analysis; then export and publish.
constexpr int kEditorBars = 6;
constexpr int kAnalysisBar = 3;
constexpr int kExportBar = 4;

class EditorScreenSession : public ScreenSession {
public:
    using ScreenSession::ScreenSession;

    QVector<QRect> ActionPanelButtons(const QImage& image) const { return ButtonsIn(image, ActionPanelOf(m_window)); }

    // The commands a bar of the action panel shows to its right when clicked.
    QVector<QRect> OpenBar(const QRect& bar, QImage* opened)
    {
        EXPECT_TRUE(m_display.MoveTo(View().center()));
        const QImage before = Settled(Page(), 3000);
        EXPECT_TRUE(m_display.Click(bar.center()));
        *opened = Settled(Page(), 5000);
        QVector<QRect> commands;
        for (const QRect& button : ButtonsIn(*opened, QRect(bar.right() + 2, bar.top() - 10, 400, bar.height() + 20)))
            if (ShareChanged(before, *opened, button, 24) > 0.3)
                commands.append(button);
        return commands;
    }

    // Boxes of one colour in the area that have about a button's size.
    static QVector<QRect> BoxesOf(const QImage& image, const QRect& area, const QColor& colour, int tolerance,
                                  const QSize& smallest, const QSize& largest)
    {
        QVector<QRect> boxes;
        for (const Blob& blob : FindBlobs(
                 image, area, [&](QRgb pixel) { return IsNear(pixel, colour, tolerance); }, 100)) {
            const QSize size = blob.box.size();
            if (size.width() >= smallest.width() && size.height() >= smallest.height()
                && size.width() <= largest.width() && size.height() <= largest.height())
                boxes.append(blob.box);
        }
        return boxes;
    }

    // A flyout's wide accent button (Export, Next, Fix), where one shows.
    QVector<QRect> AccentButtons(const QImage& image) const
    {
        return BoxesOf(image, Page(), kAccent, 12, QSize(40, 20), QSize(420, 44));
    }

    // Starts the program on the bunny with a hole cut into it and waits for
    // the model, the pointer resting over the view; the page as it settled.
    void StartOnHoledBunny(const QString& missingPicture, QImage* page);
};
class KelvraEditorScreenTest : public KelvraSessionTest<EditorScreenSession> {};

// The bunny with a patch of its faces left out, as an OBJ in the test's
// folder: the patch is a hole.
QString WriteHoledBunny(const ScreenSession& session)
{
    QFile source(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/bunny.obj"));
    if (!source.open(QIODevice::ReadOnly))
        return QString();
    QByteArray holed;
    int face = 0;
    for (const QByteArray& line : source.readAll().split('\n')) {
        const bool isFace = line.startsWith("f ");
        if (isFace && face >= 1000 && face < 1012) {
            ++face;
            continue;
        }
        face += isFace ? 1 : 0;
        holed += line + '\n';
    }
    const QString path = session.Path(QStringLiteral("models/holed_bunny.obj"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    return face > 1012 && WriteFile(path, holed) ? path : QString();
}

void EditorScreenSession::StartOnHoledBunny(const QString& missingPicture, QImage* page)
{
    const QString holed = WriteHoledBunny(*this);
    ASSERT_FALSE(holed.isEmpty());
    QString why;
    ASSERT_TRUE(Start({holed}, &why)) << why.toStdString();
    QImage framed;
    ASSERT_TRUE(WaitForScreen([this](const QImage& image) { return ShowsAModel(image); }, kModelLimitMs, &framed))
        << "no model is drawn (picture: " << Keep(framed, missingPicture) << ")";
    QRect now;
    if (m_display.Geometry(m_windowId, &now))
        m_window = now;
    ASSERT_TRUE(m_display.MoveTo(View().center()));
    *page = Settled(Page(), 3000);
}

// The analysis bar shows its four commands; the first opens the diagnostics,
// whose "Detect issues" finds a hole cut into the bunny: the buttons that
// step through the defects and fix them come on in the accent colour.
TEST_P(KelvraEditorScreenTest, TheAnalysisBarsDiagnosticsDetectAHoleInTheBunny)
{
    QImage shown;
    ASSERT_NO_FATAL_FAILURE(StartOnHoledBunny(QStringLiteral("holed_bunny_missing"), &shown));
    const std::string picture = Keep(shown, QStringLiteral("editor_action_panel"));
    const QVector<QRect> panel = ActionPanelButtons(shown);
    ASSERT_EQ(panel.size(), kEditorBars) << "the editor's action panel should show the model settings, edit, "
                                            "retopology, analysis, export and publish buttons (picture: "
                                         << picture << ")";
    QImage opened;
    const QVector<QRect> analysis = OpenBar(panel[kAnalysisBar], &opened);
    const std::string openedPicture = Keep(opened, QStringLiteral("analysis_bar"));
    ASSERT_EQ(analysis.size(), 4) << "the analysis bar (" << Where(panel[kAnalysisBar]).toStdString()
                                  << ") should show defect analysis, distance, mesh report and difference analysis "
                                     "(picture: "
                                  << openedPicture << ")";
    for (int i = 0; i < analysis.size(); ++i)
        EXPECT_TRUE(ShowsAnIcon(opened, analysis[i])) << "analysis command " << i + 1 << " shows no icon";

    ASSERT_TRUE(m_display.Click(analysis[0].center()));
    const QImage diagnostics = Settled(Page(), 5000);
    const std::string diagnosticsPicture = Keep(diagnostics, QStringLiteral("diagnostics"));
    const QRect beside(panel[kAnalysisBar].right() + 4, View().top(), 420, View().height());
    const QVector<QRect> detect = BoxesOf(diagnostics, beside, Qt::white, 3, QSize(150, 20), QSize(400, 44));
    ASSERT_EQ(detect.size(), 1) << "the defect analysis showed no \"Detect issues\" button beside the panel (picture: "
                                << diagnosticsPicture << ")";
    EXPECT_TRUE(AccentButtons(diagnostics).isEmpty())
        << "before detection the diagnostics offer defects to step through (picture: " << diagnosticsPicture << ")";

    ASSERT_TRUE(m_display.Click(detect.front().center()));
    QImage detected;
    const bool found =
        WaitForScreen([&](const QImage& image) { return !AccentButtons(image).isEmpty(); }, kModelLimitMs, &detected);
    const std::string detectedPicture = Keep(detected, QStringLiteral("diagnostics_detected"));
    EXPECT_TRUE(found) << "\"Detect issues\" found nothing to step through on a bunny with a hole (picture: "
                       << detectedPicture << ")";
}

// The export bar shows its three commands; the third, the model export,
// exports the bunny from its advanced tab as an OBJ where the file dialog
// says, and another reader reads back all its faces; Ctrl+E opens it too.
TEST_P(KelvraEditorScreenTest, TheExportBarAndCtrlEOpenTheModelExportWhichWritesAnObj)
{
    QImage framed;
    ASSERT_NO_FATAL_FAILURE(StartOnTheBunny(&framed));
    ASSERT_TRUE(m_display.MoveTo(View().center()));
    const QImage shown = Settled(Page(), 3000);
    const QVector<QRect> panel = ActionPanelButtons(shown);
    ASSERT_EQ(panel.size(), kEditorBars) << "picture: " << Keep(shown, QStringLiteral("editor_action_panel"));

    QImage opened;
    const QVector<QRect> exports = OpenBar(panel[kExportBar], &opened);
    const std::string openedPicture = Keep(opened, QStringLiteral("export_bar"));
    ASSERT_EQ(exports.size(), 3) << "the export bar (" << Where(panel[kExportBar]).toStdString()
                                 << ") should show image, video and model export (picture: " << openedPicture << ")";
    for (int i = 0; i < exports.size(); ++i)
        EXPECT_TRUE(ShowsAnIcon(opened, exports[i])) << "export command " << i + 1 << " shows no icon";
    ASSERT_TRUE(m_display.Click(exports[2].center()));
    const QImage flyout = Settled(Page(), 5000);
    const std::string flyoutPicture = Keep(flyout, QStringLiteral("export_panel"));
    ASSERT_EQ(AccentButtons(flyout).size(), 1)
        << "the model export shows no Export button (picture: " << flyoutPicture << ")";

    // The advanced tab is the grey one beside the chosen quick export; its first format is OBJ.
    const QRect export_ = AccentButtons(flyout).front();
    const QRect above(export_.left(), View().top(), export_.width(), export_.top() - View().top());
    const QVector<QRect> tabs = BoxesOf(flyout, above, QColor(200, 200, 200), 6, QSize(60, 16), QSize(160, 36));
    ASSERT_EQ(tabs.size(), 1) << "the export panel shows no Advanced tab (picture: " << flyoutPicture << ")";
    ASSERT_TRUE(m_display.Click(tabs.front().center()));
    const QImage advanced = Settled(Page(), 5000);
    const std::string advancedPicture = Keep(advanced, QStringLiteral("export_advanced"));
    ASSERT_EQ(AccentButtons(advanced).size(), 1) << "picture: " << advancedPicture;

    // Pressed as a person does, pointing first: the button lights up, then takes the click.
    const QPoint exportAt = AccentButtons(advanced).front().center();
    const XWindow dialog = NewWindowAfter([&] { return ClickAfterHover(*this, exportAt); });
    ASSERT_FALSE(dialog.id.isEmpty()) << "Export brought up no dialog to export into (picture: "
                                      << Keep(Grab(), QStringLiteral("export_no_dialog")) << ")";
    const std::string dialogPicture = Keep(Settled(dialog.geometry), QStringLiteral("export_dialog"));
    const QString target = Path(QStringLiteral("models/exported bunny.obj"));
    ASSERT_TRUE(m_display.MoveTo(dialog.geometry.center()));
    ASSERT_TRUE(m_display.Key(QStringLiteral("ctrl+a")));
    ASSERT_TRUE(m_display.Type(target));
    ASSERT_TRUE(m_display.Key(QStringLiteral("Return")));
    EXPECT_TRUE(WaitUntilGone(dialog.id)) << "the export dialog stayed up";

    // Written once the panel has closed by itself.
    QImage done;
    const bool ended = WaitForScreen(
        [&](const QImage& image) { return AccentButtons(image).isEmpty() && QFileInfo(target).size() > 0; },
        kModelLimitMs, &done);
    const std::string donePicture = Keep(done, QStringLiteral("export_done"));
    ASSERT_TRUE(ended) << "the path typed into the export dialog (picture: " << dialogPicture
                       << ") and Enter left no OBJ there, or the export panel open, after " << kModelLimitMs / 1000
                       << " s (picture: " << donePicture << ")";
    const long long original = FacesReadBack(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/bunny.ply"));
    ASSERT_GT(original, 0);
    EXPECT_EQ(FacesReadBack(target), original) << "the exported OBJ does not read back with the bunny's faces";

    // Ctrl+E over the model brings up the same panel again.
    ASSERT_TRUE(m_display.MoveTo(View().center()));
    ASSERT_TRUE(m_display.Key(QStringLiteral("ctrl+e")));
    QImage byKey;
    const bool keyOpened =
        WaitForScreen([&](const QImage& image) { return !AccentButtons(image).isEmpty(); }, kReactionLimitMs, &byKey);
    EXPECT_TRUE(keyOpened) << "Ctrl+E brought up no export panel (picture: "
                           << Keep(byKey, QStringLiteral("export_by_key")) << ")";
}

// Each command of the analysis and export bars, and the publish button,
// opens its panel beside the action panel when clicked.
TEST_P(KelvraEditorScreenTest, EachAnalysisExportAndPublishCommandOpensItsPanel)
{
    QImage framed;
    ASSERT_NO_FATAL_FAILURE(StartOnTheBunny(&framed));
    ASSERT_TRUE(m_display.MoveTo(View().center()));
    const QImage shown = Settled(Page(), 3000);
    const QVector<QRect> panel = ActionPanelButtons(shown);
    ASSERT_EQ(panel.size(), kEditorBars) << "picture: " << Keep(shown, QStringLiteral("editor_action_panel"));
    struct Command {
        const char* name;
        int bar;
        int place; // in the bar's row; -1 for a button of its own
    };
    const Command commands[] = {{"defect analysis", kAnalysisBar, 0}, {"distance", kAnalysisBar, 1},
                                {"mesh report", kAnalysisBar, 2},     {"difference analysis", kAnalysisBar, 3},
                                {"image export", kExportBar, 0},      {"video export", kExportBar, 1},
                                {"model export", kExportBar, 2},      {"publish", kExportBar + 1, -1}};
    QStringList closed;
    for (const Command& command : commands) {
        const QString name = QString::fromLatin1(command.name);
        // Escape over the view closes the panel left open.
        ASSERT_TRUE(m_display.MoveTo(View().center()));
        ASSERT_TRUE(m_display.Key(QStringLiteral("Escape")));
        const QImage before = Settled(Page(), 3000);
        QPoint at = panel[command.bar].center();
        if (command.place >= 0) {
            QImage opened;
            const QVector<QRect> row = OpenBar(panel[command.bar], &opened);
            ASSERT_GT(row.size(), command.place)
                << name.toStdString() << " (picture: " << Keep(opened, QStringLiteral("bar_for_") + name) << ")";
            at = row[command.place].center();
        }
        ASSERT_TRUE(m_display.Click(at));
        ASSERT_TRUE(m_display.MoveTo(View().center()));
        const QImage after = Settled(Page(), 5000);
        const std::string picture = Keep(after, QStringLiteral("panel_of_") + QString(name).replace(' ', '_'));
        // Narrow enough to leave out the model, which some panels draw otherwise.
        const QRect beside(panel[command.bar].right() + 4, View().top(), 250, View().height());
        const QRect changed = ChangedExtent(before, after, beside, 24);
        if (changed.width() < 150 || changed.height() < 80)
            closed << QStringLiteral("%1 (picture: %2)").arg(name, QString::fromStdString(picture));
    }
    EXPECT_TRUE(closed.isEmpty()) << "these commands opened no panel beside the action panel: "
                                  << closed.join(QStringLiteral(", ")).toStdString();
}

// The written number a label shows, read as a person reads it: each mark
// of ink in the area is told apart by comparing it with the digits drawn in
// the label's own font; an empty text when a mark reads as no digit.
class NumberReader {
public:
    NumberReader(const QFont& font, const QColor& ink) : m_ink(ink)
    {
        for (const QChar digit : QStringLiteral("0123456789")) {
            QImage picture(QSize(64, 64), QImage::Format_RGB32);
            picture.fill(Qt::white);
            QPainter painter(&picture);
            painter.setFont(font);
            painter.setPen(ink);
            painter.drawText(QPoint(16, 44), QString(digit));
            painter.end();
            const Marks marks = MarksIn(picture, picture.rect());
            if (marks.size() == 1)
                m_digits.append({digit, marks.front()});
        }
    }

    bool Usable() const { return m_digits.size() == 10; }

    // The number at the right end of the area: the marks there that stand
    // closer together than a digit is tall (a caption to its left stands further off).
    QString Read(const QImage& image, const QRect& area) const
    {
        Marks marks = MarksIn(image, area);
        int tallest = 0;
        for (const Mark& mark : marks)
            tallest = std::max(tallest, mark.box.height());
        int first = marks.size() - 1;
        while (first > 0 && marks[first].box.left() - marks[first - 1].box.right() <= tallest)
            --first;
        marks = marks.mid(std::max(first, 0));
        tallest = 0;
        int baseline = 0;
        for (const Mark& mark : marks) {
            tallest = std::max(tallest, mark.box.height());
            baseline = std::max(baseline, mark.box.bottom());
        }
        QString text;
        for (const Mark& mark : marks) {
            // A point or a comma is a small mark; a comma reaches below the digits.
            if (mark.box.height() * 2 < tallest) {
                text += mark.box.bottom() > baseline ? QLatin1Char(',') : QLatin1Char('.');
                continue;
            }
            double best = 0;
            QChar read;
            for (const auto& digit : m_digits) {
                const double likeness = Likeness(mark, digit.second);
                if (likeness > best) {
                    best = likeness;
                    read = digit.first;
                }
            }
            if (best < 0.6)
                return QString();
            text += read;
        }
        return text;
    }

private:
    struct Mark {
        QRect box;
        QVector<bool> ink; // row by row over the box
        bool At(int x, int y) const
        {
            return x >= 0 && y >= 0 && x < box.width() && y < box.height() && ink[y * box.width() + x];
        }
    };
    using Marks = QVector<Mark>;

    // Ink is what lies nearer the ink's colour than the ground's, the ground
    // being the area's corner.
    Marks MarksIn(const QImage& image, const QRect& area) const
    {
        const QRect clipped = area.intersected(image.rect());
        Marks marks;
        if (clipped.isEmpty())
            return marks;
        const QRgb ground = image.pixel(clipped.topLeft());
        const int contrast = std::max(1, ChannelDistance(ground, m_ink.rgb()));
        const auto isInk = [&](int x, int y) { return ChannelDistance(image.pixel(x, y), ground) * 2 > contrast; };
        // Marks stand apart by columns without ink.
        int x = clipped.left();
        while (x <= clipped.right()) {
            const auto columnHasInk = [&](int column) {
                for (int y = clipped.top(); y <= clipped.bottom(); ++y)
                    if (isInk(column, y))
                        return true;
                return false;
            };
            if (!columnHasInk(x)) {
                ++x;
                continue;
            }
            int end = x;
            while (end + 1 <= clipped.right() && columnHasInk(end + 1))
                ++end;
            QRect box;
            for (int y = clipped.top(); y <= clipped.bottom(); ++y)
                for (int column = x; column <= end; ++column)
                    if (isInk(column, y))
                        box |= QRect(column, y, 1, 1);
            Mark mark{box, QVector<bool>(box.width() * box.height())};
            for (int y = 0; y < box.height(); ++y)
                for (int column = 0; column < box.width(); ++column)
                    mark.ink[y * box.width() + column] = isInk(box.left() + column, box.top() + y);
            marks.append(mark);
            x = end + 1;
        }
        return marks;
    }

    // The share of ink the two marks have in common, at the best of small shifts.
    static double Likeness(const Mark& a, const Mark& b)
    {
        if (std::abs(a.box.height() - b.box.height()) > 2 || std::abs(a.box.width() - b.box.width()) > 3)
            return 0;
        double best = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                int both = 0;
                int either = 0;
                const int width = std::max(a.box.width(), b.box.width()) + 2;
                const int height = std::max(a.box.height(), b.box.height()) + 2;
                for (int y = -1; y < height; ++y) {
                    for (int x = -1; x < width; ++x) {
                        const bool inA = a.At(x, y);
                        const bool inB = b.At(x + dx, y + dy);
                        both += inA && inB ? 1 : 0;
                        either += inA || inB ? 1 : 0;
                    }
                }
                best = std::max(best, either == 0 ? 0.0 : double(both) / either);
            }
        }
        return best;
    }

    QColor m_ink;
    QVector<QPair<QChar, Mark>> m_digits;
};

// The corners of the box round the mesh's points, as another reader reads the file.
bool BoundsReadBack(const QString& path, QVector3D* low, QVector3D* high)
{
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path.toStdString(), 0);
    if (scene == nullptr || scene->mNumMeshes == 0)
        return false;
    bool any = false;
    for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
        for (unsigned v = 0; v < scene->mMeshes[i]->mNumVertices; ++v) {
            const aiVector3D& p = scene->mMeshes[i]->mVertices[v];
            const QVector3D point(p.x, p.y, p.z);
            *low = any ? QVector3D(std::min(low->x(), point.x()), std::min(low->y(), point.y()),
                                   std::min(low->z(), point.z()))
                       : point;
            *high = any ? QVector3D(std::max(high->x(), point.x()), std::max(high->y(), point.y()),
                                    std::max(high->z(), point.z()))
                        : point;
            any = true;
        }
    }
    return any;
}

// The distance command of the analysis bar: a click on the bunny's chest and
// one on its back show the distance between them in the measure panel, a
// figure larger than what the two points lie apart on the screen gives for the
// model's narrowest side, and never more than the model's whole diagonal.
TEST_P(KelvraEditorScreenTest, TheDistanceCommandMeasuresBetweenTwoPointsClickedOnTheBunny)
{
    QVector3D low;
    QVector3D high;
    ASSERT_TRUE(BoundsReadBack(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/bunny.ply"), &low, &high));
    const QVector3D size = high - low;
    const double diagonal = size.length();
    const double narrowest = std::min({size.x(), size.y(), size.z()});
    QFont valueFont(QStringLiteral("Arial"));
    valueFont.setPixelSize(18);
    const NumberReader reader(valueFont, QColor(64, 64, 64));
    ASSERT_TRUE(reader.Usable());

    QImage framed;
    ASSERT_NO_FATAL_FAILURE(StartOnTheBunny(&framed));
    ASSERT_TRUE(m_display.MoveTo(View().center()));
    const QImage shown = Settled(Page(), 3000);
    const QVector<QRect> panel = ActionPanelButtons(shown);
    ASSERT_EQ(panel.size(), kEditorBars) << "picture: " << Keep(shown, QStringLiteral("editor_action_panel"));
    const QRect model = ExtentOf(shown, View(), ModelPixels(shown));
    ASSERT_GT(model.width(), 100) << "picture: " << Keep(shown, QStringLiteral("distance_no_model"));

    QImage opened;
    const QVector<QRect> analysis = OpenBar(panel[kAnalysisBar], &opened);
    ASSERT_EQ(analysis.size(), 4) << "picture: " << Keep(opened, QStringLiteral("distance_analysis_bar"));
    ASSERT_TRUE(m_display.Click(analysis[1].center()));
    ASSERT_TRUE(m_display.MoveTo(View().center()));
    const QImage flyout = Settled(Page(), 5000);
    const std::string flyoutPicture = Keep(flyout, QStringLiteral("distance_panel"));
    const QRect measure =
        ChangedExtent(shown, flyout, QRect(panel[kAnalysisBar].right() + 4, View().top(), 250, View().height()), 24);
    ASSERT_TRUE(measure.width() >= 150 && measure.height() >= 80)
        << "the distance command opened no panel (picture: " << flyoutPicture << ")";
    const QRect inside = measure.adjusted(6, 6, -6, -6);
    // The row of the figure that changed, across the panel: digits that stayed are read too.
    const auto valueRow = [&](const QRect& changed) {
        return QRect(inside.left(), changed.top() - 3, inside.width(), changed.height() + 6);
    };

    // Two points on the body, the pointer going from one to the other as a hand does.
    const auto onModel = [&](double across) {
        const int y = model.top() + model.height() * 6 / 10;
        int x = model.left() + int(model.width() * across);
        const auto isModel = ModelPixels(flyout);
        while (x < model.right() && !isModel(flyout.pixel(x, y)))
            x += across < 0.5 ? 1 : -1;
        return QPoint(x, y);
    };
    const QPoint first = onModel(0.3);
    const QPoint second = onModel(0.75);
    ASSERT_TRUE(m_display.Click(first));
    const QImage oneMarker = Settled(Page(), 3000);
    ASSERT_TRUE(m_display.Click(second));
    QImage measured;
    QString read;
    const bool changed = WaitForScreen(
        [&](const QImage& image) {
            const QRect value = ChangedExtent(flyout, image, inside, 40);
            read = value.isNull() ? QString() : reader.Read(image, valueRow(value));
            return !read.isEmpty();
        },
        kReactionLimitMs, &measured);
    measured = Settled(Page(), 3000);
    const QRect value = ChangedExtent(flyout, measured, inside, 40);
    read = value.isNull() ? QString() : reader.Read(measured, valueRow(value));
    const std::string picture = Keep(measured, QStringLiteral("distance_measured"));
    ASSERT_TRUE(changed && !read.isEmpty())
        << "two clicks on the bunny (" << Where(QRect(first, first)).toStdString() << " and "
        << Where(QRect(second, second)).toStdString() << ") changed no figure in the measure panel (picture after one: "
        << Keep(oneMarker, QStringLiteral("distance_one_marker")) << ", after two: " << picture << ")";
    // The same reading of the panel as it opened gives the nought it showed then.
    const QString before = reader.Read(flyout, valueRow(value));
    EXPECT_TRUE(before == QStringLiteral("0.00") || before == QStringLiteral("0,00"))
        << "the panel opened with \"" << before.toStdString() << "\" as its distance (picture: " << flyoutPicture
        << ")";
    bool number = false;
    const double distance = QString(read).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&number);
    ASSERT_TRUE(number) << "the measure panel shows \"" << read.toStdString() << "\" (picture: " << picture << ")";
    const double apart = double(second.x() - first.x()) / model.width();
    EXPECT_GT(distance, 0.5 * apart * narrowest)
        << "the panel shows " << read.toStdString() << " for two points " << int(apart * 100)
        << " % of the model's width apart, the model's narrowest side being " << narrowest << " (picture: " << picture
        << ")";
    EXPECT_LE(distance, diagonal) << "the panel shows " << read.toStdString() << ", more than the model's diagonal of "
                                  << diagonal << " (picture: " << picture << ")";
}

// The editor of a person with an account on the development server, which
// the program finds only through the services file beside it; no key store
// keeps a sign-in, so the program asks for one.
class PublishEditorScreenSession : public EditorScreenSession {
public:
    explicit PublishEditorScreenSession(EDesktop desktop)
        : EditorScreenSession(desktop,
                              {kScreenSize,
                               QStringLiteral("kelvra_screen"),
                               true,
                               true,
                               {},
                               {QStringLiteral("DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/kelvra-test-bus")}}),
          m_server(QStringLiteral(KVL_CLOUD_DEVSERVER_PATH))
    {}

    // The server, whose gallery knows the person has agreed to its terms, and the services file.
    void PrepareServer()
    {
        m_server.seedExtras = QJsonObject{{"galleryTermsAccepted", QJsonArray{m_server.account.id}}};
        QString error;
        ASSERT_TRUE(m_server.Prepare(error)) << error.toStdString();
        m_server.errorLogPath = Path("server.log");
        ASSERT_TRUE(m_server.Start({}, error)) << error.toStdString();
        ASSERT_TRUE(m_server.WriteServicesIni(Path("platform_services.ini")));
    }

    // The gallery's projects as the server keeps them.
    QJsonArray GalleryProjects() const
    {
        QFile state(QDir(m_server.DataPath()).filePath(QStringLiteral("gallery/state.json")));
        if (!state.open(QIODevice::ReadOnly))
            return QJsonArray();
        return QJsonDocument::fromJson(state.readAll()).object().value(QStringLiteral("projects")).toArray();
    }

    QString GalleryAsset(const QString& id) const
    {
        return QDir(m_server.DataPath()).filePath(QStringLiteral("gallery/assets/") + id);
    }

    CloudDevServer m_server;
};
class KelvraPublishEditorScreenTest : public KelvraSessionTest<PublishEditorScreenSession> {
protected:
    void SetUp() override
    {
        KelvraSessionTest::SetUp();
        if (!HasFatalFailure())
            PrepareServer();
    }

    void TearDown() override
    {
        KelvraSessionTest::TearDown();
        if (HasFailure())
            std::cerr << "The end of the program's log:\n"
                      << ReadFile(Path("logs/run.log")).right(4000).toStdString() << '\n';
    }
};

// The faces of the OBJ the archive holds, as another reader reads them; -1 without one.
long long FacesOfTheArchivedObj(const QString& archive, const QString& folder)
{
    if (!Kvl::Utilities::Compress::UnzipFile(archive, folder))
        return -1;
    const QStringList objs = QDir(folder).entryList({QStringLiteral("*.obj")}, QDir::Files);
    return objs.size() == 1 ? FacesReadBack(QDir(folder).filePath(objs.front())) : -1;
}

// The publish button, as a person publishes the open model for the first
// time: a title typed into its panel without a click, "Publish to gallery", the publishing
// terms agreed to, "Yes" to the question, the account typed into the sign-in
// window; the program says the model is published, and the server's gallery
// holds a project of that title with the view's picture and the bunny with
// all its faces.
TEST_P(KelvraPublishEditorScreenTest, PublishSendsTheBunnyToTheGalleryOfTheServer)
{
    const QString title = QStringLiteral("Bunny on the screen");
    QImage framed;
    ASSERT_NO_FATAL_FAILURE(StartOnTheBunny(&framed));
    ASSERT_TRUE(m_display.MoveTo(View().center()));
    const QImage shown = Settled(Page(), 3000);
    const QVector<QRect> panel = ActionPanelButtons(shown);
    ASSERT_EQ(panel.size(), kEditorBars) << "picture: " << Keep(shown, QStringLiteral("editor_action_panel"));

    // The panel reaches below the view, beside the command bar.
    const QRect beside(QPoint(panel.back().right() + 4, View().top()),
                       QPoint(panel.back().right() + 254, Page().bottom()));
    // The title is the panel's first field, a white line.
    const auto titleField = [&](const QImage& image) {
        const QRect changed = ChangedExtent(shown, image, beside, 24);
        if (changed.width() < 150 || changed.height() < 300)
            return QRect();
        QVector<QRect> fields = BoxesOf(image, changed, Qt::white, 3, QSize(150, 12), QSize(changed.width(), 30));
        std::sort(fields.begin(), fields.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
        return fields.isEmpty() ? QRect() : fields.front();
    };
    ASSERT_TRUE(m_display.Click(panel[kExportBar + 1].center()));
    ASSERT_TRUE(m_display.MoveTo(View().center()));
    // The panel comes up once its screenshot of the view is taken; under a
    // compositor its window may stand empty a moment before it is drawn.
    QImage opened;
    WaitForScreen([&](const QImage& image) { return !titleField(image).isNull(); }, kReactionLimitMs, &opened);
    opened = Settled(Page(), 5000);
    const std::string openedPicture = Keep(opened, QStringLiteral("publish_panel"));
    const QRect form = ChangedExtent(shown, opened, beside, 24);
    const QRect field = titleField(opened);
    ASSERT_FALSE(field.isNull()) << "the publish button opened no panel with a title field (picture: " << openedPicture
                                 << ")";

    // The title field has the keyboard as the panel opens; once it holds a
    // title the panel's button at its foot comes on.
    ASSERT_TRUE(m_display.Type(title));
    const QRect foot(form.left(), form.bottom() - 60, form.width(), 60);
    QImage titled;
    WaitForScreen([&](const QImage& image) { return !ChangedExtent(opened, image, foot, 24).isNull(); },
                  kReactionLimitMs, &titled);
    titled = Settled(Page(), 3000);
    const std::string titledPicture = Keep(titled, QStringLiteral("publish_titled"));
    const QRect button = ChangedExtent(opened, titled, foot, 24);
    ASSERT_FALSE(button.isNull()) << "the title typed into the publish panel did not bring \"Publish to gallery\" on "
                                     "(picture: "
                                  << titledPicture << ")";

    // The publishing terms, once: the box ticked, then Submit, the right of its two buttons.
    const XWindow terms = NewWindowAfter([&] { return ClickAfterHover(*this, button.center()); }, QSize(200, 100));
    ASSERT_FALSE(terms.id.isEmpty()) << "\"Publish to gallery\" asked for no agreement to the publishing terms "
                                        "(picture: "
                                     << Keep(Grab(), QStringLiteral("publish_no_terms")) << ")";
    const QImage asked = Settled(terms.geometry, 3000);
    const std::string termsPicture = Keep(asked, QStringLiteral("publish_terms"));
    const QRect tickArea(terms.geometry.topLeft(), QSize(terms.geometry.width() / 4, terms.geometry.height() * 2 / 3));
    const QVector<QRect> boxes = BoxesOf(asked, tickArea, Qt::white, 3, QSize(8, 8), QSize(20, 20));
    ASSERT_EQ(boxes.size(), 1) << "the publishing terms show no box to tick (picture: " << termsPicture << ")";
    ASSERT_TRUE(m_display.Click(boxes.front().center()));
    const QRect rightButtons(terms.geometry.center().x(), terms.geometry.bottom() - terms.geometry.height() / 3,
                             terms.geometry.width() / 2, terms.geometry.height() / 3);
    QImage ticked;
    const bool submittable =
        WaitForScreen([&](const QImage& image) { return !ChangedExtent(asked, image, rightButtons, 24).isNull(); },
                      kReactionLimitMs, &ticked);
    const QRect submit = ChangedExtent(asked, ticked, rightButtons, 24);
    ASSERT_TRUE(submittable) << "ticking the box did not bring Submit on (picture: "
                             << Keep(ticked, QStringLiteral("publish_terms_ticked")) << ")";

    // "Publish this model?": Yes is the right one of its two buttons.
    const XWindow question =
        NewWindowAfter([&] { return ClickAfterHover(*this, submit.center()); }, kQuestionSize, kReactionLimitMs);
    ASSERT_TRUE(WaitUntilGone(terms.id)) << "Submit left the publishing terms open";
    ASSERT_FALSE(question.id.isEmpty()) << "the agreed terms were not followed by the question whether to publish "
                                           "(picture: "
                                        << Keep(Grab(), QStringLiteral("publish_no_question")) << ")";
    const QRect q = question.geometry;
    Keep(Settled(q, 3000), QStringLiteral("publish_question"));

    // Nobody is signed in: the sign-in window takes the account.
    const XWindow login =
        NewWindowAfter([&] { return ClickAfterHover(*this, QPoint(q.right() - q.width() / 4, q.bottom() - 18)); },
                       QSize(200, 100), kModelLimitMs);
    ASSERT_FALSE(login.id.isEmpty()) << "\"Yes\" brought up no sign-in window (picture: "
                                     << Keep(Grab(), QStringLiteral("publish_no_login")) << ")";
    Keep(Settled(login.geometry, 3000), QStringLiteral("publish_login"));
    ASSERT_TRUE(m_display.MoveTo(login.geometry.center()));
    ASSERT_TRUE(m_display.Type(m_server.account.email));
    ASSERT_TRUE(m_display.Key(QStringLiteral("Tab")));
    ASSERT_TRUE(m_display.Type(m_server.account.password));
    const XWindow told =
        NewWindowAfter([&] { return m_display.Key(QStringLiteral("Return")); }, kQuestionSize, kModelLimitMs);
    const std::string toldPicture =
        Keep(told.id.isEmpty() ? Grab() : Settled(told.geometry, 3000), QStringLiteral("publish_told"));
    ASSERT_FALSE(told.id.isEmpty()) << "after the sign-in the program said nothing of the publication (picture: "
                                    << toldPicture << ")";

    // What the server received: a project of that title, the person's, with the picture and the model.
    QJsonObject project;
    for (const QJsonValue& value : GalleryProjects())
        if (value.toObject().value(QStringLiteral("title")).toString() == title)
            project = value.toObject();
    ASSERT_FALSE(project.isEmpty()) << "the server's gallery holds no project titled \"" << title.toStdString()
                                    << "\" after the program said (picture: " << toldPicture << ")";
    EXPECT_EQ(project.value(QStringLiteral("userId")).toString(), m_server.account.id);
    QStringList pictures;
    QStringList archives;
    for (const QJsonValue& id : project.value(QStringLiteral("assetIds")).toArray()) {
        QFile asset(GalleryAsset(id.toString()));
        ASSERT_TRUE(asset.open(QIODevice::ReadOnly)) << "the project names an asset the server does not keep";
        const QByteArray head = asset.read(8);
        if (head.startsWith("\x89PNG"))
            pictures << asset.fileName();
        else if (head.startsWith("PK"))
            archives << asset.fileName();
    }
    ASSERT_EQ(pictures.size(), 1) << "the project has no cover picture of the view";
    EXPECT_FALSE(QImage(pictures.front()).isNull());
    ASSERT_EQ(archives.size(), 1) << "the project has no archive of the model";
    const long long original = FacesReadBack(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/bunny.ply"));
    ASSERT_GT(original, 0);
    EXPECT_EQ(FacesOfTheArchivedObj(archives.front(), Path(QStringLiteral("received"))), original)
        << "the published archive does not hold the bunny with its faces as an OBJ";

    // The success message goes with Escape, and the program opens nothing.
    ASSERT_TRUE(m_display.MoveTo(told.geometry.center()));
    ASSERT_TRUE(m_display.Key(QStringLiteral("Escape")));
    EXPECT_TRUE(WaitUntilGone(told.id)) << "Escape left the program's message open";
}

// The editor with the print app beside it.
class PrintEditorScreenSession : public EditorScreenSession {
public:
    explicit PrintEditorScreenSession(EDesktop desktop)
        : EditorScreenSession(
            desktop, {kScreenSize, QStringLiteral("kelvra_screen"), true, true, {QStringLiteral(KVL_PRINT_PLUGIN)}})
    {}
};
class KelvraPrintEditorScreenTest : public KelvraSessionTest<PrintEditorScreenSession> {};

// Printing a bunny with a hole: "Yes" has it analysed, the program says it
// cannot be printed, and "Fix" opens the diagnostics with the defects found,
// ready to step through and fix.
TEST_P(KelvraPrintEditorScreenTest, FixOnTheUnprintableMessageOpensTheDiagnostics)
{
    QImage framed;
    ASSERT_NO_FATAL_FAILURE(StartOnHoledBunny(QStringLiteral("print_holed_missing"), &framed));
    const QVector<QRect> panel = ActionPanelButtons(framed);
    ASSERT_EQ(panel.size(), kEditorBars + 1)
        << "the editor's action panel shows no print button after its bars "
        << "(picture: " << Keep(framed, QStringLiteral("print_holed_panel")) << ")";
    // The print button is the last; "Yes" is the right one of the question's three buttons.
    const XWindow question =
        NewWindowAfter([&] { return m_display.Click(panel.back().center()); }, kQuestionSize, kModelLimitMs);
    ASSERT_FALSE(question.id.isEmpty()) << "the print button brought up no question (picture: "
                                        << Keep(Grab(), QStringLiteral("print_holed_no_question")) << ")";
    const QRect asked = question.geometry;
    Settled(asked, 3000);
    const XWindow unprintable =
        NewWindowAfter([&] { return m_display.Click(QPoint(asked.right() - asked.width() / 6, asked.bottom() - 18)); },
                       kQuestionSize, kModelLimitMs);
    ASSERT_FALSE(unprintable.id.isEmpty())
        << "after \"Yes\" the bunny with a hole was not reported unprintable "
        << "(picture: " << Keep(Grab(), QStringLiteral("print_holed_no_report")) << ")";
    const QRect told = unprintable.geometry;
    Keep(Settled(told, 3000), QStringLiteral("print_unprintable"));
    EXPECT_TRUE(AccentButtons(Grab()).isEmpty()) << "the diagnostics were open before \"Fix\"";

    // "Fix" is the right one of its two buttons.
    ASSERT_TRUE(m_display.Click(QPoint(told.right() - told.width() / 4, told.bottom() - 18)));
    ASSERT_TRUE(WaitUntilGone(unprintable.id));
    QImage fixing;
    const bool opened =
        WaitForScreen([&](const QImage& image) { return !AccentButtons(image).isEmpty(); }, kReactionLimitMs, &fixing);
    const std::string picture = Keep(fixing, QStringLiteral("print_fix_diagnostics"));
    EXPECT_TRUE(opened) << "\"Fix\" opened no diagnostics with the defects to step through (picture: " << picture
                        << ")";
}

INSTANTIATE_TEST_SUITE_P(Desktops, KelvraScreenTest, ::testing::Values(EDesktop::ePlain, EDesktop::eComposited),
                         [](const ::testing::TestParamInfo<EDesktop>& info) {
                             return DesktopName(info.param).toStdString();
                         });
INSTANTIATE_TEST_SUITE_P(Desktops, KelvraEditorScreenTest, ::testing::Values(EDesktop::ePlain, EDesktop::eComposited),
                         [](const ::testing::TestParamInfo<EDesktop>& info) {
                             return DesktopName(info.param).toStdString();
                         });
INSTANTIATE_TEST_SUITE_P(Desktops, KelvraPublishEditorScreenTest,
                         ::testing::Values(EDesktop::ePlain, EDesktop::eComposited),
                         [](const ::testing::TestParamInfo<EDesktop>& info) {
                             return DesktopName(info.param).toStdString();
                         });
INSTANTIATE_TEST_SUITE_P(Desktops, KelvraPrintEditorScreenTest,
                         ::testing::Values(EDesktop::ePlain, EDesktop::eComposited),
                         [](const ::testing::TestParamInfo<EDesktop>& info) {
                             return DesktopName(info.param).toStdString();
                         });
INSTANTIATE_TEST_SUITE_P(Desktops, KelvraPrintScreenTest, ::testing::Values(EDesktop::ePlain, EDesktop::eComposited),
                         [](const ::testing::TestParamInfo<EDesktop>& info) {
                             return DesktopName(info.param).toStdString();
                         });

} // namespace
