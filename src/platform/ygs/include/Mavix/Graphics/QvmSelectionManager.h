#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Core/Broadcaster.h>
#include <Mavix/Graphics/ISelectionManager.h>
#include <Mavix/Graphics/SelectionIsolationProtocol.h>

#include <cstdint>
#include <memory>

namespace Mavix::Graphics {

class QvmScene;
class QvmSelectionManagerPrivate;

// The selection manager of one viewport. Internally locked, so it may be used
// from any thread; observers registered synchronously are called on the
// changing thread. Each operation that changes the selection broadcasts
// selectionModified once, one that changes the isolation isolationModified
// once; applyToolSelection collects and finishSelectionChange broadcasts.
class MVX_YGS_EXPORT QvmSelectionManager : public ISelectionManager,
                                           public Core::Broadcaster<SelectionIsolationProtocol> {
public:
    QvmSelectionManager();
    ~QvmSelectionManager() override;

    // Not owned. A change of scene clears the selection and the isolation,
    // broadcasting for what was on.
    void setScene(QvmScene* scene);
    QvmScene* scene() const;

    // ISelectionManager
    bool hasSelection() const override;
    void clearSelection() override;
    void invertSelection() override;
    bool applyToolSelection(ISelectionTool* tool) override;
    void finishSelectionChange() override;
    void isolateSelection() override;
    bool isIsolated() const override;
    void endIsolation() override;
    void setAdditiveMode(bool on) override;
    bool isAdditiveMode() const override;
    void setSubtractiveMode(bool on) override;
    bool isSubtractiveMode() const override;
    Hwx::Objects::AutoPtr<QvmSelectionSet> getSelectionSet() const override;
    void setHighlightColor(const Objects::Color4& color) override;
    void refresh() override;

    // For the renderer and the picking: the faces still shown while isolated
    // (null when not isolated), the tint of selected faces, and a counter that
    // grows on every change of selection, isolation or highlight colour.
    Hwx::Objects::AutoPtr<QvmSelectionSet> getIsolationSet() const;
    Objects::Color4 highlightColor() const;
    uint64_t changeCount() const;

    // Replaces the selection with `selection` (null or empty clears it) and
    // broadcasts once when that changed anything; for tools that compute a
    // selection themselves.
    void setSelection(Hwx::Objects::AutoPtr<QvmSelectionSet> selection);

private:
    std::unique_ptr<QvmSelectionManagerPrivate> d;
};

} // namespace Mavix::Graphics
