#include "NamedState.h"

#include <QDebug>
#include <QLoggingCategory>

namespace Kvl::UiToolkit {

namespace {

// Off unless asked for ("kvl.ui.states.debug=true" in QT_LOGGING_RULES): a
// trace for whoever follows a state machine, never a print of a normal run.
Q_LOGGING_CATEGORY(StatesLog, "kvl.ui.states", QtInfoMsg)

// "<tag> <what> <full name>", without a leading space when there is no tag.
void LogTransit(const QString& tag, const char* what, const QString& fullName)
{
    const QString prefix = tag.isEmpty() ? QString() : tag + QLatin1Char(' ');
    qCDebug(StatesLog).noquote().nospace() << prefix << what << ' ' << fullName;
}

} // namespace

class NamedStatePrivate {
public:
    QString name;
    QString tag;
};

NamedState::NamedState(const QString& name, QState* parent) : NamedState(name, QString(), parent) {}

NamedState::NamedState(const QString& name, const QString& tag, QState* parent)
    : QState(parent), d(std::make_unique<NamedStatePrivate>())
{
    d->name = name;
    d->tag = tag;
}

NamedState::~NamedState() = default;

QString NamedState::GetName() const
{
    return d->name;
}

QString NamedState::GetTag() const
{
    return d->tag;
}

QString NamedState::GetFullName() const
{
    QString fullName = d->name;
    for (auto* outer = qobject_cast<const NamedState*>(parentState()); outer;
         outer = qobject_cast<const NamedState*>(outer->parentState())) {
        fullName.prepend(outer->GetName() + QStringLiteral("->"));
    }
    return fullName;
}

void NamedState::onEntry(QEvent* /*event*/)
{
    LogTransit(d->tag, "Entering state:", GetFullName());
}

void NamedState::onExit(QEvent* /*event*/)
{
    LogTransit(d->tag, "Exiting state:", GetFullName());
}

} // namespace Kvl::UiToolkit
