#pragma once

namespace Kvl {

// Registers the program's own resources (main.qrc: its style sheet, window
// icon, welcome pictures and sample thumbnails). They are compiled into the
// program's static library, from which the linker takes only what something
// refers to; this call is that reference. Any number of calls register once.
void RegisterMainResources();

} // namespace Kvl
