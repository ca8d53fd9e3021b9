// Pictures of the framework's windows as a user sees them, on a real display.
#include "ScreenshotSupport.h"

#include <ui_base/button/ToolButton.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_base/dialog/NotificationBar.h>
#include <ui_base/dialog/TaskDialog.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/toolbar/ToolBar.h>
#include <ui_base/window/ArrowedWindow.h>
#include <ui_base/window/UiUtils.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

namespace Kvl::UiBase {
namespace {

using namespace Kvl::TestSupport;

// A command that only shows: its icon is a plain colour square.
class SwatchCommand : public CommandBase {
public:
    SwatchCommand(QString id, QString panel, QColor colour) : id_(std::move(id))
    {
        setBaseGroupName(std::move(panel));
        QPixmap swatch(32, 32);
        swatch.fill(colour);
        setIcon(QIcon(swatch));
        setText(id_);
    }
    QString commandId() const override { return id_; }
    bool onExecuteAsync(bool) override { return true; }

private:
    QString id_;
};

TEST(Screens, RunsOnARealDisplay)
{
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

TEST(Screens, FlyoutInAnArrowedWindowPointsLeft)
{
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(new QLabel(QStringLiteral("Smoothing strength")));
    layout->addWidget(new QPushButton(QStringLiteral("Preview")));
    FlyoutBase* flyout = FlyoutBase::Create(QStringLiteral("Smooth"), panel, nullptr, true, true, true, true);
    ASSERT_NE(flyout, nullptr);

    ArrowedWindow window;
    window.AttachWidget(flyout);
    ArrowedWindow::SArrowParam arrow;
    arrow.position = ArrowedWindow::eArrowPositionLeft;
    arrow.length = 12;
    window.SetArrow(arrow);
    window.EnableShadow(false);
    window.move(200, 200);
    window.show();
    Pump(100);

    const QImage image = Shoot(window, QStringLiteral("flyout_arrowed"));
    ASSERT_EQ(image.size(), window.size() * window.devicePixelRatioF());
    // The body sits right of the arrow: the flyout starts past the arrow's length.
    EXPECT_GE(flyout->geometry().left(), arrow.length);
    EXPECT_GT(flyout->width(), 0);
    // The arrow's tip lies on the left edge, level with the body's middle.
    const QPoint tip = window.GetArrowPoint();
    EXPECT_LT(tip.x(), flyout->geometry().left());
    EXPECT_NEAR(tip.y(), window.height() / 2, window.height() / 4);
    // The body is painted in the outline's fill colour.
    const QRect body = window.GetBounds();
    const QRect probe(body.left() + 2, body.center().y() - 2, 3, 5);
    EXPECT_GT(ShareOfColour(image, probe, window.GetOutlineFillColor(), 40), 0.5);
}

// The application's style sheet for one test, then the one before it again.
class ApplicationStyleSheet {
public:
    ApplicationStyleSheet() : saved_(qApp->styleSheet()) { qApp->setStyleSheet(QString()); }
    ~ApplicationStyleSheet() { qApp->setStyleSheet(saved_); }

private:
    QString saved_;
};

// The flyout's title buttons sit on its light panel under the toolkit's style
// sheet: the pixels of a button that its picture leaves free show the panel's
// colour, not a dark square of their own.
TEST(Screens, FlyoutTitleButtonsSitOnTheLightPanelUnderTheToolkitStyleSheet)
{
    ApplicationStyleSheet sheet;
    ASSERT_TRUE(loadToolkitStyleSheet());

    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(new QLabel(QStringLiteral("Smoothing strength")));
    FlyoutBase* flyout = FlyoutBase::Create(QStringLiteral("Smooth"), panel, nullptr, true, true, true, true);
    ASSERT_NE(flyout, nullptr);
    ArrowedWindow window;
    window.AttachWidget(flyout);
    window.EnableShadow(false);
    window.move(200, 200);
    window.show();
    Pump(100);

    const QImage image = Shoot(window, QStringLiteral("flyout_toolkit_style"));
    const QColor panelColour = window.GetOutlineFillColor();
    const qreal ratio = window.devicePixelRatioF();
    for (const char* name : {"reset_button", "close_button"}) {
        auto* button = flyout->findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isVisible()) << name;
        const QRect area(button->mapTo(&window, QPoint(0, 0)) * ratio, button->size() * ratio);
        // The corners are clear of the picture in the middle.
        const QRect corner(area.topLeft(), QSize(3, 3) * ratio);
        EXPECT_GT(ShareOfColour(image, corner, panelColour, 16), 0.9) << name;
        EXPECT_LT(ShareOfColour(image, area, QColor(43, 43, 46), 24), 0.05) << name;
    }
}

TEST(Screens, NotificationBarShowsItsTextOnItsBackColour)
{
    QWidget view;
    view.resize(800, 500);
    QPalette dark = view.palette();
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    view.setPalette(dark);
    view.setAutoFillBackground(true);
    view.show();
    NotificationBar bar(&view);
    bar.ShowSimpleText(QStringLiteral("Smoothing the mesh"), ENotificationFadeOption_NoFade, 10000, true);
    Pump(400);
    ASSERT_TRUE(bar.isVisible());

    const QImage image = Shoot(bar, QStringLiteral("notification_bar"));
    ASSERT_FALSE(image.isNull());
    // It lies inside its view, in the lower half, horizontally centred.
    EXPECT_TRUE(view.rect().contains(bar.geometry()));
    EXPECT_GT(bar.geometry().center().y(), view.height() / 2);
    EXPECT_NEAR(bar.geometry().center().x(), view.width() / 2, 2);
    // Most of it is its back colour; the text takes the rest.
    const QColor back = bar.BackColor();
    const double share = ShareOfColour(image, image.rect(), back, 30);
    EXPECT_GT(share, 0.4);
    EXPECT_LT(share, 1.0);
}

TEST(Screens, TaskDialogLaysOutItsButtonsAlongTheBottom)
{
    TaskDialog dialog(nullptr, QStringLiteral("Save changes"), QStringLiteral("The mesh has unsaved changes."),
                      UiToolkit::EDialogButtons_CancelNoYes, UiToolkit::EDialogIcon_Question);
    dialog.setModal(false);
    dialog.show();
    Pump(200);

    const QImage image = Shoot(dialog, QStringLiteral("task_dialog"));
    ASSERT_EQ(image.size(), dialog.size() * dialog.devicePixelRatioF());
    EXPECT_GE(dialog.width(), 295);

    QList<QPushButton*> shown;
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->isVisible()) {
            shown.append(button);
        }
    }
    ASSERT_EQ(shown.size(), 3);
    std::sort(shown.begin(), shown.end(), [](QPushButton* a, QPushButton* b) {
        return a->mapTo(a->window(), QPoint()).x() < b->mapTo(b->window(), QPoint()).x();
    });
    // One row in the lower part of the dialog, inside it, not overlapping.
    const int row = shown.first()->mapTo(&dialog, QPoint()).y();
    for (int i = 0; i < shown.size(); ++i) {
        const QRect r(shown[i]->mapTo(&dialog, QPoint()), shown[i]->size());
        EXPECT_EQ(r.top(), row);
        EXPECT_TRUE(dialog.rect().contains(r));
        EXPECT_GT(r.center().y(), dialog.height() / 2);
        if (i > 0) {
            const QRect left(shown[i - 1]->mapTo(&dialog, QPoint()), shown[i - 1]->size());
            EXPECT_LE(left.right(), r.left());
        }
    }
    // The affirmative button is rightmost.
    EXPECT_EQ(shown.last()->text(), QStringLiteral("Yes"));
    // The dialog is not one flat colour: title, text and buttons are drawn.
    const QColor corner = image.pixelColor(image.width() / 2, image.height() / 2);
    EXPECT_LT(ShareOfColour(image, image.rect(), corner, 4), 0.98);
}

TEST(Screens, ToolbarShowsItsCommandsInRankOrderInTheirPanels)
{
    QWidget view;
    view.resize(800, 400);
    view.show();
    auto* toolbar = new ToolBar(&view, Qt::TopToolBarArea);
    std::shared_ptr<CommandGroup> group(new CommandGroup(QString(), QStringLiteral("main"), QStringLiteral("main")));
    group->setToolbar(toolbar);
    // Added out of rank order, in two panels.
    const QColor red(220, 40, 40), green(40, 180, 60), blue(40, 80, 220);
    group->addCommand(new SwatchCommand(QStringLiteral("measure"), QStringLiteral("inspect"), blue), 3);
    group->addCommand(new SwatchCommand(QStringLiteral("open"), QStringLiteral("file"), red), 1);
    group->addCommand(new SwatchCommand(QStringLiteral("save"), QStringLiteral("file"), green), 2);
    toolbar->AddCommandGroup(group.get());
    toolbar->show();
    Pump(200);

    const QImage image = Shoot(*toolbar, QStringLiteral("toolbar"));
    ASSERT_EQ(image.size(), toolbar->size() * toolbar->devicePixelRatioF());
    EXPECT_EQ(toolbar->GetGroupNames().size(), 2);

    QList<ToolButton*> buttons = toolbar->GetButtons();
    ASSERT_EQ(buttons.size(), 3);
    std::sort(buttons.begin(), buttons.end(), [&](ToolButton* a, ToolButton* b) {
        return a->mapTo(toolbar, QPoint()).x() < b->mapTo(toolbar, QPoint()).x();
    });
    const QStringList order{buttons[0]->defaultAction()->text(), buttons[1]->defaultAction()->text(),
                            buttons[2]->defaultAction()->text()};
    EXPECT_EQ(order, (QStringList{QStringLiteral("open"), QStringLiteral("save"), QStringLiteral("measure")}));
    const QList<QColor> colours{red, green, blue};
    QRect previous;
    for (int i = 0; i < buttons.size(); ++i) {
        const QRect r(buttons[i]->mapTo(toolbar, QPoint()), buttons[i]->size());
        EXPECT_TRUE(toolbar->rect().contains(r));
        EXPECT_EQ(r.top(), buttons[0]->mapTo(toolbar, QPoint()).y());
        if (i > 0) {
            EXPECT_LE(previous.right(), r.left());
        }
        previous = r;
        // Each button shows its own icon in its middle.
        const QRect middle(r.center() - QPoint(3, 3), QSize(7, 7));
        EXPECT_GT(ShareOfColour(image, middle, colours[i], 30), 0.8) << i;
    }
    // The panels stand apart: the gap between them is wider than inside a panel.
    const int inside =
        buttons[1]->mapTo(toolbar, QPoint()).x() - (buttons[0]->mapTo(toolbar, QPoint()).x() + buttons[0]->width());
    const int between =
        buttons[2]->mapTo(toolbar, QPoint()).x() - (buttons[1]->mapTo(toolbar, QPoint()).x() + buttons[1]->width());
    EXPECT_GT(between, inside);
}

} // namespace
} // namespace Kvl::UiBase
