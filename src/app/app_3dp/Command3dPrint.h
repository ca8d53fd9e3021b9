#pragma once

#include "PrintOutcome.h"
#include "PrintTool.h"

#include <ui_toolkit/commands/MeshFlyoutCommand.h>

#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QMouseEvent;

namespace Kvl::App3dp {

class PrintActionWidget;
class PrintSettingsFlyout;

// "Print settings", the print workspace's one command: a flyout with the print
// settings panel whose Print button asks for a file and writes the placed
// model there, as a printer archive for a name ending in ".gz" and as an STL
// file otherwise (PrintWriter). While the flyout is open the command holds
// the print tool and the action widget; a print running on the worker keeps
// its own hold on the tool, so closing the flyout meanwhile is safe. A model
// that does not fit the printer is refused before the file is asked for;
// every failure is shown under its own name, a success as a notification.
// While a print runs the panel's Print button reads Cancel.
class Command3dPrint : public Kvl::UiToolkit::MeshFlyoutCommand {
    Q_OBJECT
    COMMAND_ID

public:
    // Asks for the target; empty for a cancelled dialog. Replaceable for tests.
    using FileChooser =
        std::function<QString(QWidget* parent, const QString& title, const QString& proposed, const QString& filter)>;
    // Shows an outcome; replaceable for tests.
    using OutcomeSink = std::function<void(const PrintOutcome& outcome)>;

    explicit Command3dPrint(Kvl::UiToolkit::MeshViewController* controller);
    ~Command3dPrint() override;

    static void setFileChooser(FileChooser chooser);
    static void setOutcomeSink(OutcomeSink sink);

    PrintSettingsFlyout* settingsPanel() const;
    PrintTool* printTool() const;
    PrintActionWidget* actionWidget() const;
    // The name the save dialog proposes (without folder or suffix) and its filter.
    QString suggestedBaseName() const;
    QString fileFilter() const;
    PrintOutcome lastOutcome() const;
    // Whether a print runs; its panel's button then reads Cancel.
    bool isPrinting() const;

    bool mouseRelease(QMouseEvent* event) override;

    // The share of the view the model's bounding sphere may fill so that the
    // whole build volume shows around it (1 when the volume lies within it),
    // but never under a tenth, so that a small model can still be seen.
    static float FrameFactor(const Mavix::Objects::Box<double>& model, const Mavix::Objects::Box<double>& volume);

signals:
    void PrintCompleted(bool succeeded);

public slots:
    bool onExecuteAsync(bool checked) override;
    void onReset() override;
    // Stops a running print's archive step; its job files are kept.
    void cancelPrint();

protected:
    bool onBeforeExecute() override;
    void onSafeBegin() override;
    void onSafeFinalize() override;

private:
    struct Pending;

    Command3dPrint(PrintSettingsFlyout* panel, Kvl::UiToolkit::MeshViewController* controller);
    void report(const PrintOutcome& outcome);
    void endBusy();
    QString askForPrintFile() const;
    // The camera to the model, turned to a view from above, with the build volume in sight.
    void frameWorkspace();

    QPointer<PrintSettingsFlyout> m_settingsPanel;
    std::shared_ptr<PrintTool> m_printTool;
    PrintActionWidget* m_actionWidget = nullptr;
    std::unique_ptr<Pending> m_pending;
    std::shared_ptr<std::atomic<bool>> m_running; // the running print's cancel request
    PrintOutcome m_lastOutcome;
};

} // namespace Kvl::App3dp
