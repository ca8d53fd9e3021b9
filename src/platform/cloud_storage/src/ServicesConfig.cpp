#include "ServicesConfig.h"

#include <Kvl/Platform/ProcessInfo.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

namespace Tessly {

namespace {

constexpr std::uintmax_t kMaxIniBytes = 1 << 20;

struct Config {
    std::map<std::string, std::string> entries; // of [tessly]
};

std::string Trimmed(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return {};
    const size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

std::filesystem::path IniPath()
{
    if (const char* fromEnvironment = std::getenv("KVL_PLATFORM_SERVICES_INI"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    const std::filesystem::path program(Kvl::Platform::CurrentExecutablePath());
    return program.empty() ? std::filesystem::path() : program.parent_path() / "platform_services.ini";
}

Config Read()
{
    Config config;
    const std::filesystem::path path = IniPath();
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error)
        || std::filesystem::file_size(path, error) > kMaxIniBytes)
        return config;
    std::ifstream file(path);
    std::string line;
    bool inSection = false;
    while (std::getline(file, line)) {
        line = Trimmed(line);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line.front() == '[') {
            inSection = line == "[tessly]";
            continue;
        }
        const size_t equals = line.find('=');
        if (inSection && equals != std::string::npos)
            config.entries[Trimmed(line.substr(0, equals))] = Trimmed(line.substr(equals + 1));
    }
    return config;
}

const Config& TheConfig()
{
    static const Config config = Read();
    return config;
}

} // namespace

const char* ServerAddress(const char* kind, int index)
{
    if (index < 0 || index > 3)
        return "";
    const auto found = TheConfig().entries.find(std::string(kind) + std::to_string(index));
    return found == TheConfig().entries.end() ? "" : found->second.c_str();
}

std::string CertificateAuthorityFile()
{
    const auto found = TheConfig().entries.find("cafile");
    return found == TheConfig().entries.end() ? std::string() : found->second;
}

} // namespace Tessly
