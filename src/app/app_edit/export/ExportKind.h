#pragma once

namespace Kvl::AppEdit {

// The kind of an export command and of its flyout; the numbers are fixed.
enum ExportKind : int {
    eExportKindModel = 0,
    eExportKindTemplate = 1,
    eExportKindOption = 2, // quick export and advanced in one flyout
    eExportKindImage = 3,
    eExportKindVideo = 4
};

// What the texture panel asks of the maps; the decimation panel applies the
// texture-size face budget only when they are rebaked.
enum class TextureMode : int { Rebake = 0, Original = 1, None = 2 };

} // namespace Kvl::AppEdit
