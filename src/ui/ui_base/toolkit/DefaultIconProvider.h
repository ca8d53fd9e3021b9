#pragma once

#include "kvl_ui_base_export.h"

#include <ui_base/toolkit/IIconProvider.h>

#include <QPixmap>

namespace Kvl::UiBase {

// Builds two-state icons from the application's image resources under
// ":/resources/images/". A name without the type's extension is looked up as
// "<name>_normal" and "<name>_active"; a name with it is used as it is. The
// target object gets the dynamic properties "icon_type",
// "icon_normal_resource" and, when there is an active image,
// "icon_active_resource", from which UpdateIconSize rebuilds the icon.
//
// The one-argument CreateIcon takes the drawings "<name>_normal.svg" and
// "<name>_active.svg" where they exist, as a scalable icon that is drawn
// anew at each size and pixel ratio, and the PNG images otherwise. A name
// that resolves to nothing gives an empty icon and one warning.
class KVL_UI_BASE_EXPORT DefaultIconProvider : public IIconProvider {
public:
    static const QString ResourcePrefix;

    DefaultIconProvider() = default;
    ~DefaultIconProvider() override = default;

    QIcon CreateIcon(const QString& name, QObject* target, EIconType type, const QSize& size) override;
    QIcon CreateIcon(const QString& name) override;
    void UpdateIconSize(QAction* action, const QSize& size) override;
    // A scalable icon is handed back as it is.
    QIcon UpdateIconSize(const QIcon& icon, const QSize& size) override;

    // The resource path of the name in a state (QIcon::Normal or QIcon::Active); empty
    // when a looked-up file does not exist.
    static QString ResolvePath(const QString& name, int state, EIconType type, const QString& prefix = ResourcePrefix);
    // The SVG file rendered at size, or at its own size for (-1, -1); an
    // unreadable file gives a transparent image.
    static QPixmap RenderSvg(const QString& path, const QSize& size);

private:
    Q_DISABLE_COPY(DefaultIconProvider)
};

} // namespace Kvl::UiBase
