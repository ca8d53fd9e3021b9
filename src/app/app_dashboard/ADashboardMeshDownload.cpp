/*
 * Gives the download interface its constructor and destructor; the work is left to subclasses.
 */
#include "ADashboardMeshDownload.h"

namespace Kvl::AppDashboard {

ADashboardMeshDownload::ADashboardMeshDownload(QObject* parent) : QObject(parent) {}

ADashboardMeshDownload::~ADashboardMeshDownload() = default;

} // namespace Kvl::AppDashboard
