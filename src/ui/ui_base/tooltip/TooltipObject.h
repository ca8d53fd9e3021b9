#pragma once

#include <ui_base/tooltip/ATooltipObject.h>

namespace Kvl::UiBase {

class TooltipObjectPrivate;

// A tooltip explaining a host widget: resting the mouse on the host brings it
// up; leaving, pressing or hiding the host takes it down.
class KVL_UI_BASE_EXPORT TooltipObject : public ATooltipObject {
    Q_OBJECT

public:
    TooltipObject(const QString& groupName, QObject* parent);
    ~TooltipObject() override;

    // Ignored for null or the current host; a previous host is released.
    void AttachTo(QWidget* host);
    // The calculator keeps the host as its reference.
    void Detach();
    QWidget* Host() const;
    bool IsMouseInHost() const;

    void SetEnableHoverEvents(bool enable) override;
    bool CanTooltipBeShown() override;
    bool CheckMouseHover() const override;
    void EventFilterOnEnter(QObject* watched) override;
    void EventFilterOnLeave(QObject* watched) override;
    void EventFilterOnMouseMove(QObject* watched, QEvent* event) override;
    void EventFilterOnMouseButtonPress(QObject* watched, QEvent* event) override;
    void EventFilterOnHide(QObject* watched) override;

private:
    TooltipObjectPrivate* d_func() const;
    void OnHostDestroyed();
};

} // namespace Kvl::UiBase
