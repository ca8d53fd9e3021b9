#pragma once

// The gimbal command of the mesh view, found by its id, and the gimbal it shows.
#include "GimbalTestSupport.h"

#include <ui_toolkit/commands/navigation/NavGimbalCommand.h>

namespace Kvl::UiToolkit::GimbalTest {

class GimbalCommandFixture : public GimbalFixture {
protected:
    NavGimbalCommand* command() const
    {
        return qobject_cast<NavGimbalCommand*>(controller->findCommand(NavGimbalCommand::className()));
    }
    NavGimbalWidget* gimbal() const { return command() ? command()->gimbal() : nullptr; }
};

} // namespace Kvl::UiToolkit::GimbalTest
