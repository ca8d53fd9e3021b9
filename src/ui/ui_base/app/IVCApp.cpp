#include "IVCApp.h"

namespace Kvl::UiBase {

IVCApp::~IVCApp() = default;

} // namespace Kvl::UiBase
