/*
 * Turns the parts of a request into the text an OAuth 1.0 signature covers, and computes and
 * compares such signatures. Both parsers split the text first and decode the pieces afterwards
 * with PercentDecode, so an encoded separator stays inside its name or value. They append to the
 * caller's vector, which can thus gather pairs from several sources. SignatureBaseString then
 * encodes the pairs again in one canonical form, whatever form the sender used, and
 * HmacSha1Signature signs the result. No state is kept between calls.
 */
#include "OAuthText.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

#include <algorithm>

namespace Kvl::DevServer {

namespace {

// Spelled-out ranges keep the answer independent of the locale, as isalnum would not; bytes from
// 0x80 up fall outside them.
bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
           || c == '_' || c == '~';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    // Blank text has to leave here, since substr with npos as its start would throw.
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

std::string PercentEncode(const std::string& text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size() * 3);
    for (const char ch : text) {
        // The unsigned copy matters: a negative char would make c >> 4 index before `digits`. Byte
        // 0xC3 gives 12 and 3, hence "%C3".
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            encoded += ch;
        } else {
            encoded += '%';
            encoded += digits[c >> 4];
            encoded += digits[c & 0x0f];
        }
    }
    return encoded;
}

bool PercentDecode(const std::string& text, bool plusIsSpace, std::string& decoded)
{
    decoded.clear();
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Two characters must follow the '%': in "a%4" i is 1, and 1 + 2 reaches the size 3,
            // so the escape is refused.
            if (i + 2 >= text.size())
                return false;
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high < 0 || low < 0)
                return false;
            // "%41" gives 4 * 16 + 1 = 65, an 'A'. Decoded text is not looked at again, so "%2541"
            // ends as "%41".
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            decoded += ' ';
        } else {
            decoded += c;
        }
    }
    return true;
}

bool ParseFormPairs(const std::string& text, size_t maxPairs, std::vector<Pair>& pairs)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string item = text.substr(start, end - start);
        if (!item.empty()) {
            // Pairs already in the vector count too, so the limit holds over several calls with
            // the same vector; empty items, as in "a&&b", do not count.
            if (pairs.size() >= maxPairs)
                return false;
            // The first '=' splits, so "a=b=c" is the name "a" with the value "b=c"; without one,
            // substr up to npos takes the whole item as the name.
            const auto equals = item.find('=');
            Pair pair;
            if (!PercentDecode(item.substr(0, equals), true, pair.first))
                return false;
            if (equals != std::string::npos && !PercentDecode(item.substr(equals + 1), true, pair.second))
                return false;
            pairs.push_back(std::move(pair));
        }
        start = end + 1;
    }
    return true;
}

bool ParseAuthorizationHeader(const std::string& value, size_t maxPairs, std::vector<Pair>& pairs)
{
    static const std::string scheme = "OAuth ";
    if (value.compare(0, scheme.size(), scheme) != 0)
        return false;
    size_t position = scheme.size();
    while (position < value.size()) {
        const size_t equals = value.find('=', position);
        if (equals == std::string::npos || equals + 1 >= value.size() || value[equals + 1] != '"')
            return false;
        // The next quote ends the value, as there is no backslash escape: a quote inside a value
        // has to come as %22.
        const size_t closing = value.find('"', equals + 2);
        if (closing == std::string::npos)
            return false;
        Pair pair;
        // A '+' stays a plus here, unlike in form text.
        if (!PercentDecode(Trimmed(value.substr(position, equals - position)), false, pair.first)
            || !PercentDecode(value.substr(equals + 2, closing - equals - 2), false, pair.second))
            return false;
        if (pair.first != "realm") {
            if (pairs.size() >= maxPairs)
                return false;
            pairs.push_back(std::move(pair));
        }
        position = closing + 1;
        while (position < value.size() && (value[position] == ',' || value[position] == ' '))
            ++position;
    }
    return true;
}

std::string SignatureBaseString(const std::string& method, const std::string& baseUrl, const std::vector<Pair>& params)
{
    std::vector<Pair> encoded;
    for (const Pair& pair : params) {
        if (pair.first != "oauth_signature")
            encoded.emplace_back(PercentEncode(pair.first), PercentEncode(pair.second));
    }
    // Sorting comes after encoding because the order is defined on the encoded bytes. Equal names
    // are ordered by value, as text: a=2 and a=10 become "a=10&a=2".
    std::sort(encoded.begin(), encoded.end());
    std::string normalized;
    for (const Pair& pair : encoded) {
        if (!normalized.empty())
            normalized += '&';
        normalized += pair.first + '=' + pair.second;
    }
    // Names and values are encoded a second time here: "a=1&b=2" becomes "a%3D1%26b%3D2", and a
    // space in a value ends as "%2520".
    return method + '&' + PercentEncode(baseUrl) + '&' + PercentEncode(normalized);
}

std::string HmacSha1Signature(const std::string& consumerSecret, const std::string& tokenSecret,
                              const std::string& baseString)
{
    // The '&' stays even when the token secret is empty, so the key is then the encoded consumer
    // secret followed by '&'.
    const std::string key = PercentEncode(consumerSecret) + '&' + PercentEncode(tokenSecret);
    const QByteArray mac = QMessageAuthenticationCode::hash(QByteArray::fromStdString(baseString),
                                                            QByteArray::fromStdString(key), QCryptographicHash::Sha1);
    return mac.toBase64().toStdString();
}

bool EqualInConstantTime(const std::string& a, const std::string& b)
{
    // Unequal lengths already decide the result, yet the loop still runs over the shorter length
    // and gathers differences without leaving early.
    unsigned char difference = a.size() == b.size() ? 0 : 1;
    const size_t length = std::min(a.size(), b.size());
    for (size_t i = 0; i < length; ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace Kvl::DevServer
