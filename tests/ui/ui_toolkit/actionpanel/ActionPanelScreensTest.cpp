// The host as a user sees it: the hosted view filling the window, the action
// panel at its left and the tool panel at its bottom, on a real display.
#include "ActionPanelTestSupport.h"
#include "ScreenshotSupport.h"

#include <ui_base/toolbar/ActionPanel.h>
#include <ui_toolkit/actionpanel/ActionPanelVC.h>
#include <ui_toolkit/actionpanel/FeedbackButton.h>

#include <gtest/gtest.h>

#include <QGridLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <utility>

namespace Kvl::UiToolkit::Testing {
namespace {

using namespace Kvl::TestSupport;

// A command that only shows: its icon is a plain colour square.
class SwatchCommand : public PanelCommand {
public:
    SwatchCommand(UiBase::CmdsViewController* controller, QString id, QColor colour)
        : PanelCommand(controller, std::move(id))
    {
        QPixmap swatch(48, 48);
        swatch.fill(colour);
        setIcon(QIcon(swatch));
    }
};

QRect AreaIn(QWidget& reference, QWidget& widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)) - reference.mapToGlobal(QPoint(0, 0)), widget.size());
}

// The window as a user sees it: the floating panels are windows of their
// own, laid over it and shaped to what they show.
QImage Composed(QWidget& window, const QList<QWidget*>& floating)
{
    Pump(50);
    QPixmap picture = window.grab();
    QPainter painter(&picture);
    for (QWidget* layer : floating) {
        const QPoint at = AreaIn(window, *layer).topLeft();
        painter.setClipRegion(layer->mask().isEmpty() ? QRegion(picture.rect()) : layer->mask().translated(at));
        painter.drawPixmap(at, layer->grab());
    }
    painter.end();
    return picture.toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(ActionPanelScreens, RunsOnARealDisplay)
{
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

TEST(ActionPanelScreens, HostShowsTheHostedViewBetweenItsPanels)
{
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(250, 250, 250));
    window.setPalette(palette);
    auto* layout = new QGridLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* host = new ActionPanelVC();
    Hosted hosted = MakeHosted();
    hosted.view->setAutoFillBackground(true);
    QPalette hostedPalette = hosted.view->palette();
    const QColor canvas(70, 80, 95);
    hostedPalette.setColor(QPalette::Window, canvas);
    hosted.view->setPalette(hostedPalette);

    HostedController* c = hosted.controller;
    const QColor red(220, 40, 40), green(40, 180, 60), blue(40, 80, 220), amber(230, 170, 30);
    c->ActionPanelGroup()->addCommand(new SwatchCommand(c, QStringLiteral("open"), red), 1);
    c->ActionPanelGroup()->addCommand(new SwatchCommand(c, QStringLiteral("save"), green), 2);
    c->ToolPanelGroup()->addCommand(new SwatchCommand(c, QStringLiteral("orbit"), blue), 1);
    c->ToolPanelGroup()->addCommand(new SwatchCommand(c, QStringLiteral("pan"), amber), 2);
    c->addCommand(c->ActionPanelGroup());
    c->addCommand(c->ToolPanelGroup());

    host->setMainView(hosted.view);
    layout->addWidget(host->getView(), 0, 0);
    host->viewDidLoad();
    hosted.controller->viewDidLoad();
    window.resize(900, 600);
    window.move(40, 40);
    window.show();
    Pump(600);

    const QImage image =
        Composed(window, {host->getActionPanel()->parentWidget(), host->getToolPanel()->parentWidget()});
    Keep(image, QStringLiteral("actionpanel_host"));
    ASSERT_EQ(image.size(), window.size());

    // The hosted view fills the host.
    EXPECT_EQ(hosted.view->size(), host->getView()->size());
    const QRect middle(image.width() / 2 - 5, image.height() / 2 - 5, 11, 11);
    EXPECT_GT(ShareOfColour(image, middle, canvas, 20), 0.9);

    // Each button shows its command's icon where it stands.
    struct Expected {
        UiBase::ToolBar* panel;
        QList<QColor> colours;
    };
    for (const Expected& expected :
         {Expected{host->getActionPanel(), {red, green}}, Expected{host->getToolPanel(), {blue, amber}}}) {
        ASSERT_TRUE(expected.panel->isVisible());
        const QList<UiBase::ToolButton*> buttons = expected.panel->GetButtonsRecursively();
        ASSERT_EQ(buttons.size(), expected.colours.size());
        for (int i = 0; i < buttons.size(); ++i) {
            const QRect area = AreaIn(window, *buttons[i]);
            EXPECT_TRUE(image.rect().contains(area)) << i;
            const QRect centre(area.center() - QPoint(2, 2), QSize(5, 5));
            EXPECT_GT(ShareOfColour(image, centre, expected.colours[i], 40), 0.6) << i;
        }
    }
    // The action panel stands at the left, the tool panel at the bottom.
    const QRect actions = AreaIn(window, *host->getActionPanel());
    const QRect tools = AreaIn(window, *host->getToolPanel());
    EXPECT_LT(actions.center().x(), image.width() / 3);
    EXPECT_GT(tools.center().y(), image.height() * 2 / 3);

    // The feedback button lies inside the picture, near the lower left corner.
    const QList<FeedbackButton*> feedback = host->getActionPanel()->parentWidget()->findChildren<FeedbackButton*>();
    ASSERT_EQ(feedback.size(), 1);
    const QRect feedbackArea = AreaIn(window, *feedback.front());
    EXPECT_TRUE(image.rect().contains(feedbackArea));
    EXPECT_LT(feedbackArea.left(), image.width() / 4);
    EXPECT_GT(feedbackArea.top(), image.height() * 3 / 4);

    window.hide();
    delete host->getView();
    Settle();
}

} // namespace
} // namespace Kvl::UiToolkit::Testing
