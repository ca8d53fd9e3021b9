/*
 * Checks a detached Ed25519 signature over the raw bytes of an installer list, with a public key
 * kept as base64 in an ini file. InstallerListKey reads that key as text, CheckInstallerList turns
 * key, signature and list into a verdict, and InstallerListRefusal words the verdict, empty when
 * the signature holds. No state is kept between calls.
 */
#include "InstallerListSignature.h"

#include "CloudPlatformSessionPrivate.h"

#include <openssl/evp.h>

#include <QFileInfo>
#include <QSettings>

#include <memory>
#include <optional>

namespace Kvl::Services {

const char* const kInstallerListSignatureHeader = "X-Installer-List-Signature";

namespace {

constexpr int kKeyBytes = 32;
constexpr int kSignatureBytes = 64;
// Base64 of a signature is 88 characters; a longer header is none.
constexpr int kMaxSignatureText = 128;

// Strict decoding: outer whitespace is trimmed, and a bad character or a wrong length gives
// nullopt. For a 32-byte key, 44 characters with padding pass, while 40 decode to 30 bytes and
// fail.
std::optional<QByteArray> FromBase64(const QByteArray& text, int expectedBytes)
{
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != expectedBytes)
        return std::nullopt;
    return decoded.decoded;
}

} // namespace

// Key problems are reported before signature problems, so an unsigned list with no key gives
// eNoKey.
EInstallerListCheck CheckInstallerList(const QByteArray& list, const QByteArray& signature, const QString& publicKey)
{
    if (publicKey.trimmed().isEmpty())
        return EInstallerListCheck::eNoKey;
    const std::optional<QByteArray> key = FromBase64(publicKey.toLatin1(), kKeyBytes);
    if (!key)
        return EInstallerListCheck::eBadKey;
    // The length is taken before trimming, so surrounding whitespace counts towards the limit.
    if (signature.isEmpty() || signature.size() > kMaxSignatureText)
        return EInstallerListCheck::eUnsigned;
    const std::optional<QByteArray> signatureBytes = FromBase64(signature, kSignatureBytes);
    // Text that is present but does not decode to 64 bytes counts as a mismatch, not as unsigned.
    if (!signatureBytes)
        return EInstallerListCheck::eMismatch;
    std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> verifier(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(key->constData()),
                                    kKeyBytes),
        &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!verifier || !context)
        return EInstallerListCheck::eBadKey;
    // The digest argument stays null because Ed25519 does its own hashing; OpenSSL rejects a named
    // digest here.
    if (EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, verifier.get()) != 1)
        return EInstallerListCheck::eBadKey;
    const int verdict = EVP_DigestVerify(
        context.get(), reinterpret_cast<const unsigned char*>(signatureBytes->constData()), signatureBytes->size(),
        reinterpret_cast<const unsigned char*>(list.constData()), static_cast<size_t>(list.size()));
    // OpenSSL returns 0 for a wrong signature and may return a negative value for other errors, so
    // only exactly 1 passes.
    return verdict == 1 ? EInstallerListCheck::eSigned : EInstallerListCheck::eMismatch;
}

QString InstallerListKey()
{
    const QString path = ServicesIniPath();
    // An absent ini file yields an empty key, which CheckInstallerList reports as eNoKey.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    QSettings ini(path, QSettings::IniFormat);
    return ini.value(QStringLiteral("updates/installerListKey")).toString();
}

QString InstallerListRefusal(EInstallerListCheck check)
{
    switch (check) {
    case EInstallerListCheck::eSigned: return {};
    case EInstallerListCheck::eNoKey:
        return QStringLiteral("there is no key to check it with ([updates] installerListKey of platform_services.ini)");
    case EInstallerListCheck::eBadKey:
        return QStringLiteral("the key to check it with ([updates] installerListKey of platform_services.ini) is not "
                              "the base64 of an Ed25519 public key");
    case EInstallerListCheck::eUnsigned: return QStringLiteral("it is not signed");
    case EInstallerListCheck::eMismatch:
        return QStringLiteral("its signature does not match: the list was changed on the way or signed with another "
                              "key");
    }
    return {};
}

} // namespace Kvl::Services
