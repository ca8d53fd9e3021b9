/*
 * Guards the configuration defaults in two stages. Types, and one value, are checked by
 * static_assert, so a wrong change stops the build, while texts are checked when the tests run.
 * The colour defaults go through the real converters, which ties the keys to the formats
 * Conversion accepts.
 */
#include <common_util/ConfigKeys.h>
#include <common_util/Conversion.h>

#include <gtest/gtest.h>

#include <type_traits>

namespace Kvl::Utilities {
namespace {

// Callers read these defaults through typed getters; the types are part of the contract.
static_assert(std::is_same_v<decltype(CFG_ELEM_MESH_CANVAS_TOOL_BUTTON_DEFAULT), const Qt::MouseButton>);
// decltype gives the declared type, const included, so even a change from double to float is
// caught.
static_assert(std::is_same_v<decltype(CFG_ELEM_MIN_FPS_DEFAULT_VALUE), const double>);
static_assert(std::is_same_v<decltype(CFG_ELEM_BRUSH_SELECTION_MAX_RINGS_DEFAULT_VALUE), const int>);
static_assert(std::is_same_v<decltype(CFG_ELEM_EXPORT_MODEL_UI_IS_CONSOLIDATED_DEFAULT_VALUE), const bool>);
static_assert(CFG_ELEM_MESH_CANVAS_TOOL_BUTTON_DEFAULT == Qt::LeftButton);

// Every colour default must be readable by the converters the readers use.
TEST(ConfigKeysTest, ColourDefaultsAreValidColourTexts)
{
    // This list is kept by hand; a new colour default is checked once it is added here.
    const QString colourDefaults[] = {
        CFG_ELEM_MESH_CANVAS_SELECTION_POLYGON_FILL_COLOR_DEFAULT_VALUE,
        CFG_ELEM_MESH_CANVAS_SELECTION_POLYGON_BORDER_COLOR_DEFAULT_VALUE,
        CFG_ELEM_MESH_SOLID_MATERIAL_COLOR_DEFAULT_VALUE,
        CFG_ELEM_MESH_CANVAS_PIVOT_WIDGET_CORE_COLOR_DEFAULT_VALUE,
        CFG_ELEM_MESH_CANVAS_PIVOT_WIDGET_SEAM_COLOR_DEFAULT_VALUE,
        CFG_ELEM_MESH_CANVAS_DEFECT_HILITE_COLOR_DEFAULT_VALUE,
    };
    for (const QString& text : colourDefaults) {
        bool ok = false;
        Conversion::ToColor4(text, &ok);
        EXPECT_TRUE(ok) << text.toStdString();
        // Both converters are asked because they differ in strictness: ToQColor takes some texts
        // that ToColor4 rejects.
        EXPECT_TRUE(Conversion::ToQColor(text).isValid()) << text.toStdString();
    }
}

TEST(ConfigKeysTest, IrregularNamesCarryTheirTexts)
{
    EXPECT_EQ(CFG_ELEM_MAX_TEXTURE_SIZE_VALUE, QStringLiteral("AUTO"));
    EXPECT_EQ(CFG_ELEM_EXPORT_MODEL_UI_IS_CONSOLIDATED_NAME, QStringLiteral("exportmodeluiisconsolidated"));
    EXPECT_TRUE(CFG_ELEM_UPDATE_INFO_PATH_DEFAULT_VALUE.isEmpty());
    EXPECT_EQ(GLOBAL_CFG_FILE, QStringLiteral("kelvra.cfg"));
    EXPECT_EQ(DEFAULT_APP_CFG_FILE, QStringLiteral("kelvra_app.cfg"));
}

} // namespace
} // namespace Kvl::Utilities
