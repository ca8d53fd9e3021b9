#pragma once

#include <ui_base/tooltip/ATooltipObjectPrivate.h>

#include <QMetaObject>

namespace Kvl::UiBase {

class KVL_UI_BASE_EXPORT TooltipObjectPrivate : public ATooltipObjectPrivate {
public:
    // Guarded: a host may be deleted while its tooltip is up.
    QPointer<QWidget> host;
    QMetaObject::Connection hostDestroyed;
    bool mouseInHost = false;
};

} // namespace Kvl::UiBase
