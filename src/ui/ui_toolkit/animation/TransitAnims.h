#pragma once

#include "kvl_ui_toolkit_export.h"

#include <memory>

class QPixmap;

namespace Kvl::UiToolkit {

class ATransitAnim;
class GraphicsPhotoItem;
class TransitAnimsPrivate;

// The transitions an owner offers; it owns them and deletes each once, with
// itself. Not copyable: two collections never share their transitions.
class KVL_UI_TOOLKIT_EXPORT TransitAnims {
public:
    TransitAnims();
    virtual ~TransitAnims();

    TransitAnims(const TransitAnims&) = delete;
    TransitAnims& operator=(const TransitAnims&) = delete;

    // Takes ownership; null and transitions already held are ignored.
    void AddAnim(ATransitAnim* anim);
    int Count() const;
    // Runs the first transition; false when there is none or it did not start.
    bool Run(QPixmap* picture, GraphicsPhotoItem* item, int durationMs);

private:
    std::unique_ptr<TransitAnimsPrivate> d;
};

} // namespace Kvl::UiToolkit
