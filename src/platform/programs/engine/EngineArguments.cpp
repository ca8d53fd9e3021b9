/*
 * Sorts a role's command line into options and positional arguments, checked against the role's
 * option table, and then answers lookups on the result. Parse drops any earlier result and stops
 * at the first argument it cannot place, so the lookups are complete only after it has returned
 * true.
 */
#include "EngineArguments.h"

#include <cmath>

namespace Kvl::Engine {
namespace {

// Matches the exact spelling and case, which keeps "-m" and "-M" apart. The pointer refers into
// `options`.
const OptionSpec* FindOption(const std::vector<OptionSpec>& options, const QString& name)
{
    for (const OptionSpec& option : options)
        if (name == QLatin1String(option.name))
            return &option;
    return nullptr;
}

// A lone "-", an empty string and "-.5" count as values too.
bool LooksLikeOption(const QString& argument)
{
    // "-0.5" is a value, "-m" an option.
    return argument.size() > 1 && argument[0] == '-' && !argument[1].isDigit() && argument[1] != '.';
}

} // namespace

bool EngineArguments::Parse(const QStringList& arguments, const std::vector<OptionSpec>& options, int maxPositional,
                            QString& error)
{
    m_values.clear();
    m_positional.clear();
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!LooksLikeOption(argument)) {
            if (m_positional.size() >= maxPositional) {
                error = QString("unexpected argument \"%1\"").arg(argument);
                return false;
            }
            m_positional << argument;
            continue;
        }
        const OptionSpec* option = FindOption(options, argument);
        if (!option) {
            error = QString("unknown option \"%1\"").arg(argument);
            return false;
        }
        QString value;
        if (option->takesValue) {
            if (i + 1 >= arguments.size()) {
                error = QString("option \"%1\" needs a value").arg(argument);
                return false;
            }
            // Taken without a look at its form, so a value may itself begin with a dash: "-m -x"
            // gives "-m" the value "-x".
            value = arguments[++i];
        }
        // A flag is stored with an empty value, so ask Has for it, not Value. A repeated option
        // keeps its last value.
        m_values.insert(argument, value);
    }
    return true;
}

bool EngineArguments::Has(const QString& option) const
{
    return m_values.contains(option);
}

QString EngineArguments::Value(const QString& option) const
{
    return m_values.value(option);
}

QString EngineArguments::Path(const QString& option) const
{
    return NormalisedPath(Value(option));
}

// The fallback is not held against the range, so a caller may pass one outside it to mean "not
// given". On failure `out` stays untouched.
bool EngineArguments::Number(const QString& option, double fallback, double minimum, double maximum, double& out,
                             QString& error) const
{
    if (!Has(option)) {
        out = fallback;
        return true;
    }
    bool ok = false;
    const double value = Value(option).toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < minimum || value > maximum) {
        error = QString("option \"%1\" needs a number from %2 to %3, not \"%4\"")
                    .arg(option)
                    .arg(minimum)
                    .arg(maximum)
                    .arg(Value(option));
        return false;
    }
    out = value;
    return true;
}

QString NormalisedPath(const QString& path)
{
    QString normalised = path;
    return normalised.replace('\\', '/');
}

} // namespace Kvl::Engine
