// The message bar: its size rules, hover state, indexed entries and fading.
#include <common_res/Fonts.h>
#include <common_res/Styles.h>
#include <ui_toolkit/message/MessageBar.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <functional>
#include <stdexcept>

namespace Kvl::UiToolkit {
namespace {

// The text labels, in index order (they live in the background label).
QList<QLabel*> TextLabels(MessageBar& bar)
{
    // Searches exactly two levels: the bar's direct child labels, then their direct child labels.
    // A recursive search would return the background label along with the texts.
    QList<QLabel*> labels;
    for (QLabel* background : bar.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        labels += background->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    }
    return labels;
}

// Processes events until the condition holds or the time in milliseconds is used up. The condition
// is evaluated once more at the end, so one that became true in the last round still counts.
bool WaitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

QColor FillAt(MessageBar& bar, QPoint point)
{
    // The grabbed image keeps its alpha, so a translucent fill is compared as it is, without any
    // backdrop mixed in.
    return bar.grab().toImage().pixelColor(point);
}

// Counts the tooltip requests that reach it.
class TooltipCountingWidget : public QWidget {
public:
    int tooltips = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip)
            ++tooltips;
        // Passing the event on keeps normal tooltip handling; counting alone would swallow it.
        return QWidget::event(event);
    }
};

TEST(MessageBarTest, TheParentStillGetsItsTooltips)
{
    TooltipCountingWidget parent;
    parent.setToolTip(QStringLiteral("the parent's own tip"));
    MessageBar bar(&parent);
    bar.SetSimpleText(QStringLiteral("Saved."), EMessageBarEventType_Normal, true);
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), parent.mapToGlobal(QPoint(2, 2)));
    // Delivery passes through event filters installed on the parent, so a bar that intercepted its
    // parent's tooltip requests would leave the count at 0.
    QApplication::sendEvent(&parent, &help);
    EXPECT_EQ(parent.tooltips, 1);
}

TEST(MessageBarTest, SizesItselfToOneShortText)
{
    MessageBar bar;
    bar.SetSimpleText(QStringLiteral("Saved."), EMessageBarEventType_Normal, true);
    const QList<QLabel*> labels = TextLabels(bar);
    // Must stop the test on failure, because first() may not be called on an empty list.
    ASSERT_EQ(labels.size(), 1);
    QLabel* label = labels.first();
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    EXPECT_EQ(label->font().pixelSize(), Resource::Styles::Instance().Font().FontPixelSize20Value(true, QString()));
    EXPECT_EQ(label->font().family(), Resource::Styles::Instance().Font().MainFontFamily());
    EXPECT_EQ(label->palette().color(label->foregroundRole()), QColor(74, 74, 74));
    // The bar adds 80 to the label's width and 17 to its height, then 10 more in both directions.
    // The other size tests rest on the same sums.
    EXPECT_EQ(bar.width(), label->width() + 80 + 10);
    EXPECT_EQ(bar.height(), label->height() + 17 + 10);
}

TEST(MessageBarTest, AFixedWidthIsTheWholeWidthWithTheShadow)
{
    MessageBar bar;
    bar.SetUseFixedWidth(true);
    bar.SetFixedWidth(400);
    bar.SetSimpleText(QStringLiteral("A long message that must wrap over more than one line of the bar."),
                      EMessageBarEventType_Normal, true);
    // The set width of 400 covers the label and the 80 beside it, which leaves 320 for the text.
    // The extra 10 lies outside it, hence 410.
    EXPECT_EQ(bar.width(), 410);
    EXPECT_EQ(TextLabels(bar).first()->width(), 320);
}

TEST(MessageBarTest, AFixedWidthBeyondTheMaximumTurnsTheMaximumOff)
{
    MessageBar bar;
    bar.SetUseMaxSize(true);
    bar.SetUseFixedWidth(true);
    // The maximum is switched on first, so the call has something to turn off: the larger fixed
    // width wins instead of being cut down.
    bar.SetFixedWidth(1200);
    EXPECT_FALSE(bar.UseMaxSize());
}

TEST(MessageBarTest, HoverSwapsColoursAndTexts)
{
    MessageBar bar;
    bar.SetSimpleText(QStringLiteral("Normal"), EMessageBarEventType_Normal, true);
    bar.SetSimpleText(0, QStringLiteral("Hovered"), EMessageBarEventType_Hovered, false);
    QLabel* label = TextLabels(bar).first();
    // Near the corner, inside the panel but clear of the text, so the pixel shows only the fill.
    const QPoint inside(8, 8);
    EXPECT_EQ(FillAt(bar, inside), QColor(255, 255, 255, 150));

    // Sent directly, so the result does not depend on where the real pointer is. The fill goes
    // from alpha 150 to fully opaque, and leaving must restore fill, text colour and text alike.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&bar, &enter);
    EXPECT_EQ(FillAt(bar, inside), QColor(149, 196, 228, 255));
    EXPECT_EQ(label->palette().color(label->foregroundRole()), QColor(Qt::white));
    EXPECT_EQ(label->text(), QStringLiteral("Hovered"));

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&bar, &leave);
    EXPECT_EQ(FillAt(bar, inside), QColor(255, 255, 255, 150));
    EXPECT_EQ(label->palette().color(label->foregroundRole()), QColor(74, 74, 74));
    EXPECT_EQ(label->text(), QStringLiteral("Normal"));
}

// An index may replace an entry or equal the current count, which appends; anything higher throws.
// A new bar accepts colour and font index 2 but not 3, so it starts with two of each. It has no
// texts, so there 0 is accepted and 1 throws.
TEST(MessageBarTest, EntriesGrowByOneIndexAtATime)
{
    struct SCase {
        const char* name;
        std::function<void(MessageBar&)> call;
        bool throws;
    };
    const SCase cases[] = {
        {"colour appended", [](MessageBar& b) { b.SetSimpleTextColor(2, Qt::red, EMessageBarEventType_Normal); },
         false},
        {"colour past the end", [](MessageBar& b) { b.SetSimpleTextColor(3, Qt::red, EMessageBarEventType_Normal); },
         true},
        {"font appended", [](MessageBar& b) { b.SetSimpleTextFont(2, QFont(), EMessageBarEventType_Normal); }, false},
        {"font past the end", [](MessageBar& b) { b.SetSimpleTextFont(3, QFont(), EMessageBarEventType_Normal); },
         true},
        {"first text",
         [](MessageBar& b) { b.SetSimpleText(0, QStringLiteral("x"), EMessageBarEventType_Normal, true); }, false},
        {"text past the end",
         [](MessageBar& b) { b.SetSimpleText(1, QStringLiteral("x"), EMessageBarEventType_Normal, true); }, true},
    };
    for (const SCase& c : cases) {
        // Each case needs a new bar, because appending moves the limit: after index 2 has been
        // added, 3 would be accepted.
        MessageBar bar;
        if (c.throws)
            EXPECT_THROW(c.call(bar), std::runtime_error) << c.name;
        else
            EXPECT_NO_THROW(c.call(bar)) << c.name;
    }
}

TEST(MessageBarTest, OneEmptyTextChangesNothingTwoMakeTwoLabels)
{
    MessageBar bar;
    bar.SetSimpleText(QString(), EMessageBarEventType_Normal, true);
    EXPECT_TRUE(TextLabels(bar).isEmpty());
    // The two-text form creates a label for each text even when both are empty, whereas a single
    // empty text is ignored.
    bar.SetSimpleText(QString(), QString(), EMessageBarEventType_Normal, true);
    EXPECT_EQ(TextLabels(bar).size(), 2);
}

TEST(MessageBarTest, AControlReplacesTheTexts)
{
    MessageBar bar;
    bar.SetSimpleText(QStringLiteral("x"), EMessageBarEventType_Normal, true);
    auto* control = new QLabel(QStringLiteral("control"));
    control->resize(100, 30);
    bar.SetControl(control);
    // Finding the control here also shows that it now sits in the background label in place of the
    // text, so Qt's parent ownership deletes it along with the bar.
    EXPECT_EQ(TextLabels(bar), QList<QLabel*>{control});
    // The control counts with a tenth more than its size, 110 for 100 and 33 for 30. With the
    // usual additions the bar becomes 200 by 60.
    EXPECT_EQ(bar.width(), 110 + 80 + 10);
    EXPECT_EQ(bar.height(), 33 + 17 + 10);
}

TEST(MessageBarTest, FadesInHoldsAndFadesOut)
{
    MessageBar bar;
    bar.SetSimpleText(QStringLiteral("x"), EMessageBarEventType_Normal, true);
    // The numbers are the fade-in, hold and fade-out times. The long hold of 400 leaves room for
    // the 20 ms wait below to fall well inside it, even on a slow machine.
    bar.ShowMe(UiBase::ENotificationFadeOption_FadeInFadeOut, 30, 400, 30);
    EXPECT_TRUE(bar.isVisible());
    EXPECT_LT(bar.ContentOpacity(), 1.0);
    ASSERT_TRUE(WaitFor([&] { return bar.ContentOpacity() >= 1.0; }, 2000));
    QTest::qWait(20);
    EXPECT_EQ(bar.ContentOpacity(), 1.0) << "holds";
    ASSERT_TRUE(WaitFor([&] { return bar.ContentOpacity() <= 0.0; }, 2000));
}

TEST(MessageBarTest, AFadedOutBarIsHiddenAndTakesNoClicks)
{
    QWidget window;
    window.resize(400, 200);
    auto* bar = new MessageBar(&window);
    bar->SetSimpleText(QStringLiteral("x"), EMessageBarEventType_Normal, true);
    window.show();
    bar->ShowMe(UiBase::ENotificationFadeOption_FadeOutOnly, 0, 0, 20);
    ASSERT_TRUE(WaitFor([&] { return bar->ContentOpacity() <= 0.0; }, 2000));
    // Gives the bar a chance to finish hiding, which may come only after the opacity has reached
    // zero.
    QApplication::processEvents();
    EXPECT_FALSE(bar->isVisible());
    // childAt passes over hidden children, so a bar that was merely transparent could still be
    // found here and would take the clicks.
    EXPECT_NE(window.childAt(bar->geometry().center()), bar);

    // Showing it again must also reset the opacity left at 0 by the fade, otherwise the bar would
    // be visible to Qt but not to the user.
    bar->ShowMe(UiBase::ENotificationFadeOption_NoFade, 0, 0, 0);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->ContentOpacity(), 1.0);
    bar->HideMe();
    EXPECT_FALSE(bar->isVisible());
}

} // namespace
} // namespace Kvl::UiToolkit
