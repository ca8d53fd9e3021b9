#pragma once

// Signs what the server answers under /updates/ (the installer list the update
// check reads) with an Ed25519 key, so that the program can tell the list it
// reads from one changed on the way. The signature travels, base64, in the
// header kInstallerListSignatureHeader.
#include <QString>

#include <memory>
#include <string>

typedef struct evp_pkey_st EVP_PKEY;

namespace Kvl::DevServer {

extern const char* const kInstallerListSignatureHeader;

class InstallerListSigner {
public:
    InstallerListSigner();
    ~InstallerListSigner();

    // Reads an Ed25519 private key in PEM; false with the reason otherwise.
    bool Load(const QString& pemPath, QString& error);
    bool IsLoaded() const;
    // The base64 signature of `bytes`; empty when no key is loaded or signing failed.
    std::string Sign(const std::string& bytes) const;

private:
    std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> m_key;
};

} // namespace Kvl::DevServer
