#pragma once

#include <cstdint>

namespace Kvl::UiBase {

// The state of a cloud project as the dashboard shows it. The numbers are
// stored in the scene cache and cross library boundaries, so they are fixed.
enum ENubeoTaskStatus : std::int32_t {
    ENubeoTaskStatus_None = 0,
    ENubeoTaskStatus_NoSceneData = 1,
    ENubeoTaskStatus_Finished = 2,
    ENubeoTaskStatus_Failed = 3,
    ENubeoTaskStatus_Uploading = 4,
    ENubeoTaskStatus_Downloading = 5,
    ENubeoTaskStatus_CloudProcessing = 6
};

} // namespace Kvl::UiBase
