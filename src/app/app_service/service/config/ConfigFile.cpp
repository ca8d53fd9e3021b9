/*
 * Reads the XML configuration text into a ConfigContent and can splice one settings entry back
 * into that same text. Parse checks the whole text first, then walks the root's children once,
 * collecting values, the names of the sections given and character offsets (the anchors).
 * WithSetting cuts and joins the text at those offsets, which fit only the text they were taken
 * from, so WriteSetting parses again after a save. Read works on a separate candidate, which
 * replaces this object only on success. Simple values that do not convert fall back with a
 * warning, while a wrong root, a second settings block or a failure of the store's ReadEntries
 * ends the read.
 */
#include "ConfigFile.h"

#include "XmlSupport.h"

#include <app_service/service/reporting/AppServiceLog.h>
#include <common_util/ConfigKeys.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <array>
#include <optional>
#include <utility>

namespace Kvl::Services {

namespace {

// The parser compares these names with ==, so case matters: an element written Apps is an unknown
// section.
const QString kRoot = QStringLiteral("kelvra");
const QString kVersion = QStringLiteral("1");
const QString kApps = QStringLiteral("apps");
const QString kApp = QStringLiteral("app");
const QString kLog = QStringLiteral("log");
const QString kLogFolder = QStringLiteral("folder");
const QString kLogFile = QStringLiteral("file");
const QString kLogPattern = QStringLiteral("pattern");
const QString kLogLevel = QStringLiteral("level");
const QString kCacheFolder = QStringLiteral("cachefolder");
const QString kUiStore = QStringLiteral("uisettings");
const QString kMiscStore = QStringLiteral("miscsettings");
const QString kHelp = QStringLiteral("help");
const QString kSettings = QStringLiteral("settings");

// Save puts these bytes back in front of the text when m_byteOrderMark is set, so a file keeps its
// mark across a rewrite.
const QByteArray kByteOrderMark("\xEF\xBB\xBF");

// The element's text, trimmed; markup inside it is ignored with a warning.
QString ReadText(QXmlStreamReader& reader)
{
    // Name and line are taken before the text is read: reading moves the reader on, and the
    // warning has to point to where the element began.
    const QString name = reader.name().toString();
    const qint64 line = reader.lineNumber();
    bool hadChildElement = false;
    const QString text = XmlSupport::ReadPlainText(reader, &hadChildElement).trimmed();
    if (hadChildElement)
        AppServiceLog(
            Mavix::Core::eLogWarning,
            QStringLiteral("Configuration: <%1> at line %2 holds markup; only its text is read.").arg(name).arg(line));
    return text;
}

// Only logs. The caller applies the fallback itself, so the text passed here must name the value
// it really uses.
void WarnUnreadable(const QString& element, const QString& text, const QString& fallback)
{
    AppServiceLog(Mavix::Core::eLogWarning,
                  QStringLiteral("Configuration: <%1> \"%2\" is not valid; %3 is used.").arg(element, text, fallback));
}

// "serverconfig": a decimal server number 0..2; anything else selects server 0.
int ServerConfigFrom(const QString& text)
{
    // An empty text, "abc" and "-1" leave ok false; "3" converts but is out of range. All four end
    // at the warning and server 0.
    bool ok = false;
    const uint value = text.toUInt(&ok, 10);
    if (ok && value <= 2)
        return static_cast<int>(value);
    WarnUnreadable(Kvl::Utilities::CFG_ELEM_SERVER_CFG, text, QStringLiteral("0"));
    return 0;
}

// Takes any decimal int, negative ones included; there is no range check as for the server number.
// An empty element or "1.5" gives 0 with a warning.
int QuadEngineFrom(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (ok)
        return value;
    WarnUnreadable(Kvl::Utilities::CFG_ELEM_QUAD_ENGINE, text, QStringLiteral("0"));
    return 0;
}

// A level name, or a number from eLogTrace to eLogFatal taken down to its level.
std::optional<Mavix::Core::ELogSeverity> LogLevelFrom(const QString& text)
{
    using namespace Mavix::Core;
    static const std::array<std::pair<const char*, ELogSeverity>, 6> names{{{"trace", eLogTrace},
                                                                            {"debug", eLogDebug},
                                                                            {"info", eLogInfo},
                                                                            {"warning", eLogWarning},
                                                                            {"error", eLogError},
                                                                            {"fatal", eLogFatal}}};
    // Names are tried before numbers, and in any case: "Warning" and "WARNING" both match.
    for (const auto& [name, level] : names) {
        if (text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return level;
    }
    bool ok = false;
    // Dividing by eLogDebug as the step and multiplying again drops the remainder: with steps of
    // 10000, 25000 gives 2 * 10000 = 20000. The range is tested before the cast, so a number
    // outside it gives nullopt, not an undefined level.
    const int number = text.toInt(&ok, 10);
    // The severities are 10000 apart.
    if (ok && number >= eLogTrace && number <= eLogFatal)
        return static_cast<ELogSeverity>(number / eLogDebug * eLogDebug);
    return std::nullopt;
}

// A single CRLF anywhere makes the inserted lines end in CRLF; a text without line breaks gets a
// plain newline.
QString NewLine(const QString& text)
{
    return text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
}

// Index of the first character of the line that holds position. In "ab\ncd" with position 4 the
// search finds the newline at 2 and gives 3; without a newline, -1 + 1 gives 0. Position 0 needs
// its own case, because lastIndexOf takes a start of -1 as the last character and would search the
// whole text.
int LineStart(const QString& text, int position)
{
    return position == 0 ? 0 : text.lastIndexOf(QLatin1Char('\n'), position - 1) + 1;
}

// The blanks before position when nothing else precedes it on its line.
std::optional<QString> IndentBefore(const QString& text, int position)
{
    const int lineStart = LineStart(text, position);
    const QString prefix = text.mid(lineStart, position - lineStart);
    // An empty prefix is a valid result and means the tag starts its line; nullopt means that
    // other content shares the line. InsertBeforeEndTag treats the two differently.
    if (!prefix.trimmed().isEmpty())
        return std::nullopt;
    return prefix;
}

// Judged from the enclosing tag's indent alone: a tab in it selects a tab, and an empty indent
// gives two spaces.
QString IndentUnit(const QString& indent)
{
    return indent.contains(QLatin1Char('\t')) ? QStringLiteral("\t") : QStringLiteral("  ");
}

// Inserts lines as children before the end tag that starts at closeStart,
// indented one step deeper than that tag.
QString InsertBeforeEndTag(const QString& text, int closeStart, const QStringList& lines)
{
    // With other content before the end tag on its line, the new lines are joined without breaks
    // right in front of the tag, so the text stays on one line.
    const std::optional<QString> indent = IndentBefore(text, closeStart);
    if (!indent)
        return text.left(closeStart) + lines.join(QString()) + text.mid(closeStart);
    const QString newLine = NewLine(text);
    const QString childIndent = *indent + IndentUnit(*indent);
    QString inserted;
    for (const QString& line : lines)
        inserted += childIndent + line + newLine;
    // Whole lines go in at the start of the end tag's line, which leaves that tag its own indent.
    // For an end tag indented by two spaces, each child line gets four and the tag's line follows
    // unchanged.
    const int lineStart = LineStart(text, closeStart);
    return text.left(lineStart) + inserted + text.mid(lineStart);
}

// Turns the empty-element tag <name .../> ending at tagEnd into
// <name ...>lines</name>.
QString ExpandEmptyElement(const QString& text, int tagEnd, const QString& name, const QStringList& lines)
{
    const int tagStart = XmlSupport::TagStart(text, tagEnd);
    const QString indent = IndentBefore(text, tagStart).value_or(QString());
    const QString newLine = NewLine(text);
    // The 2 drops the closing "/>", so the tag must really be an empty-element tag; the callers
    // check the anchors' empty flags for that. A settings tag from 0 to 11 keeps its first 9
    // characters and gets ">" appended. Attributes in the tag survive.
    QString replacement = text.mid(tagStart, tagEnd - 2 - tagStart) + QLatin1Char('>') + newLine;
    for (const QString& line : lines)
        replacement += indent + IndentUnit(indent) + line + newLine;
    replacement += indent + QStringLiteral("</%1>").arg(name);
    return text.left(tagStart) + replacement + text.mid(tagEnd);
}

// Escaping covers &, <, > and the double quote, which is enough both for the quoted attribute and
// for the text: a value a<b is written as a&lt;b.
QString EntryText(const QString& key, const QString& value)
{
    return QStringLiteral("<setting key=\"%1\">%2</setting>").arg(key.toHtmlEscaped(), value.toHtmlEscaped());
}

// Key of a log child in ConfigContent::given. An XML name cannot hold a slash, so "log/file"
// cannot clash with a section.
QString LogChild(const QString& name)
{
    return kLog + QLatin1Char('/') + name;
}

} // namespace

void ConfigContent::Override(const ConfigContent& other)
{
    const auto take = [&other, this](const QString& name, auto& field, const auto& value) {
        // Decided by whether the other file named the section, not by its value: an empty help
        // element clears helpPath. The name is added to given here too, so the merged content can
        // itself serve as an override.
        if (other.given.contains(name)) {
            field = value;
            given.insert(name);
        }
    };
    // The list is replaced as a whole; names from the two files are not merged.
    take(kApps, appNames, other.appNames);
    take(LogChild(kLogFolder), log.folder, other.log.folder);
    take(LogChild(kLogFile), log.fileName, other.log.fileName);
    take(LogChild(kLogPattern), log.pattern, other.log.pattern);
    take(LogChild(kLogLevel), log.level, other.log.level);
    take(Kvl::Utilities::CFG_ELEM_SERVER_CFG, serverConfig, other.serverConfig);
    // Any file that gives this section has debug true, so an override can turn debugging on but
    // not off.
    take(Kvl::Utilities::CFG_ELEM_ENABLE_DEBUG, debug, other.debug);
    take(Kvl::Utilities::CFG_ELEM_QUAD_ENGINE, quadEngine, other.quadEngine);
    take(kCacheFolder, cacheFolder, other.cacheFolder);
    take(kUiStore, uiStorePath, other.uiStorePath);
    take(kMiscStore, miscStorePath, other.miscStorePath);
    take(kHelp, helpPath, other.helpPath);
    system.Override(other.system);
}

ConfigFile ConfigFile::Create(const QString& path)
{
    const QFileInfo info(path);
    ConfigFile file;
    file.m_path = info.absoluteFilePath();
    file.m_folder = info.absolutePath();
    QString detail;
    // Nothing is written to disk here. Parsing a minimal text gives m_text and the anchors real
    // values, so the first WriteSetting takes the same path as for a file that was read.
    file.Parse(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kelvra version=\"1\">\n</kelvra>\n"),
               &detail);
    return file;
}

ConfigFile::EReadResult ConfigFile::Read(const QString& path, QString* detail)
{
    const QFileInfo info(path);
    // A folder at this path counts as missing as well. An existing file that cannot be read is
    // reported as eReadSystemFailed further down instead.
    if (!info.isFile()) {
        *detail = QStringLiteral("%1 does not exist or is not a file").arg(path);
        return eReadInvalid;
    }
    QByteArray bytes;
    QString reason;
    if (!XmlSupport::ReadWholeFile(path, &bytes, &reason)) {
        *detail = QStringLiteral("%1: %2").arg(path, reason);
        return eReadSystemFailed;
    }
    ConfigFile candidate;
    // The folder must be set before Parse, because ReadPath resolves relative paths against it.
    candidate.m_path = info.absoluteFilePath();
    candidate.m_folder = info.absolutePath();
    QString text;
    if (!XmlSupport::DecodeUtf8(bytes, &text, &candidate.m_byteOrderMark, detail))
        return eReadMalformed;
    const EReadResult result = candidate.Parse(text, detail);
    if (result == eReadOk)
        *this = std::move(candidate);
    return result;
}

const QString& ConfigFile::Path() const
{
    return m_path;
}

const ConfigContent& ConfigFile::Content() const
{
    return m_content;
}

ConfigFile::EReadResult ConfigFile::Parse(const QString& text, QString* detail)
{
    // Checked over the whole text first, because readNextStartElement also returns false on an
    // error, and the loops below would take that for the end of an element.
    if (!XmlSupport::IsWellFormed(text, detail))
        return eReadMalformed;

    QXmlStreamReader reader(text);
    reader.readNextStartElement();
    const QString version = reader.attributes().value(QStringLiteral("version")).toString();
    // The version is compared as text, so "1.0" is refused; a missing attribute gives an empty
    // string and is refused too.
    if (reader.name() != kRoot || version != kVersion) {
        *detail = QStringLiteral("the root element is <%1 version=\"%2\">, not <%3 version=\"%4\">")
                      .arg(reader.name().toString(), version, kRoot, kVersion);
        return eReadInvalid;
    }
    ConfigContent content;
    // Cleared for every parse: with the old offsets still in place, ReadSection would take the
    // settings block of a rewritten text for a second one.
    m_anchors = Anchors();
    m_anchors.rootStartTagEnd = static_cast<int>(reader.characterOffset());
    while (reader.readNextStartElement()) {
        if (!ReadSection(reader, content, detail))
            return eReadSystemFailed;
    }
    m_anchors.rootEnd = static_cast<int>(reader.characterOffset());
    // For an empty-element tag the reader reports the end without consuming another character, so
    // both offsets are equal. A start tag followed directly by its end tag gives different ones.
    m_anchors.rootEmptyTag = m_anchors.rootEnd == m_anchors.rootStartTagEnd;
    m_text = text;
    m_content = std::move(content);
    return eReadOk;
}

bool ConfigFile::ReadSection(QXmlStreamReader& reader, ConfigContent& content, QString* detail)
{
    // Refers to the reader's own storage and holds only until the next read, so each use below
    // comes before the section is consumed. Each branch that returns true must leave the reader at
    // the section's end, where the loop in Parse goes on.
    const QStringRef name = reader.name();
    // Settings are not marked, because their store is merged through its own Override and not as
    // one section.
    if (name != kSettings)
        content.given.insert(name.toString());
    if (name == kApps)
        ReadApps(reader, content);
    else if (name == kLog)
        ReadLog(reader, content);
    else if (name == Kvl::Utilities::CFG_ELEM_SERVER_CFG)
        content.serverConfig = ServerConfigFrom(ReadText(reader));
    else if (name == Kvl::Utilities::CFG_ELEM_ENABLE_DEBUG) {
        // Presence is the value: the element's content is skipped, so one that holds "false" turns
        // debugging on as well.
        content.debug = true;
        reader.skipCurrentElement();
    } else if (name == Kvl::Utilities::CFG_ELEM_QUAD_ENGINE)
        content.quadEngine = QuadEngineFrom(ReadText(reader));
    else if (name == kCacheFolder)
        content.cacheFolder = ReadPath(reader);
    else if (name == kUiStore)
        content.uiStorePath = ReadPath(reader);
    else if (name == kMiscStore)
        content.miscStorePath = ReadPath(reader);
    else if (name == kHelp)
        content.helpPath = ReadPath(reader);
    else if (name == kSettings) {
        // The anchors can describe one block only, so a second is an error; -1 means none has been
        // seen.
        if (m_anchors.settingsStartTagEnd >= 0) {
            *detail = QStringLiteral("a second <settings> block at line %1").arg(reader.lineNumber());
            return false;
        }
        // Taken before ReadEntries moves the reader; the end offset below relies on the reader
        // then standing at the block's end tag.
        m_anchors.settingsStartTagEnd = static_cast<int>(reader.characterOffset());
        if (!content.system.ReadEntries(reader, detail))
            return false;
        m_anchors.settingsEnd = static_cast<int>(reader.characterOffset());
        m_anchors.settingsEmptyTag = m_anchors.settingsEnd == m_anchors.settingsStartTagEnd;
    } else {
        AppServiceLog(Mavix::Core::eLogWarning,
                      QStringLiteral("Configuration: unknown section <%1> at line %2 is ignored.")
                          .arg(name.toString())
                          .arg(reader.lineNumber()));
        reader.skipCurrentElement();
    }
    return true;
}

void ConfigFile::ReadApps(QXmlStreamReader& reader, ConfigContent& content)
{
    // A second apps section replaces the first. An empty section leaves an empty list but still
    // counts as given, so in an override it removes all names.
    content.appNames.clear();
    while (reader.readNextStartElement()) {
        if (reader.name() != kApp) {
            AppServiceLog(Mavix::Core::eLogWarning,
                          QStringLiteral("Configuration: <%1> in <apps> at line %2 is ignored.")
                              .arg(reader.name().toString())
                              .arg(reader.lineNumber()));
            reader.skipCurrentElement();
            continue;
        }
        const QString app = ReadText(reader);
        if (!app.isEmpty())
            content.appNames.append(app);
    }
}

void ConfigFile::ReadLog(QXmlStreamReader& reader, ConfigContent& content)
{
    content.log = LogConfig();
    // A later <log> of the same file replaces the earlier one as a whole.
    for (const QString& child : {kLogFolder, kLogFile, kLogPattern, kLogLevel})
        content.given.remove(LogChild(child));
    while (reader.readNextStartElement()) {
        const QStringRef name = reader.name();
        // Marked before the value is read, so a level that does not convert still counts as given,
        // and its fallback replaces the level of the file below.
        if (name == kLogFolder || name == kLogFile || name == kLogPattern || name == kLogLevel)
            content.given.insert(LogChild(name.toString()));
        if (name == kLogFolder)
            content.log.folder = ReadPath(reader);
        else if (name == kLogFile)
            content.log.fileName = ReadText(reader);
        else if (name == kLogPattern)
            content.log.pattern = ReadText(reader);
        else if (name == kLogLevel) {
            const QString text = ReadText(reader);
            const std::optional<Mavix::Core::ELogSeverity> level = LogLevelFrom(text);
            if (!level)
                WarnUnreadable(kLogLevel, text, QStringLiteral("info"));
            // The value comes from LogConfig's default while the warning spells out "info"; a
            // change to one needs a change to the other.
            content.log.level = level.value_or(LogConfig().level);
        } else {
            AppServiceLog(Mavix::Core::eLogWarning,
                          QStringLiteral("Configuration: <%1> in <log> at line %2 is ignored.")
                              .arg(name.toString())
                              .arg(reader.lineNumber()));
            reader.skipCurrentElement();
        }
    }
}

// Relative paths are taken from the configuration file's folder.
QString ConfigFile::ReadPath(QXmlStreamReader& reader) const
{
    const QString text = ReadText(reader);
    // Without this test an empty element would resolve to the configuration folder itself instead
    // of meaning "no path". Otherwise, with the folder /opt/k/cfg, "../ui.xml" becomes
    // /opt/k/ui.xml, and an absolute path stays where it is.
    if (text.isEmpty())
        return QString();
    return QDir::cleanPath(QDir(m_folder).absoluteFilePath(text));
}

// m_text stays as it is, so a value set here is not part of what a later WriteSetting of another
// key saves.
void ConfigFile::SetSetting(const QString& key, const QString& value)
{
    m_content.system.SetText(key, value);
}

bool ConfigFile::WriteSetting(const QString& key, const QString& value, QString* reason)
{
    // Built before the store changes, while its entry offsets still come from the parse of m_text.
    const QString text = WithSetting(key, value);
    SetSetting(key, value);
    if (!Save(text, reason))
        return false;
    QString detail;
    // Brings m_text, the anchors and the entry offsets in line with the saved text; otherwise the
    // next write would cut at old positions. The file is already saved here, so a failure is only
    // logged and the result stays true.
    if (Parse(text, &detail) != eReadOk)
        AppServiceLog(Mavix::Core::eLogWarning,
                      QStringLiteral("Configuration: the rewritten file does not read back: ") + detail);
    return true;
}

QString ConfigFile::WithSetting(const QString& key, const QString& value) const
{
    const QString entry = EntryText(key, value);
    // An existing entry is replaced from the start of its start tag to the end of the element, so
    // nothing of the old element remains. TagStart is needed because the stored offset marks where
    // the start tag ends.
    if (const std::optional<SettingsStore::EntryOffsets> offsets = m_content.system.Offsets(key)) {
        const int start = XmlSupport::TagStart(m_text, offsets->startTagEnd);
        return m_text.left(start) + entry + m_text.mid(offsets->elementEnd);
    }
    if (m_anchors.settingsStartTagEnd >= 0) {
        // An empty tag has no end tag to insert before, so it is opened up first.
        if (m_anchors.settingsEmptyTag)
            return ExpandEmptyElement(m_text, m_anchors.settingsEnd, kSettings, {entry});
        return InsertBeforeEndTag(m_text, XmlSupport::TagStart(m_text, m_anchors.settingsEnd), {entry});
    }
    // The entry carries one step of its own on top of the indent added to each line. Under a root
    // end tag at column 0, the settings tags get two spaces and the entry four.
    const QStringList block{QStringLiteral("<settings>"), IndentUnit(QString()) + entry, QStringLiteral("</settings>")};
    if (m_anchors.rootEmptyTag)
        return ExpandEmptyElement(m_text, m_anchors.rootEnd, kRoot, block);
    return InsertBeforeEndTag(m_text, XmlSupport::TagStart(m_text, m_anchors.rootEnd), block);
}

bool ConfigFile::Save(const QString& text, QString* reason) const
{
    const QFileInfo info(m_path);
    // A file that does not exist yet passes, which the first write after Create needs.
    if (info.exists() && !info.isWritable()) {
        *reason = QStringLiteral("the file is read-only");
        return false;
    }
    if (!QDir().mkpath(m_folder)) {
        *reason = QStringLiteral("the folder %1 cannot be created").arg(m_folder);
        return false;
    }
    // The bytes go to a temporary file and the target is replaced only by commit, so each early
    // return below leaves the old file as it was.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        *reason = file.errorString();
        return false;
    }
    const QByteArray bytes = (m_byteOrderMark ? kByteOrderMark : QByteArray()) + text.toUtf8();
    // A failure of the final flush inside commit() would still replace the
    // file with the truncated copy, so the data is flushed and checked first.
    if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        *reason = QStringLiteral("writing the new file failed (%1)").arg(file.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *reason = file.errorString();
        return false;
    }
    return true;
}

} // namespace Kvl::Services
