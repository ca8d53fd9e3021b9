// Pictures of the frameless dialog, popups beside anchors near each screen
// edge and a tooltip, as a user sees them on a real display.
#include "ScreenshotSupport.h"

#include <ui_toolkit/dialog/SDialog.h>
#include <ui_toolkit/popup/PopUpWidget.h>
#include <ui_toolkit/tooltip/TWidget.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace Kvl::UiToolkit {
namespace {

using namespace Kvl::TestSupport;
using namespace UiBase;

QLabel* MakeContent(const QString& text)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->resize(160, 60);
    return label;
}

// Where the label draws its text, in the popup.
QRect TextArea(const QLabel& label)
{
    const QSize size = label.fontMetrics().size(Qt::TextSingleLine, label.text());
    return QStyle::alignedRect(label.layoutDirection(), label.alignment(), size, label.geometry());
}

// The popup shows the label: its text is drawn, and the popup's white ground
// lies beside and above it. The ground is read off the text, where no font
// puts a glyph.
void ExpectShowsLabel(const QImage& image, const PopUpWidget& popup, const QLabel& label, const char* name)
{
    const QRect text = TextArea(label);
    EXPECT_TRUE(HasColour(image, text, label.palette().color(QPalette::WindowText), 80)) << name << ": no text";
    const int gap = 6;
    const QPoint ground[] = {{text.left() - gap, text.center().y()},
                             {text.right() + gap, text.center().y()},
                             {text.center().x(), text.top() - gap}};
    for (const QPoint& point : ground) {
        ASSERT_TRUE(popup.Shape().contains(QPointF(point))) << name << ": the text fills the popup";
        EXPECT_TRUE(Near(image.pixelColor(point), Qt::white))
            << name << ": at " << point.x() << ", " << point.y() << " the ground is not white";
    }
}

TEST(PopupScreensTest, AFramelessDialogCastsItsShadowAroundTheBody)
{
    SDialog dialog;
    dialog.resize(260, 180);
    auto* body = new QFrame(&dialog);
    body->setGeometry(20, 20, 220, 140);
    body->setAutoFillBackground(true);
    QPalette palette = body->palette();
    palette.setColor(QPalette::Window, Qt::white);
    body->setPalette(palette);
    dialog.SetShadow(true, 20, QPointF(4, 4), 0.5, Qt::red);
    dialog.move(300, 300);
    dialog.show();
    const QImage image = Shoot(dialog, QStringLiteral("sdialog_shadow"));
    EXPECT_EQ(image.size(), QSize(260, 180) * dialog.devicePixelRatioF());
    EXPECT_TRUE(Near(image.pixelColor(130, 90), Qt::white));
    // Just past the body's bottom-right edge the shadow darkens the backdrop.
    const QColor shadow = image.pixelColor(243, 163);
    EXPECT_GT(shadow.alpha(), 0);
    EXPECT_LT(shadow.lightness(), 128);
}

struct SEdgeCase {
    const char* name;
    Qt::Corner corner;
    bool popupLeftOfAnchor;
    bool popupAboveAnchor;
};

TEST(PopupScreensTest, APopupBesideAnAnchorNearEachEdgeStaysOnTheScreenWithItsArrow)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const SEdgeCase cases[] = {
        {"top_left", Qt::TopLeftCorner, false, false},
        {"top_right", Qt::TopRightCorner, true, false},
        {"bottom_left", Qt::BottomLeftCorner, false, true},
        {"bottom_right", Qt::BottomRightCorner, true, true},
    };
    for (const SEdgeCase& c : cases) {
        QWidget anchor;
        anchor.setWindowFlags(Qt::FramelessWindowHint);
        anchor.resize(40, 40);
        const int x = (c.corner == Qt::TopLeftCorner || c.corner == Qt::BottomLeftCorner) ? screen.left() + 30
                                                                                          : screen.right() - 70;
        const int y = (c.corner == Qt::TopLeftCorner || c.corner == Qt::TopRightCorner) ? screen.top() + 30
                                                                                        : screen.bottom() - 70;
        anchor.move(x, y);
        anchor.show();
        Pump(30);

        PopUpWidget popup(&anchor);
        popup.SetPopupLayout(EPopupLayout_Arrow);
        const QRect global(anchor.mapToGlobal(QPoint(0, 0)), anchor.size());
        QPainterPath area;
        area.addRect(QRectF(screen));
        QPainterPath shape;
        shape.addRect(QRectF(global));
        QLabel* content = MakeContent(QString::fromLatin1(c.name));
        popup.Show(&anchor, global.center(), shape, area, content, EArrowPosition_None, QPoint());
        Pump(30);
        const QRect placed = popup.geometry();
        EXPECT_TRUE(screen.contains(placed)) << c.name;
        EXPECT_EQ(placed.center().x() < global.center().x(), c.popupLeftOfAnchor) << c.name;
        EXPECT_EQ(placed.center().y() < global.center().y(), c.popupAboveAnchor) << c.name;
        EXPECT_EQ(placed.size(), QSize(164, 64)) << c.name;

        const QImage image = Shoot(popup, QStringLiteral("popup_%1").arg(QString::fromLatin1(c.name)));
        ExpectShowsLabel(image, popup, *content, c.name);
    }
}

TEST(PopupScreensTest, ATooltipShowsItsControlBesideTheWidget)
{
    QWidget window;
    window.resize(400, 300);
    window.move(400, 400);
    auto* widget = new TWidget(&window);
    widget->setGeometry(150, 150, 100, 40);
    window.show();
    Pump(30);
    QLabel* control = MakeContent(QStringLiteral("Rich tooltip"));
    widget->SetTooltipControl(control);
    ASSERT_TRUE(QMetaObject::invokeMethod(widget, "OnTooltipTimerTimeOut"));
    Pump(30);
    PopUpWidget* popup = widget->TooltipHolder();
    ASSERT_TRUE(popup->isVisible());
    const QRect global(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    // Above right: the content's bottom-left corner where the diagonal from
    // the widget's centre leaves its top edge.
    EXPECT_GT(popup->geometry().left(), global.center().x());
    EXPECT_EQ(popup->geometry().top() + 60, global.top());
    const QImage image = Shoot(*popup, QStringLiteral("tooltip"));
    ExpectShowsLabel(image, *popup, *control, "tooltip");
}

} // namespace
} // namespace Kvl::UiToolkit
