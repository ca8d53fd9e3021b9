#pragma once

#include <mvx_ygs_export.h>

#include <Hwx/Graphics/ASceneContainer.h>
#include <Hwx/Graphics/QVMRenderNode.h>
#include <Hwx/Objects/AutoPtr.h>
#include <Hwx/Objects/HeapOperators.h>
#include <Hwx/Objects/SBox3.h>
#include <Mavix/Core/Broadcaster.h>
#include <Mavix/Graphics/EnumsAndTypes.h>
#include <Mavix/Graphics/IScene.h>
#include <Mavix/Graphics/SceneCallback.h>
#include <Mavix/Graphics/SceneModifiedProtocol.h>
#include <Mavix/IO/EPackageCheck.h>
#include <Mavix/IO/MeshStatus.h>
#include <Mavix/Objects/IQVMNode.h>
#include <Mavix/Objects/Matrix4.h>
#include <Mavix/Objects/Vector3.h>

#include <memory>
#include <string>
#include <vector>

namespace Mavix::Graphics {

class QvmScenePrivate;
class QvmModel;
class ISceneNode;
class UndoManager;
class IDefectManager;

// A counted 3D scene: the main model and further items by type, loading and
// writing of mesh packages, the UCS and the dirty flag. A new scene has a
// count of 0; its creator adds the reference. Thread-safe.
class MVX_YGS_EXPORT QvmScene : public IScene,
                                public Hwx::Graphics::ASceneContainer,
                                public Core::Broadcaster<SceneModifiedProtocol>,
                                public Hwx::Objects::HeapOperators {
public:
    QvmScene();
    ~QvmScene() override;

    // Models.
    Objects::IQVMNode* getMainModel() const; // null while there is none
    Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> getMainModelInternal() const;
    Objects::IQVMNode* getModelById(int modelId) const; // any eSceneItemModel item; null when none has the id
    bool isReady() const;                               // a main model and no load or write running

    // Loading and writing. Both return at once and report on an eQoSUserInitiated
    // worker. Load: eMeshProgress (0..0.8), eMeshReadyToShow once the geometry is
    // in, eMeshProgress (0.8..1) while textures decode, then exactly one of
    // eMeshLoaded (with the model id), eMeshVersionNotSupported,
    // eMeshUpdateRequired, eMeshLoadFailed, eMeshAborted, eMeshOutOfMemory, or eMeshCorrupted for a damaged package
    // (never with eAsItIs, which judges only what the load needs).
    void loadModel(SceneCallback callback, const std::wstring& path,
                   IO::EPackageCheck check = IO::EPackageCheck::eJudgeDamage);
    // Write: eMeshProgress and eMeshWriteProgress, then exactly one of
    // eMeshSaved, eMeshTargetNotWritable, eMeshWriteFailed, eMeshOutOfMemory.
    // Returns false, and still reports eMeshWriteFailed once, when there is no
    // main model or a write is already running.
    bool writeMainModel(SceneCallback callback, const std::wstring& target, std::shared_ptr<std::wstring> thumbnailPng);
    // The same write on the calling thread; returns the final code.
    Mavix::IO::MeshStatus writeMainModelSynchronously(const std::wstring& target,
                                                      std::shared_ptr<std::wstring> thumbnailPng);
    // clearScene(eSceneItemModel), ending a running load with eMeshAborted.
    void unloadAllModels();
    void clearScene(SceneItemType type); // removes and releases every item of the type

    // Items. An eSceneItemModel node becomes the main model when the scene has none.
    bool addSceneItem(Hwx::Graphics::ARenderNode* node, SceneItemType type);
    bool removeSceneItem(Hwx::Graphics::ARenderNode* node, SceneItemType type);
    // Adds every render node of a scene-graph node; false when one was refused.
    bool addGraphicsNode(ISceneNode* node, SceneItemType type);
    std::vector<Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode>> items(SceneItemType type) const;

    // Frame and bounds.
    Objects::Vector3<float> getUCSUp() const;
    Objects::Vector3<float> getUCSFront() const;
    void setUCS(const Objects::Vector3<float>& up, const Objects::Vector3<float>& front); // up first
    // World to UCS: x = front x up, y = -front, z = up, origin at the main
    // model's bounding-box centre.
    Objects::Matrix4<float> getWCSToUCSMatrix() const;
    // World bounds of every visible eSceneItemModel and eSceneItemDisplayAid
    // item; the unit box at the origin for an empty scene.
    Hwx::Objects::SBox3 getBounds() const;
    Hwx::Objects::SBox3 getBoundsInUCS() const; // the main model's bounds in the UCS

    // State.
    bool isDirty() const;
    void setDirty(bool dirty);       // any thread; false marks the undo history's saved place
    void notifyObservers();          // modelModified (with a main model), then sceneModified
    UndoManager* undoManager();      // never null; one per scene, cleared on load and unload
    IDefectManager* defectManager(); // never null; one per scene

    // ASceneContainer: a node destroyed while listed here.
    void detachNode(Hwx::Graphics::ARenderNode* node) override;

    // Broadcast helpers for the model and the tools, which change the scene's
    // content from outside.
    void announceToBeModified();
    void announceModelModified(Hwx::Graphics::QVMRenderNode* model);
    void announceSceneModified();

private:
    friend class QvmScenePrivate;
    std::unique_ptr<QvmScenePrivate> d;
};

} // namespace Mavix::Graphics
