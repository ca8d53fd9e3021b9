#pragma once

#include "kvl_ui_base_export.h"

#include <ui_base/IApp.h>

namespace Kvl::UiBase {

class BaseViewController;

// An app that brings a view controller of its own.
class KVL_UI_BASE_EXPORT IVCApp : public IApp {
public:
    IVCApp() = default;
    // Nothing to copy.
    IVCApp(const IVCApp&) : IApp() {}
    IVCApp& operator=(const IVCApp&) { return *this; }
    ~IVCApp() override;

    // The app's controller; not handed over.
    virtual BaseViewController* getVC() const = 0;
};

} // namespace Kvl::UiBase
