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

namespace {

const char* const kFrameStyle =
    "QFrame#TooltipEx { background-color: rgb(240, 240, 240);"
    " border: 1px outset rgb(96, 96, 96); border-radius: 6px; }\n"
    "QLabel { font: 12px 'Arial'; color: rgb(96,96,96); }";

const char* const kBoldLabelStyle =
    "font: bold 12px 'Arial'; color: rgb(64, 64, 64); background: transparent;";

const char* const kInfoLabelStyle =
    "background-image: url(:/resources/images/sys_info_16x16.png);"
    " background-position: center; background-repeat: no-repeat;";

} // namespace

TooltipEx::TooltipEx(QWidget* parent)
    : ATooltipEx(*new TooltipExPrivate, parent)
{
    SetupForm();
    Initialize();
    TooltipExPrivate* d = d_func();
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
    TooltipExPrivate* d = d_func();
    setObjectName(QStringLiteral("TooltipEx"));
    setWindowTitle(tr("Help"));
    resize(280, 113);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setStyleSheet(QString::fromLatin1(kFrameStyle));

    // The width rule sizes the frame; a fixed-size constraint here would
    // overrule it at every layout pass.
    d->gridLayout = new QGridLayout(this);
    d->gridLayout->setObjectName(QStringLiteral("gridLayout"));
    d->gridLayout->setSpacing(6);
    d->gridLayout->setContentsMargins(0, 0, 0, 0);

    d->vlayoutAll = new QVBoxLayout;
    d->vlayoutAll->setObjectName(QStringLiteral("vlayout_all"));
    d->vlayoutAll->setSpacing(6);
    d->vlayoutAll->setContentsMargins(0, 9, 0, 6);

    d->vlayoutTop = new QVBoxLayout;
    d->vlayoutTop->setObjectName(QStringLiteral("vlayout_top"));
    d->vlayoutTop->setSpacing(6);
    d->vlayoutTop->setContentsMargins(9, 0, 9, -1);
    auto* titleRow = new QHBoxLayout;
    titleRow->setObjectName(QStringLiteral("hlayout_title"));
    titleRow->setSpacing(0);
    titleRow->setContentsMargins(0, 0, 0, 0);
    d->titleLabel = new QLabel(QStringLiteral("title"), this);
    d->titleLabel->setObjectName(QStringLiteral("title_label"));
    d->titleLabel->setStyleSheet(QString::fromLatin1(kBoldLabelStyle));
    titleRow->addWidget(d->titleLabel);
    titleRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    d->infoLabel = new QLabel(this);
    d->infoLabel->setObjectName(QStringLiteral("info_label"));
    d->infoLabel->setFixedSize(20, 20);
    d->infoLabel->setStyleSheet(QString::fromLatin1(kInfoLabelStyle));
    d->infoLabel->setTextFormat(Qt::PlainText);
    d->infoLabel->setScaledContents(true);
    d->infoLabel->setToolTip(tr("Show more"));
    titleRow->addWidget(d->infoLabel);
    d->vlayoutTop->addLayout(titleRow);
    d->contentLabel = new QLabel(QStringLiteral("content"), this);
    d->contentLabel->setObjectName(QStringLiteral("content_label"));
    d->contentLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    d->contentLabel->setStyleSheet(QStringLiteral("background: transparent;"));
    d->contentLabel->setWordWrap(true);
    d->vlayoutTop->addWidget(d->contentLabel);
    d->vlayoutAll->addLayout(d->vlayoutTop);

    d->vlayoutExtended = new QVBoxLayout;
    d->vlayoutExtended->setObjectName(QStringLiteral("vlayout_extended"));
    d->vlayoutExtended->setSpacing(6);
    d->vlayoutExtended->setContentsMargins(-1, 0, -1, -1);
    d->container = new QWidget(this);
    d->container->setObjectName(QStringLiteral("widget"));
    d->container->setMinimumSize(0, 0);
    d->container->setStyleSheet(QStringLiteral("QWidget#widget { background-color: white; }"));
    d->containerLayout = new QGridLayout(d->container);
    d->containerLayout->setObjectName(QStringLiteral("gridLayout_2"));
    d->containerLayout->setSpacing(0);
    d->containerLayout->setContentsMargins(9, 9, 9, 9);
    d->verticalLayout = new QVBoxLayout;
    d->verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    d->verticalLayout->setSpacing(6);
    d->verticalLayout->setContentsMargins(0, 0, 0, 0);
    d->containerLayout->addLayout(d->verticalLayout, 0, 0);
    d->vlayoutExtended->addWidget(d->container);
    d->vlayoutAll->addLayout(d->vlayoutExtended);

    d->vlayoutBottom = new QVBoxLayout;
    d->vlayoutBottom->setObjectName(QStringLiteral("vlayout_bottom"));
    d->vlayoutBottom->setSpacing(6);
    d->vlayoutBottom->setContentsMargins(9, -1, 9, -1);
    d->footerLabel = new QLabel(tr("Press F1 for more help"), this);
    d->footerLabel->setObjectName(QStringLiteral("footer_label"));
    d->footerLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    d->footerLabel->setStyleSheet(QString::fromLatin1(kBoldLabelStyle));
    d->footerLabel->setAlignment(Qt::AlignBottom | Qt::AlignLeft);
    d->vlayoutBottom->addWidget(d->footerLabel);
    d->vlayoutAll->addLayout(d->vlayoutBottom);

    d->gridLayout->addLayout(d->vlayoutAll, 0, 0);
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

void TooltipEx::SetParams(const QString& title, const QString& content, QStackedWidget* advanced,
                          bool fixedMaxWidth, int maxWidth, EWidgetExVisibility visibility)
{
    TooltipExPrivate* d = d_func();
    d->fixedMaxWidth = fixedMaxWidth;
    d->visibility = visibility;
    d->maxWidth = maxWidth;
    d->titleLabel->setText(title);
    d->contentLabel->setText(content);
    SetAdvancedWidget(advanced);
    SetAdvancedWidgetVisibility(visibility != eWidgetExHidden);
    // Without pages the container still has to follow the mode.
    if (!AdvancedWidgets())
        OnAdvancedWidgetVisibilityChange(false);
    adjustSize();
}

bool TooltipEx::IsAdvancedWidgetVisible() const
{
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
    if (watched == d_func()->infoLabel && event->type() == QEvent::MouseMove && AdvancedWidgets()
        && !IsAdvancedWidgetVisible())
        SetAdvancedWidgetVisibility(true);
    return ATooltipEx::eventFilter(watched, event);
}

} // namespace Kvl::UiBase
