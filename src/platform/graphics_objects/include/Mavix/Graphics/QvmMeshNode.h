#pragma once

#include <Mavix/Graphics/QvmGraphicsNode.h>

#include <functional>
#include <string>

namespace Mavix::Graphics {

// A triangle mesh read from an OBJ, STL or PLY file or Qt resource, drawn in
// the node's colour (or its vertex colours).
class MVX_GRAPHICS_OBJECTS_EXPORT QvmMeshNode : public QvmGraphicsNode {
public:
    static const Hwx::Objects::Intern& InterfaceID();
    static QvmMeshNode* createGraphicsNode();
    static QvmMeshNode* createAndAddGraphicsNode(QvmScene* scene, SceneItemType type);

    const char* ClassName() const override;
    void* GetInterface(const Hwx::Objects::Intern& key) override;

    // Reads the whole file through QFile, so ":/..." resources work; false
    // (the geometry unchanged) for a missing, oversized or unreadable file.
    bool loadFromFileSynchronously(const std::wstring& path);
    // The same on a user-initiated worker, which then calls `done`. The node
    // is held with a reference until `done` has returned, so a node released
    // meanwhile is deleted after the callback, on the worker.
    void loadFromFile(const std::wstring& path, std::function<void(QvmMeshNode*, bool ok)> done);

protected:
    QvmMeshNode();
    ~QvmMeshNode() override;
};

} // namespace Mavix::Graphics
