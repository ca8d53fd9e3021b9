#pragma once

// The text forms OAuth 1.0 (RFC 5849) signs: percent-encoding, form pairs,
// the Authorization header's members and the signature base string.
#include <string>
#include <utility>
#include <vector>

namespace Kvl::DevServer {

using Pair = std::pair<std::string, std::string>;

// RFC 3986 unreserved characters pass, every other byte becomes %XX (upper case).
std::string PercentEncode(const std::string& text);

// Decodes %XX and, for form text, '+' as a space. False for a broken escape.
bool PercentDecode(const std::string& text, bool plusIsSpace, std::string& decoded);

// "a=1&b&c=" as decoded pairs; a name without "=" has an empty value.
// False when an escape is broken or there are more than `maxPairs` pairs.
bool ParseFormPairs(const std::string& text, size_t maxPairs, std::vector<Pair>& pairs);

// The members of `OAuth name="value", ...` decoded; "realm" is left out.
// False when the value is not of that form.
bool ParseAuthorizationHeader(const std::string& value, size_t maxPairs, std::vector<Pair>& pairs);

// METHOD&enc(base URL)&enc(sorted, encoded name=value pairs joined by "&");
// oauth_signature is left out of `params`' use.
std::string SignatureBaseString(const std::string& method, const std::string& baseUrl, const std::vector<Pair>& params);

// base64 of HMAC-SHA1 keyed with enc(consumer secret)&enc(token secret).
std::string HmacSha1Signature(const std::string& consumerSecret, const std::string& tokenSecret,
                              const std::string& baseString);

// Compares in time that does not depend on where the texts differ.
bool EqualInConstantTime(const std::string& a, const std::string& b);

} // namespace Kvl::DevServer
