#include "VCCommandApp.h"

namespace Kvl::UiBase {

VCCommandApp::~VCCommandApp() = default;

} // namespace Kvl::UiBase
