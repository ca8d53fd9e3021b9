#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Graphics/ITool.h>

#include <cstdint>

namespace Mavix::Graphics {

// Reshapes the main model by brush strokes made in a viewport (positions in
// view pixels, top-left origin). Strokes stay pending, shown on the model,
// until they are committed (one undo step) or discarded (the model as it
// was). Main thread only; the ITool run protocol is not used.
class MVX_YGS_EXPORT IBrushOperationTool : public ITool {
public:
    ~IBrushOperationTool() override;
    virtual void activate() = 0;
    virtual void deactivate() = 0; // discards nothing: commit or discard first
    virtual void strokeBegin(float x, float y) = 0;
    virtual void applyBrush(float x, float y) = 0;
    virtual void strokeEnd(float x, float y) = 0;
    virtual void hover(float x, float y) = 0;
    // The brush radius in hundredths of the model's size.
    virtual float brushSize() const = 0;
    virtual void setBrushSize(float size) = 0;
    virtual float strength() const = 0;
    virtual void setStrength(float strength) = 0;
    virtual void setPush(bool push) = 0;
    virtual bool hasPendingStrokes() const = 0;
    // False, with the model as it was, when nothing could be kept.
    virtual bool commitStrokes() = 0;
    virtual void discardStrokes() = 0;
};

// The brush's kind, rounds and tip.
class MVX_YGS_EXPORT IBrushOperationToolUV {
public:
    virtual ~IBrushOperationToolUV();
    virtual void setBrushTip(int32_t tip) = 0;   // 0 flat, 5 rounded
    virtual void setBrushType(int32_t type) = 0; // 1 smooth, 2 sculpt
    virtual void setIterations(int32_t iterations) = 0;
};

} // namespace Mavix::Graphics
