#pragma once

#include <mvx_ygs_export.h>

#include <Hwx/Objects/ARefCounted.h>
#include <Mavix/Objects/Vector3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Hwx::Graphics {
class ARenderNode;
}

namespace Mavix::Graphics {

class QvmSelectionSetPrivate;

// An immutable, counted snapshot of selected faces per model. It holds a
// reference on each of its models, so it stays valid while it is held, even
// after the selection or the scene has changed. Thread-safe.
class MVX_YGS_EXPORT QvmSelectionSet : public Hwx::Objects::ARefCounted {
public:
    // Face indices per model; they are sorted and made unique here, and
    // models without faces are left out.
    explicit QvmSelectionSet(std::map<const Hwx::Graphics::ARenderNode*, std::vector<uint32_t>> facesByModel);
    ~QvmSelectionSet() override;

    size_t getFaceCount() const; // over every model
    bool isEmpty() const;
    std::vector<const Hwx::Graphics::ARenderNode*> models() const;
    bool contains(const Hwx::Graphics::ARenderNode* model) const;
    // Sorted face indices; empty for a model that is not in the set.
    const std::vector<uint32_t>& faces(const Hwx::Graphics::ARenderNode* model) const;
    // The vertices of the selected faces, each once, in model coordinates.
    // Computed on first use and cached until finish(true).
    std::map<const Hwx::Graphics::ARenderNode*, std::vector<Objects::Vector3<float>>> getPointList() const;
    // The vertices of the selected faces that lie on a mesh boundary, sorted.
    std::vector<uint32_t> boundaryVertices(const Hwx::Graphics::ARenderNode* model) const;
    // The edge count of each opening of the mesh that the selected faces touch.
    std::vector<size_t> holeSizes(const Hwx::Graphics::ARenderNode* model) const;
    void finish(bool done); // true drops the cached point lists

    QvmSelectionSet(const QvmSelectionSet&) = delete;
    QvmSelectionSet& operator=(const QvmSelectionSet&) = delete;

private:
    std::unique_ptr<QvmSelectionSetPrivate> d;
};

} // namespace Mavix::Graphics
