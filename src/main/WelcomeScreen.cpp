#include "WelcomeScreen.h"

#include <common_util/ConfigKeys.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kvl {

namespace {

constexpr int kCloseButtonSize = 20;
constexpr int kCloseButtonRightGap = 11;
constexpr int kCloseButtonTop = 10;

QString Tr(const char* text)
{
    return QCoreApplication::translate("WelcomeScreen", text);
}

const char kDialogStyle[] = "QDialog#WelcomeScreen { background-color: rgb(240, 240, 240); border: none; }"
                            "QLabel, QCheckBox { font: 12px Arial; color: rgb(96, 96, 96); }";
const char kFrameStyle[] = "QFrame#frame { border: 1px solid rgb(180, 180, 180); }";
const char kTabStyle[] = "QTabWidget::pane { background-color: rgb(243, 243, 243); }"
                         "QTabBar::tab { width: 250px; height: 40px; padding-top: 8px; padding-bottom: 8px;"
                         " font-size: 18px; color: rgb(112, 112, 112); background-color: rgb(230, 230, 231);"
                         " border-left: 1px solid rgb(192, 192, 192); border-right: 1px solid rgb(192, 192, 192); }"
                         "QTabBar::tab:hover { background-color: rgb(235, 235, 235); }"
                         "QTabBar::tab:selected { color: black; background-color: rgb(240, 240, 240); }"
                         "QTabBar::tab:disabled, QTabWidget::pane:disabled { color: rgb(128, 128, 128); }";
const char kLinkStyle[] = "QPushButton { border: none; height: 50px; font: bold 14px 'Calibri Light';"
                          " color: rgb(42, 121, 137); background-color: transparent; }"
                          "QPushButton:hover { background-color: rgb(230, 230, 230); color: black; }"
                          "QPushButton:disabled { color: rgb(128, 128, 128); }";
const char kCloseStyle[] = "QToolButton { background-image: url(:/resources/images/sys_close_18.png);"
                           " background-repeat: no-repeat; background-position: center;"
                           " background-color: transparent; border-radius: 0px; }"
                           "QToolButton:hover { background-image: url(:/resources/images/sys_close_hover_18.png);"
                           " background-color: rgb(224, 67, 67); border: none; }";

} // namespace

WelcomeScreen::WelcomeScreen(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint)
{
    BuildForm();
    m_closeButton = new QToolButton(this);
    m_closeButton->setObjectName(QStringLiteral("close_button"));
    m_closeButton->setStyleSheet(QLatin1String(kCloseStyle));
    m_closeButton->setFixedSize(kCloseButtonSize, kCloseButtonSize);
    // Connected by name with the form's buttons below.
    QMetaObject::connectSlotsByName(this);
    PlaceCloseButton();

    QSettings settings;
    settings.beginGroup(Utilities::CFG_ELEM_GENERAL);
    m_dontShowAgain->setChecked(settings.value(Utilities::CFG_ELEM_DONT_SHOW_WELCOME_SCREEN, false).toBool());
    settings.endGroup();
    m_tabs->setCurrentIndex(0);
}

WelcomeScreen::~WelcomeScreen() = default;

void WelcomeScreen::BuildForm()
{
    setObjectName(QStringLiteral("WelcomeScreen"));
    setWindowTitle(Tr("Check for Updates"));
    setModal(true);
    setStyleSheet(QLatin1String(kDialogStyle));

    auto* outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout_2"));
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setStyleSheet(QLatin1String(kFrameStyle));
    outer->addWidget(frame, 0, 0);

    auto* column = new QVBoxLayout(frame);
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    column->setSpacing(0);
    column->setContentsMargins(column->contentsMargins().left(), 0, 0, 0);
    column->setSizeConstraint(QLayout::SetFixedSize);

    m_tabs = new QTabWidget(frame);
    m_tabs->setObjectName(QStringLiteral("tabWidget"));
    QFont tabFont(QStringLiteral("Calibri"), 20);
    m_tabs->setFont(tabFont);
    m_tabs->setStyleSheet(QLatin1String(kTabStyle));
    m_tabs->addTab(BuildPicturePage(QStringLiteral("welcome_tab"), QStringLiteral(":/resources/images/ws_welcome.png"),
                                    Tr("Welcome to Kelvra")),
                   Tr("WELCOME"));
    m_tabs->addTab(BuildGettingStartedPage(), Tr("GETTING STARTED"));
    m_tabs->addTab(BuildPicturePage(QStringLiteral("mouse_control_tab"),
                                    QStringLiteral(":/resources/images/ws_mousecontrols.png"),
                                    Tr("Left button: orbit\nMiddle button: pan\nWheel: zoom")),
                   Tr("MOUSE CONTROLS"));
    column->addWidget(m_tabs, 1);
    column->addSpacing(10);

    auto* bottom = new QFrame(frame);
    bottom->setObjectName(QStringLiteral("frame_2"));
    bottom->setFrameShape(QFrame::StyledPanel);
    bottom->setFrameShadow(QFrame::Raised);
    bottom->setStyleSheet(QStringLiteral("QFrame#frame_2 { background-color: rgb(230, 230, 231); }"));
    auto* bottomLayout = new QGridLayout(bottom);
    bottomLayout->setObjectName(QStringLiteral("gridLayout_6"));
    bottomLayout->setSpacing(6);
    bottomLayout->setContentsMargins(bottomLayout->contentsMargins().left(), 13, 20,
                                     bottomLayout->contentsMargins().bottom());
    m_dontShowAgain = new QCheckBox(Tr("Don't show again"), bottom);
    m_dontShowAgain->setObjectName(QStringLiteral("showatstartup_checkbox"));
    m_dontShowAgain->setLayoutDirection(Qt::RightToLeft);
    bottomLayout->addWidget(m_dontShowAgain, 1, 0);
    column->addWidget(bottom);
}

QWidget* WelcomeScreen::BuildPicturePage(const QString& name, const QString& picture, const QString& fallbackText)
{
    auto* page = new QWidget();
    page->setObjectName(name);
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(20, 30, 20, 10);
    auto* label = new QLabel(page);
    label->setAlignment(Qt::AlignCenter);
    const QPixmap pixmap(picture);
    if (pixmap.isNull()) {
        label->setText(fallbackText);
        label->setMinimumSize(700, 320);
    } else {
        label->setPixmap(pixmap);
    }
    layout->addWidget(label);
    return page;
}

QWidget* WelcomeScreen::BuildGettingStartedPage()
{
    auto* page = new QWidget();
    page->setObjectName(QStringLiteral("getting_started_tab"));
    page->setStyleSheet(QLatin1String(kLinkStyle));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 30, 20, 10);
    layout->addSpacing(20);
    auto* title = new QLabel(Tr("LINKS TO"), page);
    title->setObjectName(QStringLiteral("label_4"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size: 18px; color: black;"));
    layout->addWidget(title);
    layout->addSpacing(20);
    auto* line = new QFrame(page);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    layout->addSpacing(15);
    const struct {
        const char* name;
        const char* text;
    } links[] = {{"resources_button", "LEARNING RESOURCES"},
                 {"videos_button", "VIDEOS & TUTORIALS"},
                 {"forum_button", "WEBSITE / FORUM"}};
    for (const auto& link : links) {
        auto* button = new QPushButton(Tr(link.text), page);
        button->setObjectName(QLatin1String(link.name));
        layout->addWidget(button);
        layout->addSpacing(10);
    }
    layout->addStretch(1);
    return page;
}

void WelcomeScreen::PlaceCloseButton()
{
    if (m_closeButton == nullptr)
        return;
    const QRect dialog = rect();
    const QRect button = m_closeButton->rect();
    m_closeButton->move(dialog.right() + button.left() - button.right() - kCloseButtonRightGap,
                        dialog.top() + kCloseButtonTop);
    m_closeButton->raise();
}

void WelcomeScreen::on_close_button_clicked()
{
    QSettings settings;
    settings.beginGroup(Utilities::CFG_ELEM_GENERAL);
    settings.setValue(Utilities::CFG_ELEM_DONT_SHOW_WELCOME_SCREEN, m_dontShowAgain->isChecked());
    settings.endGroup();
    close();
}

void WelcomeScreen::showEvent(QShowEvent*)
{
    m_closedAnnounced = false;
    emit shown();
}

void WelcomeScreen::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (!m_closedAnnounced) {
        m_closedAnnounced = true;
        emit closed();
    }
}

void WelcomeScreen::done(int result)
{
    QDialog::done(result);
    if (!m_closedAnnounced) {
        m_closedAnnounced = true;
        emit closed();
    }
}

void WelcomeScreen::resizeEvent(QResizeEvent* event)
{
    PlaceCloseButton();
    QDialog::resizeEvent(event);
}

} // namespace Kvl
