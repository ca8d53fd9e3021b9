// The C functions: argument checks, handles, and the hand-over to the
// session and end-point classes.
#include "HandleTable.h"
#include "HubSession.h"
#include "HubTimings.h"
#include "MeteringEndPoint.h"
#include "ServicesConfig.h"
#include "StorageEndPoint.h"

#include <Tessly/TesslyCloud.h>

#include <mutex>

using namespace Tessly;

namespace {

// The tables outlive every static of the program: a caller may close its
// handles from its own static destructors, which run in no set order with ours.
HandleTable<HubSession>& Sessions()
{
    static auto* table = new HandleTable<HubSession>;
    return *table;
}

HandleTable<StorageEndPoint>& StorageEndPoints()
{
    static auto* table = new HandleTable<StorageEndPoint>;
    return *table;
}

HandleTable<MeteringEndPoint>& MeteringEndPoints()
{
    static auto* table = new HandleTable<MeteringEndPoint>;
    return *table;
}

// End points are made and ended one at a time.
std::mutex& EndPointMutex()
{
    static std::mutex mutex;
    return mutex;
}

bool Given(const char* text)
{
    return text && *text;
}

template<typename EndPoint, typename Make>
TesslyHandle CreateEndPoint(HandleTable<EndPoint>& table, TesslyHandle session, const char* address, Make make)
{
    if (session < 0 || !Given(address))
        return TESSLY_E_INVALID_ARGUMENT;
    std::lock_guard<std::mutex> lock(EndPointMutex());
    std::shared_ptr<HubSession> owner = Sessions().Find(session);
    if (!owner)
        return TESSLY_E_INVALID_ARGUMENT;
    std::string error;
    std::unique_ptr<HttpLink> link = HttpLink::Open(address, error);
    if (!link)
        return TESSLY_E_INVALID_ARGUMENT;
    return table.Add(make(std::move(owner), std::move(link)));
}

} // namespace

extern "C" {

const char* TesslyCloud_Auth_getServerAddress(int index)
{
    return ServerAddress("auth", index);
}

const char* TesslyCloud_Storage_getServerAddress(int index)
{
    return ServerAddress("storage", index);
}

const char* TesslyCloud_Metering_getServerAddress(int index)
{
    return ServerAddress("metering", index);
}

TesslyHandle TesslyCloud_Auth_openExternalSession(TesslyCloud_RequestSigner signer, const char* authServerAddress)
{
    if (!signer || !Given(authServerAddress))
        return TESSLY_E_INVALID_ARGUMENT;
    return Sessions().Add(std::make_shared<HubSession>(signer, authServerAddress));
}

long long TesslyCloud_Auth_completeLogin(TesslyHandle session, int flags, void* reserved)
{
    const std::shared_ptr<HubSession> owner = session < 0 ? nullptr : Sessions().Find(session);
    if (!owner || flags != 0 || reserved)
        return TESSLY_E_INVALID_ARGUMENT;
    return owner->CompleteLogin();
}

int TesslyCloud_Auth_isUserLoggedIn(TesslyHandle session)
{
    const std::shared_ptr<HubSession> owner = session < 0 ? nullptr : Sessions().Find(session);
    return owner && owner->IsLoggedIn() ? 1 : 0;
}

void TesslyCloud_Auth_closeSession(TesslyHandle session)
{
    if (session < 0)
        return;
    if (const std::shared_ptr<HubSession> owner = Sessions().Remove(session))
        owner->Close();
}

TesslyHandle TesslyCloud_Storage_createEndPoint(TesslyHandle session, const char* storageAddress, int flags,
                                                const char* service, void* reserved1, void* reserved2)
{
    if (flags != 0 || !service || std::string(service) != "my" || reserved1 || reserved2)
        return TESSLY_E_INVALID_ARGUMENT;
    return CreateEndPoint(StorageEndPoints(), session, storageAddress,
                          [](std::shared_ptr<HubSession> owner, std::unique_ptr<HttpLink> link) {
                              return std::make_shared<StorageEndPoint>(std::move(owner), std::move(link));
                          });
}

void TesslyCloud_Storage_destroyEndPoint(TesslyHandle endPoint)
{
    if (endPoint < 0)
        return;
    std::lock_guard<std::mutex> lock(EndPointMutex());
    StorageEndPoints().Remove(endPoint);
}

long long TesslyCloud_Storage_listContents(TesslyHandle ep, const char* folderId, TesslyCloud_ItemCallback callback,
                                           void* ctx)
{
    return TesslyCloud_Storage_listFilteredContents(ep, folderId, callback, ctx, nullptr);
}

long long TesslyCloud_Storage_listFilteredContents(TesslyHandle ep, const char* folderId,
                                                   TesslyCloud_ItemCallback callback, void* ctx, const char* filter)
{
    const std::shared_ptr<StorageEndPoint> endPoint = ep < 0 ? nullptr : StorageEndPoints().Find(ep);
    if (!endPoint || !Given(folderId))
        return TESSLY_E_INVALID_ARGUMENT;
    return endPoint->List(folderId, filter, callback, ctx);
}

long long TesslyCloud_Storage_getFileInfo(TesslyHandle ep, const char* fileId, TesslyCloud_ItemCallback callback,
                                          void* ctx)
{
    const std::shared_ptr<StorageEndPoint> endPoint = ep < 0 ? nullptr : StorageEndPoints().Find(ep);
    if (!endPoint || !Given(fileId))
        return TESSLY_E_INVALID_ARGUMENT;
    return endPoint->FileInfo(fileId, callback, ctx);
}

long long TesslyCloud_Storage_createFolder(TesslyHandle ep, const char* parentId, const char* name,
                                           TesslyCloud_IdCallback idCallback, void* outId)
{
    const std::shared_ptr<StorageEndPoint> endPoint = ep < 0 ? nullptr : StorageEndPoints().Find(ep);
    if (!endPoint || !Given(parentId) || !Given(name))
        return TESSLY_E_INVALID_ARGUMENT;
    return endPoint->CreateFolder(parentId, name, idCallback, outId);
}

long long TesslyCloud_Storage_remove(TesslyHandle ep, const char* folderId, const char* fileId, int moveToTrash)
{
    const std::shared_ptr<StorageEndPoint> endPoint = ep < 0 ? nullptr : StorageEndPoints().Find(ep);
    const char* id = Given(fileId) ? fileId : folderId;
    if (!endPoint || !Given(id) || (moveToTrash != 0 && moveToTrash != 1))
        return TESSLY_E_INVALID_ARGUMENT;
    return endPoint->Remove(id, moveToTrash == 1);
}

long long TesslyCloud_Storage_updateFile(TesslyHandle ep, const char* /*folderId*/, const char* fileId,
                                         const char* name, int r1, int r2, int r3, int conflictMode,
                                         const char* localPath, int r4, int r5, int r6, int r7)
{
    const std::shared_ptr<StorageEndPoint> endPoint = ep < 0 ? nullptr : StorageEndPoints().Find(ep);
    if (!endPoint || !Given(fileId) || r1 || r2 || r3 || r4 || r5 || r6 || r7 || (!localPath && !Given(name)))
        return TESSLY_E_INVALID_ARGUMENT;
    if (Given(name)) {
        const long long renamed = endPoint->Rename(fileId, name, conflictMode == 2);
        if (renamed != TESSLY_OK || !localPath)
            return renamed;
    }
    return endPoint->ReplaceContent(fileId, localPath);
}

long long TesslyCloud_Storage_uploadFiles(TesslyHandle ep, const char* folderId, const char** localPaths,
                                          const char** names, const char** headers, int count, void* transferCtx,
                                          TesslyCloud_ProgressCallback progress, void* outId,
                                          TesslyCloud_IdCallback idCallback)
{
    const std::shared_ptr<StorageEndPoint> endPoint = ep < 0 ? nullptr : StorageEndPoints().Find(ep);
    if (!endPoint || !Given(folderId) || !localPaths || count < 1)
        return TESSLY_E_INVALID_ARGUMENT;
    for (int i = 0; i < count; ++i) {
        if (!Given(localPaths[i]))
            return TESSLY_E_INVALID_ARGUMENT;
    }
    for (int i = 0; i < count; ++i) {
        const long long result =
            endPoint->Upload(folderId, localPaths[i], names && names[i] ? names[i] : "",
                             headers && headers[i] ? headers[i] : "", transferCtx, progress, outId, idCallback);
        if (result != TESSLY_OK)
            return result;
    }
    return TESSLY_OK;
}

long long TesslyCloud_Storage_downloadFileById(TesslyHandle ep, const char* fileId, const char* localFolder,
                                               const char* localFileName, void* transferCtx,
                                               TesslyCloud_ProgressCallback progress, void* reserved,
                                               TesslyCloud_IdCallback idCallback)
{
    const std::shared_ptr<StorageEndPoint> endPoint = ep < 0 ? nullptr : StorageEndPoints().Find(ep);
    if (!endPoint || !Given(fileId) || !Given(localFolder) || !Given(localFileName))
        return TESSLY_E_INVALID_ARGUMENT;
    return endPoint->Download(fileId, localFolder, localFileName, transferCtx, progress, reserved, idCallback);
}

const char* TesslyCloud_Storage_getLastServerMessage(void)
{
    return LastServerMessage().c_str();
}

TesslyHandle TesslyCloud_Metering_createEndPoint(TesslyHandle session, const char* meteringAddress, int flags,
                                                 void* reserved)
{
    if (flags != 0 || reserved)
        return TESSLY_E_INVALID_ARGUMENT;
    return CreateEndPoint(MeteringEndPoints(), session, meteringAddress,
                          [](std::shared_ptr<HubSession> owner, std::unique_ptr<HttpLink> link) {
                              return std::make_shared<MeteringEndPoint>(std::move(owner), std::move(link));
                          });
}

void TesslyCloud_Metering_destroyEndPoint(TesslyHandle endPoint)
{
    if (endPoint < 0)
        return;
    std::lock_guard<std::mutex> lock(EndPointMutex());
    MeteringEndPoints().Remove(endPoint);
}

long long TesslyCloud_Metering_getAccountInformation(TesslyHandle ep, const char* filter, void* ctx,
                                                     TesslyCloud_JsonCallback callback)
{
    const std::shared_ptr<MeteringEndPoint> endPoint = ep < 0 ? nullptr : MeteringEndPoints().Find(ep);
    if (!endPoint)
        return TESSLY_E_INVALID_ARGUMENT;
    return endPoint->AccountInformation(filter, ctx, callback);
}

long long TesslyCloud_Metering_getPrice(TesslyHandle ep, const char* filter, const char* serviceName,
                                        const char* parametersJson, void* ctx, TesslyCloud_JsonCallback callback)
{
    const std::shared_ptr<MeteringEndPoint> endPoint = ep < 0 ? nullptr : MeteringEndPoints().Find(ep);
    if (!endPoint || !Given(serviceName))
        return TESSLY_E_INVALID_ARGUMENT;
    return endPoint->Price(filter, serviceName, parametersJson, ctx, callback);
}

void TesslyCloud_setTimings(long long confirmIntervalMs, long long requestTimeoutMs)
{
    SetTimings(confirmIntervalMs, requestTimeoutMs);
}

} // extern "C"
