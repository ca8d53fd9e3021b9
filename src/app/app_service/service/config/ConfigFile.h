#pragma once

#include "IConfigManager.h"
#include "SettingsStore.h"

#include <QSet>
#include <QString>
#include <QStringList>

class QXmlStreamReader;

namespace Kvl::Services {

// What the configuration file says, with paths already made absolute.
struct ConfigContent {
    QStringList appNames;
    LogConfig log;
    int serverConfig = 0;
    bool debug = false;
    int quadEngine = 0;
    QString cacheFolder;
    QString uiStorePath;   // empty: no UI store file
    QString miscStorePath; // empty: no misc store file
    QString helpPath;
    SettingsStore system;
    // The sections (and <log> children as "log/<name>") the file gave, so that
    // an override file replaces only what it names.
    QSet<QString> given;

    // Takes every section, <log> child and settings entry the other file gave.
    void Override(const ConfigContent& other);
};

// One configuration file "kelvra.cfg" (format: docs/configuration.md): the
// shipped one or an override. Besides reading it, it can rewrite one entry of
// its settings block in place, so that the comments and layout of a
// hand-edited file survive a write-back.
class ConfigFile {
public:
    enum EReadResult {
        eReadOk,
        eReadInvalid,     // missing file, wrong root element or version
        eReadMalformed,   // not well-formed XML (or not UTF-8)
        eReadSystemFailed // cannot be opened, or its settings block breaks the store rules
    };

    // On failure, detail says why (for a malformed file: the reader's error
    // with line and column). The content is only replaced on success.
    EReadResult Read(const QString& path, QString* detail);

    // A file that does not exist yet: an empty configuration that the first
    // WriteSetting creates, with its folder.
    static ConfigFile Create(const QString& path);

    const QString& Path() const;
    const ConfigContent& Content() const;

    // Sets the system-store entry in memory only.
    void SetSetting(const QString& key, const QString& value);
    // Sets the system-store entry and writes the file atomically, changing
    // only that entry's text. The entry is set in memory even when the file
    // cannot be written (then false with a reason, and the file is untouched).
    bool WriteSetting(const QString& key, const QString& value, QString* reason);

private:
    // Where the text can take a new or changed settings entry.
    struct Anchors {
        int settingsStartTagEnd = -1;  // -1: no settings block
        int settingsEnd = -1;          // end of the whole block
        bool settingsEmptyTag = false; // written as <settings/>
        int rootStartTagEnd = -1;
        int rootEnd = -1;
        bool rootEmptyTag = false;
    };

    EReadResult Parse(const QString& text, QString* detail);
    bool ReadSection(QXmlStreamReader& reader, ConfigContent& content, QString* detail);
    void ReadApps(QXmlStreamReader& reader, ConfigContent& content);
    void ReadLog(QXmlStreamReader& reader, ConfigContent& content);
    QString ReadPath(QXmlStreamReader& reader) const;
    QString WithSetting(const QString& key, const QString& value) const;
    bool Save(const QString& text, QString* reason) const;

    QString m_path;
    QString m_folder;
    QString m_text;
    bool m_byteOrderMark = false;
    ConfigContent m_content;
    Anchors m_anchors;
};

} // namespace Kvl::Services
