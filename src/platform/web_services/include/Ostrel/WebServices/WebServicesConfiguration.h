#pragma once

#include "os_web_services_export.h"

#include <string>

namespace Ostrel::WebServices {

// Which account server to use and the program's consumer credentials. The
// values come from the deployment, never from the program's code.
class OS_WEB_SERVICES_EXPORT WebServicesConfiguration {
public:
    void SetServer(int server); // 0, 1 or 2
    void SetConsumerKey(const std::wstring& key);
    void SetConsumerSecret(const std::wstring& secret);
    void SetProductLineCode(const std::wstring& code); // "OstrelKelvra"

    int Server() const;
    const std::wstring& ConsumerKey() const;
    const std::wstring& ConsumerSecret() const;
    const std::wstring& ProductLineCode() const;

private:
    int m_server = -1;
    std::wstring m_consumerKey;
    std::wstring m_consumerSecret;
    std::wstring m_productLineCode;
};

} // namespace Ostrel::WebServices
