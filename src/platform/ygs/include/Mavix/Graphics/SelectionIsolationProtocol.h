#pragma once

#include <mvx_ygs_export.h>

namespace Mavix::Graphics {

class QvmSelectionManager;

// What a selection manager tells its observers. The bodies are empty, so an
// observer overrides only what it needs.
class MVX_YGS_EXPORT SelectionIsolationProtocol {
public:
    virtual ~SelectionIsolationProtocol();
    virtual void selectionModified(QvmSelectionManager* manager, bool hasSelection);
    virtual void isolationModified(QvmSelectionManager* manager, bool isolated);
};

} // namespace Mavix::Graphics
