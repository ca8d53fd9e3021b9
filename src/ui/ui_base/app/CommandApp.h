#pragma once

#include "kvl_ui_base_export.h"

#include <ui_base/IApp.h>

#include <QString>

namespace Kvl::UiBase {

// An app that only contributes commands: it needs no set-up of its own, so
// initialising always succeeds and terminating has nothing to undo.
class KVL_UI_BASE_EXPORT CommandApp : public IApp {
public:
    ~CommandApp() override;

    // The name the app shows to the user, e.g. in a menu listing the apps.
    virtual QString appDisplayName() const = 0;

protected:
    CommandApp() = default;

    Mavix::Core::EQvmStatus Initialize() override;
    void Terminate() override;
};

} // namespace Kvl::UiBase
