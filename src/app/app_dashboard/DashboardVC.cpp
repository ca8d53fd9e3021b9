#include "DashboardVC.h"

#include "DashboardMainState.h"
#include "DashboardMenu.h"
#include "DashboardView.h"
#include "DashboardWidget.h"

#include <app_service/service/ApplicationService.h>
#include <app_service/service/documents/DocumentService.h>
#include <ui_base/command/CommandBase.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace Kvl::AppDashboard {

namespace {

// The one local file a drag or drop carries; empty for none, several, or a
// non-file address.
QString SingleLocalFile(const QMimeData* data)
{
    if (data == nullptr || !data->hasUrls())
        return QString();
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return QString();
    return urls.first().toLocalFile();
}

bool IsSupportedFile(const QString& path)
{
    return !path.isEmpty() && Kvl::Services::DocumentService::GetInstance().isDocumentTypeSupported(path);
}

} // namespace

DashboardVC::DashboardVC() : CmdsViewController(new DashboardView())
{
    std::shared_ptr<Kvl::UiBase::CmdMgrProtocol> self;
    try {
        self = Mavix::Objects::SharedObject<Kvl::UiBase::BaseViewController>::shared_from_this_as<
            Kvl::UiBase::CmdMgrProtocol>();
    } catch (const std::bad_weak_ptr&) {
        // The view owns the controller from its construction on; nothing else can happen.
    }
    Mavix::Core::Delegator<Kvl::UiBase::CmdMgrProtocol>::setDelegate(self, false);
}

DashboardVC::~DashboardVC() = default;

DashboardView* DashboardVC::getView() const
{
    return qobject_cast<DashboardView*>(CmdsViewController::getView());
}

void DashboardVC::viewDidLoad()
{
    CmdsViewController::viewDidLoad();
    if (m_menu)
        return;
    // After the base: the apps' commands are registered for the File menu by then.
    m_menu = new DashboardMenu(this);
    m_menu->setFocusPolicy(Qt::NoFocus);
    m_menu->hide();
}

DashboardMenu* DashboardVC::GetMenu() const
{
    return m_menu.data();
}

void DashboardVC::viewWillAppear()
{
    DashboardView* view = getView();
    if (auto* state = qobject_cast<DashboardMainState*>(view != nullptr ? view->GetCurrentState() : nullptr))
        state->FlushPendingRecentFiles();
    if (m_menu) {
        Kvl::Services::ApplicationService& application = Kvl::Services::ApplicationService::GetInstance();
        application.SetMenuBar(m_menu);
        if (application.AreControlsVisible(Kvl::UiBase::EShowControls(-1)))
            m_menu->show();
    }
    CmdsViewController::viewWillAppear();
}

bool DashboardVC::viewWillClose()
{
    if (!canShutdown())
        return false;
    return CmdsViewController::viewWillClose();
}

bool DashboardVC::canShutdown()
{
    DashboardView* view = getView();
    return view == nullptr || view->CanClose(true);
}

void DashboardVC::commandAdded(Kvl::UiBase::CmdMgr* /*manager*/, Kvl::UiBase::CommandBase* command)
{
    DashboardView* view = getView();
    auto* state = qobject_cast<DashboardMainState*>(view != nullptr ? view->GetCurrentState() : nullptr);
    if (state == nullptr || state->GetProjectPage() == nullptr)
        return;
    state->GetProjectPage()->AddCreateButton(command);
}

bool DashboardVC::mouseDragEnter(QDragEnterEvent* event)
{
    if (event == nullptr || !IsSupportedFile(SingleLocalFile(event->mimeData())))
        return false;
    event->setDropAction(event->proposedAction());
    event->accept();
    return true;
}

bool DashboardVC::mouseDrop(QDropEvent* event)
{
    // Only what drag enter accepts: never the first of several files, nor a
    // file of a type the editor cannot open. The window reports its own refusals.
    const QString path = event != nullptr ? SingleLocalFile(event->mimeData()) : QString();
    if (!IsSupportedFile(path))
        return false;
    (void)openFile(path);
    return true;
}

bool DashboardVC::openFile(const QString& path)
{
    return Kvl::Services::ApplicationService::GetInstance().openFile(path);
}

} // namespace Kvl::AppDashboard
