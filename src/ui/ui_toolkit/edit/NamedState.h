#pragma once

#include "kvl_ui_toolkit_export.h"

#include <QState>
#include <QString>

#include <memory>

namespace Kvl::UiToolkit {

class NamedStatePrivate;

// A state of a Qt state machine that carries a name and writes one debug line
// on entry and on exit, naming itself with its enclosing named states
// ("outer->inner"), after its tag.
class KVL_UI_TOOLKIT_EXPORT NamedState : public QState {
    Q_OBJECT

public:
    NamedState(const QString& name, QState* parent = nullptr);
    NamedState(const QString& name, const QString& tag, QState* parent = nullptr);
    ~NamedState() override;

    QString GetName() const;
    QString GetTag() const;
    // The names of the enclosing named states and this one, outermost first,
    // joined by "->"; the first enclosing state that is not named ends the chain.
    QString GetFullName() const;

protected:
    void onEntry(QEvent* event) override;
    void onExit(QEvent* event) override;

private:
    std::unique_ptr<NamedStatePrivate> d;
};

} // namespace Kvl::UiToolkit
