#pragma once

#include <ui_base/tooltip/ATooltipObject.h>

#include <QPoint>

namespace Kvl::UiBase {

class TooltipWrapperPrivate;

// A tooltip without host, shown by code at a point (markers drawn in a scene,
// for instance) and fed its text through UpdateTooltipText.
class KVL_UI_BASE_EXPORT TooltipWrapper : public ATooltipObject {
    Q_OBJECT

public:
    enum ETooltipShowUpType {
        eShowUpAutoHide = 0, // hidden again after the auto-hide time
        eShowUpStay = 1      // stays until hidden
    };

    TooltipWrapper(const QString& groupName, QObject* parent);
    ~TooltipWrapper() override;

    void Show(const QPoint& globalPoint, bool setReferencePoint, ETooltipShowUpType type);
    // Hides after the dismiss time.
    void DelayHide();
    void UpdateText(const QString& text);
    int AutoHideTime() const;

    void EventFilterOnHide(QObject* watched) override;

signals:
    void UpdateTooltipText(const QString& text);

private:
    TooltipWrapperPrivate* d_func() const;
};

} // namespace Kvl::UiBase
