#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace Kvl::Data {
class KvlDocument;
}

namespace Kvl::UiToolkit {

class JobProgress;
class MeshDocumentOperation;

// What a document operation asks of the view it opens a document for: its
// turn at the document input/output, the busy fraction with the document
// commands disabled, the questions and messages, and the scene on the view.
// Main thread only; calls that show a dialog run an event loop.
class IMeshDocumentHost {
public:
    using Document = std::shared_ptr<Kvl::Data::KvlDocument>;

    virtual ~IMeshDocumentHost() = default;

    // One load, conversion or save at a time: false while another is
    // outstanding. The operation is current from a granted begin to its end.
    virtual bool beginDocumentIO(const std::shared_ptr<MeshDocumentOperation>& operation) = 0;
    virtual void endDocumentIO(const MeshDocumentOperation& operation) = 0;
    virtual bool isCurrent(const MeshDocumentOperation& operation) const = 0;

    // Closes the document on the view, asking to save a modified one; `closed`
    // runs once it is gone, at once when there is none. False when the user
    // kept it or the close cannot run now.
    virtual bool closeShownDocument(const std::function<void()>& closed) = 0;
    // Shows the job's fraction in place of the busy notice and disables the
    // document and edit commands until hideProgress.
    virtual void showProgress(const std::shared_ptr<JobProgress>& progress) = 0;
    virtual void hideProgress() = 0;
    // Runs `step` once the fraction has been drawn, at most a short while later.
    virtual void whenProgressShown(const std::function<void()>& step) = 0;

    // The package a conversion writes when one exists already beside the
    // source: the same path (overwrite), another one, or empty (the user keeps it).
    virtual QString chooseConversionTarget(const QString& source, const QString& target) = 0;
    virtual bool askRepair() = 0;
    virtual void warn(const QString& text) = 0;
    virtual void showError(const QString& text) = 0;

    // The scene of a package judged sound goes on the view: drawn, not yet usable.
    virtual void showScene(const Document& document) = 0;
    // The load has ended: the scene on the view becomes usable.
    virtual void finishShownScene(const Document& document) = 0;
    virtual void frameModel(const Document& document) = 0;
    virtual void repaintLoad() = 0;
    // A load that ended without a model: its document goes without the close
    // of a finished one (no save question, no thumbnail), and the commands
    // leave the state of the scene swap.
    virtual void dropFailedDocument(const Document& document) = 0;
};

} // namespace Kvl::UiToolkit
