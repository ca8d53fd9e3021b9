#pragma once

// What every route file of the server shares: the error answer, the clock,
// and the signature check the front offers its routes.
#include "SignatureChecker.h"

#include <cstdint>
#include <functional>
#include <string>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace Kvl::DevServer {

// Seconds since the epoch.
int64_t NowSeconds();

// The first value of a query parameter, decoded; empty when it is missing.
// Read from the raw query, so that a value may hold "=" (the client library's
// parser would keep only what follows the last one).
std::string QueryValue(const httplib::Request& request, const std::string& name);

// {"error": reason} with the status, and {"message": message} for the user when one is given.
void AnswerError(httplib::Response& response, int status, const std::string& reason, const std::string& message = {});

// Checks the request's OAuth signature; a refusal is answered (401) and false returned.
using SignatureVerifier = std::function<bool(const httplib::Request& request, httplib::Response& response,
                                             bool needsToken, SignatureVerdict& verdict)>;

} // namespace Kvl::DevServer
