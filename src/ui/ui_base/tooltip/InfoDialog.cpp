#include <ui_base/tooltip/InfoDialog.h>
#include <ui_base/tooltip/InfoDialogPrivate.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kvl::UiBase {

namespace {

const char* const kDialogStyle =
    "QWidget#InfoDialog { border: none; background: transparent; }\n"
    "QLabel { font: 12px 'Arial'; color: rgb(96,96,96); }";

const char* const kCloseButtonStyle =
    "QToolButton { background: transparent; border: none;"
    " image: url(:/resources/images/sys_close_18.png); }\n"
    "QToolButton:hover { background-color: rgb(224, 67, 67);"
    " image: url(:/resources/images/sys_close_hover_18.png); }";

} // namespace

InfoDialog::InfoDialog(QWidget* parent)
    : ATooltipEx(*new InfoDialogPrivate, parent)
{
    SetupForm();
    Initialize();
}

InfoDialog::~InfoDialog() = default;

InfoDialogPrivate* InfoDialog::d_func() const
{
    return static_cast<InfoDialogPrivate*>(d_ptr);
}

void InfoDialog::SetupForm()
{
    InfoDialogPrivate* d = d_func();
    setObjectName(QStringLiteral("InfoDialog"));
    setWindowTitle(tr("Information"));
    setWindowModality(Qt::ApplicationModal);
    resize(308, 67);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setStyleSheet(QString::fromLatin1(kDialogStyle));

    // As in the help tooltip, the width rule and not the layout sizes the frame.
    d->gridLayout = new QGridLayout(this);
    d->gridLayout->setObjectName(QStringLiteral("gridLayout"));
    d->gridLayout->setSpacing(6);
    d->gridLayout->setContentsMargins(0, 0, 0, 0);
    d->vlayoutAll = new QVBoxLayout;
    d->vlayoutAll->setObjectName(QStringLiteral("vlayout_all"));
    d->vlayoutAll->setSpacing(6);
    d->vlayoutAll->setContentsMargins(0, 9, 0, 6);

    d->vlayoutTop = new QHBoxLayout;
    d->vlayoutTop->setObjectName(QStringLiteral("vlayout_top"));
    d->vlayoutTop->setSpacing(6);
    d->vlayoutTop->setContentsMargins(9, -1, 9, -1);
    d->titleLabel = new QLabel(QStringLiteral("title"), this);
    d->titleLabel->setObjectName(QStringLiteral("label"));
    d->titleLabel->setStyleSheet(QStringLiteral("font: bold 12px 'Arial'; color: rgb(64, 64, 64);"));
    d->vlayoutTop->addWidget(d->titleLabel);
    d->vlayoutTop->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    d->closeButton = new QToolButton(this);
    d->closeButton->setObjectName(QStringLiteral("close_button"));
    d->closeButton->setFixedSize(20, 20);
    d->closeButton->setStyleSheet(QString::fromLatin1(kCloseButtonStyle));
    d->vlayoutTop->addWidget(d->closeButton);
    d->vlayoutAll->addLayout(d->vlayoutTop);

    d->vlayoutExtended = new QVBoxLayout;
    d->vlayoutExtended->setObjectName(QStringLiteral("vlayout_extended"));
    d->vlayoutExtended->setSpacing(6);
    d->container = new QWidget(this);
    d->container->setObjectName(QStringLiteral("widget"));
    d->container->setStyleSheet(QStringLiteral("QWidget#widget { background: transparent; }"));
    d->containerLayout = new QGridLayout(d->container);
    d->containerLayout->setObjectName(QStringLiteral("gridLayout_2"));
    d->containerLayout->setSpacing(6);
    d->containerLayout->setContentsMargins(11, 11, 11, 11);
    d->verticalLayout = new QVBoxLayout;
    d->verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    d->verticalLayout->setSpacing(6);
    d->containerLayout->addLayout(d->verticalLayout, 0, 0);
    d->vlayoutExtended->addWidget(d->container);
    d->vlayoutAll->addLayout(d->vlayoutExtended);
    d->gridLayout->addLayout(d->vlayoutAll, 0, 0);

    QMetaObject::connectSlotsByName(this);
}

QLabel* InfoDialog::TitleLabel() const
{
    return d_func()->titleLabel;
}

QToolButton* InfoDialog::CloseButton() const
{
    return d_func()->closeButton;
}

void InfoDialog::on_close_button_clicked()
{
    hide();
}

void InfoDialog::SetParams(const QString& title, const QString&, QStackedWidget* advanced,
                           bool fixedMaxWidth, int maxWidth, EWidgetExVisibility)
{
    InfoDialogPrivate* d = d_func();
    d->fixedMaxWidth = fixedMaxWidth;
    d->maxWidth = maxWidth;
    d->visibility = eWidgetExAlwaysShown;
    // The header would otherwise keep its placeholder text.
    d->titleLabel->setText(title);
    SetAdvancedWidget(advanced);
    if (AdvancedWidgets()) {
        OnAdvancedWidgetVisibilityChange(true);
        adjustSize();
        SetWidth();
    }
    adjustSize();
}

bool InfoDialog::IsAdvancedWidgetVisible() const
{
    return true;
}

void InfoDialog::SetHeightOnAdvancedWidgetHidden(int)
{
}

void InfoDialog::OnAdvancedWidgetVisibilityChange(bool visible)
{
    InfoDialogPrivate* d = d_func();
    d->vlayoutExtended->setEnabled(visible);
    d->container->setVisible(visible);
    if (!visible)
        return;
    ShowCurrentAdvancedPage(d->container, d->containerLayout);
}

int InfoDialog::GetAdvancedWidgetMargins() const
{
    const InfoDialogPrivate* d = d_func();
    return HorizontalMargins(d->gridLayout, d->containerLayout);
}

void InfoDialog::AddWidgetToLayout(QWidget* widget)
{
    d_func()->verticalLayout->addWidget(widget);
}

void InfoDialog::showEvent(QShowEvent* event)
{
    emit VisibilityChanged(true);
    QWidget::showEvent(event);
}

void InfoDialog::hideEvent(QHideEvent* event)
{
    emit VisibilityChanged(false);
    QWidget::hideEvent(event);
}

void InfoDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.save();
    QPainterPath path;
    path.addRoundedRect(QRectF(rect().adjusted(0, 0, -1, -1)), 3, 3);
    painter.fillPath(path, Qt::white);
    painter.setPen(Qt::gray);
    painter.drawPath(path);
    painter.restore();
}

} // namespace Kvl::UiBase
