// The frameless dialog base: shadow, keys, outline and its own tooltip.
#include <ui_toolkit/dialog/SDialog.h>
#include <ui_toolkit/popup/PopUpWidget.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QGraphicsDropShadowEffect>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QSignalSpy>

namespace Kvl::UiToolkit {
namespace {

TEST(SDialogTest, IsAFramelessTranslucentDialogNamedShadowDialog)
{
    SDialog dialog;
    EXPECT_EQ(dialog.objectName(), QStringLiteral("shadowdialog"));
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(dialog.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(dialog.testAttribute(Qt::WA_MouseTracking));
    EXPECT_EQ(dialog.PreferredTooltipArrowPosition(), UiBase::EArrowPosition_AboveRight);
}

// Switching off a shadow that was never made must not build an effect just to disable it, so
// graphicsEffect() stays null.
TEST(SDialogTest, TurningAbsentShadowOffCreatesNoEffect)
{
    SDialog dialog;
    dialog.SetShadow(false, 20, QPointF(0, 0), 0.5, Qt::red);
    EXPECT_EQ(dialog.graphicsEffect(), nullptr);
    EXPECT_FALSE(dialog.Shadow());
}

// Red goes in, yet the effect keeps RGB 63, 63, 63; only the 0.5 gets through, as the alpha.
// ShadowColor() reports the colour in use, not the one passed.
TEST(SDialogTest, TheShadowKeepsItsGreyAndTakesOnlyTheAlpha)
{
    SDialog dialog;
    dialog.SetShadow(true, 20, QPointF(0, 0), 0.5, Qt::red);
    auto* effect = qobject_cast<QGraphicsDropShadowEffect*>(dialog.graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->isEnabled());
    EXPECT_EQ(effect->blurRadius(), 20);
    const QColor colour = effect->color();
    EXPECT_EQ(QColor(colour.red(), colour.green(), colour.blue()), QColor(63, 63, 63));
    EXPECT_NEAR(colour.alphaF(), 0.5, 0.01);
    EXPECT_EQ(dialog.ShadowColor(), colour);
    // Switching off disables the existing effect and keeps it, so a pointer to it stays valid.
    dialog.SetShadow(false, 5, QPointF(1, 1), 1.0, Qt::blue);
    EXPECT_EQ(dialog.graphicsEffect(), effect);
    EXPECT_FALSE(effect->isEnabled());
}

struct SKeyCase {
    bool dismiss;
    Qt::Key key;
    bool staysOpen;
};

TEST(SDialogTest, DismissKeysCloseOnlyWhileAllowed)
{
    const SKeyCase cases[] = {{true, Qt::Key_Escape, false},
                              {false, Qt::Key_Escape, true},
                              {false, Qt::Key_Return, true},
                              {false, Qt::Key_Enter, true},
                              {false, Qt::Key_A, true}};
    for (const SKeyCase& c : cases) {
        SDialog dialog;
        dialog.SetDismissByDefaultEvents(c.dismiss);
        dialog.show();
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &press);
        EXPECT_EQ(dialog.isVisible(), c.staysOpen) << c.key;
        // A new key event starts out accepted, so false here means the dialog ignored it. Key_A is
        // left out: for it only the visibility is checked.
        if (!c.dismiss && c.key != Qt::Key_A) {
            EXPECT_FALSE(press.isAccepted()) << "the key goes on to the parent";
        }
    }
}

// True from sendEvent() means the event was handled, though no popup was made for it.
TEST(SDialogTest, ADisabledTooltipStillSwallowsTooltipEvents)
{
    SDialog dialog;
    dialog.show();
    QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), dialog.mapToGlobal(QPoint(1, 1)));
    EXPECT_TRUE(QCoreApplication::sendEvent(&dialog, &help));
    EXPECT_EQ(dialog.TooltipPopup(), nullptr);
}

// The popup is made on enabling and belongs to the dialog as its child. Disabling clears the flag
// but leaves the same popup in place.
TEST(SDialogTest, EnablingTheTooltipMakesThePopupAndDisablingKeepsIt)
{
    SDialog dialog;
    dialog.EnableTooltip(true);
    PopUpWidget* popup = dialog.TooltipPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->parent(), &dialog);
    dialog.EnableTooltip(false);
    EXPECT_EQ(dialog.TooltipPopup(), popup);
    EXPECT_FALSE(dialog.IsTooltipEnabled());
}

TEST(SDialogTest, ASecondControlDeletesTheFirstAndTheSameOneIsKept)
{
    SDialog dialog;
    // QPointer turns null when its widget is deleted, which is how the test sees the dialog's
    // ownership of the control.
    QPointer<QWidget> first = new QWidget;
    dialog.SetTooltipControl(first);
    dialog.SetTooltipControl(first);
    EXPECT_FALSE(first.isNull());
    dialog.SetTooltipControl(new QWidget);
    EXPECT_TRUE(first.isNull());
}

TEST(SDialogTest, AControlDeletedByItsCallerIsForgotten)
{
    SDialog dialog;
    auto* control = new QWidget;
    dialog.SetTooltipControl(control);
    delete control;
    EXPECT_EQ(dialog.TooltipControl(), nullptr);
    // Had the dialog kept the old pointer, replacing the control would delete it a second time.
    dialog.SetTooltipControl(new QWidget);
}

TEST(SDialogTest, AHoveredDialogShowsItsControlInThePopupAndLeavingHidesIt)
{
    SDialog dialog;
    // Puts the cursor 50 pixels inside a 100 by 100 dialog, so the dialog lies under it and the
    // help event's local point (50, 50) matches.
    dialog.setGeometry(QRect(QCursor::pos() - QPoint(50, 50), QSize(100, 100)));
    dialog.show();
    dialog.EnableTooltip(true);
    auto* control = new QWidget;
    control->resize(40, 20);
    dialog.SetTooltipControl(control);
    QHelpEvent help(QEvent::ToolTip, QPoint(50, 50), QCursor::pos());
    EXPECT_TRUE(QCoreApplication::sendEvent(&dialog, &help));
    PopUpWidget* popup = dialog.TooltipPopup();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(control->parent(), popup);
    // The spy starts once the popup is shown, so the count of 1 belongs to the leave event alone.
    QSignalSpy hidden(popup, &PopUpWidget::PopupHidden);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&dialog, &leave);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(hidden.count(), 1);
}

TEST(SDialogTest, AResizeRecomputesTheOutline)
{
    SDialog dialog;
    dialog.resize(120, 80);
    // Qt holds back the resize event of a hidden widget until it is shown, so the first outline is
    // read only after show().
    dialog.show();
    EXPECT_EQ(dialog.ShapePath().boundingRect(), QRectF(0, 0, 120, 80));
    dialog.resize(200, 90);
    EXPECT_EQ(dialog.ShapePath().boundingRect(), QRectF(0, 0, 200, 90));
}

// SetWindowTitle() and Qt's setWindowTitle() differ only in the first letter but write to separate
// titles.
TEST(SDialogTest, TheTitleIsKeptApartFromTheWindowTitle)
{
    SDialog dialog;
    dialog.setWindowTitle(QStringLiteral("window"));
    dialog.SetWindowTitle(QStringLiteral("own"));
    EXPECT_EQ(dialog.GetWindowTitle(), QStringLiteral("own"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("window"));
}

} // namespace
} // namespace Kvl::UiToolkit
