/*
 * Turns the XML of a settings store into two hashes with the same keys: the value as text, and
 * where the entry stood in the source text. ReadFile checks size, encoding and well-formedness
 * before it parses, while ReadEntries also works on a reader already placed inside an element. The
 * typed getters convert the text on each call, so a value that does not convert shows up as the
 * caller's default and not as a read error.
 */
#include "SettingsStore.h"

#include "XmlSupport.h"

#include <QFile>
#include <QXmlStreamReader>

#include <cmath>

namespace Kvl::Services {

namespace {

const QString kStoreRoot = QStringLiteral("settings");
const QString kStoreVersion = QStringLiteral("1");
const QString kEntry = QStringLiteral("setting");
const QString kKeyAttribute = QStringLiteral("key");

QString AtLine(const QXmlStreamReader& reader)
{
    return QStringLiteral(" at line %1").arg(reader.lineNumber());
}

} // namespace

bool SettingsStore::ReadEntries(QXmlStreamReader& reader, QString* reason)
{
    // Each ReadEntry consumes its element through the end tag, so the next call moves to a
    // sibling. The loop ends at the parent's end tag, but also on a reader error, which still
    // gives true.
    while (reader.readNextStartElement()) {
        if (!ReadEntry(reader, reason))
            return false;
    }
    return true;
}

bool SettingsStore::ReadEntry(QXmlStreamReader& reader, QString* reason)
{
    if (reader.name() != kEntry) {
        *reason = QStringLiteral("unexpected element <%1>").arg(reader.name().toString()) + AtLine(reader);
        return false;
    }
    const QString key = reader.attributes().value(kKeyAttribute).toString();
    if (key.isEmpty()) {
        *reason = QStringLiteral("a setting without a key") + AtLine(reader);
        return false;
    }
    // The check covers whatever the store already holds, not just this read, so entries set
    // earlier make the same key fail here.
    if (m_values.contains(key)) {
        *reason = QStringLiteral("the setting \"%1\" is given twice").arg(key) + AtLine(reader);
        return false;
    }
    EntryOffsets offsets;
    // The reader has just passed the start tag. For an entry with key "a" and value 5 that begins
    // at offset 0, startTagEnd is 17 and elementEnd, taken after the end tag, is 28.
    offsets.startTagEnd = static_cast<int>(reader.characterOffset());
    bool hadChildElement = false;
    const QString value = XmlSupport::ReadPlainText(reader, &hadChildElement);
    if (hadChildElement) {
        *reason = QStringLiteral("the setting \"%1\" holds an element").arg(key) + AtLine(reader);
        return false;
    }
    offsets.elementEnd = static_cast<int>(reader.characterOffset());
    // Inserted only after every check has passed, so a refused entry leaves no trace in either
    // hash.
    m_values.insert(key, value.trimmed());
    m_offsets.insert(key, offsets);
    return true;
}

bool SettingsStore::ReadFile(const QString& path, QString* reason)
{
    QByteArray bytes;
    if (!XmlSupport::ReadWholeFile(path, &bytes, reason))
        return false;
    QString text;
    bool hadByteOrderMark = false;
    if (!XmlSupport::DecodeUtf8(bytes, &text, &hadByteOrderMark, reason) || !XmlSupport::IsWellFormed(text, reason))
        return false;

    // A second reader is needed because the well-formedness check ran its own to the end. After
    // that check a root element is sure to exist.
    QXmlStreamReader reader(text);
    reader.readNextStartElement();
    if (reader.name() != kStoreRoot || reader.attributes().value(QStringLiteral("version")) != kStoreVersion) {
        *reason = QStringLiteral("the root element is not <settings version=\"1\">");
        return false;
    }
    // Reached only once the root is accepted: an earlier failure keeps the previous content, a
    // later one leaves the entries read up to then.
    m_values.clear();
    m_offsets.clear();
    return ReadEntries(reader, reason);
}

std::optional<QString> SettingsStore::Text(const QString& key) const
{
    const auto found = m_values.constFind(key);
    if (found == m_values.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<SettingsStore::EntryOffsets> SettingsStore::Offsets(const QString& key) const
{
    const auto found = m_offsets.constFind(key);
    if (found == m_offsets.constEnd())
        return std::nullopt;
    return *found;
}

void SettingsStore::SetText(const QString& key, const QString& value)
{
    // Stored as given, without trimming; any offsets of the key remain.
    m_values.insert(key, value);
}

void SettingsStore::Override(const SettingsStore& other)
{
    for (auto it = other.m_values.constBegin(); it != other.m_values.constEnd(); ++it) {
        m_values.insert(it.key(), it.value());
        // The value now comes from another text, so the old position no longer describes it and
        // Offsets gives nothing for this key.
        m_offsets.remove(it.key());
    }
}

int SettingsStore::Count() const
{
    return m_values.size();
}

bool SettingsStore::Bool(const QString& key, bool defaultValue) const
{
    const std::optional<QString> text = Text(key);
    // Two cases end in the default: no entry at all, and a text such as "yes" that ToBool does not
    // know.
    return text ? ToBool(*text).value_or(defaultValue) : defaultValue;
}

int SettingsStore::Int(const QString& key, int defaultValue) const
{
    const std::optional<QString> text = Text(key);
    return text ? ToInt(*text).value_or(defaultValue) : defaultValue;
}

double SettingsStore::Real(const QString& key, double defaultValue) const
{
    const std::optional<QString> text = Text(key);
    return text ? ToReal(*text).value_or(defaultValue) : defaultValue;
}

QString SettingsStore::String(const QString& key, const QString& defaultValue) const
{
    return Text(key).value_or(defaultValue);
}

std::optional<bool> SettingsStore::ToBool(const QString& text)
{
    const QString word = text.trimmed();
    if (word == QLatin1String("1") || word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (word == QLatin1String("0") || word.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

std::optional<int> SettingsStore::ToInt(const QString& text)
{
    bool ok = false;
    // The whole text must be a decimal that fits an int: " 42 " gives 42, while "0x10", "12.5" and
    // "3000000000" give no value.
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<double> SettingsStore::ToReal(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

} // namespace Kvl::Services
