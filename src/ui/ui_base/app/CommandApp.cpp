#include "CommandApp.h"

namespace Kvl::UiBase {

CommandApp::~CommandApp() = default;

Mavix::Core::EQvmStatus CommandApp::Initialize()
{
    return Mavix::Core::eQvmSuccess;
}

void CommandApp::Terminate() {}

} // namespace Kvl::UiBase
