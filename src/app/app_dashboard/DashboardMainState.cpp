#include "DashboardMainState.h"

#include "DashboardVC.h"
#include "DashboardView.h"
#include "DashboardWidget.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/IO/MeshIOService.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/IConfigManager.h>

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPainter>
#include <QStackedWidget>

namespace Kvl::AppDashboard {

namespace {

const QString kPackageSuffix = QStringLiteral("qvm");

Kvl::Services::IConfigManager& Config()
{
    return Kvl::Services::ApplicationService::GetInstance().GetConfigManager();
}

// The picture of a file without a preview: its type on a light card.
QPixmap DefaultPicture(const QString& path, const QSize& size)
{
    QPixmap picture(size);
    picture.fill(QColor(230, 230, 230));
    QPainter painter(&picture);
    painter.setPen(QColor(150, 150, 150));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(28);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, QFileInfo(path).suffix().toUpper());
    return picture;
}

QListWidgetItem* FindItem(QListWidget* list, const QString& path)
{
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        if (item->data(Qt::UserRole).toString() == path)
            return item;
    }
    return nullptr;
}

} // namespace

DashboardMainState::DashboardMainState(DashboardView* view) : ADashboardState(view)
{
    m_page = new DashboardWidget();
    if (QStackedWidget* pages = view != nullptr ? view->GetLayoutContainer() : nullptr)
        pages->addWidget(m_page);
    connect(m_page, &DashboardWidget::OpenLocalFile, this, &DashboardMainState::OnOpenLocalFile);
    Config().setDelegate(static_cast<Kvl::Services::MRUProtocol*>(this));
    ReloadRecentFiles();
}

DashboardMainState::~DashboardMainState()
{
    Kvl::Services::IConfigManager& config = Config();
    if (config.getDelegate() == static_cast<Kvl::Services::MRUProtocol*>(this))
        config.setDelegate(static_cast<Kvl::Services::MRUProtocol*>(nullptr));
    // Without a page stack the page has no other owner.
    if (m_page && m_page->parent() == nullptr)
        delete m_page.data();
}

DashboardWidget* DashboardMainState::GetProjectPage() const
{
    return m_page.data();
}

void DashboardMainState::onEntry(QEvent* event)
{
    ADashboardState::onEntry(event);
    DashboardView* view = GetView();
    QStackedWidget* pages = view != nullptr ? view->GetLayoutContainer() : nullptr;
    if (pages != nullptr && m_page)
        pages->setCurrentWidget(m_page);
}

void DashboardMainState::OnOpenLocalFile(const QString& path)
{
    DashboardView* view = GetView();
    DashboardVC* controller = view != nullptr ? view->getViewController() : nullptr;
    if (controller != nullptr)
        (void)controller->openFile(path);
}

void DashboardMainState::fileLoaded(const QString& /*path*/)
{
    RecentFilesChanged();
}

void DashboardMainState::fileClosed(const QString& /*path*/)
{
    RecentFilesChanged();
}

void DashboardMainState::fileSaved(const QString& /*path*/)
{
    RecentFilesChanged();
}

void DashboardMainState::RecentFilesChanged()
{
    if (m_page && m_page->isVisible())
        ReloadRecentFiles();
    else
        m_pending = true;
}

void DashboardMainState::FlushPendingRecentFiles()
{
    if (!m_pending)
        return;
    ReloadRecentFiles();
}

bool DashboardMainState::HasPendingRecentFiles() const
{
    return m_pending;
}

// Every entry at once with its default picture; previews replace them as
// they arrive. Files that are gone stay listed, disabled.
void DashboardMainState::ReloadRecentFiles()
{
    m_pending = false;
    ++m_generation;
    if (!m_page)
        return;
    QListWidget* list = m_page->LocalListView();
    list->clear();
    QStringList paths;
    for (const Kvl::Services::MRUFile& file : Config().GetRecentFiles()) {
        const QString path = QFileInfo(file.path).absoluteFilePath();
        auto* item = new QListWidgetItem(QIcon(DefaultPicture(path, list->iconSize())), QFileInfo(path).fileName());
        item->setData(Qt::UserRole, path);
        item->setToolTip(QDir::toNativeSeparators(path));
        if (!QFileInfo(path).isFile())
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
        list->addItem(item);
        paths << path;
    }
    LoadPreviewsAsync(paths);
}

void DashboardMainState::LoadPreviewsAsync(const QStringList& paths)
{
    const QPointer<DashboardMainState> self(this);
    const std::uint64_t generation = m_generation;
    for (const QString& path : paths) {
        if (QFileInfo(path).suffix().compare(kPackageSuffix, Qt::CaseInsensitive) != 0)
            continue;
        (void)Mavix::Core::dispatchAsync(
            [self, generation, path] {
                const QImage preview = ReadPreview(path);
                if (preview.isNull())
                    return;
                (void)Mavix::Core::dispatchAsync(
                    [self, generation, path, preview] {
                        if (self)
                            self->ApplyPreview(generation, path, preview);
                    },
                    Mavix::Core::eQoSMain);
            },
            Mavix::Core::eQoSBackground);
    }
}

QImage DashboardMainState::ReadPreview(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.suffix().compare(kPackageSuffix, Qt::CaseInsensitive) != 0)
        return QImage();
    std::size_t size = 0;
    const std::shared_ptr<unsigned char> bytes =
        Mavix::IO::GetMeshIOService()->GetThumbnailData(info.absoluteFilePath().toStdWString(), size);
    if (!bytes || size == 0 || size > kMaxPreviewBytes)
        return QImage();
    QImage preview;
    if (!preview.loadFromData(bytes.get(), static_cast<int>(size), "PNG"))
        return QImage();
    return preview;
}

void DashboardMainState::ApplyPreview(std::uint64_t generation, const QString& path, const QImage& preview)
{
    if (generation != m_generation || !m_page)
        return;
    QListWidget* list = m_page->LocalListView();
    QListWidgetItem* item = FindItem(list, path);
    if (item == nullptr)
        return;
    const QSize cell = list->iconSize();
    item->setIcon(QIcon(QPixmap::fromImage(preview.scaled(cell, Qt::KeepAspectRatio, Qt::SmoothTransformation))));
}

} // namespace Kvl::AppDashboard
