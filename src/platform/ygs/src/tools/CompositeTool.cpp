#include "CompositeTool.h"

#include "YgsLog.h"

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>

namespace Mavix::Graphics {

CompositeTool::CompositeTool(QvmScene* scene) : ToolBase(EQvmToolKind::Composite, scene) {}

CompositeTool::~CompositeTool()
{
    waitForIdle();
}

void CompositeTool::addTool(ITool* subTool)
{
    if (subTool == nullptr)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tools.emplace_back(subTool);
}

size_t CompositeTool::toolCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_tools.size();
}

int32_t CompositeTool::onStart()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const std::unique_ptr<ITool>& tool : m_tools) {
        if (dynamic_cast<IWorkingCopyUser*>(tool.get()) == nullptr) {
            YgsLog(Core::eLogError, L"composite tool: a sub-tool cannot work on a copy; refused");
            return eOpNotSupported;
        }
    }
    // Nested in another composite, this one works on its parent's copy.
    // Otherwise the copy is made when a sub-tool first asks for it: tools
    // that only read, such as an export, then read the model in place.
    std::shared_ptr<IO::ModelData> copy = insideComposite() ? workingData() : nullptr;
    if (insideComposite() ? !copy : !hasMainModel()) {
        YgsLog(Core::eLogError, L"composite tool: the scene has no main model");
        return eOpInvalidInput;
    }
    m_slot = std::make_shared<std::shared_ptr<IO::ModelData>>(std::move(copy));
    // The outermost composite's copy goes nowhere after its last sub-tool,
    // which may therefore take it over; a nested one hands it back up.
    const bool lastMayConsume = !insideComposite();
    for (const std::unique_ptr<ITool>& tool : m_tools) {
        auto* user = dynamic_cast<IWorkingCopyUser*>(tool.get());
        user->useWorkingCopy(m_slot);
        user->mayConsumeWorkingCopy(lastMayConsume && tool == m_tools.back());
    }
    return eOpSuccess;
}

bool CompositeTool::hasMainModel() const
{
    if (scene() == nullptr)
        return false;
    Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> node = scene()->getMainModelInternal();
    return dynamic_cast<QvmModel*>(node.get()) != nullptr;
}

int32_t CompositeTool::doWork()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const size_t count = m_tools.size();
    for (size_t i = 0; i < count; ++i) {
        ITool* tool = m_tools[i].get();
        reportProgress(int(100 * i / count));
        tool->Asyn(false); // the sub-tools run one after another on this thread
        const int32_t status = tool->Execute(selectionSet());
        if (status != eOpSuccess)
            return status;
    }
    return eOpSuccess;
}

int32_t CompositeTool::onEnd()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (insideComposite() && m_slot)
        commitWorkingData(*m_slot);
    for (const std::unique_ptr<ITool>& tool : m_tools) {
        auto* user = dynamic_cast<IWorkingCopyUser*>(tool.get());
        user->useWorkingCopy(nullptr);
        user->mayConsumeWorkingCopy(false);
    }
    m_slot.reset();
    return eOpSuccess;
}

} // namespace Mavix::Graphics
