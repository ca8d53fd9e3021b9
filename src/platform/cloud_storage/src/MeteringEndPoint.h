#pragma once

// The metering operations of one end point: the account's credits and the
// price of a job, passed on as the server's JSON.
#include "HttpLink.h"
#include "HubSession.h"

#include <Tessly/TesslyCloud.h>

#include <memory>
#include <string>

namespace Tessly {

class MeteringEndPoint {
public:
    MeteringEndPoint(std::shared_ptr<HubSession> session, std::unique_ptr<HttpLink> link);

    long long AccountInformation(const char* filter, void* ctx, TesslyCloud_JsonCallback callback);
    long long Price(const char* filter, const std::string& service, const char* parametersJson, void* ctx,
                    TesslyCloud_JsonCallback callback);

private:
    long long Finish(const HttpAnswer& answer, void* ctx, TesslyCloud_JsonCallback callback);

    const std::shared_ptr<HubSession> m_session;
    const std::unique_ptr<HttpLink> m_link;
};

} // namespace Tessly
