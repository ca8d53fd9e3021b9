#pragma once

#include <Hwx/vec4.h>

namespace Kvl::UiToolkit::EnvironmentColors {

// The accent colour at the strengths the environment items draw with, each
// read from its style text "rgba(102,174,195,<alpha>%)": faint (10 %), the
// ground plane, the box and the grid; medium (30 %); strong (90 %), the box's
// labels.
Hwx::vec4<float> Faint();
Hwx::vec4<float> Medium();
Hwx::vec4<float> Strong();

} // namespace Kvl::UiToolkit::EnvironmentColors
