/*
 * Runs the expandable part of a help panel: which page shows, how wide panel and pages are, and
 * when the part opens or closes. Every change of visibility goes through
 * SetAdvancedWidgetVisibility or UpdateContent, which call the subclass hook first and then settle
 * the size, because SetWidth asks the subclass whether the part is showing. Page changes arrive
 * from a connected TooltipObject by index or keyword, and showing the panel also moves to the next
 * page. The widths, the mode and the stack are shared through d_ptr, which the panel deletes.
 */
#include <ui_base/tooltip/ATooltipEx.h>
#include <ui_base/tooltip/ATooltipExPrivate.h>
#include <ui_base/tooltip/TooltipObject.h>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QStackedWidget>

#include <algorithm>
#include <climits>

namespace Kvl::UiBase {

const char* const ATooltipEx::WIDGETTYPE_PROP = "widget_type";
const char* const ATooltipEx::KEYWORD_PROP = "keyword";
const char* const ATooltipEx::ORIGSIZE_PROP = "original_size";

namespace {

// Registers the enum while the library loads and keeps its id, which PageType needs to recognise a
// property stored as the enum itself.
const int kMetaTypeId = qRegisterMetaType<ATooltipEx::EWidgetType>("Kvl::UiBase::ATooltipEx::EWidgetType");

// Accepts the type stored as the enum or as a plain number: 1 gives a picture page. A page without
// the property counts as text, and so does a value that cannot be converted, since toInt then
// returns 0.
ATooltipEx::EWidgetType PageType(const QWidget* page)
{
    const QVariant v = page->property(ATooltipEx::WIDGETTYPE_PROP);
    if (!v.isValid())
        return ATooltipEx::eWidgetTypeText;
    if (v.userType() == kMetaTypeId)
        return v.value<ATooltipEx::EWidgetType>();
    return static_cast<ATooltipEx::EWidgetType>(v.toInt());
}

} // namespace

// Takes over d and deletes it in the destructor, so the caller must pass an object made with new.
ATooltipEx::ATooltipEx(ATooltipExPrivate& d, QWidget* parent) : QFrame(parent), d_ptr(&d)
{
    setMouseTracking(true);
}

ATooltipEx::~ATooltipEx()
{
    delete d_ptr;
}

// Takes the present width as both the normal and the maximum width, so the form must have its
// intended width before this is called. Later only the maximum is changed here, by
// SetMaxWidthForAllAdvancedWidgets.
void ATooltipEx::Initialize()
{
    d_ptr->normalWidth = width();
    d_ptr->maxWidth = width();
    setMouseTracking(true);
}

QSize ATooltipEx::FindTextLabelSize(QWidget* widget, int width)
{
    auto* label = qobject_cast<QLabel*>(widget);
    if (!label)
        return QSize(0, 0);
    const QFontMetrics metrics(label->font());
    // The height is practically unlimited, so only the width makes the text wrap. Just the size is
    // used; where the alignment puts the rectangle does not matter.
    return metrics
        .boundingRect(QRect(0, 0, width, INT_MAX), Qt::TextWordWrap | Qt::AlignVCenter | Qt::AlignLeft, label->text())
        .size();
}

QStackedWidget* const& ATooltipEx::AdvancedWidgets() const
{
    // Returns a reference to the member itself, so a caller that keeps it sees a stack set later,
    // but must not use it after the panel is gone.
    return d_ptr->advancedWidgets;
}

ATooltipEx::EWidgetExVisibility ATooltipEx::Visibility() const
{
    return d_ptr->visibility;
}

bool ATooltipEx::IsFixedMaxWidth() const
{
    return d_ptr->fixedMaxWidth;
}

int ATooltipEx::NormalWidth() const
{
    return d_ptr->normalWidth;
}

int ATooltipEx::MaxWidth() const
{
    return d_ptr->maxWidth;
}

bool ATooltipEx::ConnectTo(QObject* controller)
{
    auto* tooltip = qobject_cast<TooltipObject*>(controller);
    if (!tooltip)
        return false;
    // Qt::UniqueConnection keeps a repeated call from connecting twice, which would handle each
    // page change two times. The result is still true in that case.
    connect(tooltip, &ATooltipObject::SetPageIndex, this, &ATooltipEx::OnIndexChanged, Qt::UniqueConnection);
    connect(tooltip, &ATooltipObject::SetKeyword, this, &ATooltipEx::OnKeywordChanged, Qt::UniqueConnection);
    return true;
}

bool ATooltipEx::DisconnectFrom(QObject* controller)
{
    auto* tooltip = qobject_cast<TooltipObject*>(controller);
    if (!tooltip)
        return false;
    disconnect(tooltip, &ATooltipObject::SetPageIndex, this, &ATooltipEx::OnIndexChanged);
    disconnect(tooltip, &ATooltipObject::SetKeyword, this, &ATooltipEx::OnKeywordChanged);
    return true;
}

void ATooltipEx::SetWidth()
{
    const bool wide = d_ptr->fixedMaxWidth || IsAdvancedWidgetVisible();
    setFixedWidth(wide ? d_ptr->maxWidth : d_ptr->normalWidth);
}

void ATooltipEx::SetAdvancedWidget(QStackedWidget* stack)
{
    // The first stack stays for the life of the panel; later ones are ignored.
    if (!stack || d_ptr->advancedWidgets)
        return;
    d_ptr->advancedWidgets = stack;
    // A stack is adopted and laid out only when it has a current page. The page gets its width
    // before the stack enters the layout, so that the layout starts from the fitted size.
    if (QWidget* page = stack->currentWidget()) {
        stack->setParent(this);
        SetAdvancedWidgetWidth(page);
        AddWidgetToLayout(stack);
    }
}

void ATooltipEx::SetAdvancedWidgetWidth(QWidget* page)
{
    if (!page || !d_ptr->advancedWidgets)
        return;
    // With a maximum width of 300 and margins of 28, the page becomes 272 wide, even while the
    // collapsed panel has its normal width.
    InternalSetAdvancedWidgetWidth(page, d_ptr->maxWidth - GetAdvancedWidgetMargins());
}

void ATooltipEx::InternalSetAdvancedWidgetWidth(QWidget* page, int width)
{
    page->setFixedWidth(width);
    switch (PageType(page)) {
    case eWidgetTypeText:
        // FindTextLabelSize returns (0, 0) for anything but a label, and as a maximum size that
        // would squeeze the page to nothing. The font is set first because the measurement uses
        // the label's font.
        if (qobject_cast<QLabel*>(page)) {
            QFont font(QStringLiteral("Arial"));
            font.setPixelSize(12);
            page->setFont(font);
            page->setMaximumSize(FindTextLabelSize(page, width));
        }
        break;
    case eWidgetTypePicture: {
        auto* label = qobject_cast<QLabel*>(page);
        const QPixmap pixmap = label ? label->pixmap(Qt::ReturnByValue) : QPixmap();
        if (pixmap.isNull())
            break;
        // Pictures are only scaled down. With 280 available, a 400 by 200 pixmap gives a page of
        // 280 by 140, while one of 100 by 50 keeps its size.
        const int w = std::min(pixmap.width(), width);
        if (w != 0)
            page->setFixedSize(w, w * pixmap.height() / pixmap.width());
        break;
    }
    case eWidgetTypeWidget: break;
    }
}

void ATooltipEx::SetMaxWidthForAllAdvancedWidgets(int maxWidth)
{
    if (maxWidth <= 0)
        return;
    d_ptr->maxWidth = maxWidth;
    // Comes before the stack test so that a panel without pages also takes the new maximum.
    SetWidth();
    QStackedWidget* stack = d_ptr->advancedWidgets;
    if (!stack)
        return;
    // All pages are refitted, not only the current one, since each was sized for the old maximum.
    for (int i = 0; i < stack->count(); ++i)
        InternalSetAdvancedWidgetWidth(stack->widget(i), maxWidth - GetAdvancedWidgetMargins());
}

bool ATooltipEx::GetCurrentAdvancedWidgetSize(QSize& size) const
{
    if (!d_ptr->advancedWidgets || !d_ptr->advancedWidgets->currentWidget())
        return false;
    size = d_ptr->advancedWidgets->currentWidget()->size();
    return true;
}

void ATooltipEx::SetAdvancedWidgetVisibility(bool visible)
{
    if (!d_ptr->advancedWidgets)
        return;
    // The hook must run first: SetWidth decides by IsAdvancedWidgetVisible, which has to report
    // the new state. The height after collapsing is then worked out from the final width, and only
    // while the panel itself is visible.
    OnAdvancedWidgetVisibilityChange(visible);
    adjustSize();
    SetWidth();
    if (!visible && isVisible())
        SetHeightOnAdvancedWidgetHidden(width());
}

void ATooltipEx::UpdateContent()
{
    // Does nothing while the part is collapsed; the page chosen meanwhile is fitted when the part
    // opens.
    if (!d_ptr->advancedWidgets || !d_ptr->advancedWidgets->isVisible())
        return;
    OnAdvancedWidgetVisibilityChange(true);
    adjustSize();
    SetWidth();
}

void ATooltipEx::OnIndexChanged(int index)
{
    QStackedWidget* stack = d_ptr->advancedWidgets;
    if (!stack || index < 0 || index >= stack->count())
        return;
    stack->setCurrentIndex(index);
    UpdateContent();
}

void ATooltipEx::OnKeywordChanged(const QString& keyword)
{
    QStackedWidget* stack = d_ptr->advancedWidgets;
    if (!stack)
        return;
    for (int i = 0; i < stack->count(); ++i) {
        const QString pageKeyword = stack->widget(i)->property(KEYWORD_PROP).toString();
        // The first page that matches wins, without regard to case. A page lacking the property
        // has an empty keyword, so an empty request selects it. Without a match the current page
        // stays.
        if (pageKeyword.compare(keyword, Qt::CaseInsensitive) == 0) {
            stack->setCurrentIndex(i);
            break;
        }
    }
    UpdateContent();
}

void ATooltipEx::showEvent(QShowEvent* event)
{
    setAutoFillBackground(true);
    SetWidth();
    QStackedWidget* stack = d_ptr->advancedWidgets;
    if (stack && stack->count() > 1) {
        // Each showing presents the next page in turn.
        stack->setCurrentIndex((stack->currentIndex() + 1) % stack->count());
        UpdateContent();
    }
    SetAdvancedWidgetVisibility(d_ptr->visibility != eWidgetExHidden);
    QFrame::showEvent(event);
}

void ATooltipEx::hideEvent(QHideEvent* event)
{
    if (d_ptr->advancedWidgets)
        SetAdvancedWidgetVisibility(false);
    QFrame::hideEvent(event);
}

void ATooltipEx::mousePressEvent(QMouseEvent* event)
{
    if (d_ptr->visibility != eWidgetExAlwaysShown)
        SetAdvancedWidgetVisibility(!IsAdvancedWidgetVisible());
    QFrame::mousePressEvent(event);
}

void ATooltipEx::keyReleaseEvent(QKeyEvent* event)
{
    // F1 is accepted here so that its release does not travel on to the parent widget.
    if (event->key() == Qt::Key_F1) {
        event->accept();
        return;
    }
    QFrame::keyReleaseEvent(event);
}

void ATooltipEx::ShowCurrentAdvancedPage(QWidget* container, const QLayout* containerLayout)
{
    QStackedWidget* stack = AdvancedWidgets();
    QWidget* page = stack ? stack->currentWidget() : nullptr;
    if (!page || !container || !containerLayout)
        return;
    // A stacked widget otherwise asks for the room of its largest page, so it is pinned to the
    // current one. A 280 by 140 page with margins of 5 makes the container 290 by 150.
    stack->setFixedSize(page->size());
    page->show();
    const QMargins m = containerLayout->contentsMargins();
    container->resize(page->width() + m.left() + m.right(), page->height() + m.top() + m.bottom());
}

int ATooltipEx::HorizontalMargins(const QLayout* outer, const QLayout* inner)
{
    if (!outer || !inner)
        return 0;
    const QMargins o = outer->contentsMargins();
    const QMargins i = inner->contentsMargins();
    return o.left() + o.right() + i.left() + i.right();
}

} // namespace Kvl::UiBase
