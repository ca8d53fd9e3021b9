/*
 * Generates an RSA key and a self-signed certificate in memory, writes both out as PEM files and
 * parses the certificate back into a Qt object. The smart pointer aliases free the OpenSSL objects
 * on the early returns. A failure at any checked step gives an empty result, but a file that was
 * already written stays in the folder.
 */
#include "TestCertificate.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QDir>
#include <QFile>

#include <memory>

namespace Kvl::Services::Test {

namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;
using BioPtr = std::unique_ptr<BIO, decltype(&BIO_free)>;

bool AddExtension(X509* cert, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is passed as both issuer and subject because it signs itself. The "hash" key
    // identifier is computed from the subject's public key, so that key must already be set.
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension)
        return false;
    const bool added = X509_add_ext(cert, extension, -1) == 1;
    // X509_add_ext stores a copy, so the extension is freed here whether or not it was added.
    X509_EXTENSION_free(extension);
    return added;
}

CertPtr MakeCertificate(EVP_PKEY* key, long serial)
{
    CertPtr cert(X509_new(), &X509_free);
    if (!cert)
        return cert;
    X509_NAME* name = X509_get_subject_name(cert.get());
    // The chain stops at the first failure, and its order matters: the subject name is filled
    // before it is copied as the issuer, and signing comes last because it covers everything set
    // before it. Version value 2 means X.509 v3, which extensions require.
    const bool built = X509_set_version(cert.get(), 2) == 1
                       && ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial) == 1
                       && X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600) != nullptr
                       && X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600) != nullptr
                       && X509_set_pubkey(cert.get(), key) == 1
                       && X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                                     reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0)
                              == 1
                       && X509_set_issuer_name(cert.get(), name) == 1
                       && AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE")
                       && AddExtension(cert.get(), NID_subject_key_identifier, "hash")
                       && AddExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1")
                       && X509_sign(cert.get(), key, EVP_sha256()) > 0;
    if (!built)
        cert.reset();
    return cert;
}

// The BIO keeps ownership of its buffer; QByteArray copies the bytes, so the result outlives the
// BIO.
QByteArray BioText(BIO* bio)
{
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, static_cast<int>(size));
}

bool WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // A short write counts as a failure too.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

std::optional<TestCertificate> MakeSelfSignedCertificate(const QString& folder, const QString& baseName, long serial)
{
    KeyPtr key(EVP_RSA_gen(2048), &EVP_PKEY_free);
    if (!key)
        return std::nullopt;
    CertPtr cert = MakeCertificate(key.get(), serial);
    BioPtr certPem(BIO_new(BIO_s_mem()), &BIO_free);
    BioPtr keyPem(BIO_new(BIO_s_mem()), &BIO_free);
    // A failed certificate or BIO is caught here, before it is used. The key is written without a
    // cipher, so a server can load it without a password.
    if (!cert || !certPem || !keyPem || PEM_write_bio_X509(certPem.get(), cert.get()) != 1
        || PEM_write_bio_PrivateKey(keyPem.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return std::nullopt;

    TestCertificate result;
    result.certificatePath = QDir(folder).filePath(baseName + QStringLiteral(".crt"));
    result.keyPath = QDir(folder).filePath(baseName + QStringLiteral(".key"));
    const QByteArray certText = BioText(certPem.get());
    if (!WriteFile(result.certificatePath, certText) || !WriteFile(result.keyPath, BioText(keyPem.get())))
        return std::nullopt;
    // Parsed from the same text that went into the file, so the object and the file hold the same
    // certificate.
    result.certificate = QSslCertificate(certText, QSsl::Pem);
    if (result.certificate.isNull())
        return std::nullopt;
    return result;
}

} // namespace Kvl::Services::Test
