#pragma once

#include "tools/ToolBase.h"

#include <Mavix/Graphics/IDecimationTool.h>

namespace Mavix::Graphics {

// Reduces the face count of the model, or inside a composite tool of the
// composite's copy, which the following sub-tools then see.
class DecimationTool final : public ToolBase<IDecimationTool> {
public:
    explicit DecimationTool(QvmScene* scene);
    ~DecimationTool() override;

    void setPreserveBoundaries(bool preserve) override { m_preserveBoundaries = preserve; }
    void setReduction(float fraction) override { m_reduction = fraction; }
    void setKeepTextures(bool keep) override { m_keepTextures = keep; }

protected:
    int32_t onStart() override;
    int32_t doWork() override;

private:
    float m_reduction = 0.0f;
    bool m_preserveBoundaries = false;
    bool m_keepTextures = true;
};

} // namespace Mavix::Graphics
