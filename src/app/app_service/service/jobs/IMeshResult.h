#pragma once

#include "kvl_app_service_export.h"

#include <QString>

namespace Kvl::Services {

// A task that ends with a mesh on this machine, as the one end of the mesh
// jobs reads it: once, on the GUI thread, when the task manager announces
// the task finished. The observer beside the main window says the note, if
// any, and opens the mesh in the editor; a job reports its mesh only there.
class KVL_APP_SERVICE_EXPORT IMeshResult {
public:
    virtual ~IMeshResult();
    // The finished mesh's path; empty after a failure or a cancel.
    virtual QString MeshPath() const = 0;
    // Said to the user before the mesh opens; an empty title says nothing.
    virtual QString MeshNoteTitle() const;
    virtual QString MeshNoteText() const;
};

} // namespace Kvl::Services
