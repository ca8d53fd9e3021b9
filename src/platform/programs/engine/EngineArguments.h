#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

namespace Kvl::Engine {

// One option a role accepts: "--input <value>" or a flag such as "--verbose".
struct OptionSpec {
    const char* name;
    bool takesValue;
};

// A role's parsed command line. Path-like values read '\' as '/', so templates
// filled with native Windows paths work here.
class EngineArguments {
public:
    // False with a reason for an unknown option, a missing value or more
    // positional arguments than `maxPositional`.
    bool Parse(const QStringList& arguments, const std::vector<OptionSpec>& options, int maxPositional, QString& error);

    bool Has(const QString& option) const;
    QString Value(const QString& option) const; // empty when absent
    QString Path(const QString& option) const;  // Value with '\' read as '/'
    // The option's number, or `fallback` when absent; false with a reason when
    // present but not a finite number within [minimum, maximum].
    bool Number(const QString& option, double fallback, double minimum, double maximum, double& out,
                QString& error) const;
    const QStringList& Positional() const { return m_positional; }

private:
    QMap<QString, QString> m_values;
    QStringList m_positional;
};

// '\' read as '/'.
QString NormalisedPath(const QString& path);

} // namespace Kvl::Engine
