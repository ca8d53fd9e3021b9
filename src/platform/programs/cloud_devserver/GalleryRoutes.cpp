/*
 * Plays a picture gallery, a model viewer's upload service and an installer list over HTTP. A
 * signed start request opens a cookie session, signed uploads create assets with an owner, and a
 * project ties such assets together once signature, session and form token agree. For the viewer,
 * a signed request hands out an address with a key, the model is sent there, and a second signed
 * request reports the outcome. Assets and projects are written to state.json after each change,
 * whereas sessions and viewer configurations live in memory only. One mutex guards these shared
 * maps, and the signature and session checks run before a handler locks it.
 */
#include "GalleryRoutes.h"

#include "AccountStore.h"
#include "OAuthText.h"

#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QUuid>

#include <algorithm>

namespace Kvl::DevServer {

namespace {

const char* const kCookieName = "kvl_gallery";
// Bounds both the saved state and the seed file, each of which is read into memory whole.
constexpr qint64 kMaxStateBytes = 16 << 20;
constexpr size_t kMaxAssetBytes = 50u << 20;
constexpr size_t kMaxViewerModelBytes = 64u << 20;

// Id128 gives 32 lowercase hex digits without braces or hyphens, which fits the [a-z0-9]{1,64} of
// the routes and can serve as a file name unchanged.
std::string NewId()
{
    return QUuid::createUuid().toString(QUuid::Id128).toStdString();
}

// Covers both kinds of quote, so the result can stand inside an attribute value as well as between
// tags. Apply it once: a second pass would turn "&lt;" into "&amp;lt;".
std::string Escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

void AnswerJson(httplib::Response& response, const QJsonObject& object, int status = 200)
{
    response.status = status;
    response.set_content(QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString(), "application/json");
}

// Escapes the title but inserts `body` as markup, so callers must escape any outside text they put
// into the body.
void AnswerPage(httplib::Response& response, const std::string& title, const std::string& body, int status = 200)
{
    response.status = status;
    response.set_content("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + Escaped(title)
                             + "</title></head>\n<body>\n" + body + "\n</body></html>\n",
                         "text/html; charset=utf-8");
}

// Walks the header piece by piece: "a=1; kvl_gallery=abc" yields "a=1" and " kvl_gallery=abc", and
// the second matches once its leading space is gone. An absent cookie comes back as an empty
// string, the same as one with an empty value.
std::string Cookie(const httplib::Request& request, const std::string& name)
{
    const std::string header = request.get_header_value("Cookie");
    size_t start = 0;
    while (start < header.size()) {
        size_t end = header.find(';', start);
        if (end == std::string::npos)
            end = header.size();
        std::string pair = header.substr(start, end - start);
        pair.erase(0, pair.find_first_not_of(' '));
        // The '=' belongs to the comparison, or a cookie whose name merely begins with `name`
        // would match too.
        if (pair.rfind(name + "=", 0) == 0)
            return pair.substr(name.size() + 1);
        start = end + 1;
    }
    return {};
}

// Reads a text part of a multipart form. A part that carries a file name counts as absent, and an
// absent field looks the same as an empty one, so callers that need a value must test for empty.
std::string Field(const httplib::Request& request, const std::string& name)
{
    const auto found = request.files.find(name);
    return found != request.files.end() && found->second.filename.empty() ? found->second.content : std::string();
}

// Joins the text parts of a multipart form into the string the verifier adds to what was signed.
// The parts title=Cat and tags=x become "tags=x&title=Cat", as httplib keeps them ordered by name.
// File parts are left out, so their content is not covered by this string.
std::string SignedFields(const httplib::Request& request)
{
    std::string fields;
    for (const auto& part : request.files)
        if (part.second.filename.empty())
            fields +=
                (fields.empty() ? "" : "&") + PercentEncode(part.first) + "=" + PercentEncode(part.second.content);
    return fields;
}

// Drops empty pieces: "a,,b," gives "a" and "b", and "," gives an empty list.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

} // namespace

// Reads the saved state first and the seed second. A missing state.json is a normal first start,
// but one that is too large or does not parse is an error, so that the next save cannot overwrite
// it with an empty gallery. The installer lines and the accepted terms come from the seed alone
// and are not saved, so they have to be seeded at each start.
bool GalleryRoutes::Open(const QString& dataFolder, const QString& seedPath, QString& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_folder = QDir(dataFolder).filePath(QStringLiteral("gallery"));
    if (!QDir().mkpath(QDir(m_folder).filePath(QStringLiteral("assets")))) {
        error = QStringLiteral("cannot create %1").arg(m_folder);
        return false;
    }
    QFile state(QDir(m_folder).filePath(QStringLiteral("state.json")));
    if (state.exists()) {
        if (!state.open(QIODevice::ReadOnly) || state.size() > kMaxStateBytes) {
            error = QStringLiteral("cannot read %1").arg(state.fileName());
            return false;
        }
        QJsonParseError parseError;
        const QJsonObject object = QJsonDocument::fromJson(state.readAll(), &parseError).object();
        if (parseError.error != QJsonParseError::NoError) {
            error = QStringLiteral("%1 is not the gallery's state").arg(state.fileName());
            return false;
        }
        const QJsonObject assets = object.value(QLatin1String("assets")).toObject();
        for (auto it = assets.begin(); it != assets.end(); ++it)
            m_assetOwners[it.key().toStdString()] = it.value().toString().toStdString();
        for (const QJsonValue& value : object.value(QLatin1String("projects")).toArray()) {
            const QJsonObject p = value.toObject();
            // Filled by position, so the order here must follow the members of Project. A missing
            // category falls back to 1, and the asset ids are added by the loop below.
            Project project{p.value(QLatin1String("id")).toString().toStdString(),
                            p.value(QLatin1String("userId")).toString().toStdString(),
                            p.value(QLatin1String("title")).toString().toStdString(),
                            p.value(QLatin1String("description")).toString().toStdString(),
                            p.value(QLatin1String("categoryId")).toInt(1),
                            p.value(QLatin1String("tags")).toString().toStdString(),
                            {}};
            for (const QJsonValue& asset : p.value(QLatin1String("assetIds")).toArray())
                project.assetIds.push_back(asset.toString().toStdString());
            m_projects[project.id] = project;
        }
    }
    if (seedPath.isEmpty())
        return true;
    QFile seed(seedPath);
    if (!seed.open(QIODevice::ReadOnly) || seed.size() > kMaxStateBytes) {
        error = QStringLiteral("cannot read %1").arg(seedPath);
        return false;
    }
    const QJsonObject object = QJsonDocument::fromJson(seed.readAll()).object();
    for (const QJsonValue& line : object.value(QLatin1String("installers")).toArray()) {
        const std::string text = line.toString().toStdString();
        // One entry a line: a line break inside one would make two.
        if (text.find_first_of("\r\n") == std::string::npos)
            m_installers.push_back(text);
    }
    for (const QJsonValue& id : object.value(QLatin1String("galleryTermsAccepted")).toArray())
        m_termsAccepted.push_back(id.toString().toStdString());
    return true;
}

// Expects the caller to hold m_mutex, since it walks both maps. It rewrites the whole state each
// time; QSaveFile swaps the new file in on commit, so a failed write leaves the previous
// state.json readable. The keys must stay the ones Open looks up.
bool GalleryRoutes::SaveLocked(QString& error) const
{
    QJsonObject assets;
    for (const auto& entry : m_assetOwners)
        assets.insert(QString::fromStdString(entry.first), QString::fromStdString(entry.second));
    QJsonArray projects;
    for (const auto& entry : m_projects) {
        const Project& p = entry.second;
        QJsonArray assetIds;
        for (const std::string& id : p.assetIds)
            assetIds.append(QString::fromStdString(id));
        projects.append(QJsonObject{{"id", QString::fromStdString(p.id)},
                                    {"userId", QString::fromStdString(p.userId)},
                                    {"title", QString::fromStdString(p.title)},
                                    {"description", QString::fromStdString(p.description)},
                                    {"categoryId", p.categoryId},
                                    {"tags", QString::fromStdString(p.tags)},
                                    {"assetIds", assetIds}});
    }
    QSaveFile file(QDir(m_folder).filePath(QStringLiteral("state.json")));
    const QByteArray bytes = QJsonDocument(QJsonObject{{"assets", assets}, {"projects", projects}}).toJson();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = QStringLiteral("cannot write %1").arg(file.fileName());
        return false;
    }
    return true;
}

// Stores the callbacks before any route exists, as the handlers call them. The routes capture
// `this`, so the object must stay alive and in place while the server can still call them.
void GalleryRoutes::AddRoutes(httplib::Server& server, Verifier verifier, BaseUrl baseUrl, Signer signUpdate)
{
    m_verifier = std::move(verifier);
    m_baseUrl = std::move(baseUrl);
    m_signUpdate = std::move(signUpdate);
    // Wraps a member function as an httplib handler, which lets the table below name methods
    // directly.
    const auto route = [this](void (GalleryRoutes::*handler)(const httplib::Request&, httplib::Response&)) {
        return httplib::Server::Handler([this, handler](const httplib::Request& request, httplib::Response& response) {
            (this->*handler)(request, response);
        });
    };
    server.Get("/share_to_gallery/start", route(&GalleryRoutes::OnStart));
    server.Get("/share_to_gallery/isUserAgreedToU", route(&GalleryRoutes::OnTermsOfUse));
    server.Post("/share_to_gallery/upload", route(&GalleryRoutes::OnUpload));
    // Has to come before the route with the id pattern: httplib takes the first match, and "new"
    // would pass as a project id.
    server.Get("/share_to_gallery/projects/new", route(&GalleryRoutes::OnNewProjectPage));
    server.Post("/share_to_gallery/projects", route(&GalleryRoutes::OnCreateProject));
    server.Get("/share_to_gallery/projects/([a-z0-9]{1,64})", route(&GalleryRoutes::OnProjectPage));
    server.Get("/share_to_gallery/projects", route(&GalleryRoutes::OnProjectList));
    server.Post("/api/config", route(&GalleryRoutes::OnViewerConfig));
    server.Put("/viewer/upload/([a-z0-9]{1,64})", route(&GalleryRoutes::OnViewerTransfer));
    server.Post("/api/config/uploaded/([a-z0-9]{1,64})", route(&GalleryRoutes::OnViewerUploaded));
    server.Get("/updates/installers.txt", route(&GalleryRoutes::OnInstallers));
}

// Gate of the signed endpoints. On false nothing is added to the response here, so the caller must
// return at once and leave the answer to the verifier. The token is read only after the verifier
// has accepted the request.
bool GalleryRoutes::Signed(const httplib::Request& request, httplib::Response& response, std::string& userId)
{
    SignatureVerdict verdict;
    if (!m_verifier(request, SignedFields(request), response, verdict))
        return false;
    userId = verdict.token->userId;
    return true;
}

// Finds the session by its cookie and answers 401 itself when there is none. It locks m_mutex and
// hands out a copy, so handlers must call it before they take the lock themselves, or they would
// block on their own mutex. The copy stays usable after the lock is gone.
bool GalleryRoutes::SessionOf(const httplib::Request& request, httplib::Response& response, Session& session)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_sessions.find(Cookie(request, kCookieName));
    if (found == m_sessions.end()) {
        AnswerPage(response, "Sign in", "<p>Your gallery session has ended.</p>", 401);
        return false;
    }
    session = found->second;
    return true;
}

void GalleryRoutes::OnStart(const httplib::Request& request, httplib::Response& response)
{
    // The identity is the signature's; nothing personal travels in the query.
    std::string userId;
    if (!Signed(request, response, userId))
        return;
    // Two separate random ids: this one names the session and travels in the cookie, the other is
    // the form token that OnNewProjectPage shows and OnCreateProject asks for.
    const std::string cookie = NewId();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sessions[cookie] = Session{userId, NewId()};
    }
    // The path keeps the cookie to the gallery pages, so the viewer and update routes do not
    // receive it. With Secure, clients return it over HTTPS only.
    response.set_header("Set-Cookie",
                        std::string(kCookieName) + "=" + cookie + "; Path=/share_to_gallery; Secure; HttpOnly");
    AnswerPage(response, "Gallery", "<p>Welcome to the gallery.</p>");
}

void GalleryRoutes::OnTermsOfUse(const httplib::Request& request, httplib::Response& response)
{
    Session session;
    if (!SessionOf(request, response, session))
        return;
    // Read without the lock, as the list is filled in Open and not changed by any handler.
    const bool accepted =
        std::find(m_termsAccepted.begin(), m_termsAccepted.end(), session.userId) != m_termsAccepted.end();
    AnswerJson(response, QJsonObject{{"status", accepted}});
}

// Takes one file from a signed form and answers with the id that a project can later refer to. The
// file is committed before its owner is recorded, so the saved state does not name an asset that
// failed to reach the disk.
void GalleryRoutes::OnUpload(const httplib::Request& request, httplib::Response& response)
{
    std::string userId;
    if (!Signed(request, response, userId))
        return;
    const auto file = request.files.find("file");
    // The type comes from a form field with this name, not from the header of the file part.
    const std::string type = Field(request, "Content-Type");
    if (file == request.files.end() || file->second.filename.empty() || file->second.content.empty()) {
        AnswerJson(response, QJsonObject{{"error", "no file"}}, 400);
        return;
    }
    if (type != "image/png" && type != "application/octet-stream") {
        AnswerJson(response, QJsonObject{{"error", "unknown content type"}}, 400);
        return;
    }
    // Exactly 50 MiB still passes; one byte more gets 413.
    if (file->second.content.size() > kMaxAssetBytes) {
        AnswerJson(response, QJsonObject{{"error", "file too large"}}, 413);
        return;
    }
    const std::string id = NewId();
    QSaveFile asset(QDir(m_folder).filePath(QStringLiteral("assets/") + QString::fromStdString(id)));
    const std::string& content = file->second.content;
    if (!asset.open(QIODevice::WriteOnly)
        || asset.write(content.data(), static_cast<qint64>(content.size())) != static_cast<qint64>(content.size())
        || !asset.commit()) {
        AnswerJson(response, QJsonObject{{"error", "cannot keep the file"}}, 500);
        return;
    }
    QString error;
    // Taken only now, so that writing a large picture does not hold up the other handlers.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_assetOwners[id] = userId;
    if (!SaveLocked(error)) {
        AnswerJson(response, QJsonObject{{"error", error}}, 500);
        return;
    }
    AnswerJson(response, QJsonObject{{"data", QJsonObject{{"id", QString::fromStdString(id)},
                                                          {"asset_token", QString::fromStdString(NewId())}}}});
}

void GalleryRoutes::OnNewProjectPage(const httplib::Request& request, httplib::Response& response)
{
    Session session;
    if (!SessionOf(request, response, session))
        return;
    // The client reads the token from the meta tag and sends it back as authenticity_token when it
    // creates the project.
    AnswerPage(response, "New project",
               "<meta name=\"csrf-token\" content=\"" + Escaped(session.formToken)
                   + "\">\n<form action=\"/share_to_gallery/projects\" method=\"post\"><input name=\"project[title]\">"
                     "</form>");
}

// Needs a signature and a session, and both must belong to the same user. Ownership check,
// insertion and save then share one lock, so the state cannot change between them.
void GalleryRoutes::OnCreateProject(const httplib::Request& request, httplib::Response& response)
{
    std::string userId;
    if (!Signed(request, response, userId))
        return;
    Session session;
    if (!SessionOf(request, response, session))
        return;
    // The test for an empty token matters because Field returns an empty string for a missing
    // field, which would otherwise equal an empty token.
    if (session.userId != userId || Field(request, "authenticity_token") != session.formToken
        || session.formToken.empty()) {
        AnswerPage(response, "Refused", "<p>The form has expired.</p>", 422);
        return;
    }
    Project project;
    project.id = NewId();
    project.userId = userId;
    project.title = Field(request, "project[title]");
    project.description = Field(request, "project[description]");
    project.tags = Field(request, "project[tags]");
    project.assetIds = Split(Field(request, "project[asset_ids]"), ',');
    const std::string category = Field(request, "project[category_ids]");
    // Empty text or more than two characters becomes -1 and is refused below. "7" gives 7 and
    // passes, "20" gives 20 and fails the upper bound, and "100" is refused by its length.
    project.categoryId = category.empty() || category.size() > 2 ? -1 : std::atoi(category.c_str());
    std::lock_guard<std::mutex> lock(m_mutex);
    // Each asset must exist and belong to the signer; one foreign or unknown id refuses the whole
    // project. The separate test for an empty list is needed because all_of is true for no
    // elements.
    const bool ownsAssets =
        !project.assetIds.empty()
        && std::all_of(project.assetIds.begin(), project.assetIds.end(), [&](const std::string& id) {
               const auto owner = m_assetOwners.find(id);
               return owner != m_assetOwners.end() && owner->second == userId;
           });
    if (project.title.empty() || project.categoryId < 0 || project.categoryId >= 20 || !ownsAssets) {
        AnswerPage(response, "Refused", "<p>The project needs a title, a category and pictures of yours.</p>", 422);
        return;
    }
    QString error;
    m_projects[project.id] = project;
    if (!SaveLocked(error)) {
        // Undoes the insertion, so that a project reported as not kept does not show up in the
        // list or get written by a later save.
        m_projects.erase(project.id);
        AnswerPage(response, "Error", "<p>The project was not kept.</p>", 500);
        return;
    }
    const std::string address = m_baseUrl(request) + "/share_to_gallery/projects/" + project.id;
    // The new project's address goes into the header for clients that follow redirects and into
    // the page as a link.
    response.set_header("Location", address);
    AnswerPage(response, "Moved", "<p>You are being <a href=\"" + Escaped(address) + "\">redirected</a>.</p>", 302);
}

void GalleryRoutes::OnProjectPage(const httplib::Request& request, httplib::Response& response)
{
    Session session;
    if (!SessionOf(request, response, session))
        return;
    // Held until the page is built, because `found` points into the map.
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_projects.find(request.matches[1].str());
    if (found == m_projects.end()) {
        AnswerPage(response, "Not found", "<p>No such project.</p>", 404);
        return;
    }
    const std::string address = m_baseUrl(request) + "/share_to_gallery/projects/" + found->first;
    AnswerPage(response, found->second.title,
               "<h1><a href=\"" + Escaped(address) + "\">" + Escaped(found->second.title) + "</a></h1>\n<p>"
                   + Escaped(found->second.description) + "</p>");
}

void GalleryRoutes::OnProjectList(const httplib::Request& request, httplib::Response& response)
{
    Session session;
    if (!SessionOf(request, response, session))
        return;
    std::string body = "<div class=\"projects\">\n";
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& entry : m_projects) {
        const Project& p = entry.second;
        // The map holds the projects of all users, so the list is filtered by the session's user.
        if (p.userId != session.userId)
            continue;
        std::string tags;
        // Tags "a,b" become "a","b" in quotes. They are escaped only when added to the body, so
        // the quotes travel as &quot; and a browser shows ["a","b"].
        for (const std::string& tag : Split(p.tags, ','))
            tags += (tags.empty() ? "" : ",") + ("\"" + tag + "\"");
        const std::string base = m_baseUrl(request);
        body += "<div class=\"project\">\n<div class=\"image\"><img src=\"" + Escaped(base)
                + "/share_to_gallery/assets/" + Escaped(p.assetIds.front())
                + "\"></div>\n<div class=\"link\"><a href=\"" + Escaped(base + "/share_to_gallery/projects/" + p.id)
                + "\">" + Escaped(p.title) + "</a></div>\n<div class=\"description\">" + Escaped(p.description)
                + "</div>\n<div class=\"category\">[" + std::to_string(p.categoryId) + "]</div>\n<div class=\"tags\">["
                + Escaped(tags) + "]</div>\n</div>\n";
    }
    AnswerPage(response, "Projects", body + "</div>");
}

// First step of a viewer upload: answers with an id, a page address and an upload address that
// carries a fresh key. The project name must be present but is not stored. Body text that is not
// JSON parses to an empty object and gets the same 400.
void GalleryRoutes::OnViewerConfig(const httplib::Request& request, httplib::Response& response)
{
    std::string userId;
    if (!Signed(request, response, userId))
        return;
    QJsonParseError parseError;
    const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(request.body), &parseError).object();
    if (parseError.error != QJsonParseError::NoError || body.value(QLatin1String("projectName")).toString().isEmpty()) {
        AnswerJson(response, QJsonObject{{"error", "projectName is missing"}}, 400);
        return;
    }
    const std::string id = NewId();
    const std::string key = NewId();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_viewerConfigs[id] = ViewerConfig{userId, key, false};
    }
    const std::string base = m_baseUrl(request);
    AnswerJson(response,
               QJsonObject{{"configureId", QString::fromStdString(id)},
                           {"configureUrl", QString::fromStdString(base + "/viewer/configure/" + id)},
                           {"signedUrl", QString::fromStdString(base + "/viewer/upload/" + id + "?key=" + key)},
                           {"contentType", "application/octet-stream"}});
}

// Second step, without a signature check. An unknown id and a wrong or missing key give the same
// 403, so the answer does not tell which ids exist. The `uploaded` flag is left alone here; the
// client's report sets it.
void GalleryRoutes::OnViewerTransfer(const httplib::Request& request, httplib::Response& response)
{
    // The signed address is the credential: its key, compared in constant time.
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_viewerConfigs.find(request.matches[1].str());
    if (found == m_viewerConfigs.end()
        || !EqualInConstantTime(request.get_param_value("key"), found->second.uploadKey)) {
        AnswerJson(response, QJsonObject{{"error", "not signed"}}, 403);
        return;
    }
    if (request.body.empty() || request.body.size() > kMaxViewerModelBytes) {
        AnswerJson(response, QJsonObject{{"error", "no model or too large"}}, 400);
        return;
    }
    // Named after the configuration's id, so sending the model again replaces the earlier one. The
    // lock is held throughout, which makes two transfers take turns.
    QSaveFile model(QDir(m_folder).filePath(QStringLiteral("viewer-") + QString::fromStdString(found->first)));
    if (!model.open(QIODevice::WriteOnly)
        || model.write(request.body.data(), static_cast<qint64>(request.body.size()))
               != static_cast<qint64>(request.body.size())
        || !model.commit()) {
        AnswerJson(response, QJsonObject{{"error", "cannot keep the model"}}, 500);
        return;
    }
    AnswerJson(response, QJsonObject{{"stored", true}});
}

// Last step: records what the client says about its transfer. A configuration of another user gets
// the same 404 as an unknown one.
void GalleryRoutes::OnViewerUploaded(const httplib::Request& request, httplib::Response& response)
{
    std::string userId;
    if (!Signed(request, response, userId))
        return;
    const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_viewerConfigs.find(request.matches[1].str());
    if (found == m_viewerConfigs.end() || found->second.userId != userId) {
        AnswerJson(response, QJsonObject{{"error", "no such configuration"}}, 404);
        return;
    }
    // A body without a true "success", or one that is not JSON, counts as false, so a later report
    // can also clear the flag.
    found->second.uploaded = body.value(QLatin1String("success")).toBool();
    AnswerJson(response, QJsonObject{{"uploaded", found->second.uploaded}});
}

// Sends one seeded entry per line, each ended by a line feed: entries a and b give "a\nb\n". No
// entries give an empty body.
void GalleryRoutes::OnInstallers(const httplib::Request& request, httplib::Response& response)
{
    std::string text;
    for (const std::string& line : m_installers)
        text += line + "\n";
    response.set_content(text, "text/plain; charset=utf-8");
    // Comes after set_content because the signer works on the finished answer. Without a signer
    // the list goes out as it is.
    if (m_signUpdate)
        m_signUpdate(request, response);
}

} // namespace Kvl::DevServer
