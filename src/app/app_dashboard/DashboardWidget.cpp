/*
 * Builds the dashboard's start page in the constructor: a fixed strip of create buttons on top
 * and, below it, a splitter with the local files above the cloud drive. The page owns its widgets
 * and hands many of them out through getters, for others to fill and connect. Clicks and choices
 * in the cloud part that it handles itself leave as signals. Content comes in through a few
 * setters, and the constructor calls two of them at its end, once the widgets they touch exist, to
 * show the state without an address or storage numbers.
 */
#include "DashboardWidget.h"

#include "DashboardAccountPanel.h"

#include <app_service/service/ApplicationService.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QPushButton>
#include <QSpacerItem>
#include <QSplitter>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace Kvl::AppDashboard {

namespace {

// Has to hold the title and one create column: 10 + 100 + 10 + 10 = 130 pixels of gaps and button,
// which leaves 50 for the title and the caption. A taller large button needs a larger value here.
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
const char kCloudDriveButtonStyle[] = "QPushButton { font-family: 'Arial'; font-size: 14px; color: white;"
                                      " background: #66AEC3; border: 0px; }"
                                      "QPushButton:hover { background: #518A9B; }";
// The page style fills buttons with a solid colour; this keeps the small header buttons flat until
// the mouse is over them.
const char kSmallButtonStyle[] = "QToolButton { border: 0px; background: transparent; }"
                                 "QToolButton:hover, QToolButton:pressed { background: rgb(80, 80, 84); }";
const char kComboStyle[] = "QComboBox { border: 0px; padding: 0px 4px 0px 10px; background: transparent;"
                           " font-family: 'Arial'; font-size: 12px; color: rgb(102, 174, 195); }";
// With the 10 pixel handle, the two minimum heights give the splitter at least 190 + 10 + 240 =
// 440 pixels.
constexpr int kLocalMinimumHeight = 190;
constexpr int kRemoteMinimumHeight = 240;
constexpr int kSplitterHandleWidth = 10;
// The orders the sort boxes offer, in their order.
const ESortModel kSortKeys[] = {ESortModel_DateTime, ESortModel_Name, ESortModel_FileSize};

// A thumbnail list: the thumbnails size and paint themselves through the delegate.
QListView* ThumbnailList(const QString& objectName, QWidget* parent)
{
    auto* list = new QListView(parent);
    list->setObjectName(objectName);
    list->setViewMode(QListView::IconMode);
    // Lays the thumbnails out again whenever the list changes its width; with wrapping on and no
    // horizontal scroll bar, they flow into as many columns as fit.
    list->setResizeMode(QListView::Adjust);
    // Icon mode would otherwise let the user drag the thumbnails about.
    list->setMovement(QListView::Static);
    list->setWrapping(true);
    list->setSpacing(5);
    // The view may take one item's size for all of them, which keeps long lists fast; the delegate
    // must therefore report the same size for each item.
    list->setUniformItemSizes(true);
    // Mouse moves arrive without a pressed button too, so a delegate can react to hovering.
    list->setMouseTracking(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The list opens no menu itself but emits customContextMenuRequested; whoever uses the list
    // supplies the menu.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    return list;
}

QLabel* TitleLabel(const QString& objectName, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    // A style sheet on the label itself wins over the page's QLabel rule, so titles get 16 px
    // where other captions have 12.
    label->setStyleSheet(QLatin1String(kTitleStyle));
    return label;
}

// Icon and click behaviour are left to the caller, which gives the button a default action. The
// size is a minimum, not a fixed one.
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
    // This stretch stays the last item and pushes the create columns to the left; AddCreateButton
    // relies on it being there from the start.
    m_createButtons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    createLayout->addLayout(m_createButtons);
    createLayout->addStretch();
    page->addWidget(createPanel);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setHandleWidth(kSplitterHandleWidth);
    // Together with the minimum heights of the two parts, this keeps the user from dragging either
    // of them shut.
    splitter->setChildrenCollapsible(false);
    page->addWidget(splitter, 1);

    // A widget made with the splitter as its parent joins it by itself, so the order of creation
    // is the order from top to bottom: local part first, cloud part second.
    auto* localWidget = new QWidget(splitter);
    localWidget->setObjectName(QStringLiteral("localwidget"));
    localWidget->setMinimumHeight(kLocalMinimumHeight);
    auto* localPart = new QVBoxLayout(localWidget);
    localPart->setContentsMargins(0, 0, 0, 0);
    localPart->setSpacing(0);
    localPart->addWidget(TitleLabel(QStringLiteral("open_label"), tr("My Computer"), localWidget));
    auto* local = new QHBoxLayout();
    local->setSpacing(10);
    auto* browse = new QVBoxLayout();
    browse->setSpacing(0);
    browse->addSpacing(10);
    m_browseButton = LargeButton(localWidget);
    m_browseButton->setObjectName(QStringLiteral("browse_button"));
    m_browseButton->setToolTip(tr("Browse for model"));
    // The button takes over the action's icon, tool tip and enabled state, and a click triggers
    // the action. Without an action it keeps the tool tip set above, which is why that is set
    // first.
    if (QAction* open = Kvl::Services::ApplicationService::GetInstance().openFileAction())
        m_browseButton->setDefaultAction(open);
    browse->addWidget(m_browseButton);
    browse->addSpacing(10);
    auto* browseLabel = new QLabel(tr("Load a model"), localWidget);
    browseLabel->setObjectName(QStringLiteral("label_2"));
    browseLabel->setAlignment(Qt::AlignCenter);
    browse->addWidget(browseLabel);
    browse->addStretch();
    local->addLayout(browse);
    m_localList = ThumbnailList(QStringLiteral("localList"), localWidget);
    local->addWidget(m_localList, 1);
    localPart->addLayout(local, 1);

    auto* remoteWidget = new QWidget(splitter);
    remoteWidget->setObjectName(QStringLiteral("remotewidget"));
    remoteWidget->setMinimumHeight(kRemoteMinimumHeight);
    auto* remotePart = new QVBoxLayout(remoteWidget);
    remotePart->setContentsMargins(0, 0, 0, 0);
    remotePart->setSpacing(0);
    auto* header = new QHBoxLayout();
    header->setSpacing(20);
    header->addWidget(TitleLabel(QStringLiteral("label_nubeo"), tr("My Cloud Drive"), remoteWidget));
    m_refreshButton = new QToolButton(remoteWidget);
    m_refreshButton->setObjectName(QStringLiteral("refresh_button"));
    m_refreshButton->setIcon(QIcon(QStringLiteral(":/resources/images/db_refresh_normal.svg")));
    m_refreshButton->setIconSize(QSize(24, 24));
    m_refreshButton->setAutoRaise(true);
    m_refreshButton->setToolTip(tr("Refresh Nubeo projects"));
    m_refreshButton->setStyleSheet(QLatin1String(kSmallButtonStyle));
    header->addWidget(m_refreshButton);
    m_remoteSpinner = new QLabel(remoteWidget);
    m_remoteSpinner->setObjectName(QStringLiteral("remoteSpinner"));
    m_remoteSpinner->setPixmap(QIcon(QStringLiteral(":/resources/images/db_cloudsync_normal.svg")).pixmap(24, 24));
    m_remoteSpinner->setToolTip(tr("Syncing projects..."));
    // The header keeps its place while the sign comes and goes.
    QSizePolicy spinnerPolicy = m_remoteSpinner->sizePolicy();
    spinnerPolicy.setRetainSizeWhenHidden(true);
    m_remoteSpinner->setSizePolicy(spinnerPolicy);
    m_remoteSpinner->hide();
    header->addWidget(m_remoteSpinner);
    m_sortType = new QComboBox(remoteWidget);
    m_sortType->setObjectName(QStringLiteral("sort_type_combobox"));
    // Same order as kSortKeys: OnSortChanged uses the chosen index to look up the key, so a new
    // entry has to go into both at the same place.
    m_sortType->addItems({tr("Date"), tr("Name"), tr("Size")});
    m_sortType->setStyleSheet(QLatin1String(kComboStyle));
    header->addWidget(m_sortType);
    m_sortDirection = new QComboBox(remoteWidget);
    m_sortDirection->setObjectName(QStringLiteral("sort_direction_combobox"));
    m_sortDirection->addItems({tr("Ascending"), tr("Descending")});
    // Starts with the newest first, as Date is the preselected type. The boxes are connected only
    // further down, so no SetSortMethod is emitted for this first choice; a listener has to start
    // from the same order itself.
    m_sortDirection->setCurrentIndex(1);
    m_sortDirection->setStyleSheet(QLatin1String(kComboStyle));
    header->addWidget(m_sortDirection);
    header->addStretch();
    m_storageLabel = new QLabel(remoteWidget);
    m_storageLabel->setObjectName(QStringLiteral("storage_label"));
    m_storageLabel->setToolTip(tr("Free space and size of your cloud drive"));
    header->addWidget(m_storageLabel);
    m_emptyTrashButton = new QToolButton(remoteWidget);
    m_emptyTrashButton->setObjectName(QStringLiteral("empty_trash_button"));
    m_emptyTrashButton->setText(tr("Empty Trash"));
    m_emptyTrashButton->setStyleSheet(QLatin1String(kSmallButtonStyle));
    // Stays disabled until SetEmptyTrashEnabled says otherwise.
    m_emptyTrashButton->setEnabled(false);
    header->addWidget(m_emptyTrashButton);
    m_accountPanel = new DashboardAccountPanel(remoteWidget);
    m_accountPanel->setObjectName(QStringLiteral("account_panel"));
    header->addWidget(m_accountPanel);
    header->addSpacing(10);
    remotePart->addLayout(header);
    remotePart->addSpacing(10);
    auto* remote = new QHBoxLayout();
    remote->setSpacing(10);
    auto* drive = new QVBoxLayout();
    drive->setSpacing(0);
    drive->addSpacing(10);
    m_cloudDriveButton = new QPushButton(remoteWidget);
    m_cloudDriveButton->setObjectName(QStringLiteral("nubeodrive_button"));
    m_cloudDriveButton->setMinimumSize(kLargeButtonSize);
    m_cloudDriveButton->setCursor(Qt::PointingHandCursor);
    m_cloudDriveButton->setIcon(QIcon(QStringLiteral(":/resources/images/db_cloud_normal.svg")));
    m_cloudDriveButton->setIconSize(kLargeIconSize);
    m_cloudDriveButton->setFlat(true);
    m_cloudDriveButton->setStyleSheet(QLatin1String(kCloudDriveButtonStyle));
    drive->addWidget(m_cloudDriveButton);
    drive->addSpacing(10);
    m_cloudDriveLabel = new QLabel(remoteWidget);
    m_cloudDriveLabel->setObjectName(QStringLiteral("label_3"));
    m_cloudDriveLabel->setAlignment(Qt::AlignCenter);
    drive->addWidget(m_cloudDriveLabel);
    drive->addStretch();
    remote->addLayout(drive);
    m_remoteList = ThumbnailList(QStringLiteral("remoteFilesListView"), remoteWidget);
    m_remoteList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    remote->addWidget(m_remoteList, 1);
    remotePart->addLayout(remote, 1);
    // Hides the button and its caption until a usable address is set; both must exist by now.
    SetCloudDriveAddress(QUrl());

    // Both boxes lead to the same slot, which ignores the index passed along and reads the two
    // boxes again, as the signal it emits needs both values.
    connect(m_sortType, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &DashboardWidget::OnSortChanged);
    connect(m_sortDirection, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DashboardWidget::OnSortChanged);
    connect(m_refreshButton, &QToolButton::clicked, this, &DashboardWidget::OnRefreshClicked);
    connect(m_emptyTrashButton, &QToolButton::clicked, this, &DashboardWidget::EmptyTrash);
    connect(m_cloudDriveButton, &QPushButton::clicked, this, &DashboardWidget::NubeoHome);
    // A quota of 0 puts the placeholder into the storage label.
    UpdateStorageUsage(0, 0);
}

DashboardWidget::~DashboardWidget() = default;

// Adds a column with a gap, the button and its caption to the strip. A null action is ignored; an
// action added twice gets two buttons.
void DashboardWidget::AddCreateButton(QAction* action)
{
    if (action == nullptr)
        return;
    auto* panel = findChild<QWidget*>(QStringLiteral("create_panel"));
    // The stretch is always last, so new items go in at count - 1. First action: count is 1, no
    // gap, column at 0. Second: count is 2, gap at 1, column at 2, and the stretch moves to 3. The
    // gap thus comes only between columns.
    if (m_createButtons->count() > 1)
        m_createButtons->insertSpacing(m_createButtons->count() - 1, 10);
    auto* column = new QVBoxLayout();
    column->setSpacing(0);
    column->addSpacing(10);
    // The strip is the button's parent, which is what lets CreateButtonCount find it.
    QToolButton* button = LargeButton(panel);
    button->setDefaultAction(action);
    column->addWidget(button);
    column->addSpacing(10);
    // The caption is copied from the action's text once, when the button is added.
    auto* label = new QLabel(action->text(), panel);
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    column->addSpacing(10);
    m_createButtons->insertLayout(m_createButtons->count() - 1, column);
}

// Counts the tool buttons found below the strip, not the layout's items, which include gaps and
// the stretch. Any other tool button placed in the strip would be counted as well; the browse
// button belongs to the local part and is not.
int DashboardWidget::CreateButtonCount() const
{
    return findChild<QWidget*>(QStringLiteral("create_panel"))->findChildren<QToolButton*>().size();
}

QListView* DashboardWidget::RecentFilesListView() const
{
    return m_localList;
}

QToolButton* DashboardWidget::BrowseButton() const
{
    return m_browseButton;
}

QListView* DashboardWidget::RemoteFilesListView() const
{
    return m_remoteList;
}

QToolButton* DashboardWidget::RefreshButton() const
{
    return m_refreshButton;
}

QPushButton* DashboardWidget::CloudDriveButton() const
{
    return m_cloudDriveButton;
}

QLabel* DashboardWidget::CloudDriveLabel() const
{
    return m_cloudDriveLabel;
}

// Only an https address with a host shows the button; anything else, an empty address included,
// clears the texts and hides both widgets. The caption names just the host, without path or query.
// The address itself is not kept: a click only emits NubeoHome.
void DashboardWidget::SetCloudDriveAddress(const QUrl& address)
{
    const bool reachable = address.isValid() && address.scheme() == QLatin1String("https") && !address.host().isEmpty();
    const QString text = reachable ? tr("Browse %1").arg(address.host()) : QString();
    m_cloudDriveButton->setToolTip(text);
    m_cloudDriveLabel->setText(text);
    m_cloudDriveButton->setVisible(reachable);
    m_cloudDriveLabel->setVisible(reachable);
}

QLabel* DashboardWidget::RemoteSpinner() const
{
    return m_remoteSpinner;
}

QComboBox* DashboardWidget::SortTypeBox() const
{
    return m_sortType;
}

QComboBox* DashboardWidget::SortDirectionBox() const
{
    return m_sortDirection;
}

DashboardAccountPanel* DashboardWidget::AccountPanel() const
{
    return m_accountPanel;
}

QToolButton* DashboardWidget::EmptyTrashButton() const
{
    return m_emptyTrashButton;
}

void DashboardWidget::SetEmptyTrashEnabled(bool enabled)
{
    m_emptyTrashButton->setEnabled(enabled);
}

QLabel* DashboardWidget::StorageLabel() const
{
    return m_storageLabel;
}

// The numbers come from the server: a negative or overdrawn account shows no free space.
void DashboardWidget::UpdateStorageUsage(qint64 quota, qint64 used)
{
    // Zero or less counts as not known yet, so the placeholder is shown instead of a size.
    if (quota <= 0) {
        m_storageLabel->setText(QStringLiteral("... / ..."));
        return;
    }
    // For a quota of 100, 30 used gives 70 free, 130 used gives 0, and a negative use counts as
    // nothing used and gives 100. Testing for the negative first also keeps the subtraction from
    // overflowing.
    const qint64 free = used < 0 ? quota : std::max<qint64>(0, quota - used);
    const QLocale locale;
    // Free space comes first, the whole size second, both in units picked by the current default
    // locale.
    m_storageLabel->setText(
        QStringLiteral("%1 / %2").arg(locale.formattedDataSize(free), locale.formattedDataSize(quota)));
}

// Name with Ascending, for example, is type 1 and direction 0 and emits ESortModel_Name with true.
// An index outside kSortKeys, such as -1 for no selection, emits nothing; any direction other than
// index 0 counts as descending.
void DashboardWidget::OnSortChanged()
{
    const int type = m_sortType->currentIndex();
    if (type < 0 || type >= static_cast<int>(std::size(kSortKeys)))
        return;
    emit SetSortMethod(kSortKeys[type], m_sortDirection->currentIndex() == 0);
}

// The click signal does not carry the modifier keys, so they are asked for while the click is
// being handled: true with Shift held, false otherwise.
void DashboardWidget::OnRefreshClicked()
{
    emit RefreshRemoteProjects(QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
}

} // namespace Kvl::AppDashboard
