#pragma once

#include "tools/ToolBase.h"

#include <Mavix/Graphics/ICompositeTool.h>

#include <memory>
#include <mutex>
#include <vector>

namespace Mavix::Graphics {

// Runs its sub-tools in the order added on one copy of the main model, made
// when the first of them asks for it; the scene is never changed. The first failing
// status stops the run and is returned.
class CompositeTool final : public ToolBase<ICompositeTool> {
public:
    explicit CompositeTool(QvmScene* scene);
    ~CompositeTool() override;

    void addTool(ITool* subTool) override;
    size_t toolCount() const;

protected:
    int32_t onStart() override;
    int32_t doWork() override;
    int32_t onEnd() override;

private:
    std::vector<std::unique_ptr<ITool>> takeSnapshotOfTools() const;
    bool hasMainModel() const;

    mutable std::mutex m_mutex;
    std::vector<std::unique_ptr<ITool>> m_tools;
    std::shared_ptr<std::shared_ptr<IO::ModelData>> m_slot;
};

} // namespace Mavix::Graphics
