/*
 * Fills a generated form with title and content and expands or collapses a container of advanced
 * pages. SetParams stores the settings, sets the texts, installs the pages and adjusts the size
 * last. Moving the mouse over the info label expands collapsed pages through eventFilter. The
 * container's hidden flag is the record of the expanded state that the other methods read.
 */
#include "ui_TooltipExForm.h"

#include <ui_base/tooltip/TooltipEx.h>
#include <ui_base/tooltip/TooltipExPrivate.h>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace Kvl::UiBase {

// SetupForm comes first because the overrides and the filter setup below use the pointers it
// stores.
TooltipEx::TooltipEx(QWidget* parent) : ATooltipEx(*new TooltipExPrivate, parent)
{
    SetupForm();
    Initialize();
    TooltipExPrivate* d = d_func();
    // Without tracking, Qt sends move events only while a button is pressed, and hovering would
    // not reach eventFilter.
    d->infoLabel->setMouseTracking(true);
    d->infoLabel->installEventFilter(this);
}

TooltipEx::~TooltipEx() = default;

TooltipExPrivate* TooltipEx::d_func() const
{
    return static_cast<TooltipExPrivate*>(d_ptr);
}

void TooltipEx::SetupForm()
{
    // The width rule sizes the frame; the form's layouts set no size
    // constraint, which would overrule it at every layout pass.
    Ui::TooltipExForm form;
    form.setupUi(this);
    TooltipExPrivate* d = d_func();
    d->gridLayout = form.gridLayout;
    d->vlayoutAll = form.vlayout_all;
    d->vlayoutTop = form.vlayout_top;
    d->vlayoutExtended = form.vlayout_extended;
    d->vlayoutBottom = form.vlayout_bottom;
    d->titleLabel = form.title_label;
    d->infoLabel = form.info_label;
    d->contentLabel = form.content_label;
    d->footerLabel = form.footer_label;
    d->container = form.widget;
    d->containerLayout = form.gridLayout_2;
    d->verticalLayout = form.verticalLayout;
}

QLabel* TooltipEx::TitleLabel() const
{
    return d_func()->titleLabel;
}

QLabel* TooltipEx::ContentLabel() const
{
    return d_func()->contentLabel;
}

QLabel* TooltipEx::InfoLabel() const
{
    return d_func()->infoLabel;
}

QLabel* TooltipEx::FooterLabel() const
{
    return d_func()->footerLabel;
}

void TooltipEx::SetParams(const QString& title, const QString& content, QStackedWidget* advanced, bool fixedMaxWidth,
                          int maxWidth, EWidgetExVisibility visibility)
{
    TooltipExPrivate* d = d_func();
    d->fixedMaxWidth = fixedMaxWidth;
    d->visibility = visibility;
    d->maxWidth = maxWidth;
    d->titleLabel->setText(title);
    d->contentLabel->setText(content);
    SetAdvancedWidget(advanced);
    // Every mode except eWidgetExHidden asks for visible pages, and the pages have to be installed
    // before that.
    SetAdvancedWidgetVisibility(visibility != eWidgetExHidden);
    // Without pages the container still has to follow the mode.
    if (!AdvancedWidgets())
        OnAdvancedWidgetVisibilityChange(false);
    adjustSize();
}

bool TooltipEx::IsAdvancedWidgetVisible() const
{
    // Tests the explicit hide flag, since isVisible would also be false while the tooltip itself
    // is not yet on screen.
    return !d_func()->container->isHidden();
}

void TooltipEx::OnAdvancedWidgetVisibilityChange(bool visible)
{
    TooltipExPrivate* d = d_func();
    d->vlayoutExtended->setEnabled(visible);
    d->container->setVisible(visible);
    if (!visible)
        return;
    // A height fixed while collapsed would clip the expanded pages.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    ShowCurrentAdvancedPage(d->container, d->containerLayout);
}

int TooltipEx::GetAdvancedWidgetMargins() const
{
    const TooltipExPrivate* d = d_func();
    return HorizontalMargins(d->gridLayout, d->containerLayout);
}

void TooltipEx::AddWidgetToLayout(QWidget* widget)
{
    d_func()->verticalLayout->addWidget(widget);
}

// Adds up the collapsed height: outer margins, two gaps, three labels and 5 px. Margins of 9,
// spacing 6 and heights 16, 30 and 14 give 18 + 12 + 60 + 5 = 95. Title and content count with
// their current heights, so they must be laid out before; the footer is measured for the given
// width less the top row's margins.
void TooltipEx::SetHeightOnAdvancedWidgetHidden(int width)
{
    TooltipExPrivate* d = d_func();
    const QMargins all = d->vlayoutAll->contentsMargins();
    const QMargins top = d->vlayoutTop->contentsMargins();
    const int footerHeight = FindTextLabelSize(d->footerLabel, width - top.left() - top.right()).height();
    setFixedHeight(all.top() + all.bottom() + 2 * d->vlayoutAll->spacing() + d->titleLabel->height()
                   + d->contentLabel->height() + footerHeight + 5);
}

bool TooltipEx::eventFilter(QObject* watched, QEvent* event)
{
    // Acts only when there are pages and they are collapsed, so further moves over an expanded
    // tooltip do nothing here. The event is not consumed but goes on to the base filter.
    if (watched == d_func()->infoLabel && event->type() == QEvent::MouseMove && AdvancedWidgets()
        && !IsAdvancedWidgetVisible())
        SetAdvancedWidgetVisibility(true);
    return ATooltipEx::eventFilter(watched, event);
}

} // namespace Kvl::UiBase
