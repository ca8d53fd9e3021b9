/*
 * Holds guarded pointers to transitions in the order they were added. An entry deleted elsewhere
 * turns null but stays in the list, so counting and running skip it, and deleting it does nothing.
 */
#include "TransitAnims.h"

#include <ui_toolkit/animation/ATransitAnim.h>

#include <QList>
#include <QPointer>

namespace Kvl::UiToolkit {

class TransitAnimsPrivate {
public:
    // Guarded, so that a transition someone else deleted is not deleted again.
    QList<QPointer<ATransitAnim>> anims;
};

TransitAnims::TransitAnims() : d(std::make_unique<TransitAnimsPrivate>()) {}

TransitAnims::~TransitAnims()
{
    for (const QPointer<ATransitAnim>& anim : d->anims) {
        delete anim.data();
    }
}

void TransitAnims::AddAnim(ATransitAnim* anim)
{
    if (!anim || d->anims.contains(anim)) {
        return;
    }
    d->anims.append(anim);
}

int TransitAnims::Count() const
{
    int count = 0;
    for (const QPointer<ATransitAnim>& anim : d->anims) {
        count += anim ? 1 : 0;
    }
    return count;
}

bool TransitAnims::Run(QPixmap* picture, GraphicsPhotoItem* item, int durationMs)
{
    for (const QPointer<ATransitAnim>& anim : d->anims) {
        if (anim) {
            // The first live transition decides the result: if it returns false, no later one is
            // tried.
            return anim->Run(picture, item, durationMs);
        }
    }
    return false;
}

} // namespace Kvl::UiToolkit
