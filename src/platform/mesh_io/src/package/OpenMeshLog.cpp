#include "package/OpenMeshLog.h"

#include "package/PackageLog.h"

#include <OpenMesh/Core/System/omstream.hh>

#include <QString>

#include <iostream>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>

namespace Mavix::IO::Package {
namespace {

// Collects characters into lines and logs each complete one.
class LogLineBuffer : public std::streambuf {
public:
    explicit LogLineBuffer(int32_t severity) : m_severity(severity) {}

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        std::lock_guard<std::mutex> lock(m_mutex);
        if (traits_type::to_char_type(c) == '\n')
            flushLine();
        else
            m_line.push_back(traits_type::to_char_type(c));
        return c;
    }

    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        for (std::streamsize i = 0; i < count; ++i)
            overflow(traits_type::to_int_type(text[i]));
        return count;
    }

private:
    void flushLine()
    {
        if (!m_line.empty())
            LogPackage(m_severity, L"[OpenMesh] " + QString::fromStdString(m_line).toStdWString());
        m_line.clear();
    }

    const int32_t m_severity;
    std::mutex m_mutex;
    std::string m_line;
};

// One of OpenMesh's streams led into the log instead of the console.
class LogRoute {
public:
    LogRoute(OpenMesh::mostream& stream, std::ostream& console, int32_t severity)
        : m_buffer(severity), m_target(&m_buffer)
    {
        stream.disconnect(console);
        stream.connect(m_target);
    }

private:
    LogLineBuffer m_buffer;
    std::ostream m_target;
};

} // namespace

// The routes are never destroyed: OpenMesh's streams are static too and may
// still be written to while the process ends.
void RouteOpenMeshOutput()
{
    static const LogRoute* const log = new LogRoute(omlog(), std::clog, Core::eLogDebug);
    static const LogRoute* const out = new LogRoute(omout(), std::cout, Core::eLogInfo);
    static const LogRoute* const err = new LogRoute(omerr(), std::cerr, Core::eLogWarning);
    (void)log;
    (void)out;
    (void)err;
}

} // namespace Mavix::IO::Package
