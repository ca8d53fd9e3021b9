#pragma once

#include <QHash>
#include <QString>

#include <optional>

class QXmlStreamReader;

namespace Kvl::Services {

// The key/value entries of one settings store and their typed reading. Values
// are kept as text and converted when read. Not locked: the configuration
// manager guards the stores it holds.
class SettingsStore {
public:
    // Offsets of one entry in the text it was read from: the end of its start
    // tag and the end of the whole element (the same for an empty-element tag).
    struct EntryOffsets {
        int startTagEnd = -1;
        int elementEnd = -1;
    };

    // Reads the <setting key="...">value</setting> children of the current
    // element up to its end tag. False with a reason for another child
    // element, a missing or repeated key, or markup inside a value; the
    // reader's own errors are the caller's to check.
    bool ReadEntries(QXmlStreamReader& reader, QString* reason);

    // Reads a store file: <settings version="1"> holding entries as above.
    // False with a reason when the file cannot be read or is not such a file.
    bool ReadFile(const QString& path, QString* reason);

    std::optional<QString> Text(const QString& key) const;
    std::optional<EntryOffsets> Offsets(const QString& key) const;
    void SetText(const QString& key, const QString& value);
    // Takes every entry of the other store; where they were in their text
    // is not kept.
    void Override(const SettingsStore& other);
    int Count() const;

    // The stored value converted, or the default when the key is missing or
    // its text does not convert.
    bool Bool(const QString& key, bool defaultValue) const;
    int Int(const QString& key, int defaultValue) const;
    double Real(const QString& key, double defaultValue) const;
    QString String(const QString& key, const QString& defaultValue) const;

    // Conversions of a stored text: bool from true/false/1/0 (any case), int
    // from a decimal, real from a finite C-locale number; surrounding blanks allowed.
    static std::optional<bool> ToBool(const QString& text);
    static std::optional<int> ToInt(const QString& text);
    static std::optional<double> ToReal(const QString& text);

private:
    bool ReadEntry(QXmlStreamReader& reader, QString* reason);

    QHash<QString, QString> m_values;
    QHash<QString, EntryOffsets> m_offsets;
};

} // namespace Kvl::Services
