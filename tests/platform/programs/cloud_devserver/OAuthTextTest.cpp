/*
 * Checks the text handling behind OAuth signatures without a server: form and header parsing,
 * percent encoding, and the base string built from the parsed pairs.
 */
#include "OAuthText.h"

#include <gtest/gtest.h>

namespace Kvl::DevServer {
namespace {

// RFC 5849, section 3.4.1.1: the request of the example and its base string.
TEST(OAuthTextTest, BaseStringOfTheRfcExample)
{
    std::vector<Pair> params;
    // Values are decoded here and encoded twice in the base string: "%3D%253D" is read as "=%3D"
    // and ends up as "%253D%25253D".
    ASSERT_TRUE(ParseFormPairs("b5=%3D%253D&a3=a&c%40=&a2=r%20b", 64, params));
    // Adds to the pairs already in the list. A name without "=" gets an empty value, and "+" is
    // read as a space.
    ASSERT_TRUE(ParseFormPairs("c2&a3=2+q", 64, params));
    // The realm and the signature are in the header but must not appear in the base string.
    ASSERT_TRUE(ParseAuthorizationHeader(
        "OAuth realm=\"Example\", oauth_consumer_key=\"9djdj82h48djs9d2\", oauth_token=\"kkg2d1bg8f75shh5\", "
        "oauth_signature_method=\"HMAC-SHA1\", oauth_timestamp=\"137131201\", oauth_nonce=\"7d8f3e4a\", "
        "oauth_signature=\"djosJKDKJSD8743243%2Fjdk33klY%3D\"",
        64, params));
    EXPECT_EQ(
        SignatureBaseString("POST", "http://example.com/request", params),
        "POST&http%3A%2F%2Fexample.com%2Frequest&a2%3Dr%2520b%26a3%3D2%2520q%26a3%3Da%26b5%3D%253D%25253D%26c%2540"
        "%3D%26c2%3D%26oauth_consumer_key%3D9djdj82h48djs9d2%26oauth_nonce%3D7d8f3e4a%26oauth_signature_method%3DHMAC-"
        "SHA1%26oauth_timestamp%3D137131201%26oauth_token%3Dkkg2d1bg8f75shh5");
}

TEST(OAuthTextTest, MalformedInputIsRefused)
{
    // More pairs than allowed is an error; the list is not just cut short.
    const struct {
        const char* form;
        size_t maxPairs;
    } forms[] = {{"a=%4", 8}, {"a=%zz", 8}, {"a=1&b=2&c=3", 2}};
    for (const auto& form : forms) {
        std::vector<Pair> params;
        EXPECT_FALSE(ParseFormPairs(form.form, form.maxPairs, params)) << form.form;
    }
    for (const char* header : {"Basic abc", "OAuth a=b", "OAuth a=\"open", "OAuth a=\"%g1\""}) {
        std::vector<Pair> params;
        EXPECT_FALSE(ParseAuthorizationHeader(header, 8, params)) << header;
    }
}

TEST(OAuthTextTest, EncodingKeepsOnlyUnreservedCharacters)
{
    EXPECT_EQ(PercentEncode("Az09-._~ +/=%\xc3\xa9"), "Az09-._~%20%2B%2F%3D%25%C3%A9");
}

} // namespace
} // namespace Kvl::DevServer
