#pragma once

#include <cstdint>

namespace Ostrel::WebServices {

enum HttpMethod : int32_t { HttpGet = 0, HttpPost = 1, HttpHead = 2, HttpPut = 3, HttpDelete = 4 };

// What SignRequest returns: the signature alone, the text to append to the
// URL, or the value of an Authorization header.
enum ParsingMode : int32_t { ParseSignatureOnly = 0, ParseUrlQuery = 1, ParseAuthorizationHeader = 2 };

// One request parameter, percent-encoded; a null value is a name without "=".
struct RequestParam {
    int32_t nameLength;
    const char* name;
    int32_t valueLength;
    const char* value;
};

// Called once per signing with the request's nonce: first with a null buffer,
// answering the size it needs, then with a buffer of that size. A result of
// 0 or less fails the signing.
using SigningCallback = int (*)(const wchar_t* text, char* buffer, int capacity);

} // namespace Ostrel::WebServices
