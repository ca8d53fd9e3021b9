#pragma once

#include <kvl_ui_toolkit_export.h>

#include <Mavix/Graphics/EnumsAndTypes.h>
#include <Mavix/Graphics/ITaskCompletionHandler.h>
#include <Mavix/Objects/Defect.h>
#include <ui_base/command/CmdMgr.h>
#include <ui_toolkit/commands/MeshFlyoutCommand.h>

#include <QPointer>

#include <atomic>
#include <memory>
#include <optional>

namespace Mavix::Graphics {
class IDefectTool;
struct DefectDetectionSettings;
} // namespace Mavix::Graphics

namespace Kvl::UiToolkit {

class MeshAnalysisFlyout;
class MeshAnalysisSettings;

// "Diagnostics": finds the defects of the loaded mesh, shows them and repairs
// them. One operation (a detection or a repair) at a time: a second request
// while one runs is refused. Each operation pushes its own context and pops
// exactly that one, and always ends, also when the flyout closes meanwhile.
// A repair that fails says so and its defects stay listed; the mesh counts as
// printable only on a valid list without holes, crossings, particles or
// topology faults.
class KVL_UI_TOOLKIT_EXPORT MeshAnalysisCommand : public MeshFlyoutCommand,
                                                  public Mavix::Graphics::ITaskCompletionHandler {
    Q_OBJECT
    COMMAND_ID

public:
    explicit MeshAnalysisCommand(MeshViewController* controller);
    ~MeshAnalysisCommand() override;

    MeshAnalysisFlyout* flyoutForm() const;
    MeshAnalysisSettings* settingsForm() const;
    Mavix::Graphics::IDefectTool* defectTool() const;

    // Detects the scene's defects. Without force a valid list that holds
    // defects is kept. Asynchronous: on the worker pool, ending through the
    // completion handler; otherwise the list is replaced when this returns, on
    // whatever thread it is called (the view's parts are touched on the main
    // thread only; the run holds the defect tool, so a close of the flyout
    // meanwhile cannot take it away). False when refused: busy, no view,
    // viewport or defect tool. everyUnprintableType looks for every type that
    // keeps a mesh from printing, whatever the settings leave out, for this
    // detection only (the check before printing).
    bool refreshDefectList(bool force, bool asynchronous, bool everyUnprintableType = false);
    // Repairs the listed defects on a worker; false when refused (busy, no
    // viewport or fix tool, no id known).
    bool fixDefects(const Mavix::Objects::DefectIdList& ids, Mavix::Graphics::EQvmFillType fill);
    // True on a valid list that looked for every unprintable type and holds
    // none of them.
    bool isMeshPrintable() const;
    bool isDefectListValid() const;
    // A valid list whose detection looked for every unprintable type: only
    // such a list can tell whether the mesh prints.
    bool isDefectListValidForPrinting() const;
    bool isBusy() const { return m_busy.load(); }

    // Settings from the configuration, each checked: colours of 3 or 4 parts
    // in 0..255, finite angles in 0..360, a factor in 0..1; else the default.
    static Mavix::Graphics::DefectDetectionSettings ConfiguredSettings(bool debug);

    // While the flyout is open: over a defect the pointer becomes a hand, and a
    // press (unless the configured tool button is 0) shows that defect.
    bool mouseMove(QMouseEvent* event) override;
    bool mousePress(QMouseEvent* event) override;

    // ITaskCompletionHandler: any thread; hands over to the main thread.
    void operator()(Mavix::Core::EQvmTaskState state, Mavix::Core::EQvmStatus status) override;

public slots:
    // Nothing to apply; true.
    bool onExecuteAsync(bool checked) override;

protected:
    Kvl::UiBase::CommandContext getBeginCommandContext() const override;
    // Edit and document commands and the selection tools off while an operation runs.
    Kvl::UiBase::CommandContext operationContext() const;
    void onSafeBegin() override;
    void onSafeFinalize() override;
    // The operation's context turns this command off with the others; its
    // panel stays on for the operation's Cancel, the form holding its inputs.
    bool event(QEvent* event) override;

private:
    MeshAnalysisCommand(MeshAnalysisSettings* settings, MeshAnalysisFlyout* flyout, MeshViewController* controller);
    bool ensureDefectTool();
    void initializeUserSettings();
    void beginOperation(const QString& text);
    void endOperation(uint64_t operation, const QString& text);
    Mavix::Objects::DefectPtr defectAt(const QPoint& position) const;
    void onDetectionEnded(uint64_t operation, Mavix::Core::EQvmTaskState state, Mavix::Core::EQvmStatus status);

    QPointer<MeshAnalysisFlyout> m_flyout;
    QPointer<MeshAnalysisSettings> m_settings;
    // A synchronous detection on a worker holds the tool too, until it returns.
    std::shared_ptr<Mavix::Graphics::IDefectTool> m_tool;
    // The settings a detection for every unprintable type set aside; given
    // back to the tool when that detection ends.
    std::unique_ptr<Mavix::Graphics::DefectDetectionSettings> m_setAside;
    std::atomic<bool> m_busy{false};
    std::atomic<uint64_t> m_operation{0};
    std::optional<Kvl::UiBase::CmdMgr::ContextToken> m_context;
};

} // namespace Kvl::UiToolkit
