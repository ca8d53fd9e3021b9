/*
 * Checks a notification bar laid over a view: a box holding a text or a control, a spinner above
 * it, and fades that two timers and one animation group drive. A show normally runs through a
 * switch delay, a fade-in, a dismissal and a fade-out. The tests do not wait for any of it: they
 * call the timer slots directly and set the animation clock by hand. Timers, labels and animations
 * are looked up as child objects by name or type, so the fixture depends on those object names and
 * on the parent-child structure.
 */
#include <ui_base/dialog/NotificationBar.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>
#include <QToolButton>

#include <memory>

using Kvl::UiBase::NotificationBar;
using namespace Kvl::UiBase;

namespace {

// Gives each test a fresh bar in a shown 800 x 600 view. The helpers look their objects up anew on
// every call, because a show or a dismissal can replace labels and animations.
class NotificationBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = std::make_unique<QWidget>();
        view->resize(800, 600);
        // A child widget counts as visible only when its ancestors are shown, so the `isVisible()`
        // checks need this.
        view->show();
        bar = new NotificationBar(view.get());
    }

    QWidget* Holder() const { return bar->findChild<QWidget*>(QStringLiteral("notification_holder")); }
    // Reads the opacity from the holder's graphics effect, so that effect must stay attached even
    // while the box is fully shown.
    double Opacity() const { return qobject_cast<QGraphicsOpacityEffect*>(Holder()->graphicsEffect())->opacity(); }
    QTimer* Timer(const char* name) const { return bar->findChild<QTimer*>(QString::fromLatin1(name)); }
    QParallelAnimationGroup* Animations() const { return bar->findChild<QParallelAnimationGroup*>(); }
    QLabel* TextLabel() const { return Holder()->findChild<QLabel*>(); }
    QToolButton* CloseButton() const { return Holder()->findChild<QToolButton*>(); }

    // The animations of the running show that animate `property`.
    QList<QPropertyAnimation*> AnimationsOf(const char* property) const
    {
        // The search goes through nested groups too, so it also finds animations that sit inside a
        // sequence. An empty list means the current show does not animate that property.
        QList<QPropertyAnimation*> found;
        for (QPropertyAnimation* animation : Animations()->findChildren<QPropertyAnimation*>()) {
            if (animation->propertyName() == property)
                found.append(animation);
        }
        return found;
    }

    // Brings a running fade to its end at once instead of waiting for it; a
    // fade with nothing left to do has already ended.
    void FinishFade()
    {
        QParallelAnimationGroup* group = Animations();
        if (group->state() != QAbstractAnimation::Running)
            return;
        // Qt gives -1 as the total duration of an endless animation, which has no end to jump to.
        // A failed assertion leaves only this helper, not the calling test.
        ASSERT_GE(group->totalDuration(), 0) << "an endless show has no end";
        // Reaching the total duration makes Qt stop the group by itself, just as if the time had
        // passed.
        group->setCurrentTime(group->totalDuration());
    }

    // A text show past its switch delay and fade-in.
    void ShowFully(const QString& text, ENotificationFadeOption option, bool closable = false)
    {
        // The slot is called directly in place of the switch delay. A pulse is left at the start
        // of its fade-in, since it has no end to jump to; tests that need it opaque set the clock
        // to 700 themselves.
        bar->ShowSimpleText(text, option, 3000, closable);
        bar->OnSwitchTimerTimeOut();
        if (option == ENotificationFadeOption_FadeInFadeOut)
            FinishFade();
    }

    // Sends one press and returns how many click signals it caused, so 1 means accepted and 0
    // ignored.
    int Clicks()
    {
        int clicks = 0;
        auto connection = QObject::connect(bar, &NotificationBar::mouseClicked, [&] { ++clicks; });
        // The box starts at row 58 and is at least 200 x 40, so (5, 70) falls inside it whatever
        // the text.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 70), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &press);
        // The lambda holds a reference to the local counter, so the connection must not outlive
        // this call.
        QObject::disconnect(connection);
        return clicks;
    }

    void Send(QEvent::Type type)
    {
        QEvent event(type);
        QApplication::sendEvent(bar, &event);
    }

    std::unique_ptr<QWidget> view;
    // Owned by `view` as its child, so it goes with the view and must not be deleted here.
    NotificationBar* bar = nullptr;
};

TEST_F(NotificationBarTest, FadeInFadeOutRunsDelayFadeDismissalAndFadeOut)
{
    bar->ShowSimpleText(QStringLiteral("Model saved"), ENotificationFadeOption_FadeInFadeOut, 3000, false);
    QTimer* switchTimer = Timer("switch_timer");
    QTimer* dismissTimer = Timer("dismiss_timer");
    EXPECT_TRUE(switchTimer->isActive());
    EXPECT_TRUE(switchTimer->isSingleShot());
    EXPECT_EQ(switchTimer->interval(), 100);
    EXPECT_FALSE(dismissTimer->isActive());
    // Nothing may show during the delay, although the request has been made.
    EXPECT_DOUBLE_EQ(Opacity(), 0.0);

    bar->OnSwitchTimerTimeOut();
    // The dismissal timer starts together with the fade-in, not after it, so 3000 ms include the
    // 700 ms of fading and leave about 2300 ms at full opacity.
    EXPECT_TRUE(dismissTimer->isActive());
    EXPECT_EQ(dismissTimer->interval(), 3000);
    const auto fadeIn = AnimationsOf("opacity");
    ASSERT_EQ(fadeIn.size(), 1);
    EXPECT_EQ(fadeIn.first()->duration(), 700);
    EXPECT_DOUBLE_EQ(fadeIn.first()->endValue().toDouble(), 1.0);
    FinishFade();
    EXPECT_DOUBLE_EQ(Opacity(), 1.0);

    // The finished fade-in has to be gone from the group by now, since exactly one opacity
    // animation is expected again.
    bar->OnDismissTimerTimeOut();
    const auto fadeOut = AnimationsOf("opacity");
    ASSERT_EQ(fadeOut.size(), 1);
    EXPECT_EQ(fadeOut.first()->duration(), 700);
    EXPECT_DOUBLE_EQ(fadeOut.first()->endValue().toDouble(), 0.0);
    FinishFade();
    EXPECT_DOUBLE_EQ(Opacity(), 0.0);
}

TEST_F(NotificationBarTest, PulseStaysUntilDismissedAndDismissalResetsThePulsePeriod)
{
    // The short period is set here and passed to the show, and the pulse takes it as its duration.
    // After the dismissal a show with 3000 must pulse at 3000, so nothing of the 500 may linger.
    bar->SetDismissInterval(500);
    bar->ShowSimpleText(QStringLiteral("Working"), ENotificationFadeOption_FadeInPulse, 500, false);
    bar->OnSwitchTimerTimeOut();
    // A pulse has no timed end; it stays until `DismissMe()` is called.
    EXPECT_FALSE(Timer("dismiss_timer")->isActive());
    EXPECT_EQ(Animations()->totalDuration(), -1) << "the pulse runs without end";
    const auto pulse = AnimationsOf("BackColor");
    ASSERT_EQ(pulse.size(), 2);
    EXPECT_EQ(pulse.at(0)->duration(), 500);
    EXPECT_EQ(pulse.at(0)->startValue().value<QColor>(), QColor(245, 245, 245, 230));
    EXPECT_EQ(pulse.at(0)->endValue().value<QColor>(), QColor(232, 232, 232, 230));
    const auto spinner = AnimationsOf("SpinnerAngle");
    ASSERT_EQ(spinner.size(), 1);
    EXPECT_EQ(spinner.first()->duration(), 1000);
    EXPECT_DOUBLE_EQ(spinner.first()->endValue().toDouble(), -359.0);

    // 700 ms is the length of the fade-in, so this lands where it is just complete. `FinishFade()`
    // would fail here, as the group has no end.
    Animations()->setCurrentTime(700);
    EXPECT_DOUBLE_EQ(Opacity(), 1.0) << "faded in, now pulsing";
    bar->DismissMe();
    ASSERT_EQ(AnimationsOf("opacity").size(), 1);
    EXPECT_EQ(AnimationsOf("opacity").first()->duration(), 700);
    EXPECT_DOUBLE_EQ(AnimationsOf("opacity").first()->endValue().toDouble(), 0.0);
    EXPECT_TRUE(AnimationsOf("BackColor").isEmpty()) << "the pulse stops with the dismissal";
    // Works now, because with the pulse removed the group has a finite length again.
    FinishFade();

    bar->ShowSimpleText(QStringLiteral("Working again"), ENotificationFadeOption_FadeInPulse, 3000, false);
    bar->OnSwitchTimerTimeOut();
    EXPECT_EQ(AnimationsOf("BackColor").first()->duration(), 3000);
}

// Adds the parameter through WithParamInterface, as the base is already a test fixture.
class NotificationBarEmptyText : public NotificationBarTest,
                                 public ::testing::WithParamInterface<ENotificationFadeOption> {};

TEST_P(NotificationBarEmptyText, DismissesAShownBarAndOnlyTheNoFadeOptionCutsAtOnce)
{
    const ENotificationFadeOption option = GetParam();
    ShowFully(QStringLiteral("Shown"), option);
    if (option == ENotificationFadeOption_FadeInPulse)
        Animations()->setCurrentTime(700);
    EXPECT_DOUBLE_EQ(Opacity(), 1.0);
    EXPECT_TRUE(bar->isVisible());

    // An empty text asks for no new notification; it dismisses the current one in the manner of
    // the given option.
    bar->ShowSimpleText(QString(), option, 3000, false);
    if (option == ENotificationFadeOption_NoFade) {
        EXPECT_DOUBLE_EQ(Opacity(), 0.0);
    } else {
        ASSERT_EQ(AnimationsOf("opacity").size(), 1);
        FinishFade();
        EXPECT_DOUBLE_EQ(Opacity(), 0.0);
    }
    // No switch delay may be left pending, or the empty text would show up later as an empty box.
    EXPECT_FALSE(Timer("switch_timer")->isActive());
    EXPECT_FALSE(bar->isVisible()) << "faded out, it shows nothing and must not take the pointer where it stood";

    // The hidden bar must come back with the next show, or a single dismissal would silence it for
    // good.
    ShowFully(QStringLiteral("Shown again"), option);
    EXPECT_TRUE(bar->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Options, NotificationBarEmptyText,
                         ::testing::Values(ENotificationFadeOption_FadeInFadeOut, ENotificationFadeOption_FadeInPulse,
                                           ENotificationFadeOption_FadeOutOnly, ENotificationFadeOption_NoFade));

TEST_F(NotificationBarTest, LongWordsAreElidedAndShortTextsGetTheMinimumBox)
{
    // Has no place to wrap, so it must be shortened. The words before it have to survive, which
    // shows that words are elided one by one and not the text as a whole.
    const QString longWord(300, QLatin1Char('W'));
    bar->ShowSimpleText(QStringLiteral("Saved to ") + longWord, ENotificationFadeOption_NoFade, 3000, false);
    const QString shown = TextLabel()->text();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Saved to ")));
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    const QFontMetrics metrics(TextLabel()->font());
    for (const QString& part : shown.split(QLatin1Char(' ')))
        EXPECT_LE(metrics.horizontalAdvance(part), 600);

    bar->ShowSimpleText(QStringLiteral("Ok"), ENotificationFadeOption_NoFade, 3000, false);
    EXPECT_GE(Holder()->width(), 200);
    EXPECT_GE(Holder()->height(), 40);
    // The box sits 58 pixels below the bar's top and reaches its lower edge, so the bar is exactly
    // 58 taller than the box.
    EXPECT_EQ(Holder()->pos(), QPoint(0, 48 + 10));
    EXPECT_EQ(bar->height(), Holder()->height() + 48 + 10);
}

// A file's path breaks over lines at its slashes: the box is as tall as the
// lines its text takes at the width it is shown at.
TEST_F(NotificationBarTest, ABoxHoldsEveryLineOfAWrappedPath)
{
    for (const QString& path :
         {QStringLiteral("/tmp/kelvra_print_archive_screen_test-IMqTvP/home/Documents/sphere.tar.gz"),
          QStringLiteral("/work/main/build/clean-root-test.dLosns/share/kelvra_screen_test-CetvzW/"
                         "home/Documents/sphere.tar.gz")}) {
        ShowFully(QStringLiteral("Print file written: ") + path, ENotificationFadeOption_FadeInFadeOut);
        QLabel* label = TextLabel();
        // Measured at the width the label really has. A height worked out for a wider label would
        // count too few lines and cut off the last one.
        const int needed = label->heightForWidth(label->width());
        EXPECT_GE(label->height(), needed) << path.toStdString();
        EXPECT_TRUE(Holder()->rect().contains(label->geometry())) << path.toStdString();
    }
}

TEST_F(NotificationBarTest, TextsAreShownAsPlainTextInTheChosenColour)
{
    bar->SetTextColor(QColor(10, 20, 30));
    bar->ShowSimpleText(QStringLiteral("<b>model.stl</b>"), ENotificationFadeOption_NoFade, 3000, false);
    // Without the plain format Qt would detect the tags and show a bold name instead of the
    // literal text.
    EXPECT_EQ(TextLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(TextLabel()->palette().color(QPalette::WindowText), QColor(10, 20, 30));
}

TEST_F(NotificationBarTest, ClosableBarIsTallerRaisedAndDeafAfterTheCloseButton)
{
    // Created after the bar, so it stands above the bar until the bar is raised. As a local it is
    // destroyed before `view` and removes itself from the view's children.
    QWidget sibling(view.get());
    sibling.show();
    bar->ShowSimpleText(QStringLiteral("Note"), ENotificationFadeOption_NoFade, 3000, false);
    const int plainHeight = Holder()->height();

    ShowFully(QStringLiteral("Note"), ENotificationFadeOption_FadeInFadeOut, true);
    EXPECT_EQ(Holder()->height(), plainHeight + CloseButton()->height());
    // Qt keeps sibling widgets in stacking order, and raising one moves it to the end of the
    // parent's list.
    EXPECT_EQ(view->children().last(), bar) << "raised above its siblings";
    EXPECT_FALSE(CloseButton()->isHidden());
    EXPECT_EQ(Clicks(), 1);

    CloseButton()->click();
    // The fade-out has only begun, so the box is still visible; the click is refused because the
    // user closed it, not because of its opacity.
    EXPECT_EQ(Clicks(), 0);
    Send(QEvent::Enter);
    EXPECT_EQ(Animations()->state(), QAbstractAnimation::Running) << "hover does not hold it";
    Send(QEvent::Leave);
    // Leaving must not start a new countdown for a notification that is already on its way out.
    EXPECT_FALSE(Timer("dismiss_timer")->isActive());

    // The next show takes clicks again, and as it is not closable the button has to be hidden.
    ShowFully(QStringLiteral("Next"), ENotificationFadeOption_FadeInFadeOut);
    EXPECT_EQ(Clicks(), 1);
    EXPECT_TRUE(CloseButton()->isHidden());
}

TEST_F(NotificationBarTest, ClicksCountOnlyWhileTheBoxIsVisible)
{
    EXPECT_EQ(Clicks(), 0);
    // This option has no fade-in, so the box is opaque as soon as the switch delay is over.
    ShowFully(QStringLiteral("Open the report"), ENotificationFadeOption_FadeOutOnly);
    EXPECT_EQ(Clicks(), 1);
    bar->OnDismissTimerTimeOut();
    FinishFade();
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(NotificationBarTest, HoverHoldsATimedNotificationButNotAPulse)
{
    ShowFully(QStringLiteral("Saved"), ENotificationFadeOption_FadeOutOnly);
    bar->OnDismissTimerTimeOut();
    // Halfway through the 700 ms fade-out. Entering now must stop the fade and restore full
    // opacity, not just freeze it half transparent.
    Animations()->setCurrentTime(350);
    Send(QEvent::Enter);
    EXPECT_DOUBLE_EQ(Opacity(), 1.0);
    EXPECT_NE(Animations()->state(), QAbstractAnimation::Running);
    EXPECT_FALSE(Timer("dismiss_timer")->isActive());
    Send(QEvent::Leave);
    // The countdown starts anew when the pointer leaves; without it the held notification would
    // stay for good.
    EXPECT_TRUE(Timer("dismiss_timer")->isActive());

    ShowFully(QStringLiteral("Busy"), ENotificationFadeOption_FadeInPulse);
    Send(QEvent::Enter);
    EXPECT_EQ(Animations()->state(), QAbstractAnimation::Running);
    Send(QEvent::Leave);
    // Starting the timer here would put an end to a pulse that is meant to last until it is
    // dismissed.
    EXPECT_FALSE(Timer("dismiss_timer")->isActive());
}

TEST_F(NotificationBarTest, StaysCentredAboveTheViewsBottomEdge)
{
    bar->ShowSimpleText(QStringLiteral("Centred"), ENotificationFadeOption_NoFade, 3000, false);
    EXPECT_EQ(bar->x(), (800 - bar->width()) / 2);
    EXPECT_EQ(bar->y() + bar->height(), 600 - 57);
    // The view is visible, so its resize event is delivered at once and the bar must have moved by
    // the next line, without a call on the bar itself. The odd width also covers the rounding down
    // of the division.
    view->resize(1001, 700);
    EXPECT_EQ(bar->x(), (1001 - bar->width()) / 2);
    EXPECT_EQ(bar->y() + bar->height(), 700 - 57);
}

// Beside the spinner, above a wide box, the bar leaves the view to whatever
// stands there (a settings panel at the view's side).
TEST_F(NotificationBarTest, TakesOnlyItsBoxAndSpinnerFromTheView)
{
    ShowFully(QStringLiteral("A long notice that makes the box much wider than the spinner above it"),
              ENotificationFadeOption_FadeInFadeOut);
    const QRegion shape = bar->mask();
    // The two corner checks mean something only if the box is much wider than the spinner; in a
    // narrow bar the corners could fall within the spinner itself.
    ASSERT_GT(Holder()->width(), 2 * bar->SpinnerSize());
    EXPECT_TRUE(shape.contains(Holder()->geometry().center()));
    EXPECT_TRUE(shape.contains(QPoint(bar->width() / 2, bar->SpinnerSize() / 2)));
    // A widget with a mask receives mouse events only inside it, so a point outside the mask
    // leaves the pointer to what lies beneath.
    EXPECT_FALSE(shape.contains(QPoint(2, 2)));
    EXPECT_FALSE(shape.contains(QPoint(bar->width() - 3, 2)));

    bar->SetShowSpinnerOnly(true);
    // The bar changes its size here, so the mask has to be rebuilt; the old shape need not cover
    // the middle of the small square.
    EXPECT_TRUE(bar->mask().contains(QPoint(bar->width() / 2, bar->height() / 2)));
}

TEST_F(NotificationBarTest, SpinnerSizeScalesItsParts)
{
    bar->SetSpinnerSize(24);
    EXPECT_EQ(bar->SpinnerSize(), 24);
    EXPECT_EQ(bar->RingSize(), 20);
    EXPECT_EQ(bar->InnerSize(), 14);
    EXPECT_EQ(bar->PixmapSize(), 9);
}

TEST_F(NotificationBarTest, SpinnerOnlyShowsASquareSpinnerAndStopsItWhenTurnedOff)
{
    bar->SetSpinnerSize(24);
    bar->SetShowSpinnerOnly(true);
    // Without the box the gap between the two goes as well, and the bar shrinks to the spinner
    // alone.
    EXPECT_EQ(bar->size(), QSize(24, 24));
    EXPECT_TRUE(Holder()->isHidden());
    EXPECT_EQ(AnimationsOf("SpinnerAngle").size(), 1);
    EXPECT_EQ(Animations()->state(), QAbstractAnimation::Running);

    bar->SetShowSpinnerOnly(false);
    // The spinner has to be stopped explicitly, as it would otherwise go on running with nothing
    // to show.
    EXPECT_NE(Animations()->state(), QAbstractAnimation::Running);
    EXPECT_FALSE(Holder()->isHidden());
    for (QLabel* label : bar->findChildren<QLabel*>())
        EXPECT_TRUE(label->text().isEmpty()) << "no placeholder text reaches the user";
}

TEST_F(NotificationBarTest, DismissingDuringTheDelayCancelsThePendingShow)
{
    bar->ShowSimpleText(QStringLiteral("Soon"), ENotificationFadeOption_FadeInFadeOut, 3000, false);
    bar->DismissMe();
    // If this timer kept running, the dismissed text would still appear when the delay ends.
    EXPECT_FALSE(Timer("switch_timer")->isActive());
    EXPECT_DOUBLE_EQ(Opacity(), 0.0);
}

TEST_F(NotificationBarTest, ANewShowDuringAFadeOutEndsFullyVisible)
{
    ShowFully(QStringLiteral("First"), ENotificationFadeOption_FadeInFadeOut);
    bar->OnDismissTimerTimeOut();
    Animations()->setCurrentTime(350);
    const double halfway = Opacity();
    EXPECT_GT(halfway, 0.0);
    EXPECT_LT(halfway, 1.0);

    bar->ShowSimpleText(QStringLiteral("Second"), ENotificationFadeOption_FadeInFadeOut, 3000, false);
    bar->OnSwitchTimerTimeOut();
    ASSERT_EQ(AnimationsOf("opacity").size(), 1);
    // The fade-in starts from the opacity already reached and takes only the matching share of 700
    // ms: from 0.25 it would last 525 ms. Jumping back to 0 first would make the box flicker. The
    // cast cuts off the fraction.
    EXPECT_EQ(AnimationsOf("opacity").first()->duration(), static_cast<int>((1.0 - halfway) * 700));
    FinishFade();
    EXPECT_DOUBLE_EQ(Opacity(), 1.0);
}

TEST_F(NotificationBarTest, ShowsAControlInsteadOfTextAndOwnsIt)
{
    ShowFully(QStringLiteral("Text first"), ENotificationFadeOption_FadeOutOnly);
    // Created without a parent: `ShowControl` moves it into the holder, which owns it from then
    // on.
    auto* control = new QWidget;
    control->resize(300, 60);
    bar->ShowControl(control, ENotificationFadeOption_FadeOutOnly, 2000, false);
    // No event loop runs in between, so the label must have left the holder by the time the call
    // returns.
    EXPECT_EQ(TextLabel(), nullptr) << "the text label made way for the control";
    EXPECT_EQ(control->parentWidget(), Holder());
    // The box takes its size from the control plus a border: 300 + 90 by 60 + 24.
    EXPECT_EQ(Holder()->size(), QSize(390, 84));
    EXPECT_EQ(Timer("dismiss_timer")->interval(), 2000);

    // A QPointer turns null when its object is destroyed. The next show deletes the control before
    // it returns, so a caller must not go on using its own plain pointer.
    QPointer<QWidget> old(control);
    bar->ShowSimpleText(QStringLiteral("Text again"), ENotificationFadeOption_FadeOutOnly, 3000, false);
    EXPECT_TRUE(old.isNull());
}

// Fills itself with one pure colour, so a single pixel tells whether it was painted.
class RedPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
};

// A control that fades its own content carries an opacity effect of its own.
// Qt cannot paint an effect inside another: once shown fully, the bar's own
// fade must be out of the way, or the control's content never appears.
TEST_F(NotificationBarTest, AControlWithItsOwnOpacityEffectIsPaintedOnceFullyShown)
{
    auto* control = new QWidget;
    control->setFixedSize(300, 60);
    auto* content = new RedPanel(control);
    content->setGeometry(0, 0, 300, 60);
    content->setGraphicsEffect(new QGraphicsOpacityEffect);
    bar->ShowControl(control, ENotificationFadeOption_NoFade, 3000, false);
    bar->OnSwitchTimerTimeOut();
    ASSERT_DOUBLE_EQ(Opacity(), 1.0);

    const QImage painted = bar->grab().toImage();
    // The panel lies inside the control, which lies inside the holder, so its centre has to be
    // mapped to the bar's coordinates before the pixel is read.
    const QPoint centre = content->mapTo(bar, content->rect().center());
    // Red, through the bar's own translucency; unpainted, the bar's grey shows.
    const QColor seen(painted.pixel(centre));
    // A QGraphicsOpacityEffect starts at opacity 0.7, so up to 0.3 of the background shines
    // through: green reaches at most about 77 and stays below 100. An unpainted grey near 245
    // would pass the red check but fail the green one, so both are needed.
    EXPECT_GT(seen.red(), 200) << qPrintable(seen.name());
    EXPECT_LT(seen.green(), 100) << qPrintable(seen.name());
}

} // namespace
