#pragma once

#include "kvl_app_service_export.h"

#include <QString>

#include <functional>
#include <memory>

namespace Kvl::Data {
class KvlDocument;
}

namespace Kvl::Services {

// The one status vocabulary of loading, saving, converting and exporting.
// The numbers are fixed: callers compare with them (13 is never produced).
enum DocumentStatus : int {
    VersionNotSupported = 0, // open: the package's version cannot be read
    UpdateRequired = 1,      // open: the package needs a newer program
    LoadProgress = 2,        // open, progress: the fraction read so far
    LoadReady = 3,           // open, progress: the model can be shown; fraction 0
    Loaded = 4,              // open: the model is in the document's scene
    LoadAborted = 5,         // open: the load ended without a model
    LoadFailed = 6,          // open: any other failure
    SaveProgress = 7,        // save, progress: the fraction written so far
    Saved = 8,               // save: written; the pending path became the document's path
    SaveFailed = 9,          // save: any other failure; the pending path was discarded
    SaveNotWritable = 10,    // save: the target cannot be written; the pending path was discarded
    Converted = 11,          // convert: the mesh package was written
    ConversionFailed = 12,   // convert: the conversion failed
    Exported = 14,           // export: the file was written
    ExportFailed = 15,       // export: the export failed
    LoadDamaged = 16         // open: the package is damaged; nothing of it entered the scene
};

// The handler shapes of the document operations. An empty handler is allowed
// and is simply not called.
using DocumentCompletionHandler = std::function<void(std::shared_ptr<Kvl::Data::KvlDocument>, DocumentStatus)>;
using DocumentProgressHandler = std::function<void(std::shared_ptr<Kvl::Data::KvlDocument>, DocumentStatus, float)>;
using DocumentStatusHandler = std::function<void(DocumentStatus)>;
// A conversion's fraction done, 0..1 and never falling, on the converter's
// threads one call at a time.
using ConversionProgressHandler = std::function<void(float)>;

// The enumerator's name ("Loaded"), for log lines; "DocumentStatus(<n>)" for
// a number that is no status.
KVL_APP_SERVICE_EXPORT QString DocumentStatusName(DocumentStatus status);

} // namespace Kvl::Services
