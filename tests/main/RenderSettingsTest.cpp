#include <gtest/gtest.h>

#include <RenderSettings.h>

namespace {

struct TextureSizeCase {
    const char* text;
    int size; // 0: the graphics system chooses
};

class FixedTextureSizeTest : public ::testing::TestWithParam<TextureSizeCase> {};

TEST_P(FixedTextureSizeTest, OnlyAPositiveWholeNumberFixesTheSize)
{
    EXPECT_EQ(Kvl::FixedMaxTextureSize(QString::fromUtf8(GetParam().text)), GetParam().size);
}

const TextureSizeCase kSizes[] = {{"AUTO", 0},   {"0", 0},     {"-512", 0}, {"2048", 2048}, {" 4096 ", 4096},
                                  {"2048px", 0}, {"0x800", 0}, {"", 0},     {"1e3", 0},     {"99999999999", 0}};

INSTANTIATE_TEST_SUITE_P(Texts, FixedTextureSizeTest, ::testing::ValuesIn(kSizes));

} // namespace

#include "MainTestServices.h"

#include <Mavix/Graphics/IGraphicsSettings.h>
#include <app_service/service/ApplicationService.h>

namespace {

// Keeps what the program sets.
class RecordingSettings : public Mavix::Graphics::IGraphicsSettings {
public:
    void setContinuousRendering(bool) override {}
    void set3DWidgetColor(const Mavix::Objects::Color4& color) override { widgetColor = color; }
    void setWidgetEffects(bool on) override { effects = on; }
    void setMaxBrushSelectionRings(int count) override { rings = count; }
    void setSelectionPolygonFillColor(const Mavix::Objects::Color4& color) override { fill = color; }
    void setMinFrameRate(float fps) override { minFps = fps; }
    void setFixedMaxTextureSize(bool enabled, int size) override
    {
        textureFixed = enabled;
        textureSize = enabled ? size : 0;
    }
    bool interactiveCameraOperations() const override { return true; }
    int maxBrushSize() const override { return 0; }
    void setBrushCursorColor(const Mavix::Objects::Color4&) override {}
    void setBrushCursorWidth(float) override {}

    Mavix::Objects::Color4 widgetColor;
    Mavix::Objects::Color4 fill;
    bool effects = false;
    int rings = 0;
    float minFps = 0;
    bool textureFixed = true;
    int textureSize = -1;
};

// The test configuration fixes the texture size and the frame rate and leaves
// the rest to the defaults.
TEST(RenderSettings, TheConfiguredValuesAndTheDefaultsReachTheGraphicsSystem)
{
    RecordingSettings settings;
    Kvl::ApplyRenderSettings(Kvl::Services::ApplicationService::GetInstance().GetConfigManager(), settings);
    EXPECT_TRUE(settings.effects);
    EXPECT_EQ(settings.rings, 50);
    EXPECT_FLOAT_EQ(settings.minFps, 24.0f);
    EXPECT_TRUE(settings.textureFixed);
    EXPECT_EQ(settings.textureSize, 2048);
    const Mavix::Objects::Color4 expectedFill{149 / 255.0f, 196 / 255.0f, 228 / 255.0f, 180 / 255.0f};
    EXPECT_NEAR(settings.fill.r, expectedFill.r, 1e-4);
    EXPECT_NEAR(settings.fill.a, expectedFill.a, 1e-4);
    EXPECT_GT(settings.widgetColor.a, 0.0f);
}

} // namespace
