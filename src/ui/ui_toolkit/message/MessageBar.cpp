/*
 * Shows a small framed bar holding either text lines or one control, which can fade in and out and
 * change its look under the mouse. Setters store their value in the private object, and those that
 * affect the layout end in RecalculateSize, which measures the content and passes the size through
 * ResizeMe and ResizeBar to the frame pixmap. ShowMe starts the fades, which share one opacity
 * animation and one timer. The opacity effect covers the background label with its content, while
 * paintEvent scales the bar's own fill by the same opacity.
 */
#include "ui_toolkit/message/MessageBar.h"

#include "ui_toolkit/message/MessageBarPrivate.h"

#include <common_res/Fonts.h>
#include <common_res/Styles.h>

#include <QCursor>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace Kvl::UiToolkit {

namespace {

// Number of shadow rings and also the border the bar gains on each side; DrawFrame, ResizeBar and
// RecalculateSize must agree on it, or the frame would not sit just inside the rings.
constexpr int kShadowWidth = 5;
const QColor kTransparentWhite(255, 255, 255, 0);

QFont MainFont(int pixelSize)
{
    QFont font(Resource::Styles::Instance().Font().MainFontFamily());
    font.setPixelSize(pixelSize);
    return font;
}

int DefaultPixelSize(int index)
{
    const Resource::Fonts& fonts = Resource::Styles::Instance().Font();
    // The first line gets the larger font; every other index shares the smaller one.
    return index == 0 ? fonts.FontPixelSize20Value(true, QString()) : fonts.FontPixelSize16Value(true, QString());
}

// Stores value under (index, type); an index one past the end appends an entry.
template<typename T>
bool StoreIndexed(QList<QMap<int, T>>& list, int index, int type, const T& value)
{
    // Refusing an index beyond the end keeps the list free of gaps: with two entries, 0 and 1
    // update, 2 appends and 3 is refused.
    if (index < 0 || index > list.size())
        return false;
    if (index == list.size())
        list.append(QMap<int, T>());
    list[index][type] = value;
    return true;
}

int Times1_1(int value)
{
    return static_cast<int>(value * 1.1);
}

} // namespace

// Seeds two lines with fonts and colours, so indexes 0 and 1 can be restyled at once and index 2
// can be added next. The hover colours are stored beside the normal ones and are picked by event
// type.
MessageBarPrivate::MessageBarPrivate()
{
    fonts.append({{EMessageBarEventType_Normal, MainFont(DefaultPixelSize(0))}});
    fonts.append({{EMessageBarEventType_Normal, MainFont(DefaultPixelSize(1))}});
    const QMap<int, QColor> colours{{EMessageBarEventType_Normal, QColor(74, 74, 74, 255)},
                                    {EMessageBarEventType_Hovered, QColor(255, 255, 255, 255)}};
    textColors.append(colours);
    textColors.append(colours);
    backgroundColors = {{EMessageBarEventType_Normal, QColor(255, 255, 255, 150)},
                        {EMessageBarEventType_Hovered, QColor(149, 196, 228, 255)}};
}

MessageBarPrivate::~MessageBarPrivate() = default;

// Lines beyond the stored entries, or without a colour for this type, fall back to the colours the
// constructor uses: white when hovered, dark grey otherwise.
QColor MessageBarPrivate::TextColor(int index, int type) const
{
    if (index >= 0 && index < textColors.size() && textColors.at(index).contains(type))
        return textColors.at(index).value(type);
    return type == EMessageBarEventType_Hovered ? QColor(255, 255, 255, 255) : QColor(74, 74, 74, 255);
}

QFont MessageBarPrivate::Font(int index) const
{
    if (index >= 0 && index < fonts.size() && fonts.at(index).contains(EMessageBarEventType_Normal))
        return fonts.at(index).value(EMessageBarEventType_Normal);
    // Reached for a third or later line that was given no font of its own; the default is then
    // built on each call.
    return MainFont(DefaultPixelSize(index));
}

QColor MessageBarPrivate::BackgroundColor(int type) const
{
    if (backgroundColors.contains(type))
        return backgroundColors.value(type);
    return type == EMessageBarEventType_Hovered ? QColor(149, 196, 228, 255) : QColor(255, 255, 255, 150);
}

void MessageBarPrivate::DrawFrame(const QRect& rect, QPainter* painter)
{
    if (!showShadow) {
        painter->setPen(QColor(Qt::gray));
        painter->drawRect(rect);
        return;
    }
    // Five one-pixel rings, transparent outside and darker inwards; the
    // corners are cut a little more on the outer rings.
    QRect r = rect;
    for (int i = 0; i < kShadowWidth; ++i) {
        // Grey falls from 200 to 120 while alpha rises from 0 to 80 over the five rings, so the
        // outermost ring is fully transparent.
        const int grey = 200 - 20 * i;
        painter->setPen(QColor(grey, grey, grey, 20 * i));
        // Integer division gives corner cuts of 2, 2, 1, 1 and 0 pixels from the outermost ring to
        // the innermost.
        const int h = (kShadowWidth - i) / 2;
        const int x1 = r.left();
        const int y1 = r.top();
        const int x2 = r.right();
        const int y2 = r.bottom();
        painter->drawLine(x1 + h, y1, x2 - h, y1);
        painter->drawLine(x1, y1 + h, x1, y2 - h);
        painter->drawLine(x1 + h, y2, x2 - h, y2);
        painter->drawLine(x2, y1 + h, x2, y2 - h);
        r.adjust(1, 1, -1, -1);
    }
}

MessageBar::MessageBar(QWidget* parent) : MessageBar(*new MessageBarPrivate, parent) {}

// Both constructors end here, so Initialize runs once, after d_ptr is set; it reaches all its data
// through d_func().
MessageBar::MessageBar(MessageBarPrivate& dd, QWidget* parent) : TWidget(parent), d_ptr(&dd)
{
    Initialize();
}

MessageBar::~MessageBar()
{
    // The animation and the timer outlive this part as children of the widget.
    MessageBarPrivate* d = d_func();
    d->animationGroup->stop();
    d->fadeTimer->stop();
    // Null for signal and slot drops every connection from the sender to this object, including
    // the temporary one FadeMeInOut makes.
    disconnect(d->animationGroup, nullptr, this, nullptr);
    disconnect(d->fadeTimer, nullptr, this, nullptr);
}

void MessageBar::Initialize()
{
    MessageBarPrivate* d = d_func();
    // Lets the partly transparent fill drawn in paintEvent blend with what lies behind the bar.
    setAttribute(Qt::WA_TranslucentBackground);

    d->backgroundLabel = new QLabel(this);
    d->backgroundLabel->setAutoFillBackground(false);
    d->backgroundLabel->setContentsMargins(0, 0, 0, 0);

    d->contentLayout = new QVBoxLayout;
    d->contentLayout->setContentsMargins(d->contentMargins);
    d->contentLayout->setSpacing(d->spacing);

    d->opacityEffect = new QGraphicsOpacityEffect(this);
    d->opacityEffect->setOpacity(1.0);
    // The effect applies to the label and its children. Text labels and the control become such
    // children when they enter the layout, so a single opacity value fades the frame and content
    // together.
    d->backgroundLabel->setGraphicsEffect(d->opacityEffect);

    QPalette labelPalette = d->backgroundLabel->palette();
    labelPalette.setColor(d->backgroundLabel->backgroundRole(), kTransparentWhite);
    d->backgroundLabel->setPalette(labelPalette);
    // The layout belongs to the background label, not to the bar, so widgets added to it are
    // reparented to that label.
    d->backgroundLabel->setLayout(d->contentLayout);

    d->fadeTimer = new QTimer(this);
    d->fadeTimer->setSingleShot(true);
    connect(d->fadeTimer, &QTimer::timeout, this, &MessageBar::OnFadeTimerTimeOut);

    d->animationGroup = new QSequentialAnimationGroup(this);
    d->opacityAnimation = new QPropertyAnimation(d->opacityEffect, "opacity");
    d->opacityAnimation->setLoopCount(1);
    d->animationGroup->addAnimation(d->opacityAnimation);
    // This connection stays for the life of the bar and hides it after a fade-out; at the end of a
    // fade-in the opacity is 1 and the slot does nothing.
    connect(d->animationGroup, &QAbstractAnimation::finished, this, &MessageBar::OnAnimationGroupFinished);

    QPalette barPalette = palette();
    barPalette.setColor(backgroundRole(), kTransparentWhite);
    setPalette(barPalette);
    update();
}

void MessageBar::SetSimpleText(const QString& text, EMessageBarEventType type, bool clear)
{
    // Empty text leaves the bar as it is, with its present labels or control; the other two
    // overloads accept empty strings.
    if (text.isEmpty())
        return;
    // Must come before SetText, since it may delete the labels that SetText would fill. With
    // `clear` false the existing labels are kept and reused.
    EnterTextMode(clear);
    SetText(0, text, type);
    d_func()->barColor = d_func()->BackgroundColor(EMessageBarEventType_Normal);
    RecalculateSize();
}

void MessageBar::SetSimpleText(const QString& first, const QString& second, EMessageBarEventType type, bool clear)
{
    EnterTextMode(clear);
    SetText(0, first, type);
    SetText(1, second, type);
    d_func()->barColor = d_func()->BackgroundColor(EMessageBarEventType_Normal);
    RecalculateSize();
}

void MessageBar::SetSimpleText(int index, const QString& text, EMessageBarEventType type, bool clear)
{
    EnterTextMode(clear);
    SetText(index, text, type);
    d_func()->barColor = d_func()->BackgroundColor(EMessageBarEventType_Normal);
    RecalculateSize();
}

// Switches the bar from a control to text. A control shown before is deleted here, so the caller
// must not use its pointer afterwards.
void MessageBar::EnterTextMode(bool clear)
{
    MessageBarPrivate* d = d_func();
    if (clear)
        DeleteLabels();
    d->textMode = true;
    if (d->control) {
        d->contentLayout->removeWidget(d->control);
        delete d->control;
        d->control = nullptr;
    }
}

void MessageBar::DeleteLabels()
{
    MessageBarPrivate* d = d_func();
    for (QLabel* label : qAsConst(d->labels)) {
        d->contentLayout->removeWidget(label);
        delete label;
    }
    // The pointers in the list are dangling once the loop has run, so the list has to be emptied
    // before anything reads it again.
    d->labels.clear();
}

void MessageBar::SetText(int index, const QString& text, EMessageBarEventType type)
{
    MessageBarPrivate* d = d_func();
    // Adds labels until `index` exists, so the lines before it get a label too.
    while (d->labels.size() <= index) {
        auto* label = new QLabel(this);
        label->setAutoFillBackground(true);
        label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Ignored);
        label->setScaledContents(true);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setStyleSheet(QStringLiteral("QLabel{border-radius: 0; border-width: 0;}"));
        // Filled, but with nothing: the bar's own fill shows through.
        QPalette palette = label->palette();
        palette.setColor(label->backgroundRole(), kTransparentWhite);
        label->setPalette(palette);
        d->contentLayout->addWidget(label, 0, Qt::AlignCenter);
        d->labels.append(label);
    }
    QLabel* label = d->labels.at(index);
    // Only Normal text is shown at once. Text of another type is just stored, and ApplyState puts
    // it on the label when that state is entered.
    if (type == EMessageBarEventType_Normal) {
        label->setText(text);
        label->adjustSize();
        QPalette palette = label->palette();
        palette.setColor(label->foregroundRole(), d->TextColor(index, EMessageBarEventType_Normal));
        label->setPalette(palette);
        label->setFont(d->Font(index));
    }
    if (!StoreIndexed(d->texts, index, type, text))
        throw std::runtime_error("index of the message is out of range.");
}

// Replaces the text or the previous control. The bar takes ownership: it deletes the control when
// text or a different control takes its place. The new control is measured at its present width
// and height, so it should have its size before this call.
void MessageBar::SetControl(QWidget* control)
{
    MessageBarPrivate* d = d_func();
    if (!control)
        return;
    d->textMode = false;
    if (d->control)
        d->contentLayout->removeWidget(d->control);
    DeleteLabels();
    // Passing the control already shown only lays it out again; without this test it would be
    // deleted and then used.
    if (d->control != control)
        delete d->control;
    d->control = control;
    d->contentLayout->addWidget(control, 0, Qt::AlignCenter);
    RecalculateSize();
}

void MessageBar::SetSimpleTextFont(int index, const QFont& font, EMessageBarEventType type)
{
    if (!StoreIndexed(d_func()->fonts, index, type, font))
        throw std::runtime_error("index is out of the range of the message bar text.");
}

void MessageBar::SetSimpleTextColor(int index, const QColor& color, EMessageBarEventType type)
{
    if (!StoreIndexed(d_func()->textColors, index, type, color))
        throw std::runtime_error("index is out of the range of the message bar text.");
}

// Shows the widget if needed, then sets or animates the opacity. The durations are in
// milliseconds, and each option reads only those it needs: a pulse uses `fadeInMs`, a fade-out
// only `fadeOutMs`, and no fade uses none.
void MessageBar::ShowMe(UiBase::ENotificationFadeOption option, int fadeInMs, int showMs, int fadeOutMs)
{
    if (!isVisible())
        show();
    switch (option) {
    case UiBase::ENotificationFadeOption_FadeInFadeOut: FadeMeInOut(fadeInMs, showMs, fadeOutMs); break;
    case UiBase::ENotificationFadeOption_FadeInPulse: FadeMeIn(fadeInMs); break;
    case UiBase::ENotificationFadeOption_FadeOutOnly: FadeMeOut(fadeOutMs); break;
    case UiBase::ENotificationFadeOption_NoFade:
        d_func()->opacityEffect->setOpacity(1.0);
        d_func()->fadeMode = UiBase::ENotificationFadeOption_NoFade;
        update();
        break;
    }
}

void MessageBar::RunFade(int ms, qreal from, qreal to, const QEasingCurve& curve)
{
    MessageBarPrivate* d = d_func();
    // Qt does not accept negative durations, so they become 0.
    d->opacityAnimation->setDuration(std::max(0, ms));
    d->opacityAnimation->setEasingCurve(curve);
    d->opacityAnimation->setStartValue(from);
    d->opacityAnimation->setEndValue(to);
    d->animationGroup->start();
}

void MessageBar::FadeMeIn(int ms)
{
    MessageBarPrivate* d = d_func();
    d->fadeMode = UiBase::ENotificationFadeOption_FadeInPulse;
    d->fadeInDuration = ms;
    RunFade(ms, 0.0, 1.0, d->fadeInCurve);
}

void MessageBar::FadeMeOut(int ms)
{
    MessageBarPrivate* d = d_func();
    d->fadeMode = UiBase::ENotificationFadeOption_FadeOutOnly;
    d->fadeOutDuration = ms;
    RunFade(ms, 1.0, 0.0, d->fadeOutCurve);
}

// Runs in three steps: the fade-in, a wait on the timer, then FadeMeOut. With 200, 1000 and 300 ms
// the fade-in ends at about 200, the fade-out starts at about 1200 and the bar is hidden at about
// 1500. The later durations are stored because the slots that use them take no arguments.
void MessageBar::FadeMeInOut(int fadeInMs, int showMs, int fadeOutMs)
{
    MessageBarPrivate* d = d_func();
    d->fadeMode = UiBase::ENotificationFadeOption_FadeInFadeOut;
    d->fadeInDuration = fadeInMs;
    d->showDuration = showMs;
    d->fadeOutDuration = fadeOutMs;
    RunFade(fadeInMs, 0.0, 1.0, d->fadeInCurve);
    // The unique connection keeps a second call during the fade-in from running the slot twice.
    connect(d->animationGroup, &QAbstractAnimation::finished, this, &MessageBar::OnFadeAnimationFinished,
            Qt::UniqueConnection);
}

void MessageBar::OnFadeAnimationFinished()
{
    MessageBarPrivate* d = d_func();
    // The fade-out uses the same animation group, so if this stayed connected its end would start
    // the timer again and the bar would fade out repeatedly.
    disconnect(d->animationGroup, &QAbstractAnimation::finished, this, &MessageBar::OnFadeAnimationFinished);
    d->fadeTimer->setInterval(std::max(0, d->showDuration));
    d->fadeTimer->start();
}

void MessageBar::OnFadeTimerTimeOut()
{
    FadeMeOut(d_func()->fadeOutDuration);
}

void MessageBar::OnAnimationGroupFinished()
{
    // Content at opacity 0 is invisible, and an invisible bar must not keep
    // taking the mouse.
    if (d_func()->opacityEffect->opacity() <= 0.0)
        hide();
}

// Hides at once, without a fade. The opacity stays at 0, so the bar should be brought back through
// ShowMe, whose options each set it again; a plain show() would leave the content invisible.
void MessageBar::HideMe()
{
    d_func()->opacityEffect->setOpacity(0.0);
    update();
    hide();
}

qreal MessageBar::ContentOpacity() const
{
    return d_func()->opacityEffect->opacity();
}

// Works out the whole bar size from the content, the limits, the margins and the shadow, then
// applies it. Text is wrapped to the chosen width first, and its height is measured from that.
void MessageBar::RecalculateSize()
{
    MessageBarPrivate* d = d_func();
    const int hm = d->contentMargins.left() + d->contentMargins.right();
    const int vm = d->contentMargins.top() + d->contentMargins.bottom();
    int w0 = 0;
    int h0 = 0;
    if (d->textMode) {
        for (const QLabel* label : qAsConst(d->labels))
            w0 = std::max(w0, label->width());
    } else if (d->control) {
        w0 = d->control->width();
        h0 = d->control->height();
    }

    int w = 0;
    int h = 0;
    if (d->useFixedWidth && d->fixedWidth != 0) {
        // The fixed width includes the margins but not the shadow: 300 with margins of 10 on each
        // side leaves 280 for content, and the bar ends at 300, or 310 with the shadow. A fixed
        // width of 0 counts as not set.
        w = d->fixedWidth - hm;
        h = h0;
    } else {
        // Leaves a tenth of extra room, rounded down: 15 becomes 16. The minimum size is applied
        // only on this branch, so a fixed width overrides it.
        w = Times1_1(w0);
        h = Times1_1(h0);
        if (d->useMinSize) {
            w = std::max(w, d->minSize.width());
            h = std::max(h, d->minSize.height());
        }
    }

    if (d->textMode) {
        // A fixed width wider than the maximum wins. The flag itself is cleared, so UseMaxSize()
        // reports false from then on, until it is set again.
        if (d->useMaxSize && d->useFixedWidth && d->fixedWidth > d->maxSize.width())
            d->useMaxSize = false;
        if (d->useMaxSize)
            w = std::min(w, d->maxSize.width() - hm);
        w = std::max(w, 0);
        h = 0;
        for (QLabel* label : qAsConst(d->labels)) {
            const QString text = label->text();
            // The text is taken out and put back around the width change, so that adjustSize
            // measures the height of the text wrapped at the new width.
            label->setText(QString());
            label->setFixedWidth(w);
            label->setText(text);
            label->adjustSize();
            h += label->height() + d->spacing;
        }
        // The loop adds a gap after every label, so the last one is taken off: heights 20 and 16
        // with spacing 4 give 40.
        if (!d->labels.isEmpty())
            h -= d->spacing;
        if (d->useMaxSize)
            h = std::min(h, d->maxSize.height());
    }

    w += hm;
    h += vm;
    if (d->showShadow) {
        w += 2 * kShadowWidth;
        h += 2 * kShadowWidth;
    }
    d->barSize = QSize(w, h);
    ResizeMe();
}

void MessageBar::ResizeMe()
{
    MessageBarPrivate* d = d_func();
    d->currentSize = d->barSize;
    ResizeBar(d->barSize);
    update();
}

// Sets frameRect before the pixmap is updated, because PaintFramePixmap draws it. With the shadow,
// a 200 by 50 bar gets a frame at (5, 5) of 190 by 40.
void MessageBar::ResizeBar(QSize size)
{
    MessageBarPrivate* d = d_func();
    d->frameRect = d->showShadow ? QRect(kShadowWidth, kShadowWidth, size.width() - 2 * kShadowWidth,
                                         size.height() - 2 * kShadowWidth)
                                 : QRect(QPoint(0, 0), size);
    UpdateBackgroundWidget(size);
    d->backgroundLabel->resize(size);
    resize(size);
}

// Keeps the pixmap while the size is unchanged. A change that alters the drawing but not the size
// has to call PaintFramePixmap itself.
void MessageBar::UpdateBackgroundWidget(QSize size)
{
    MessageBarPrivate* d = d_func();
    if (d->framePixmap && !d->framePixmap->isNull() && d->framePixmap->size() == size)
        return;
    PaintFramePixmap(QRect(QPoint(0, 0), size));
}

void MessageBar::PaintFramePixmap(const QRect& rect)
{
    MessageBarPrivate* d = d_func();
    // An empty area cannot hold a pixmap, so the one drawn before stays.
    if (rect.isEmpty())
        return;
    if (!d->framePixmap || d->framePixmap->size() != rect.size())
        d->framePixmap = std::make_unique<QPixmap>(rect.size());
    // Transparent, not white: the bar's fill beneath must show through the frame.
    d->framePixmap->fill(Qt::transparent);
    {
        // The inner block ends the painter before setPixmap copies the pixmap, which must no
        // longer be painted on by then.
        QPainter painter(d->framePixmap.get());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBackgroundMode(Qt::TransparentMode);
        d->DrawFrame(rect, &painter);
        painter.setPen(d->framePenColor);
        painter.drawRect(d->frameRect);
    }
    d->backgroundLabel->setPixmap(*d->framePixmap);
}

QSize MessageBar::CurrentSize() const
{
    return d_func()->currentSize;
}

// Sets a size directly, past the limits and the content. barSize is left alone, so the next
// RecalculateSize replaces this size with the computed one.
void MessageBar::SetCurrentSize(QSize size)
{
    d_func()->currentSize = size;
    ResizeBar(size);
    PaintFramePixmap(QRect(QPoint(0, 0), size));
    update();
}

bool MessageBar::IsHovered() const
{
    // Compares positions only, so it is also true when another window covers the bar under the
    // cursor.
    return rect().contains(mapFromGlobal(QCursor::pos()));
}

// Gives the bar the look of one state: the fill and text colours change every time, the text only
// where one is stored for this type. A line with no hover text therefore keeps its words and
// changes colour. The bar is not measured again, so it keeps its size while the mouse enters and
// leaves.
void MessageBar::ApplyState(EMessageBarEventType type)
{
    MessageBarPrivate* d = d_func();
    d->barColor = d->BackgroundColor(type);
    for (int index = 0; index < d->labels.size(); ++index) {
        QLabel* label = d->labels.at(index);
        QPalette palette = label->palette();
        palette.setColor(label->foregroundRole(), d->TextColor(index, type));
        label->setPalette(palette);
        if (index < d->texts.size() && d->texts.at(index).contains(type)) {
            // value() returns a copy; binding it to a const reference keeps that copy alive to the
            // end of the block.
            const QString& text = d->texts.at(index).value(type);
            if (text != label->text()) {
                label->setText(text);
                label->adjustSize();
            }
        }
    }
    update();
}

void MessageBar::enterEvent(QEvent* /*event*/)
{
    if (d_func()->enableHover)
        ApplyState(EMessageBarEventType_Hovered);
}

void MessageBar::leaveEvent(QEvent* event)
{
    TWidget::leaveEvent(event);
    if (d_func()->enableHover)
        ApplyState(EMessageBarEventType_Normal);
}

void MessageBar::paintEvent(QPaintEvent* /*event*/)
{
    MessageBarPrivate* d = d_func();
    QColor fill = d->barColor;
    // The opacity effect does not reach the bar's own painting, so the fill is faded by hand:
    // alpha 150 at half opacity is drawn with 75.
    fill.setAlpha(static_cast<int>(fill.alpha() * d->opacityEffect->opacity()));
    QPainter painter(this);
    painter.fillRect(d->frameRect, fill);
}

QSize MessageBar::MaxSize() const
{
    return d_func()->maxSize;
}
// Takes effect only while UseMaxSize() is true, and only for text; a control is not limited by it.
void MessageBar::SetMaxSize(QSize size)
{
    d_func()->maxSize = size;
    RecalculateSize();
}
bool MessageBar::UseMaxSize() const
{
    return d_func()->useMaxSize;
}
void MessageBar::SetUseMaxSize(bool use)
{
    d_func()->useMaxSize = use;
    RecalculateSize();
}
QSize MessageBar::MinSize() const
{
    return d_func()->minSize;
}
void MessageBar::SetMinSize(QSize size)
{
    d_func()->minSize = size;
    RecalculateSize();
}
bool MessageBar::UseMinSize() const
{
    return d_func()->useMinSize;
}
void MessageBar::SetUseMinSize(bool use)
{
    d_func()->useMinSize = use;
    RecalculateSize();
}
int MessageBar::FixedWidth() const
{
    return d_func()->fixedWidth;
}
void MessageBar::SetFixedWidth(int width)
{
    d_func()->fixedWidth = width;
    RecalculateSize();
}
bool MessageBar::UseFixedWidth() const
{
    return d_func()->useFixedWidth;
}
void MessageBar::SetUseFixedWidth(bool use)
{
    d_func()->useFixedWidth = use;
    RecalculateSize();
}
QMargins MessageBar::ContentMargins() const
{
    return d_func()->contentMargins;
}
bool MessageBar::ShowShadow() const
{
    return d_func()->showShadow;
}
// Switching the shadow changes the computed size by 10 pixels in each direction, and the frame
// moves in or out by 5.
void MessageBar::SetShowShadow(bool show)
{
    d_func()->showShadow = show;
    RecalculateSize();
}
bool MessageBar::EnableHover() const
{
    return d_func()->enableHover;
}
// Read at the next enter or leave event; the present look does not change here.
void MessageBar::SetEnableHover(bool enable)
{
    d_func()->enableHover = enable;
}
bool MessageBar::ShowIcon() const
{
    return d_func()->showIcon;
}
void MessageBar::SetShowIcon(bool show)
{
    d_func()->showIcon = show;
}
void MessageBar::SetIconAlignLeft(bool left)
{
    d_func()->iconAlignLeft = left;
}
void MessageBar::SetIconPositionOffset(QPoint offset)
{
    d_func()->iconPositionOffset = offset;
}
void MessageBar::SetUseIconDefaultPosition(bool use)
{
    d_func()->useIconDefaultPosition = use;
}
void MessageBar::SetIconSize(QSize size)
{
    d_func()->iconSize = size;
}

// The margins are kept twice, in the layout that places the content and in the private copy that
// RecalculateSize adds to the size; both must change together or the content would not fit the
// bar.
void MessageBar::SetContentMargins(const QMargins& margins)
{
    d_func()->contentMargins = margins;
    d_func()->contentLayout->setContentsMargins(margins);
    RecalculateSize();
}

void MessageBar::SetMinimumMargins(int left, int top, int right, int bottom)
{
    int* m = d_func()->minimumMargins;
    m[0] = left;
    m[1] = top;
    m[2] = right;
    m[3] = bottom;
}

void MessageBar::SetIcon(const QString& path)
{
    MessageBarPrivate* d = d_func();
    if (!path.isEmpty())
        d->icon = QPixmap(path);
    if (!d->iconLabel)
        d->iconLabel = new QLabel(this);
}

} // namespace Kvl::UiToolkit
