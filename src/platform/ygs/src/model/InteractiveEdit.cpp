/*
 * Counts the edits under way on a shared holder and, when the last one ends, starts the work they
 * held back.
 */
#include "InteractiveEdit.h"

#include "model/ModelHolder.h"
#include "pick/RayScene.h"
#include "render/DerivedGeometry.h"

namespace Mavix::Graphics {

InteractiveEdit::InteractiveEdit(std::shared_ptr<ModelHolder> holder) : m_holder(std::move(holder))
{
    if (m_holder)
        m_holder->interactiveEdits.fetch_add(1);
}

InteractiveEdit::~InteractiveEdit()
{
    // fetch_sub returns the earlier count, so 1 means this was the last.
    if (!m_holder || m_holder->interactiveEdits.fetch_sub(1) != 1)
        return;
    (void)AcquireRaySceneWithoutWaiting(m_holder);
    AnnounceDerivedGeometryReady();
}

} // namespace Mavix::Graphics
