#pragma once

#include "kvl_ui_base_export.h"

#include <ui_base/app/IVCApp.h>

namespace Kvl::UiBase {

class BaseViewController;

// An app shown on a tab of its own, with a view controller that the derived app
// makes and this base deletes with the app. Initialize and createCommands stay
// for the derived app to give.
class KVL_UI_BASE_EXPORT TabbedApp : public IVCApp {
public:
    TabbedApp();
    ~TabbedApp() override;

    TabbedApp(const TabbedApp&) = delete;
    TabbedApp& operator=(const TabbedApp&) = delete;

    // Null until the derived app sets it.
    BaseViewController* getVC() const override;

    // Prepares the tab's content; true by default (nothing to prepare).
    virtual bool Init();
    // Brings the tab's content up to date; false by default (nothing changed).
    virtual bool Update();
    // Returns the tab's content to its first state; nothing by default.
    virtual void Reset();

protected:
    // Owned by the app from then on; a controller set before is deleted first.
    // Setting the same controller again changes nothing.
    void setVC(BaseViewController* controller);

private:
    // Owned; deleted through its virtual destructor with the app.
    BaseViewController* m_viewController = nullptr;
};

} // namespace Kvl::UiBase
