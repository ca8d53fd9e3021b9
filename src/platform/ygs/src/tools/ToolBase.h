#pragma once

// The common base of every tool of the graphics system.
//
// A tool derives from ToolBase<Interface>, where Interface is its public tool
// interface (IExportTool, IDecimationTool, ...), and implements doWork() and,
// when needed, onStart() and onEnd():
//
//     class MeshExportTool final : public ToolBase<IExportTool> {
//     public:
//         explicit MeshExportTool(QvmScene* scene) : ToolBase(EQvmToolKind::MeshExport, scene) {}
//         ~MeshExportTool() override { waitForIdle(); }   // see "Destruction" below
//         ...setters...
//     protected:
//         int32_t onStart() override;   // check the settings; eOpInvalidInput when unusable
//         int32_t doWork() override;    // the work; runs on the caller or on eQoSBackground
//     };
//
// The run protocol (ITool), fixed here so that every tool behaves alike:
//  - StartOperation() calls onStart() and stores its status.
//  - DoOperation() refuses (returns the Start status) when Start failed, and
//    eOpBusy while an asynchronous run is still on. Synchronous (the default):
//    calls doWork() on the calling thread and returns its status. Asynchronous
//    (Asyn(true)): queues doWork() on eQoSBackground and returns eOpRunning at
//    once; OperationStatus() stays eOpRunning until the work ends.
//  - EndOperation() first waits for a running asynchronous run, then calls
//    onEnd() when the work succeeded; it returns the final status.
//  - Execute(set) is setSelectionSet(set), then Start, Do and End. In
//    asynchronous mode Do and End run together on eQoSBackground and Execute
//    returns eOpRunning; OperationStatus() then gives the final status.
//  - std::bad_alloc thrown by a hook becomes eOpOutOfMemory, any other
//    exception eOpFailed (logged); nothing escapes a tool.
//  - Reactors registered with the tools controller hear {eOpPhaseRunning, p}
//    through reportProgress(p) while the work runs and {eOpPhaseFinished, 100}
//    when it has ended,
//    on the thread running the tool.
//
// Model data ("working copy"):
//  - workingData() is the data a mesh tool reads. Inside a composite tool it is
//    the composite's copy of the main model, made when the first sub-tool
//    asks for it and shared by all of its sub-tools in turn; exports therefore
//    never change the scene. Outside a composite it is a copy of the scene's main
//    model, taken under the model's read lock on first use in a run.
//    Either way the copy carries the model's current placement: `transform`
//    is the world matrix (model to world, column vectors), `unit`,
//    `surveyPoints`, and `ucsUp`/`ucsFront` are the scene's UCS.
//    Null when the scene has no main model: return eOpInvalidInput then.
//  - readSourceInPlace(read) spares a tool that only reads the copy: while no
//    copy has been made (outside a composite, or in one whose sub-tools have
//    asked for none yet) it calls read with the scene's main model as it
//    stands, under the model's read lock, and that placement; false otherwise.
//  - commitWorkingData(edited) hands an edited copy back. Inside a composite it
//    becomes the copy the following sub-tools see (a decimation before an
//    export). Outside it is swapped into the scene's main model under the
//    write lock, with sceneToBeModified / modelModified broadcasts and the
//    dirty flag set. A tool that changed nothing does not commit.
//
// Destruction: a tool that runs asynchronously must call waitForIdle() first
// thing in its own destructor, so that the worker never runs doWork() on a
// half-destroyed object. The base destructor waits too, but by then the
// derived members are gone. Tools may be deleted directly or through
// IToolsController::releaseTool; the destructor unregisters the tool.

#include <mvx_ygs_export.h>

#include <Mavix/Graphics/ITool.h>
#include <Mavix/IO/ModelData.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace Mavix::Graphics {

class QvmScene;
class QvmModel;
class ToolRunnerPrivate;

// Implemented by every ToolBase: lets a composite tool hand its working copy
// to a sub-tool it only knows as ITool (found by dynamic_cast).
class IWorkingCopyUser {
public:
    virtual ~IWorkingCopyUser() = default;
    // The shared slot that holds the composite's copy; null detaches the tool
    // from a composite again.
    virtual void useWorkingCopy(std::shared_ptr<std::shared_ptr<IO::ModelData>> slot) = 0;
    // Whether the tool is the copy's last user, and may take it over instead
    // of copying it again (the last sub-tool of an outermost composite).
    virtual void mayConsumeWorkingCopy(bool allowed) = 0;
};

// The non-template state and protocol behind ToolBase; one per tool.
class MVX_YGS_EXPORT ToolRunner {
public:
    ToolRunner(ITool* tool, EQvmToolKind kind, QvmScene* scene);
    ~ToolRunner();
    ToolRunner(const ToolRunner&) = delete;
    ToolRunner& operator=(const ToolRunner&) = delete;

    struct Hooks {
        std::function<int32_t()> start;
        std::function<int32_t()> work;
        std::function<int32_t()> end;
    };

    EQvmToolKind kind() const;
    void setAsynchronous(bool asynchronous);
    bool isAsynchronous() const;
    int32_t start(const Hooks& hooks);
    int32_t run(const Hooks& hooks);
    int32_t end(const Hooks& hooks);
    int32_t execute(const Hooks& hooks);
    int32_t status() const;
    void setSelectionSet(QvmSelectionSet* selection);
    QvmSelectionSet* selectionSet() const;
    QvmScene* scene() const;
    void waitForIdle();
    void reportProgress(int percent);

    void useWorkingCopy(std::shared_ptr<std::shared_ptr<IO::ModelData>> slot);
    bool insideComposite() const;
    std::shared_ptr<IO::ModelData> workingData();
    void mayConsumeWorkingCopy(bool allowed);
    // The working data as the caller's own to change: the copy itself when
    // this tool is its last user, otherwise a copy of it. Null without data.
    std::shared_ptr<IO::ModelData> ownWorkingData();
    void commitWorkingData(std::shared_ptr<IO::ModelData> edited);
    // What a snapshot would carry besides the model's own data.
    struct Placement {
        Objects::Matrix4<double> transform;
        Ostrel::Veridane::Common::UnitType unit = Ostrel::Veridane::Common::UT_Millimeter;
        Objects::Vector3<float> ucsUp;
        Objects::Vector3<float> ucsFront;
    };
    using SourceReader = std::function<void(const IO::ModelData& source, const Placement& placement)>;
    bool readSourceInPlace(const SourceReader& read);

private:
    std::unique_ptr<ToolRunnerPrivate> d;
};

// A deep copy of the scene's main model with its current placement and the
// scene's UCS (see workingData above); null without a main model.
MVX_YGS_EXPORT std::shared_ptr<IO::ModelData> SnapshotMainModel(QvmScene* scene);

template<class Interface>
class ToolBase : public Interface, public IWorkingCopyUser {
public:
    ~ToolBase() override { m_runner.waitForIdle(); }

    EQvmToolKind kind() const final { return m_runner.kind(); }
    void Asyn(bool asynchronous) final { m_runner.setAsynchronous(asynchronous); }
    bool isAsyn() const final { return m_runner.isAsynchronous(); }
    int32_t StartOperation() final { return m_runner.start(hooks()); }
    int32_t DoOperation() final { return m_runner.run(hooks()); }
    int32_t EndOperation() final { return m_runner.end(hooks()); }
    int32_t OperationStatus() const final { return m_runner.status(); }
    int32_t Execute(QvmSelectionSet* selection = nullptr) final
    {
        m_runner.setSelectionSet(selection);
        return m_runner.execute(hooks());
    }
    void setSelectionSet(QvmSelectionSet* selection) final { m_runner.setSelectionSet(selection); }

    void useWorkingCopy(std::shared_ptr<std::shared_ptr<IO::ModelData>> slot) final
    {
        m_runner.useWorkingCopy(std::move(slot));
    }
    void mayConsumeWorkingCopy(bool allowed) final { m_runner.mayConsumeWorkingCopy(allowed); }

protected:
    // scene may be null for tools that need none; the tool holds a reference.
    ToolBase(EQvmToolKind kind, QvmScene* scene) : m_runner(this, kind, scene) {}

    virtual int32_t onStart() { return eOpSuccess; }
    virtual int32_t doWork() = 0;
    virtual int32_t onEnd() { return eOpSuccess; }

    QvmScene* scene() const { return m_runner.scene(); }
    QvmSelectionSet* selectionSet() const { return m_runner.selectionSet(); }
    bool insideComposite() const { return m_runner.insideComposite(); }
    std::shared_ptr<IO::ModelData> workingData() { return m_runner.workingData(); }
    std::shared_ptr<IO::ModelData> ownWorkingData() { return m_runner.ownWorkingData(); }
    void commitWorkingData(std::shared_ptr<IO::ModelData> edited) { m_runner.commitWorkingData(std::move(edited)); }
    bool readSourceInPlace(const ToolRunner::SourceReader& read) { return m_runner.readSourceInPlace(read); }
    void reportProgress(int percent) { m_runner.reportProgress(percent); }
    void waitForIdle() { m_runner.waitForIdle(); }

private:
    ToolRunner::Hooks hooks()
    {
        return {[this] { return onStart(); }, [this] { return doWork(); }, [this] { return onEnd(); }};
    }

    ToolRunner m_runner;
};

} // namespace Mavix::Graphics
