/*
 * Shows a short notice near the bottom of its parent view: a box with either a text or a caller's
 * widget, and a spinner above it when busy. A show call stops whatever runs, puts the content in
 * and starts a short delay; ShowMe() then reveals the box, and the dismiss timer or a call leads
 * through OnDismissTimerTimeOut() and HideMe() to OnAnimationFinished(), which hides the bar.
 * Fades, pulse and spin share one animation group, so each stage empties it before filling it. The
 * holder's opacity carries over between stages, which lets a new fade start from where the last
 * one stopped.
 */
#include "ui_base/dialog/NotificationBar.h"

#include "ui_base/dialog/NotificationBarPrivate.h"

#include <Ostrel/Veridane/Common/Math.h>
#include <common_res/Fonts.h>
#include <common_res/String.h>
#include <common_res/Styles.h>

#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QRegion>
#include <QSequentialAnimationGroup>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Kvl {
namespace UiBase {

namespace {

namespace Math = Ostrel::Veridane::Common::Math;

// The delay before a prepared notification is revealed. Another show call within it cancels the
// pending reveal, so a quick series of calls reveals just the last one.
const int kSwitchDelayMs = 100;
const int kDefaultDismissIntervalMs = 3000;
// The bar's bottom edge stays this far above the bottom of its view.
const int kBottomOffset = 57;

// The object name put in for %1 limits the rule to the holder; its child widgets get no border
// from it.
const char* const kHolderStyle = "QWidget#%1                    {background-color: rgba(255, 255, 255, 200);"
                                 "                    border: 1px solid rgb(180, 180, 180);}";
const char* const kCloseButtonStyle = "QToolButton { background: transparent; border: none;"
                                      " image: url(:/ui_base/dialog/images/sys_close.png); }"
                                      "QToolButton:hover { image: url(:/ui_base/dialog/images/sys_close_hover.png); }";
const char* const kLabelStyle = "QLabel{border-radius: 0; border-width: 0;}";

// The range test relies on the enumerators being consecutive, from 0 to 3.
bool IsKnownOption(int option)
{
    return option >= ENotificationFadeOption_FadeInFadeOut && option <= ENotificationFadeOption_NoFade;
}

// A side of 40 around (100, 24) starts at (80, 4).
QRect CenteredSquare(int cx, int cy, int side)
{
    return QRect(cx - side / 2, cy - side / 2, side, side);
}

} // namespace

NotificationBarPrivate::NotificationBarPrivate() : font(QStringLiteral("LATO Regular"))
{
    font.setPixelSize(Kvl::Resource::Styles::Instance().Font().FontPixelSize12Value(true, QString()));
}

NotificationBarPrivate::~NotificationBarPrivate() = default;

NotificationBar::NotificationBar(QWidget* parent) : NotificationBar(*new NotificationBarPrivate, parent) {}

// Takes ownership of dd.
NotificationBar::NotificationBar(NotificationBarPrivate& dd, QWidget* parent) : QWidget(parent), d(&dd)
{
    Initialize(parent);
}

NotificationBar::~NotificationBar()
{
    // The animations target this bar; stop them before its parts go away.
    d->animationGroup->stop();
}

void NotificationBar::Initialize(QWidget* parent)
{
    setFocusPolicy(Qt::NoFocus);
    // The bar itself has no background, so only the box and the spinner are seen.
    setAttribute(Qt::WA_TranslucentBackground);
    d->spinnerPixmap.load(QStringLiteral(":/ui_base/dialog/images/sys_create_icon_hover_48x48.png"));

    d->dismissTimer = new QTimer(this);
    d->dismissTimer->setObjectName(QStringLiteral("dismiss_timer"));
    d->dismissTimer->setInterval(d->dismissInterval);
    d->dismissTimer->setSingleShot(true);
    connect(d->dismissTimer, &QTimer::timeout, this, &NotificationBar::OnDismissTimerTimeOut);

    d->animationGroup = new QParallelAnimationGroup(this);
    d->opacityEffect = new QGraphicsOpacityEffect; // owned by the holder below
    // The box starts out invisible, so the first fade-in runs its full length.
    d->opacityEffect->setOpacity(0.0);
    // Fully shown, the holder paints without its effect: Qt cannot paint an
    // effect inside another, and a control may fade its own content.
    connect(d->opacityEffect, &QGraphicsOpacityEffect::opacityChanged, d->opacityEffect,
            [effect = d->opacityEffect](qreal opacity) { effect->setEnabled(opacity < 1.0); });
    lower();

    d->holder = new QWidget(this);
    d->holder->setObjectName(QStringLiteral("notification_holder"));
    d->holder->setFocusPolicy(Qt::NoFocus);
    d->holder->setAutoFillBackground(true);
    // Passing the holder installs the layout on it. The close button stays out of this layout and
    // is placed by hand in ResizeMe().
    new QVBoxLayout(d->holder);

    d->closeButton = new QToolButton(d->holder);
    d->closeButton->setObjectName(QStringLiteral("close_button"));
    d->closeButton->setFixedSize(20, 20);
    d->closeButton->setFocusPolicy(Qt::NoFocus);
    d->closeButton->setStyleSheet(QString::fromLatin1(kCloseButtonStyle));
    d->closeButton->setAccessibleName(Kvl::Resource::String::CLOSE_BUTTON_TEXT);
    d->closeButton->hide();
    connect(d->closeButton, &QToolButton::clicked, this, &NotificationBar::OnCloseButtonClicked);

    d->holder->setGraphicsEffect(d->opacityEffect);
    d->holder->setStyleSheet(QString::fromLatin1(kHolderStyle).arg(d->holder->objectName()));
    SetBackColor(d->pulseStartColor);

    d->switchTimer = new QTimer(this);
    d->switchTimer->setObjectName(QStringLiteral("switch_timer"));
    d->switchTimer->setInterval(kSwitchDelayMs);
    d->switchTimer->setSingleShot(true);
    connect(d->switchTimer, &QTimer::timeout, this, &NotificationBar::OnSwitchTimerTimeOut);

    // Follow the view's size so that the bar stays centred above its bottom.
    if (parent)
        parent->installEventFilter(this);
}

// Clears the way for a new notification. The opacity is left as it stands, so replacing a visible
// notice continues from there without a flash.
void NotificationBar::StopAll()
{
    d->dismissTimer->stop();
    d->animationGroup->stop();
    d->switchTimer->stop();
    // An interrupted fade-out must not finish the next notification.
    disconnect(d->fadeOutFinished);
}

// Must run before the content is set, because ResizeMe() reads the flag to make room for the
// button.
void NotificationBar::ApplyClosable(bool closable)
{
    d->closable = closable;
    d->closeButton->setVisible(closable);
}

bool NotificationBar::IsHolderTransparent() const
{
    return Math::zero(d->opacityEffect->opacity());
}

// Stores the option first, since the dismissal of an empty text already depends on it. An unknown
// option falls back to fading in and out, and a negative interval counts as 0. The interval goes
// to the timer alone; the pulse takes its speed from the stored dismiss interval.
void NotificationBar::ShowSimpleText(const QString& text, ENotificationFadeOption option, int interval, bool closable)
{
    d->fadeOption = IsKnownOption(option) ? option : ENotificationFadeOption_FadeInFadeOut;
    d->dismissTimer->setInterval(std::max(0, interval));
    StopAll();
    if (d->textLabel)
        d->textLabel->setVisible(!d->spinnerOnly);
    ApplyClosable(closable);
    // An empty text dismisses the current notification.
    if (text.isEmpty()) {
        OnDismissTimerTimeOut();
        return;
    }
    d->showSpinner = d->fadeOption == ENotificationFadeOption_FadeInPulse;
    // The new text replaces the old at once, even in a bar still on screen; only the reveal waits
    // for the timer.
    SetSimpleText(text);
    d->switchTimer->start();
}

// Takes over the caller's widget: it becomes a child of the bar and is deleted when a text or
// another widget replaces it. Otherwise the steps are those of ShowSimpleText().
void NotificationBar::ShowControl(QWidget* control, ENotificationFadeOption option, int interval, bool closable)
{
    d->fadeOption = IsKnownOption(option) ? option : ENotificationFadeOption_FadeInFadeOut;
    d->dismissTimer->setInterval(std::max(0, interval));
    StopAll();
    d->holder->setVisible(!d->spinnerOnly);
    ApplyClosable(closable);
    if (!control) {
        // Nothing to show: the same as an empty text.
        OnDismissTimerTimeOut();
        return;
    }
    // Changing the parent hides a widget; SetControl() shows it again.
    control->setParent(this);
    d->showSpinner = d->fadeOption == ENotificationFadeOption_FadeInPulse;
    SetControl(control);
    d->switchTimer->start();
}

// Text and widget exclude each other, so a previous widget is deleted here. The label is created
// at the first text and reused for later ones until a widget displaces it.
void NotificationBar::SetSimpleText(const QString& text)
{
    if (text.isEmpty())
        return;
    if (d->control) {
        d->holder->layout()->removeWidget(d->control);
        delete d->control;
        d->control = nullptr;
    }
    d->text = text;
    if (!d->textLabel) {
        QLabel* label = new QLabel(d->holder);
        d->holder->layout()->addWidget(label);
        d->holder->layout()->setAlignment(label, Qt::AlignCenter);
        label->setFocusPolicy(Qt::NoFocus);
        label->setAutoFillBackground(true);
        // The width is dictated by ResizeMe(), so the layout may not stretch it.
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
        label->setScaledContents(true);
        label->setMaximumWidth(d->maxTextWidth);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        // Notifications carry file names and server texts: never markup.
        label->setTextFormat(Qt::PlainText);
        label->setStyleSheet(QString::fromLatin1(kLabelStyle));
        label->setFont(d->font);
        d->textLabel = label;
        // A colour set before the label existed was only stored; this applies it.
        SetTextColor(d->textColor);
    }
    // The label has to exist by now, because the words are measured in its font.
    d->textLabel->setText(ProcessSimpleText(text));
    ResizeMe(true);
}

void NotificationBar::SetControl(QWidget* control)
{
    if (!control)
        return;
    QLayout* layout = d->holder->layout();
    if (d->control) {
        layout->removeWidget(d->control);
        // The same widget may be shown again; it is then only put back into the layout.
        if (d->control != control)
            delete d->control;
    }
    d->control = control;
    if (d->textLabel) {
        layout->removeWidget(d->textLabel);
        delete d->textLabel;
        d->textLabel = nullptr;
    }
    layout->addWidget(control);
    layout->setAlignment(control, Qt::AlignCenter);
    layout->setContentsMargins(0, 0, 0, 0);
    // Measure before showing: a shown control is at once fitted to the box.
    ResizeMe(false);
    control->show();
}

// Shortens each word wider than the text limit in its middle, so the start and end of a long file
// name stay readable. Word wrap handles the rest.
QString NotificationBar::ProcessSimpleText(const QString& text) const
{
    const QFontMetrics metrics(d->textLabel ? d->textLabel->font() : d->font);
    // Keeping the empty parts preserves runs of spaces: two spaces between words give an empty
    // part, and joining restores both.
    QStringList parts = text.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    for (QString& part : parts)
        part = metrics.elidedText(part, Qt::ElideMiddle, d->maxTextWidth);
    return parts.join(QLatin1Char(' ')).trimmed();
}

// Returns the unpadded size of the content. A widget that was explicitly resized keeps that size,
// any other gives its size hint. With no content the result is -1 by -1, which loses against the
// minimums in ResizeMe().
QSize NotificationBar::ContentSize(bool isText) const
{
    if (isText && d->textLabel)
        return QFontMetrics(d->textLabel->font()).boundingRect(d->textLabel->text()).size();
    if (!isText && d->control)
        return d->control->testAttribute(Qt::WA_Resized) ? d->control->size() : d->control->sizeHint();
    return QSize();
}

// Fits holder, spinner, mask and position to the content, in this order, since each step uses the
// sizes set before it. In spinner-only mode the bar is just the spinner's square and the holder
// keeps its old geometry.
void NotificationBar::ResizeMe(bool isText)
{
    QSize barSize(d->spinnerSize, d->spinnerSize);
    if (!d->spinnerOnly) {
        const QSize content = ContentSize(isText);
        int boxWidth = std::max(static_cast<int>(content.width() * 1.3), d->minWidth);
        int boxHeight = std::max(static_cast<int>(content.height() * 1.4), d->minHeight);
        if (isText && d->textLabel) {
            QLabel* label = d->textLabel;
            // The label is first laid out at a trial width, and the box then follows from the
            // label. With no limit reached, a text 200 wide gives a trial box of 260 and a label
            // of 236; the box becomes 306 and the label 278.
            label->setFixedWidth(static_cast<int>(std::min(boxWidth, d->maxTextWidth) / 1.1));
            label->adjustSize();
            const QSize s = label->size();
            boxWidth = std::min(d->maxTextWidth, std::max(static_cast<int>(s.width() * 1.3), d->minWidth));
            // Measured at the width the text is shown at: a path breaks at
            // its slashes into more lines in a narrower label.
            label->setFixedWidth(static_cast<int>(boxWidth / 1.1));
            const int forWidth = label->heightForWidth(label->width());
            // A negative height means the label has no width-dependent height, so the height from
            // the trial layout is used.
            const int t = forWidth < 0 ? s.height() : forWidth;
            // One line gets the least box; each further one adds its height and room.
            const int line = QFontMetrics(label->font()).height();
            // For three lines of 16 each, (48 - 16) * 1.4 is 44.8, so the box is 44 higher than
            // the minimum.
            boxHeight = std::max(d->minHeight, d->minHeight + static_cast<int>((t - line) * 1.4));
        }
        if (d->closable)
            boxHeight += d->closeButton->height();
        d->holder->resize(boxWidth, boxHeight);
        // The spinner's row is kept free above the box even when no spinner shows, so the box has
        // the same place in both cases.
        d->holder->move(0, d->spinnerSize + d->spinnerSpacing);
        if (d->closable)
            d->closeButton->move(boxWidth - d->closeButton->width() - 4, 4);
        barSize = QSize(boxWidth, boxHeight + d->spinnerSize + d->spinnerSpacing);
    }
    if (size() != barSize) {
        resize(barSize);
        update();
    }
    // Needs the new width, as the spinner is centred in the bar.
    UpdateSpinnerGeometry();
    // The bar takes from the view only its box and the spinner above it: the
    // empty sides of the spinner's row would otherwise cover whatever stands
    // beside it (a floating panel's window takes the bar's mask as its shape).
    const QRect spinner = d->discRect.united(d->ringRect);
    QRegion shown(rect());
    if (!d->spinnerOnly)
        shown -= QRegion(0, 0, width(), d->spinnerSize + d->spinnerSpacing).subtracted(spinner);
    setMask(shown);
    UpdatePos();
}

void NotificationBar::UpdateSpinnerGeometry()
{
    const int cx = width() / 2;
    const int cy = d->spinnerSize / 2;
    d->discRect = CenteredSquare(cx, cy, d->spinnerSize);
    d->ringRect = CenteredSquare(cx, cy, d->ringSize);
    d->innerRect = CenteredSquare(cx, cy, d->innerSize);
    d->pixmapRect = CenteredSquare(cx, cy, d->pixmapSize);
}

// Called after each fitting and on each resize of the view. In a view 600 high, a bar 120 high
// goes to y = 423.
void NotificationBar::UpdatePos()
{
    const QWidget* parent = parentWidget();
    if (!parent)
        return;
    // Rounds down also when the bar is wider than the view: a difference of -201 gives -101, where
    // integer division would give -100.
    const int x = static_cast<int>(std::floor((parent->width() - width()) / 2.0));
    move(x, parent->height() - height() - kBottomOffset);
}

// A closable bar is raised so that its button can be reached; any other keeps its place in the
// stack.
void NotificationBar::ShowInCorrectStackOrder()
{
    if (d->closable)
        raise();
    show();
}

// Adds an endless turn to the shared group, which the caller starts. Qt counts angles
// counter-clockwise, so the falling angle turns clockwise. The property is found by its name, so a
// rename must be made here too.
void NotificationBar::StartSpinnerAnimation()
{
    auto* spin = new QPropertyAnimation(this, "SpinnerAngle");
    spin->setStartValue(0.0);
    spin->setEndValue(-359.0);
    // An endless loop needs a duration of at least 1.
    spin->setDuration(std::max(1, d->spinnerPeriod));
    spin->setEasingCurve(d->easingCurve);
    spin->setLoopCount(-1);
    d->animationGroup->addAnimation(spin);
}

// Reveals the prepared content according to the fade option. Only the pulsing kind starts no
// dismiss timer and therefore stays until it is dismissed or closed.
void NotificationBar::ShowMe()
{
    d->closedByUser = false;
    disconnect(d->fadeOutFinished);
    d->dismissTimer->stop();
    const bool pulse = d->fadeOption == ENotificationFadeOption_FadeInPulse;
    if (pulse) {
        SetBackColor(d->pulseStartColor);
    } else {
        SetBackColor(d->backgroundColor);
        // The interval starts now, so the time of the fade-in is part of it.
        d->dismissTimer->start();
    }

    if (d->fadeOption == ENotificationFadeOption_FadeOutOnly || d->fadeOption == ENotificationFadeOption_NoFade) {
        d->opacityEffect->setOpacity(1.0);
        SetBackColor(d->backgroundColor);
    } else {
        // Clearing deletes the old animations; those added below belong to the group.
        d->animationGroup->stop();
        d->animationGroup->clear();
        auto* sequence = new QSequentialAnimationGroup;
        const double from = d->opacityEffect->opacity();
        auto* fadeIn = new QPropertyAnimation(d->opacityEffect, "opacity");
        fadeIn->setStartValue(from);
        fadeIn->setEndValue(1.0);
        // The time shrinks with the distance left: from an opacity of 0.4 the fade takes 0.6 of
        // the full duration.
        fadeIn->setDuration(static_cast<int>((1.0 - from) * d->fadeDuration));
        fadeIn->setEasingCurve(d->easingCurve);
        sequence->addAnimation(fadeIn);
        if (pulse) {
            // A zero half-period would make the endless loop spin in place.
            const int halfPeriod = std::max(1, d->dismissInterval);
            auto* loop = new QSequentialAnimationGroup;
            loop->setLoopCount(-1);
            // One step to the pulse colour and one back, so the loop restarts without a jump in
            // colour.
            for (const auto& ends : {std::make_pair(d->pulseStartColor, d->pulseColor),
                                     std::make_pair(d->pulseColor, d->pulseStartColor)}) {
                auto* step = new QPropertyAnimation(this, "BackColor");
                step->setStartValue(ends.first);
                step->setEndValue(ends.second);
                step->setDuration(halfPeriod);
                step->setEasingCurve(d->easingCurve);
                loop->addAnimation(step);
            }
            sequence->addAnimation(loop);
        }
        // The sequence and the spin run side by side, so the spinner already turns during the
        // fade-in.
        d->animationGroup->addAnimation(sequence);
        if (d->showSpinner)
            StartSpinnerAnimation();
        d->animationGroup->start();
    }
    ShowInCorrectStackOrder();
    update();
}

void NotificationBar::DismissMe()
{
    // A show still waiting for its delay would otherwise appear afterwards.
    d->switchTimer->stop();
    // A hidden bar has nothing to fade out.
    if (isVisible())
        OnDismissTimerTimeOut();
}

// The common end of a notification: reached by the timer, by DismissMe() and by showing empty
// content.
void NotificationBar::OnDismissTimerTimeOut()
{
    // A show still waiting for its delay is cancelled with the rest.
    d->switchTimer->stop();
    // In spinner-only mode nothing is hidden here; SetShowSpinnerOnly(false) has to end that mode
    // first.
    if (!d->spinnerOnly) {
        if (d->fadeOption == ENotificationFadeOption_NoFade) {
            d->animationGroup->stop();
            d->opacityEffect->setOpacity(0.0);
            d->closedByUser = false;
            d->showSpinner = false;
            lower();
            hide();
        } else {
            HideMe();
        }
    }
    // These values last for one notification. The timer keeps its own interval until the next show
    // call or SetDismissInterval() sets it.
    d->dismissInterval = kDefaultDismissIntervalMs;
    d->closable = false;
}

void NotificationBar::HideMe()
{
    d->dismissTimer->stop();
    d->animationGroup->stop();
    // The endless pulse and spin must be out of the group, or it would never finish and the bar
    // would never be hidden.
    d->animationGroup->clear();
    disconnect(d->fadeOutFinished);
    // Fade from where the box stands, so a half-shown box does not flash.
    const double from = d->opacityEffect->opacity();
    auto* fadeOut = new QPropertyAnimation(d->opacityEffect, "opacity");
    fadeOut->setStartValue(from);
    fadeOut->setEndValue(0.0);
    fadeOut->setDuration(static_cast<int>(from * d->fadeDuration));
    fadeOut->setEasingCurve(d->easingCurve);
    d->animationGroup->addAnimation(fadeOut);
    // Connected before the start, because a fade from opacity 0 has no length and can finish
    // inside start().
    d->fadeOutFinished =
        connect(d->animationGroup, &QAbstractAnimation::finished, this, &NotificationBar::OnAnimationFinished);
    d->animationGroup->start();
    d->deterministicSpinner = false;
}

void NotificationBar::OnAnimationFinished()
{
    disconnect(d->fadeOutFinished);
    // IsHolderTransparent() relies on this value to tell that the box is gone.
    d->opacityEffect->setOpacity(0.0);
    d->showSpinner = false;
    d->closedByUser = false;
    lower();
    // Faded out, the bar shows nothing; shown, it would still take the
    // pointer where it stands (a floating panel keeps its place in the
    // window's shape). The next show brings it back.
    hide();
}

void NotificationBar::OnSwitchTimerTimeOut()
{
    ShowMe();
}

void NotificationBar::OnCloseButtonClicked()
{
    // While set, the mouse handlers leave the fade-out alone; otherwise the pointer, still on the
    // box, could bring it back or restart the timer. ShowMe() and the end of the fade clear it.
    d->closedByUser = true;
    HideMe();
}

// The stored value sets the half-period of the next pulse. A timer that is already running starts
// again with the new interval.
void NotificationBar::SetDismissInterval(int interval)
{
    d->dismissInterval = std::max(0, interval);
    d->dismissTimer->setInterval(d->dismissInterval);
}

// Switches between the whole notification and the bare spinner. The flag is set before ResizeMe(),
// which chooses the bar's size by it.
void NotificationBar::SetShowSpinnerOnly(bool on)
{
    setAttribute(Qt::WA_TranslucentBackground);
    d->spinnerOnly = on;
    if (on) {
        d->showSpinner = true;
    } else if (d->fadeOption != ENotificationFadeOption_FadeInPulse) {
        // Only a running busy notification keeps its spinner.
        d->showSpinner = false;
        d->animationGroup->stop();
        d->animationGroup->clear();
    }
    ResizeMe(d->textLabel != nullptr);
    ShowInCorrectStackOrder();
    if (d->textLabel)
        d->textLabel->setVisible(!on);
    d->holder->setVisible(!on);
    if (d->showSpinner) {
        // The group is rebuilt with the spin alone.
        d->animationGroup->stop();
        d->animationGroup->clear();
        StartSpinnerAnimation();
        d->animationGroup->start();
    }
    // The bar now stays until a later call takes it away.
    d->dismissTimer->stop();
    update();
}

// While on, paintEvent() reads the spinner angle as the filled part of the ring instead of as a
// position. HideMe() switches it off again.
void NotificationBar::SetDeterministicSpinner(bool on)
{
    d->deterministicSpinner = on;
}

// Scales the parts from a design of 48: a size of 96 gives a ring of 80, an inner disc of 56 and a
// picture of 36. Multiplying before dividing keeps the integer result from collapsing to 0.
void NotificationBar::SetSpinnerSize(int size)
{
    const int s = std::max(0, size);
    d->spinnerSize = s;
    d->ringSize = s * 40 / 48;
    d->innerSize = s * 28 / 48;
    d->pixmapSize = s * 18 / 48;
    if (d->textLabel)
        ResizeMe(true);
    else if (d->control)
        ResizeMe(false);
}

QColor NotificationBar::BackColor() const
{
    return d->holder->palette().color(d->holder->backgroundRole());
}

// The colour is kept in the holder's palette, where BackColor() reads it. The pulse drives this
// pair through the property name given in ShowMe().
void NotificationBar::SetBackColor(const QColor& color)
{
    QPalette palette = d->holder->palette();
    palette.setColor(d->holder->backgroundRole(), color);
    d->holder->setPalette(palette);
    d->holder->update();
}

double NotificationBar::SpinnerAngle() const
{
    return d->spinnerAngle;
}

void NotificationBar::SetSpinnerAngle(double angle)
{
    d->spinnerAngle = angle;
    update();
}

// An invalid colour leaves the stored one in force, which is then applied again. Without a label
// the colour waits for the next one.
void NotificationBar::SetTextColor(const QColor& color)
{
    if (color.isValid())
        d->textColor = color;
    if (!d->textLabel)
        return;
    QPalette palette = d->textLabel->palette();
    palette.setColor(QPalette::WindowText, d->textColor);
    d->textLabel->setPalette(palette);
}

int NotificationBar::FadeOption() const
{
    return d->fadeOption;
}
bool NotificationBar::IsClosable() const
{
    return d->closable;
}
int NotificationBar::SpinnerSize() const
{
    return d->spinnerSize;
}
int NotificationBar::RingSize() const
{
    return d->ringSize;
}
int NotificationBar::InnerSize() const
{
    return d->innerSize;
}
int NotificationBar::PixmapSize() const
{
    return d->pixmapSize;
}

bool NotificationBar::eventFilter(QObject* watched, QEvent* event)
{
    // Comparing with the current parent ignores resizes of a view the bar has since left. The
    // event itself is passed on.
    if (event->type() == QEvent::Resize && parentWidget() && watched == parentWidget())
        UpdatePos();
    return QWidget::eventFilter(watched, event);
}

void NotificationBar::mousePressEvent(QMouseEvent* event)
{
    // A click counts only while the box can be seen and its user has not closed it.
    if (!IsHolderTransparent() && !d->closedByUser)
        emit mouseClicked();
    QWidget::mousePressEvent(event);
}

void NotificationBar::enterEvent(QEvent* event)
{
    // Also rescues a box that is already fading out after its interval. The pulsing kind is left
    // out, since it has no timer to hold and stopping the group would end its pulse.
    if (!IsHolderTransparent() && !d->closedByUser && d->fadeOption != ENotificationFadeOption_FadeInPulse) {
        // The notification stays while the pointer rests on it.
        d->dismissTimer->stop();
        d->animationGroup->stop();
        disconnect(d->fadeOutFinished);
        d->opacityEffect->setOpacity(1.0);
        SetBackColor(d->backgroundColor);
    }
    QWidget::enterEvent(event);
}

void NotificationBar::leaveEvent(QEvent* event)
{
    if (!IsHolderTransparent() && !d->closedByUser && d->fadeOption != ENotificationFadeOption_FadeInPulse)
        d->dismissTimer->start();
    QWidget::leaveEvent(event);
}

// Paints the spinner on the bar itself, outside the holder, so the holder's opacity does not
// affect it. The layers go from back to front: the inner disc covers the middle of the pie and
// leaves an arc on the ring.
void NotificationBar::paintEvent(QPaintEvent* event)
{
    if (!d->showSpinner) {
        QWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(d->spinnerPenColor);
    painter.setBrush(d->spinnerDiscColor);
    painter.drawEllipse(d->discRect);
    painter.setBrush(d->spinnerRingColor);
    painter.drawEllipse(d->ringRect);
    painter.setBrush(d->spinnerArcColor);
    // Qt counts arc angles in sixteenths of a degree.
    const double start = d->deterministicSpinner ? 0.0 : d->spinnerAngle;
    // In deterministic mode an angle of 90 fills a quarter clockwise from three o'clock, a span of
    // -1440 in Qt's units. Otherwise an arc of fixed length travels with the angle.
    const double span = d->deterministicSpinner ? -d->spinnerAngle : -d->spinnerArcSpan;
    painter.drawPie(d->ringRect, static_cast<int>(start * 16), static_cast<int>(span * 16));
    painter.setBrush(d->spinnerDiscColor);
    painter.drawEllipse(d->innerRect);
    painter.drawPixmap(d->pixmapRect, d->spinnerPixmap);
}

} // namespace UiBase
} // namespace Kvl
