/*
 * Loads one Ed25519 private key from a PEM file and makes detached base64 signatures with it. Load
 * must succeed before Sign returns anything but an empty string, and IsLoaded tells the two states
 * apart. The key is the object's only state; signing leaves it unchanged.
 */
#include "InstallerListSigner.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <QByteArray>
#include <QFile>

#include <vector>

namespace Kvl::DevServer {

const char* const kInstallerListSignatureHeader = "X-Installer-List-Signature";

namespace {

// A key file is a few hundred bytes; a larger one is no key.
constexpr qint64 kMaxKeyFileBytes = 16 * 1024;

} // namespace

InstallerListSigner::InstallerListSigner() : m_key(nullptr, &EVP_PKEY_free) {}

InstallerListSigner::~InstallerListSigner() = default;

bool InstallerListSigner::Load(const QString& pemPath, QString& error)
{
    QFile file(pemPath);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxKeyFileBytes) {
        error = QStringLiteral("the installer list's key %1 cannot be read").arg(pemPath);
        return false;
    }
    const QByteArray pem = file.readAll();
    // The BIO reads straight from `pem` without a copy, so `pem` has to outlive it.
    std::unique_ptr<BIO, int (*)(BIO*)> bio(BIO_new_mem_buf(pem.constData(), pem.size()), &BIO_free);
    EVP_PKEY* key = bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr;
    if (!key || EVP_PKEY_id(key) != EVP_PKEY_ED25519) {
        // `key` may be null here, which EVP_PKEY_free accepts.
        EVP_PKEY_free(key);
        error = QStringLiteral("the installer list's key %1 is not an Ed25519 private key in PEM").arg(pemPath);
        return false;
    }
    // Replaced only after all checks, so a failed Load keeps an earlier key.
    m_key.reset(key);
    return true;
}

bool InstallerListSigner::IsLoaded() const
{
    return m_key != nullptr;
}

std::string InstallerListSigner::Sign(const std::string& bytes) const
{
    if (!m_key)
        return {};
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    size_t length = 0;
    // Ed25519 hashes internally, so the digest must be null. The first EVP_DigestSign only asks
    // for the length: 64 bytes, 88 characters in base64.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, m_key.get()) != 1
        || EVP_DigestSign(context.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(bytes.data()),
                          bytes.size())
               != 1)
        return {};
    std::vector<unsigned char> signature(length);
    if (EVP_DigestSign(context.get(), signature.data(), &length, reinterpret_cast<const unsigned char*>(bytes.data()),
                       bytes.size())
        != 1)
        return {};
    return QByteArray(reinterpret_cast<const char*>(signature.data()), static_cast<int>(length))
        .toBase64()
        .toStdString();
}

} // namespace Kvl::DevServer
