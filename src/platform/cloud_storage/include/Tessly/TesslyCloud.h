#pragma once

// The cloud-storage client: the storage login, storage and metering end
// points, folders and files, streamed upload and download with progress and
// abort, trash, and metering. C linkage; texts are UTF-8.
//
// Every operation returns 1 on success and a negative TESSLY_E… code on
// failure. Calls are synchronous on the caller's thread, and callbacks run on
// that thread during the call. Handles may be used from any thread.
#include "tessly_hub_export.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef long long TesslyHandle; // negative = failure

enum {
    TESSLY_OK = 1,
    TESSLY_E_GENERIC = -1,
    TESSLY_E_NOT_SIGNED_IN = -2, // no session, or the server answered 401
    TESSLY_E_NOT_FOUND = -3,
    TESSLY_E_NAME_CONFLICT = -4,
    TESSLY_E_NETWORK = -5,
    TESSLY_E_ABORTED = -6, // a progress callback answered 1
    TESSLY_E_INVALID_ARGUMENT = -7,
    TESSLY_E_QUOTA_EXCEEDED = -8, // the user's storage has no room for the upload
    TESSLY_E_TOO_LARGE = -9       // the upload is larger than the storage takes in one (HTTP 413)
};

typedef void (*TesslyCloud_HandBackFn)(const char* signedUrl, void* context);
typedef int (*TesslyCloud_RequestSigner)(const char* url, const char* method, void* context,
                                         TesslyCloud_HandBackFn handBack);
typedef void (*TesslyCloud_ItemCallback)(void* context, long long createdTime, long long modifiedTime,
                                         const char* linksXml, const char* name, const char* etag, const char* id,
                                         const char* parentId, const char* createdBy, const char* modifiedBy,
                                         const char* mimeType, const char* visibility, const char* state,
                                         const char* type, long long size);
typedef void (*TesslyCloud_IdCallback)(void* context, const char* name, const char* parentId, long long size,
                                       long long createdTime, const char* etag, const char* id);
// 0 goes on, 1 aborts.
typedef int (*TesslyCloud_ProgressCallback)(void* context, const char* localPath, const char* remoteName,
                                            long long done, long long total);
typedef void (*TesslyCloud_JsonCallback)(void* context, const char* json);

// The [tessly] entries authN, storageN and meteringN (N 0..3) of
// platform_services.ini (KVL_PLATFORM_SERVICES_INI, or next to the program);
// "" when missing. The texts live as long as the process.
TESSLY_HUB_EXPORT const char* TesslyCloud_Auth_getServerAddress(int index);
TESSLY_HUB_EXPORT const char* TesslyCloud_Storage_getServerAddress(int index);
TESSLY_HUB_EXPORT const char* TesslyCloud_Metering_getServerAddress(int index);

// Records the signer and the address only; TESSLY_E_INVALID_ARGUMENT for a
// null signer or an empty address.
TESSLY_HUB_EXPORT TesslyHandle TesslyCloud_Auth_openExternalSession(TesslyCloud_RequestSigner signer,
                                                                    const char* authServerAddress);
// Has the signer sign {auth}/tessly/v1/session/begin and opens the session
// with the signed URL. Pass (session, 0, 0).
TESSLY_HUB_EXPORT long long TesslyCloud_Auth_completeLogin(TesslyHandle session, int flags, void* reserved);
// Exactly 1 while a session is held, unexpired and not refused by the server;
// confirmed with the server at most once a minute.
TESSLY_HUB_EXPORT int TesslyCloud_Auth_isUserLoggedIn(TesslyHandle session);
TESSLY_HUB_EXPORT void TesslyCloud_Auth_closeSession(TesslyHandle session);

// Pass (session, address, 0, "my", 0, 0). Negative handles are ignored by destroy.
TESSLY_HUB_EXPORT TesslyHandle TesslyCloud_Storage_createEndPoint(TesslyHandle session, const char* storageAddress,
                                                                  int flags, const char* service, void* reserved1,
                                                                  void* reserved2);
TESSLY_HUB_EXPORT void TesslyCloud_Storage_destroyEndPoint(TesslyHandle endPoint);

// One callback per item; hidden items only when the filter asks for them.
// The id "root" is the top level.
TESSLY_HUB_EXPORT long long TesslyCloud_Storage_listContents(TesslyHandle ep, const char* folderId,
                                                             TesslyCloud_ItemCallback callback, void* ctx);
// filter: key=value[;key=value] with the keys x-ujx-state, x-ujx-visibility, name, ext.
TESSLY_HUB_EXPORT long long TesslyCloud_Storage_listFilteredContents(TesslyHandle ep, const char* folderId,
                                                                     TesslyCloud_ItemCallback callback, void* ctx,
                                                                     const char* filter);
TESSLY_HUB_EXPORT long long TesslyCloud_Storage_getFileInfo(TesslyHandle ep, const char* fileId,
                                                            TesslyCloud_ItemCallback callback, void* ctx);
// TESSLY_E_NAME_CONFLICT when a sibling of that name exists; the id callback gets outId as its context.
TESSLY_HUB_EXPORT long long TesslyCloud_Storage_createFolder(TesslyHandle ep, const char* parentId, const char* name,
                                                             TesslyCloud_IdCallback idCallback, void* outId);
// moveToTrash 1: to the trash; 0: deleted for good. The file id, or else the folder id, names the item.
TESSLY_HUB_EXPORT long long TesslyCloud_Storage_remove(TesslyHandle ep, const char* folderId, const char* fileId,
                                                       int moveToTrash);
// A null localPath renames; otherwise the content is replaced, streamed (and
// the item renamed first when a name is given). conflictMode 2 replaces a
// sibling of the new name. r1..r7 are reserved and must be 0.
TESSLY_HUB_EXPORT long long TesslyCloud_Storage_updateFile(TesslyHandle ep, const char* folderId, const char* fileId,
                                                           const char* name, int r1, int r2, int r3, int conflictMode,
                                                           const char* localPath, int r4, int r5, int r6, int r7);
// Streams each file in 256 KiB chunks with progress after each chunk and at
// the end; a progress answer of 1 stops at once (the server keeps nothing).
// names and headers may be null; a header text "x-ujx-visibility:hide" hides
// the file. Each new id goes to idCallback(outId, ...).
TESSLY_HUB_EXPORT long long TesslyCloud_Storage_uploadFiles(TesslyHandle ep, const char* folderId,
                                                            const char** localPaths, const char** names,
                                                            const char** headers, int count, void* transferCtx,
                                                            TesslyCloud_ProgressCallback progress, void* outId,
                                                            TesslyCloud_IdCallback idCallback);
// Streams into localFolder/localFileName through a temporary file renamed when
// complete, with progress per 256 KiB; an abort leaves the target as it was.
TESSLY_HUB_EXPORT long long TesslyCloud_Storage_downloadFileById(TesslyHandle ep, const char* fileId,
                                                                 const char* localFolder, const char* localFileName,
                                                                 void* transferCtx,
                                                                 TesslyCloud_ProgressCallback progress, void* reserved,
                                                                 TesslyCloud_IdCallback idCallback);

TESSLY_HUB_EXPORT TesslyHandle TesslyCloud_Metering_createEndPoint(TesslyHandle session, const char* meteringAddress,
                                                                   int flags, void* reserved);
TESSLY_HUB_EXPORT void TesslyCloud_Metering_destroyEndPoint(TesslyHandle endPoint);
// The server's account JSON, verbatim, to the callback.
TESSLY_HUB_EXPORT long long TesslyCloud_Metering_getAccountInformation(TesslyHandle ep, const char* filter, void* ctx,
                                                                       TesslyCloud_JsonCallback callback);
// Posts {service, parameters} (parametersJson: a JSON object) and passes {"price": n} on.
TESSLY_HUB_EXPORT long long TesslyCloud_Metering_getPrice(TesslyHandle ep, const char* filter, const char* serviceName,
                                                          const char* parametersJson, void* ctx,
                                                          TesslyCloud_JsonCallback callback);

// What the storage server said to the user when it refused the last storage
// call of the calling thread ("" when it said nothing, or the call did not
// reach it): at most 512 bytes of UTF-8, without control characters. Valid
// until the thread's next call.
TESSLY_HUB_EXPORT const char* TesslyCloud_Storage_getLastServerMessage(void);

// The library's timings, for tests: how often isUserLoggedIn asks the server
// (default 60000 ms) and the connect, read and write timeout of a request
// (default 15000 ms). A value below 0 keeps the current one.
TESSLY_HUB_EXPORT void TesslyCloud_setTimings(long long confirmIntervalMs, long long requestTimeoutMs);

#ifdef __cplusplus
}
#endif
