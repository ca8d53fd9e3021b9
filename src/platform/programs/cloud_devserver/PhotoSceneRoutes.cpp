/*
 * Serves an XML protocol for photo and scan scenes: creating them, adding files, starting,
 * cancelling, watching and fetching the result. AddRoutes wraps the handlers in a size check and a
 * signature check and passes them a Call with the verified user id, by which scenes are looked up.
 * A scene takes files while it is created, is then marked queued in the store and handed to the
 * job runner; cancel and delete withdraw it from the runner before they touch its record. Open has
 * to succeed before requests are served, since it makes the runner that handlers use.
 */
#include "PhotoSceneRoutes.h"

#include "AccountStore.h"
#include "OAuthText.h"

#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>
#include <QXmlStreamWriter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace Kvl::DevServer {

namespace {

// A dotted number and then /API, so "/3.1/API" matches. The inner group does not capture, which
// leaves the scene id as the first capture for Call::SceneId.
const std::string kApi = R"(/[0-9]+(?:\.[0-9]+)*/API)";
// Lower-case letters, digits and hyphens only: without dots and slashes an id from the path cannot
// lead to another folder.
const std::string kSceneId = "([a-z0-9-]{1,64})";
const std::string kStoragePrefix = "n2://";

int64_t Now()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// An XML answer, built element by element.
class Answer {
public:
    // The document's start is written at once, so elements can be added straight away, in the
    // order in which they shall appear.
    Answer() : m_writer(&m_bytes) { m_writer.writeStartDocument(); }
    Answer& Open(const char* name)
    {
        m_writer.writeStartElement(QLatin1String(name));
        return *this;
    }
    Answer& Close()
    {
        m_writer.writeEndElement();
        return *this;
    }
    // The writer escapes markup characters, so names that came from clients can be passed as they
    // are.
    Answer& Text(const char* name, const std::string& text)
    {
        m_writer.writeTextElement(QLatin1String(name), QString::fromStdString(text));
        return *this;
    }
    // QString::number keeps six significant digits: 7 becomes "7" and 33.3333333 becomes
    // "33.3333".
    Answer& Number(const char* name, double number)
    {
        m_writer.writeTextElement(QLatin1String(name), QString::number(number));
        return *this;
    }
    void Send(httplib::Response& response)
    {
        // Ending the document also closes elements that are still open, so this has to be the last
        // call on an answer.
        m_writer.writeEndDocument();
        response.set_content(m_bytes.toStdString(), "text/xml; charset=utf-8");
    }

private:
    // The bytes are declared before the writer because the writer is built on their address and
    // must be destroyed first.
    QByteArray m_bytes;
    QXmlStreamWriter m_writer;
};

// Fills just the body. Unless the caller sets an HTTP status, httplib sends 200 and the client
// learns of the refusal from the Error element.
void AnswerRefusal(httplib::Response& response, int code, const std::string& message)
{
    Answer().Open("Response").Open("Error").Number("code", code).Text("msg", message).Close().Close().Send(response);
}

// The time is UTC, without a zone suffix: 0 gives "1970-01-01T00:00:00".
std::string DateText(int64_t seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-dd'T'hh:mm:ss"))
        .toStdString();
}

// The client's progress message: a queued scene has not begun either.
const char* ProgressMessage(ESceneState state)
{
    switch (state) {
    case ESceneState::eCreated:
    case ESceneState::eQueued: return "CREATED";
    case ESceneState::eProcessing: return "PROCESSING";
    case ESceneState::eDone: return "DONE";
    case ESceneState::eError: return "ERROR";
    case ESceneState::eCanceled: return "CANCELED";
    }
    // Reached just for a value outside the enumerators; with no default case above, a compiler can
    // warn when a new state is left out.
    return "ERROR";
}

// The name a client gave a file, without any folder it may have put in front.
std::string BaseName(const std::string& name)
{
    // Both separators count, since a Windows client may send "C:\scans\a.jpg", which becomes
    // "a.jpg" on any server.
    const size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Adds one Photoscene element to an answer in which the caller has opened the surrounding element
// and closes it afterwards, so one or many scenes can be listed.
void WriteProperties(Answer& answer, const PhotoScene& scene)
{
    answer.Open("Photoscene")
        .Text("photosceneid", scene.id)
        .Text("type", scene.scan ? "scan2mesh" : "all")
        .Text("userID", scene.userId)
        .Text("name", scene.name)
        .Text("workerStatus", SceneStateText(scene.state))
        .Text("clientStatus", scene.state == ESceneState::eCreated ? "CREATED" : "SENT")
        .Number("meshQuality", scene.meshQuality)
        .Text("userOutputFilename", scene.outputLocation.empty() ? scene.id + ".qvm" : scene.outputLocation)
        .Number("progress", scene.progress)
        .Text("creationDate", DateText(scene.created));
    // The error elements are left out altogether for a scene without an error, so their presence
    // tells a client that there is one.
    if (scene.errorId != eSceneErrorNone)
        answer.Number("error_msg_id", scene.errorId).Text("error_msg", scene.errorText);
    answer.Open("Files");
    for (const ScenePhoto& photo : scene.photos)
        answer.Open("file").Text("fileid", photo.fileId).Text("filename", photo.fileName).Close();
    // Closes Files and then Photoscene, leaving the caller's elements open.
    answer.Close().Close();
}

} // namespace

// What a handler gets for one request. It refers to httplib's request and response, so it must not
// be kept beyond the handler's call. The user id comes from the verified token, not from a field
// the client filled in.
struct PhotoSceneRoutes::Call {
    const httplib::Request& request;
    httplib::Response& response;
    std::string userId;

    // A text field of a multipart body or a query parameter.
    std::string Field(const std::string& name) const
    {
        if (request.is_multipart_form_data()) {
            const auto found = request.files.find(name);
            // A part with a file name is an upload and not a field, so it reads as empty, just
            // like a missing one.
            return found != request.files.end() && found->second.filename.empty() ? found->second.content
                                                                                  : std::string();
        }
        return request.get_param_value(name.c_str());
    }
    bool HasField(const std::string& name) const
    {
        return request.is_multipart_form_data() ? request.files.count(name) != 0 : request.has_param(name.c_str());
    }
    // Empty for routes whose pattern has no scene id, as the match then holds nothing but the
    // whole path.
    std::string SceneId() const { return request.matches.size() > 1 ? request.matches[1].str() : std::string(); }
};

PhotoSceneRoutes::PhotoSceneRoutes(PhotoSceneOptions options)
    : m_options(std::move(options)), m_folderStorage(QDir(m_options.dataFolder).filePath(QStringLiteral("jobstorage"))),
      m_storage(&m_folderStorage)
{}

PhotoSceneRoutes::~PhotoSceneRoutes() = default;

// Null brings back the built-in folder storage. Another storage is held by plain pointer and must
// live as long as it is in use here. Call this before Open: the runner is bound there to the
// storage set at that moment, and a later change would leave the handlers and the runner with
// different ones.
void PhotoSceneRoutes::SetStorage(IJobStorage* storage)
{
    m_storage = storage ? storage : &m_folderStorage;
}

bool PhotoSceneRoutes::Open(QString& error)
{
    // The store opens first because the runner works on it and, once started, queues the scenes
    // that were still waiting. After a failure there is no runner, so the routes must not be
    // served.
    if (!m_scenes.Open(m_options.dataFolder, error))
        return false;
    m_runner = std::make_unique<JobRunner>(m_scenes, *m_storage, m_options.runner);
    // Without the engine the server still serves everything else; starting a job is refused with the reason.
    if (!m_runner->CheckEngine(m_engineMissing))
        std::fprintf(stderr, "photo-to-mesh jobs cannot run: %s\n", qPrintable(m_engineMissing));
    // The workers start even when the engine is missing, since OnProcessScan queues scan scenes
    // without asking for it.
    m_runner->Start();
    return true;
}

bool PhotoSceneRoutes::TakesUploads(const std::string& path)
{
    // The pattern is built once, on the first call, and the whole path has to match, so
    // "/3.1/API/file/x" is not an upload.
    static const std::regex upload(kApi + "/file");
    return std::regex_match(path, upload);
}

// Keeps the verifier and registers the routes. The lambdas hold `this`, so the object must outlive
// the server's use of them.
void PhotoSceneRoutes::AddRoutes(httplib::Server& server, Verifier verifier)
{
    m_verifier = std::move(verifier);
    // Turns a member function into an httplib handler that runs the common checks first; a new
    // route has to go through it to get a verified Call.
    const auto route = [this](Handler handler) {
        return httplib::Server::Handler([this, handler](const httplib::Request& request, httplib::Response& response) {
            const int64_t bound = TakesUploads(request.path) ? m_options.maxUploadBytes : m_options.maxBodyBytes;
            // The declared length is compared as well because httplib takes a multipart body apart
            // into request.files, where the size of request.body says nothing about it.
            if (request.get_header_value<uint64_t>("Content-Length") > static_cast<uint64_t>(bound)
                || request.body.size() > static_cast<size_t>(bound)) {
                response.status = 413;
                AnswerRefusal(response, eSceneErrorBadRequest, "the request is larger than the server takes");
                return;
            }
            // The text parts of a multipart body, put into form text so that the verifier can take
            // them in; uploads are left out. Encoding keeps an '&' or '=' within a value from
            // splitting it: a meshquality of 8 and a scenename of "a b" give
            // "meshquality=8&scenename=a%20b".
            std::string signedFields;
            for (const auto& part : request.files) {
                if (part.second.filename.empty())
                    signedFields += (signedFields.empty() ? "" : "&") + PercentEncode(part.first) + "="
                                    + PercentEncode(part.second.content);
            }
            SignatureVerdict verdict;
            // A refusing verifier has the response to fill in itself, as nothing is added to it
            // here. An accepting one must have set verdict.token, which is used next without a
            // check.
            if (!m_verifier(request, signedFields, response, verdict))
                return;
            Call call{request, response, verdict.token->userId};
            (this->*handler)(call);
        });
    };
    server.Get(kApi + "/service/date", route(&PhotoSceneRoutes::OnDate));
    server.Post(kApi + "/photoscene", route(&PhotoSceneRoutes::OnCreatePhotoScene));
    // Has to stand before the "/scan/" route with a scene id: "scan2meshscene" fits the id pattern
    // too, and httplib takes the first pattern that matches.
    server.Post(kApi + "/scan/scan2meshscene", route(&PhotoSceneRoutes::OnCreateScanScene));
    server.Post(kApi + "/file", route(&PhotoSceneRoutes::OnAddFiles));
    server.Post(kApi + "/photoscene/" + kSceneId, route(&PhotoSceneRoutes::OnProcess));
    // Starts the scene just as the path without "merge_stitch" does.
    server.Post(kApi + "/photoscene/" + kSceneId + "/merge_stitch", route(&PhotoSceneRoutes::OnProcess));
    server.Post(kApi + "/photoscene/" + kSceneId + "/cancel", route(&PhotoSceneRoutes::OnCancel));
    server.Post(kApi + "/scan/" + kSceneId, route(&PhotoSceneRoutes::OnProcessScan));
    server.Delete(kApi + "/photoscene/" + kSceneId, route(&PhotoSceneRoutes::OnDelete));
    server.Get(kApi + "/photoscene/properties", route(&PhotoSceneRoutes::OnAllProperties));
    server.Get(kApi + "/photoscene/foruser", route(&PhotoSceneRoutes::OnScenesOfUser));
    server.Get(kApi + "/photoscene/" + kSceneId + "/progress", route(&PhotoSceneRoutes::OnProgress));
    server.Get(kApi + "/photoscene/" + kSceneId + "/properties", route(&PhotoSceneRoutes::OnProperties));
    server.Get(kApi + "/photoscene/" + kSceneId + "/package", route(&PhotoSceneRoutes::OnPackage));
    server.Get(kApi + "/user", route(&PhotoSceneRoutes::OnUser));
    server.Get(kApi + "/queue/traffic", route(&PhotoSceneRoutes::OnQueue));
}

// Finds the scene named in the path among the caller's own. On false the refusal is already
// written and the handler just returns. On true `scene` is a copy, which does not follow later
// changes a worker makes to the record.
bool PhotoSceneRoutes::OwnScene(Call& call, PhotoScene& scene)
{
    const std::optional<PhotoScene> found = m_scenes.Find(call.SceneId(), call.userId);
    // Another user's scene is answered as a missing one: its existence is not theirs to know.
    if (!found) {
        AnswerRefusal(call.response, eSceneErrorNotFound, "no such scene");
        return false;
    }
    scene = *found;
    return true;
}

// Shared by photo and scan scenes, which differ in the `scan` mark and in the element names of the
// answer. Everything is checked before the store is asked to create a record.
void PhotoSceneRoutes::CreateScene(Call& call, bool scan)
{
    PhotoScene scene;
    scene.userId = call.userId;
    scene.clientId = call.Field("clientID");
    scene.name = call.Field("scenename");
    scene.scan = scan;
    const std::string quality = call.Field("meshquality");
    // Anything but "8" or "9" gives 7, so a missing field or "10" is no error.
    scene.meshQuality = quality == "8" ? 8 : quality == "9" ? 9 : 7;
    scene.outputLocation = call.Field("outputLocation");
    scene.callback = call.Field("callback");
    scene.created = Now();
    // The size counts UTF-8 bytes, so a name with accented letters reaches the limit with fewer
    // than 1024 characters.
    if (scene.name.empty() || scene.name.size() > 1024) {
        AnswerRefusal(call.response, eSceneErrorBadRequest, "the scene needs a name of at most 1024 bytes");
        return;
    }
    if (!scene.outputLocation.empty()) {
        QString path, error;
        const bool inStorage = scene.outputLocation.rfind(kStoragePrefix, 0) == 0;
        if (!inStorage
            || !m_storage->FilePath(scene.userId, scene.outputLocation.substr(kStoragePrefix.size()), path, error)) {
            AnswerRefusal(call.response, eSceneErrorStorage, "the output location is not a file of the user");
            return;
        }
    }
    QString error;
    const std::optional<PhotoScene> created = m_scenes.Create(scene, error);
    if (!created) {
        AnswerRefusal(call.response, eSceneErrorStorage, error.toStdString());
        return;
    }
    Answer answer;
    // The id is taken from the record the store returned, as the scene filled in above has none.
    answer.Open("Response")
        .Open(scan ? "ScanScene" : "Photoscene")
        .Text(scan ? "scansceneid" : "photosceneid", created->id);
    answer.Close().Close().Send(call.response);
}

void PhotoSceneRoutes::OnCreatePhotoScene(Call& call)
{
    CreateScene(call, false);
}

void PhotoSceneRoutes::OnCreateScanScene(Call& call)
{
    CreateScene(call, true);
}

void PhotoSceneRoutes::OnAddFiles(Call& call)
{
    // The scene id is a field of this request and not part of its path, so OwnScene cannot be
    // used.
    const std::optional<PhotoScene> found = m_scenes.Find(call.Field("photosceneid"), call.userId);
    if (!found) {
        AnswerRefusal(call.response, eSceneErrorNotFound, "no such scene");
        return;
    }
    // Files are taken only before the start, so that the set of files checked by OnProcess or
    // OnProcessScan is the one the job gets.
    if (found->state != ESceneState::eCreated) {
        AnswerRefusal(call.response, eSceneErrorWrongState, "the scene has been started");
        return;
    }
    // Every name is checked before anything is kept, so a refused request adds nothing.
    struct Incoming {
        // For an upload `content` points into the request, which lives until the handler returns;
        // for a storage file it stays null and `storedPath` is filled, which is how the second
        // loop tells them apart.
        std::string name;
        const std::string* content = nullptr; // an uploaded part
        QString storedPath;                   // a storage file
    };
    std::vector<Incoming> incoming;
    // The files are numbered from 0 without gaps, and the first missing number ends the list: with
    // file[0] and file[2] just the first is taken.
    for (int i = 0;; ++i) {
        const std::string key = "file[" + std::to_string(i) + "]";
        const auto part = call.request.files.find(key);
        if (part == call.request.files.end() && !call.request.has_param(key.c_str()))
            break;
        Incoming item;
        // The same key holds either an uploaded part or a text with a storage reference. An upload
        // brings its own file name, while a reference gets its name from the filename[] field of
        // the same number.
        if (part != call.request.files.end() && !part->second.filename.empty()) {
            item.name = BaseName(part->second.filename);
            item.content = &part->second.content;
        } else {
            const std::string reference = call.Field(key);
            item.name = BaseName(call.Field("filename[" + std::to_string(i) + "]"));
            QString error;
            if (reference.rfind(kStoragePrefix, 0) != 0
                || !m_storage->FilePath(call.userId, reference.substr(kStoragePrefix.size()), item.storedPath, error)) {
                AnswerRefusal(call.response, eSceneErrorStorage, key + " is not a file of the user's storage");
                return;
            }
        }
        // The name is checked after its folders are cut off, and for both kinds of file, since
        // both are stored under it.
        if (!IsSafeStorageName(item.name)) {
            AnswerRefusal(call.response, eSceneErrorBadRequest, key + " has a name that cannot be stored");
            return;
        }
        incoming.push_back(item);
    }
    if (incoming.empty()) {
        AnswerRefusal(call.response, eSceneErrorBadRequest, "no file[0] in the request");
        return;
    }
    // The request is taken or refused as a whole: with a limit of 100 and 98 files kept, three
    // more are refused, not two accepted.
    if (found->photos.size() + incoming.size() > static_cast<size_t>(m_options.maxPhotosPerScene)) {
        AnswerRefusal(call.response, eSceneErrorBadRequest, "the scene would hold too many files");
        return;
    }
    for (const Incoming& item : incoming) {
        QString error;
        QString source = item.storedPath;
        bool move = false;
        if (item.content) {
            // The random name keeps uploads that arrive at once for one scene apart. QSaveFile
            // puts the file in place at commit, so a failed or short write leaves no partial file
            // under that name.
            QSaveFile upload(
                QDir(m_scenes.SceneFolder(found->id))
                    .filePath(QStringLiteral("upload-%1.part").arg(QUuid::createUuid().toString(QUuid::Id128))));
            if (!upload.open(QIODevice::WriteOnly)
                || upload.write(item.content->data(), static_cast<qint64>(item.content->size()))
                       != static_cast<qint64>(item.content->size())
                || !upload.commit()) {
                AnswerRefusal(call.response, eSceneErrorStorage, "cannot keep the upload");
                return;
            }
            // The upload's file was made here and may be moved away; `move` stays false for a
            // storage file, which belongs to the user's storage.
            source = upload.fileName();
            move = true;
        }
        if (!m_scenes.AddPhoto(found->id, item.name, source, move, error)) {
            AnswerRefusal(call.response, eSceneErrorStorage, error.toStdString());
            return;
        }
    }
    // Read again because `found` is a copy from before the additions. The answer lists all files
    // of the scene, not just those of this request, and none if the scene has gone in the
    // meantime.
    const std::optional<PhotoScene> scene = m_scenes.FindAny(found->id);
    Answer answer;
    answer.Open("Response").Open("Files");
    for (const ScenePhoto& photo : scene ? scene->photos : std::vector<ScenePhoto>())
        answer.Open("file")
            .Text("filename", photo.fileName)
            .Text("fileid", photo.fileId)
            .Text("msg", "No error")
            .Close();
    answer.Close().Close().Send(call.response);
}

// Starts a photo scene. The checks go from the scene's kind and state to the engine and the photo
// count, and a refusal by any of them leaves the scene created, so the client can add photos and
// try again.
void PhotoSceneRoutes::OnProcess(Call& call)
{
    PhotoScene scene;
    if (!OwnScene(call, scene))
        return;
    if (scene.scan) {
        AnswerRefusal(call.response, eSceneErrorWrongState, "a scan scene is started through /scan");
        return;
    }
    if (scene.state != ESceneState::eCreated) {
        AnswerRefusal(call.response, eSceneErrorWrongState, "the scene has been started");
        return;
    }
    if (!m_engineMissing.isEmpty()) {
        AnswerRefusal(call.response, eSceneErrorNotAvailable, m_engineMissing.toStdString());
        return;
    }
    // The stitching needs three photos that see each other at the very least.
    constexpr size_t kLeastPhotos = 3;
    if (scene.photos.size() < kLeastPhotos) {
        AnswerRefusal(call.response, eSceneErrorTooFewPhotos, "the scene needs at least three photos");
        return;
    }
    QString error;
    // The record is marked queued before the runner hears of the scene. In the other order a
    // worker could already have moved the state on, and this write would set it back. When the
    // update fails, nothing is queued.
    if (!m_scenes.Update(
            scene.id, [](PhotoScene& s) { s.state = ESceneState::eQueued; }, error)) {
        AnswerRefusal(call.response, eSceneErrorStorage, error.toStdString());
        return;
    }
    m_runner->Enqueue(scene.id);
    Answer().Open("Response").Open("Photoscene").Text("photosceneid", scene.id).Close().Close().Send(call.response);
}

// The scan counterpart of OnProcess: it asks neither for the engine nor for a least number of
// files, but for a project among them.
void PhotoSceneRoutes::OnProcessScan(Call& call)
{
    PhotoScene scene;
    if (!OwnScene(call, scene))
        return;
    if (!scene.scan) {
        AnswerRefusal(call.response, eSceneErrorWrongState, "a photo scene is started through /photoscene");
        return;
    }
    if (scene.state != ESceneState::eCreated) {
        AnswerRefusal(call.response, eSceneErrorWrongState, "the scene has been started");
        return;
    }
    // The project names the scans and how they lie; the mesh is made from it.
    const bool hasProject = std::any_of(scene.photos.begin(), scene.photos.end(), [](const ScenePhoto& file) {
        // suffix() is the text after the last dot, compared without case, so "room.QVP" counts.
        // The file id is tested, not the name the client sees.
        return QFileInfo(QString::fromStdString(file.fileId))
                   .suffix()
                   .compare(QLatin1String("qvp"), Qt::CaseInsensitive)
               == 0;
    });
    if (!hasProject) {
        AnswerRefusal(call.response, eSceneErrorBadRequest, "the scene holds no scan project");
        return;
    }
    QString error;
    if (!m_scenes.Update(
            scene.id, [](PhotoScene& s) { s.state = ESceneState::eQueued; }, error)) {
        AnswerRefusal(call.response, eSceneErrorStorage, error.toStdString());
        return;
    }
    // As in OnProcess, this comes after the record says queued.
    m_runner->Enqueue(scene.id);
    Answer().Open("Response").Open("ScanScene").Text("scansceneid", scene.id).Close().Close().Send(call.response);
}

void PhotoSceneRoutes::OnCancel(Call& call)
{
    PhotoScene scene;
    if (!OwnScene(call, scene))
        return;
    // Created, queued and processing scenes can be cancelled, and cancelling a cancelled one again
    // succeeds as well.
    if (scene.state == ESceneState::eDone || scene.state == ESceneState::eError) {
        AnswerRefusal(call.response, eSceneErrorWrongState, "the scene has ended");
        return;
    }
    // Withdraw returns once no worker is on the scene, so no worker can write its own state over
    // the cancelled one set below. The request may therefore wait for a running step to stop.
    m_runner->Withdraw(scene.id);
    QString error;
    if (!m_scenes.Update(
            scene.id, [](PhotoScene& s) { s.state = ESceneState::eCanceled; }, error)) {
        AnswerRefusal(call.response, eSceneErrorStorage, error.toStdString());
        return;
    }
    Answer()
        .Open("Response")
        .Open("Photoscene")
        .Text("photosceneid", scene.id)
        .Text("cancel", "ok")
        .Close()
        .Close()
        .Send(call.response);
}

void PhotoSceneRoutes::OnDelete(Call& call)
{
    PhotoScene scene;
    if (!OwnScene(call, scene))
        return;
    // Deleting is allowed in any state, so a worker may still be using the scene's files; it has
    // to be off the scene before Remove takes them away.
    m_runner->Withdraw(scene.id);
    QString error;
    if (!m_scenes.Remove(scene.id, error)) {
        AnswerRefusal(call.response, eSceneErrorStorage, error.toStdString());
        return;
    }
    Answer()
        .Open("Response")
        .Open("Photoscene")
        .Text("photosceneid", scene.id)
        .Number("deleted", 0)
        .Close()
        .Close()
        .Send(call.response);
}

void PhotoSceneRoutes::OnProgress(Call& call)
{
    PhotoScene scene;
    if (!OwnScene(call, scene))
        return;
    Answer answer;
    // The progress is cut to a whole number, so 99.7 is shown as 99 and not rounded up to 100
    // before the end; WriteProperties gives it uncut.
    answer.Open("Response")
        .Open("Photoscene")
        .Text("photosceneid", scene.id)
        .Text("progressmsg", ProgressMessage(scene.state))
        .Number("progress", static_cast<int>(scene.progress));
    if (scene.errorId != eSceneErrorNone)
        answer.Number("error_msg_id", scene.errorId);
    answer.Close().Close().Send(call.response);
}

void PhotoSceneRoutes::OnProperties(Call& call)
{
    PhotoScene scene;
    if (!OwnScene(call, scene))
        return;
    Answer answer;
    answer.Open("Response").Open("Photoscenes");
    WriteProperties(answer, scene);
    answer.Close().Close().Send(call.response);
}

void PhotoSceneRoutes::OnAllProperties(Call& call)
{
    // The scenes listed below are those of the verified user in any case; a differing userID is
    // refused and not silently ignored.
    if (call.Field("userID") != call.userId) {
        AnswerRefusal(call.response, eSceneErrorBadRequest, "userID is not the signer's");
        return;
    }
    // Without givenClientID the scenes of all the user's clients are listed.
    const std::string clientId = call.Field("givenClientID");
    Answer answer;
    answer.Open("Response").Open("Photoscenes");
    for (const PhotoScene& scene : m_scenes.ScenesOf(call.userId))
        if (clientId.empty() || scene.clientId == clientId)
            WriteProperties(answer, scene);
    answer.Close().Close().Send(call.response);
}

void PhotoSceneRoutes::OnScenesOfUser(Call& call)
{
    const std::string filter = call.Field("photosceneStatus");
    // The filter is settled before the answer is begun, so an unknown one can still be refused. A
    // scene that was created but not started counts as in process; a cancelled one shows up only
    // without a filter.
    std::function<bool(ESceneState)> wanted;
    if (filter.empty())
        wanted = [](ESceneState) { return true; };
    else if (filter == "error")
        wanted = [](ESceneState s) { return s == ESceneState::eError; };
    else if (filter == "done")
        wanted = [](ESceneState s) { return s == ESceneState::eDone; };
    else if (filter == "in process")
        wanted = [](ESceneState s) {
            return s == ESceneState::eCreated || s == ESceneState::eQueued || s == ESceneState::eProcessing;
        };
    else {
        AnswerRefusal(call.response, eSceneErrorBadRequest, "photosceneStatus is none of error, done, in process");
        return;
    }
    Answer answer;
    answer.Open("Response").Open("Photoscenes");
    for (const PhotoScene& scene : m_scenes.ScenesOf(call.userId))
        if (wanted(scene.state))
            answer.Open("Photoscene").Text("photosceneid", scene.id).Close();
    answer.Close().Close().Send(call.response);
}

void PhotoSceneRoutes::OnUser(Call& call)
{
    // The identity is the token's; the asked id must agree with it.
    if (call.Field("Z7ID") != call.userId) {
        AnswerRefusal(call.response, eSceneErrorBadRequest, "Z7ID is not the signer's");
        return;
    }
    // Here userID is itself the root element, with no Response around it as in the other answers.
    Answer().Text("userID", call.userId).Send(call.response);
}

void PhotoSceneRoutes::OnQueue(Call& call)
{
    Answer()
        .Open("Response")
        .Number("nbprojectinqueue", static_cast<double>(m_scenes.CountInQueue()))
        .Close()
        .Send(call.response);
}

// A success is binary and not XML, so failures carry an HTTP status here: 404 for a scene that is
// not the caller's or does not exist, 409 for one without a package to send.
void PhotoSceneRoutes::OnPackage(Call& call)
{
    PhotoScene scene;
    if (!OwnScene(call, scene)) {
        call.response.status = 404;
        return;
    }
    // httplib calls the content provider after this handler has returned. The lambda's copy of the
    // shared pointer keeps the file open until then and closes it when the response is dropped.
    auto file = std::make_shared<QFile>(m_scenes.PackagePath(scene.id));
    if (scene.state != ESceneState::eDone || !file->open(QIODevice::ReadOnly)) {
        call.response.status = 409;
        AnswerRefusal(call.response, eSceneErrorWrongState, "the scene has no package");
        return;
    }
    const size_t size = static_cast<size_t>(file->size());
    call.response.set_content_provider(
        size, "application/octet-stream", [file](size_t offset, size_t length, httplib::DataSink& sink) {
            // httplib passes the offset it has reached, so the position is set anew on each call
            // and does not depend on the one before.
            if (!file->seek(static_cast<qint64>(offset)))
                return false;
            // One call sends at most 1 MiB, which bounds the memory per download; httplib calls
            // again for the rest. A package of 2.5 MiB takes three calls, at offsets 0, 1048576
            // and 2097152. An empty read returns false and ends the transfer, where true would
            // have httplib ask again without getting further.
            const QByteArray slice = file->read(static_cast<qint64>(std::min<size_t>(length, 1 << 20)));
            return !slice.isEmpty() && sink.write(slice.constData(), slice.size());
        });
}

// The server's clock in UTC, in the same form as a scene's creationDate. The request has to be
// signed like the others, as its route has the same wrapper.
void PhotoSceneRoutes::OnDate(Call& call)
{
    Answer().Open("Response").Text("date", DateText(Now())).Close().Send(call.response);
}

} // namespace Kvl::DevServer
