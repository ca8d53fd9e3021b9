#include "DashboardWidget.h"

#include <app_service/service/ApplicationService.h>

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kvl::AppDashboard {

namespace {

constexpr int kCreatePanelHeight = 180;
const QSize kLargeButtonSize(160, 100);
const QSize kLargeIconSize(32, 32);

// The page lies on the dark dashboard ground (the program's style sheet):
// light captions.
const char kPageStyle[] = "QWidget:disabled { color: rgb(128, 128, 128); background: rgb(240, 240, 240); }"
                          "QLabel { font-family: 'Arial'; font-size: 12px; color: rgb(228, 228, 228); }"
                          "QAbstractButton { background: #66AEC3; border: 0px; color: rgb(43, 43, 46); }"
                          "QAbstractButton:hover { background: #518A9B; }"
                          "QAbstractButton:pressed { color: white; background: #66AEC3; }"
                          "QListView { background: transparent; border: 0px; }";
const char kTitleStyle[] = "QLabel { font-size: 16px; font-weight: bold; color: rgb(200, 200, 200); }";
const char kLargeButtonStyle[] = "QToolButton { font-size: 14px; color: white; }";

QLabel* TitleLabel(const QString& objectName, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setStyleSheet(QLatin1String(kTitleStyle));
    return label;
}

QToolButton* LargeButton(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setMinimumSize(kLargeButtonSize);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(kLargeIconSize);
    button->setStyleSheet(QLatin1String(kLargeButtonStyle));
    return button;
}

} // namespace

DashboardWidget::DashboardWidget(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DashboardWidget"));
    setStyleSheet(QLatin1String(kPageStyle));

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(6, 8, 0, 0);
    page->setSpacing(0);

    auto* createPanel = new QWidget(this);
    createPanel->setObjectName(QStringLiteral("create_panel"));
    createPanel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    createPanel->setFixedHeight(kCreatePanelHeight);
    auto* createLayout = new QVBoxLayout(createPanel);
    createLayout->setContentsMargins(0, 0, 0, 0);
    createLayout->addWidget(TitleLabel(QStringLiteral("create_label"), tr("Create 3D"), createPanel));
    m_createButtons = new QHBoxLayout();
    m_createButtons->setObjectName(QStringLiteral("create_buttons_panel"));
    m_createButtons->setSpacing(0);
    m_createButtons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    createLayout->addLayout(m_createButtons);
    createLayout->addStretch();
    page->addWidget(createPanel);

    page->addWidget(TitleLabel(QStringLiteral("open_label"), tr("My Computer"), this));
    auto* local = new QHBoxLayout();
    local->setSpacing(10);
    auto* browse = new QVBoxLayout();
    browse->setSpacing(0);
    browse->addSpacing(10);
    m_browseButton = LargeButton(this);
    m_browseButton->setObjectName(QStringLiteral("browse_button"));
    m_browseButton->setToolTip(tr("Browse for model"));
    if (QAction* open = Kvl::Services::ApplicationService::GetInstance().openFileAction())
        m_browseButton->setDefaultAction(open);
    browse->addWidget(m_browseButton);
    browse->addSpacing(10);
    auto* browseLabel = new QLabel(tr("Load a model"), this);
    browseLabel->setObjectName(QStringLiteral("label_2"));
    browseLabel->setAlignment(Qt::AlignCenter);
    browse->addWidget(browseLabel);
    browse->addStretch();
    local->addLayout(browse);

    // The thumbnails size and paint themselves through the delegate.
    m_localList = new QListView(this);
    m_localList->setObjectName(QStringLiteral("localList"));
    m_localList->setViewMode(QListView::IconMode);
    m_localList->setResizeMode(QListView::Adjust);
    m_localList->setMovement(QListView::Static);
    m_localList->setWrapping(true);
    m_localList->setSpacing(5);
    m_localList->setUniformItemSizes(true);
    m_localList->setMouseTracking(true);
    m_localList->setContextMenuPolicy(Qt::CustomContextMenu);
    local->addWidget(m_localList, 1);
    page->addLayout(local, 1);
}

DashboardWidget::~DashboardWidget() = default;

void DashboardWidget::AddCreateButton(QAction* action)
{
    if (action == nullptr)
        return;
    auto* panel = findChild<QWidget*>(QStringLiteral("create_panel"));
    if (m_createButtons->count() > 1)
        m_createButtons->insertSpacing(m_createButtons->count() - 1, 10);
    auto* column = new QVBoxLayout();
    column->setSpacing(0);
    column->addSpacing(10);
    QToolButton* button = LargeButton(panel);
    button->setDefaultAction(action);
    column->addWidget(button);
    column->addSpacing(10);
    auto* label = new QLabel(action->text(), panel);
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    column->addSpacing(10);
    m_createButtons->insertLayout(m_createButtons->count() - 1, column);
}

int DashboardWidget::CreateButtonCount() const
{
    return findChild<QWidget*>(QStringLiteral("create_panel"))->findChildren<QToolButton*>().size();
}

QListView* DashboardWidget::LocalListView() const
{
    return m_localList;
}

QToolButton* DashboardWidget::BrowseButton() const
{
    return m_browseButton;
}

} // namespace Kvl::AppDashboard
