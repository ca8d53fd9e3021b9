/*
 * Turns wide-character log calls into UTF-8 spdlog records for stderr and an optional rotating
 * file. A call is filtered by severity, formatted in full, then passed to Emit, which picks the
 * current logger under the state lock and writes outside it. While no file is open, Emit also
 * keeps a copy of each record, and Configure replays those copies into the file it opens.
 * Configure builds a complete new logger and swaps it in, so calls already under way finish with
 * the old one. A background thread, started by the first Configure, flushes once per interval.
 */
#include "SpdLogger.h"

#include "WideFormatter.h"

#include <spdlog/details/log_msg.h>
#include <spdlog/details/os.h>
#include <spdlog/logger.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <limits>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace Mavix::Core {

ILogger::~ILogger() = default;

namespace {

constexpr std::size_t kRingCapacity = 2000;
constexpr auto kFlushInterval = std::chrono::seconds(1);
const char kDefaultPattern[] = "%Y-%m-%d %H:%M:%S.%e [%l] [%t] %v";
// Custom pattern flag that prints " (file:line function)" for records that
// carry a call site; the default pattern ends with it.
constexpr char kSourceSuffixFlag = '&';
const char kSourceSuffixPattern[] = " (%s:%# %!)";
const char kLoggerName[] = "kernel";

using Level = spdlog::level::level_enum;

// Maps the integer scale onto spdlog's six levels by rounding down: a severity between eLogInfo
// and eLogWarning becomes info. The filter in IsLogged does not lose that precision, as it works
// on the original number.
Level ToSpdLevel(int32_t severity)
{
    if (severity < eLogDebug)
        return spdlog::level::trace;
    if (severity < eLogInfo)
        return spdlog::level::debug;
    if (severity < eLogWarning)
        return spdlog::level::info;
    if (severity < eLogError)
        return spdlog::level::warn;
    if (severity < eLogFatal)
        return spdlog::level::err;
    return spdlog::level::critical;
}

// The configuration's words, which differ from spdlog's ("critical").
std::string_view LevelLabel(Level level, bool shortForm)
{
    static const std::string_view labels[] = {"trace", "debug", "info", "warning", "error", "fatal", "off"};
    static const std::string_view shortLabels[] = {"T", "D", "I", "W", "E", "F", "O"};
    const auto index = std::min<std::size_t>(static_cast<std::size_t>(level), std::size(labels) - 1);
    return shortForm ? shortLabels[index] : labels[index];
}

void AppendText(std::string_view text, spdlog::memory_buf_t& dest)
{
    dest.append(text.data(), text.data() + text.size());
}

// Honours spdlog's padding spec ("%8l", "%-8l", "%=8l", "%8!l") for our flags.
void AppendPadded(const spdlog::details::padding_info& pad, std::string_view text, spdlog::memory_buf_t& dest)
{
    // Worked cases: "info" with %8l gets four spaces in front; "error" with %=8l has 3 to share
    // out, so 3 / 2 = 1 goes before and 2 after; "warning" with %3!l is cut to "war". Text already
    // as wide as the field is written unpadded, and without the ! it is not cut.
    if (!pad.enabled() || text.size() >= pad.width_) {
        AppendText(pad.enabled() && pad.truncate_ ? text.substr(0, pad.width_) : text, dest);
        return;
    }
    const std::size_t total = pad.width_ - text.size();
    using Side = spdlog::details::padding_info::pad_side;
    const std::size_t before = pad.side_ == Side::left ? total : (pad.side_ == Side::center ? total / 2 : 0);
    const std::string spaces(total, ' ');
    AppendText(std::string_view(spaces).substr(0, before), dest);
    AppendText(text, dest);
    AppendText(std::string_view(spaces).substr(0, total - before), dest);
}

class LevelLabelFlag final : public spdlog::custom_flag_formatter {
public:
    explicit LevelLabelFlag(bool shortForm) : m_shortForm(shortForm) {}

    void format(const spdlog::details::log_msg& msg, const std::tm&, spdlog::memory_buf_t& dest) override
    {
        AppendPadded(padinfo_, LevelLabel(msg.level, m_shortForm), dest);
    }

    std::unique_ptr<custom_flag_formatter> clone() const override
    {
        return std::make_unique<LevelLabelFlag>(m_shortForm);
    }

private:
    bool m_shortForm;
};

// Delegates to spdlog's own %s %# %! so the suffix reads exactly like them.
class SourceSuffixFlag final : public spdlog::custom_flag_formatter {
public:
    // The empty end-of-line argument keeps the inner formatter from breaking the line; the outer
    // one adds the line break.
    SourceSuffixFlag() : m_formatter(kSourceSuffixPattern, spdlog::pattern_time_type::local, std::string()) {}

    void format(const spdlog::details::log_msg& msg, const std::tm&, spdlog::memory_buf_t& dest) override
    {
        if (!msg.source.empty())
            m_formatter.format(msg, dest);
    }

    std::unique_ptr<custom_flag_formatter> clone() const override { return std::make_unique<SourceSuffixFlag>(); }

private:
    spdlog::pattern_formatter m_formatter;
};

// Both an empty pattern and the default one spelled out get the call-site suffix, so the result
// ends in %v%&. A custom pattern is used untouched and shows call sites only if it asks for them.
std::string EffectivePattern(const std::string& pattern)
{
    if (pattern.empty() || pattern == kDefaultPattern)
        return std::string(kDefaultPattern) + '%' + kSourceSuffixFlag;
    return pattern;
}

std::unique_ptr<spdlog::formatter> MakeFormatter(const std::string& pattern)
{
    auto formatter = std::make_unique<spdlog::pattern_formatter>();
    // Flags are registered before set_pattern because that call compiles the pattern and looks
    // them up; registered later they would not take effect.
    formatter->add_flag<LevelLabelFlag>('l', false);
    formatter->add_flag<LevelLabelFlag>('L', true);
    formatter->add_flag<SourceSuffixFlag>(kSourceSuffixFlag);
    formatter->set_pattern(EffectivePattern(pattern));
    return formatter;
}

int FileDescriptor(std::FILE* file)
{
#ifdef _WIN32
    return _fileno(file);
#else
    return fileno(file);
#endif
}

// A record kept until a log file exists, with its own copies of the texts.
struct PendingRecord {
    spdlog::log_clock::time_point time;
    std::size_t threadId = 0;
    Level level = spdlog::level::info;
    // Compared with the new level on replay; the spdlog level above is too coarse for that.
    int32_t severity = 0;
    std::string text;
    bool hasSource = false;
    std::string file;
    int line = 0;
    std::string function;
};

// A call site as spdlog wants it: empty for form 1, never a null pointer.
spdlog::source_loc SourceOf(const char* file, int32_t line, const char* function)
{
    if (file == nullptr && function == nullptr)
        return {};
    return {file ? file : "", line > 0 ? line : 1, function ? function : ""};
}

} // namespace

class SpdLoggerPrivate {
public:
    SpdLoggerPrivate();
    ~SpdLoggerPrivate();

    void Emit(int32_t severity, const spdlog::source_loc& source, const std::string& text);
    bool Configure(const LoggerSettings& settings);
    void Flush();
    std::wstring FilePath() const;

    std::atomic<int32_t> m_level{eLogInfo};
    // Descriptor of the open log file, or -1 without one. The file sink's open and close callbacks
    // keep it current through rotations.
    std::atomic<int> m_emergencyFd{-1};

private:
    std::shared_ptr<spdlog::logger> CurrentLogger() const;
    void Keep(int32_t severity, Level level, const spdlog::source_loc& source, const std::string& text,
              spdlog::log_clock::time_point time);
    void WriteKept(spdlog::sinks::sink& fileSink, int32_t level);
    std::shared_ptr<spdlog::sinks::sink> OpenFile(const LoggerSettings& settings, std::string& error);
    std::shared_ptr<spdlog::logger> MakeLogger(std::vector<spdlog::sink_ptr> sinks) const;
    void StartFlusher();
    void StopFlusher();
    void RunFlusher();

    std::mutex m_configureMutex;              // one Configure at a time
    mutable std::mutex m_stateMutex;          // guards the four members below
    std::shared_ptr<spdlog::logger> m_logger; // swapped whole, so writers never see half a setup
    std::shared_ptr<spdlog::sinks::sink> m_fileSink;
    std::wstring m_filePath;          // of m_fileSink; empty without one
    std::deque<PendingRecord> m_kept; // only while no file is open

    std::mutex m_flusherMutex;
    std::condition_variable m_flusherWake;
    bool m_stopFlusher = false;
    std::thread m_flusher;
};

SpdLoggerPrivate::SpdLoggerPrivate()
{
    auto console = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    console->set_formatter(MakeFormatter(std::string()));
    // Before the first Configure stderr shows only warnings and worse, while info records wait in
    // m_kept for a file.
    console->set_level(spdlog::level::warn);
    m_logger = MakeLogger({console});
}

SpdLoggerPrivate::~SpdLoggerPrivate()
{
    // The thread uses this object's members, so it must end before the rest is torn down;
    // destroying a joinable std::thread would also terminate the process.
    StopFlusher();
    Flush();
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_logger.reset();
    m_fileSink.reset();
}

std::shared_ptr<spdlog::logger> SpdLoggerPrivate::CurrentLogger() const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_logger;
}

std::shared_ptr<spdlog::logger> SpdLoggerPrivate::MakeLogger(std::vector<spdlog::sink_ptr> sinks) const
{
    auto logger = std::make_shared<spdlog::logger>(kLoggerName, sinks.begin(), sinks.end());
    logger->set_level(spdlog::level::trace); // the severity filter is ours, finer than spdlog's
    // Warnings and worse are flushed as they are logged; lower records wait for the flusher
    // thread, Flush or a full buffer.
    logger->flush_on(spdlog::level::warn);
    return logger;
}

void SpdLoggerPrivate::Emit(int32_t severity, const spdlog::source_loc& source, const std::string& text)
{
    const Level level = ToSpdLevel(severity);
    const auto time = spdlog::log_clock::now();
    std::shared_ptr<spdlog::logger> logger;
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        // The sink check and the choice of logger share one lock with Configure's swap. A record
        // is therefore either kept for replay or goes to a logger that has a file, not both.
        if (!m_fileSink)
            Keep(severity, level, source, text, time);
        logger = m_logger;
    }
    logger->log(time, source, level, spdlog::string_view_t(text.data(), text.size()));
}

void SpdLoggerPrivate::Keep(int32_t severity, Level level, const spdlog::source_loc& source, const std::string& text,
                            spdlog::log_clock::time_point time)
{
    PendingRecord record;
    record.time = time;
    record.threadId = spdlog::details::os::thread_id();
    record.level = level;
    record.severity = severity;
    record.text = text;
    record.hasSource = !source.empty();
    if (record.hasSource) {
        record.file = source.filename;
        record.line = source.line;
        record.function = source.funcname;
    }
    // At 2000 records the 2001st removes the first, so the newest survive a long wait for a file.
    if (m_kept.size() == kRingCapacity)
        m_kept.pop_front();
    m_kept.push_back(std::move(record));
}

// Runs under m_stateMutex before the new logger is installed, so kept records come ahead of new
// ones in the file. They go to the file sink alone, since stderr was already offered them in Emit.
void SpdLoggerPrivate::WriteKept(spdlog::sinks::sink& fileSink, int32_t level)
{
    for (const PendingRecord& record : m_kept) {
        // Kept records passed the level of their time and now face the configured one: raising it
        // drops them here, but lowering it cannot bring back what was filtered earlier.
        if (record.severity < level)
            continue;
        const spdlog::source_loc source =
            record.hasSource ? spdlog::source_loc(record.file.c_str(), record.line, record.function.c_str())
                             : spdlog::source_loc();
        spdlog::details::log_msg msg(record.time, source, kLoggerName, record.level,
                                     spdlog::string_view_t(record.text.data(), record.text.size()));
        // The log_msg constructor fills in the calling thread, which here is the one in Configure.
        msg.thread_id = record.threadId;
        fileSink.log(msg);
    }
    fileSink.flush();
    m_kept.clear();
}

std::shared_ptr<spdlog::sinks::sink> SpdLoggerPrivate::OpenFile(const LoggerSettings& settings, std::string& error)
{
    spdlog::file_event_handlers events;
    std::atomic<int>* emergencyFd = &m_emergencyFd;
    events.after_open = [emergencyFd](const spdlog::filename_t&, std::FILE* file) {
        emergencyFd->store(FileDescriptor(file));
    };
    events.before_close = [emergencyFd](const spdlog::filename_t&, std::FILE* file) {
        int expected = FileDescriptor(file); // a newer file may already be the emergency one
        // With the old file on 5 and a new one already stored as 6, closing the old one finds 6
        // instead of 5 and leaves it alone.
        emergencyFd->compare_exchange_strong(expected, -1);
    };
    // 0 bytes means no size limit; maxFiles counts the current file too.
    const std::size_t maxBytes = settings.maxFileBytes == 0
                                     ? std::numeric_limits<std::size_t>::max() / 2
                                     : static_cast<std::size_t>(std::min<uint64_t>(
                                         settings.maxFileBytes, std::numeric_limits<std::size_t>::max() / 2));
    // spdlog counts only the rotated files: maxFiles 5 gives 4 older ones, and 0 is raised to 1
    // and gives none.
    const std::size_t olderFiles = static_cast<std::size_t>(std::clamp(settings.maxFiles, 1, 200000) - 1);
    try {
        return std::make_shared<spdlog::sinks::rotating_file_sink_mt>(WideToUtf8(settings.filePath), maxBytes,
                                                                      olderFiles, false, events);
    } catch (const std::exception& failure) {
        error = failure.what();
    }
    return nullptr;
}

// Returns false when a wanted file could not be opened; the new console, pattern and level apply
// even then, and the previous file is given up. An empty path asks for stderr alone and succeeds.
bool SpdLoggerPrivate::Configure(const LoggerSettings& settings)
{
    std::lock_guard<std::mutex> configureLock(m_configureMutex);
    const bool fileWanted = !settings.filePath.empty();
    std::string error;
    std::shared_ptr<spdlog::sinks::sink> fileSink;
    if (fileWanted)
        fileSink = OpenFile(settings, error);

    auto console = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    console->set_level(fileSink && !settings.echoToStderr ? spdlog::level::warn : spdlog::level::trace);
    std::vector<spdlog::sink_ptr> sinks{console};
    if (fileSink)
        sinks.push_back(fileSink);
    // Each sink owns its formatter, hence one apiece. It is set before WriteKept, so replayed
    // records get the configured pattern too.
    for (const spdlog::sink_ptr& sink : sinks)
        sink->set_formatter(MakeFormatter(settings.pattern));
    std::shared_ptr<spdlog::logger> logger = MakeLogger(sinks);

    std::shared_ptr<spdlog::logger> previous;
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        if (fileSink)
            WriteKept(*fileSink, settings.level);
        m_level.store(settings.level);
        // previous still refers to the old sinks, so the old file is not closed while the state
        // lock is held.
        previous = std::exchange(m_logger, logger);
        m_fileSink = fileSink; // without a file, records are kept again for the next one
        m_filePath = fileSink ? settings.filePath : std::wstring();
        if (!fileSink)
            m_emergencyFd.store(-1); // the old file may outlive this call in a writer's hands
    }
    previous->flush();
    StartFlusher();
    if (fileWanted && !fileSink) {
        // Logged after the swap and outside the state lock, which Emit takes itself. With no file
        // open the message is also kept for the next file.
        Emit(eLogError, spdlog::source_loc(),
             "Cannot open the log file \"" + WideToUtf8(settings.filePath) + "\" (" + error
                 + "); logging goes to stderr only");
        return false;
    }
    return true;
}

void SpdLoggerPrivate::Flush()
{
    if (std::shared_ptr<spdlog::logger> logger = CurrentLogger())
        logger->flush();
}

void SpdLoggerPrivate::StartFlusher()
{
    if (m_flusher.joinable())
        return;
    try {
        m_flusher = std::thread([this] { RunFlusher(); });
    } catch (const std::system_error&) {
        // Without the thread, records below 30000 reach the file when the
        // buffer fills, on Flush or at the next warning.
    }
}

void SpdLoggerPrivate::StopFlusher()
{
    {
        std::lock_guard<std::mutex> lock(m_flusherMutex);
        // Set under the mutex so that the flusher cannot miss it between testing the flag and
        // going to sleep.
        m_stopFlusher = true;
    }
    m_flusherWake.notify_all();
    if (m_flusher.joinable())
        m_flusher.join();
}

void SpdLoggerPrivate::RunFlusher()
{
    std::unique_lock<std::mutex> lock(m_flusherMutex);
    // wait_for returns false on a timeout, which means flush and go round again, and true once
    // m_stopFlusher is set. The predicate is tested before sleeping, so a stop during a flush is
    // seen at once.
    while (!m_flusherWake.wait_for(lock, kFlushInterval, [this] { return m_stopFlusher; })) {
        lock.unlock();
        Flush();
        lock.lock();
    }
}

SpdLogger::SpdLogger() : d(std::make_unique<SpdLoggerPrivate>()) {}

SpdLogger::~SpdLogger() = default;

void SpdLogger::Log(int32_t severity, const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    LogV(severity, nullptr, 0, nullptr, format, args);
    va_end(args);
}

void SpdLogger::Log(int32_t severity, const char* file, int32_t line, const char* function, const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    // Form 2 always carries a call site, even if the caller passed nulls.
    LogV(severity, file ? file : "", line, function ? function : "", format, args);
    va_end(args);
}

void SpdLogger::LogV(int32_t severity, const char* file, int32_t line, const char* function, const wchar_t* format,
                     va_list args)
{
    if (!IsLogged(severity))
        return;
    try {
        // The whole message is built here, before any sink is locked.
        d->Emit(severity, SourceOf(file, line, function), FormatWide(format, args));
    } catch (...) {
        // Only allocation can fail here; a lost record beats an escaping exception.
    }
}

void SpdLogger::LogText(int32_t severity, const std::wstring& text)
{
    if (!IsLogged(severity))
        return;
    try {
        d->Emit(severity, spdlog::source_loc(), WideToUtf8(text));
    } catch (...) {
        // As in LogV.
    }
}

bool SpdLogger::IsLogged(int32_t severity) const
{
    // Relaxed order is enough because the level guards no other data; a call racing with Configure
    // may use either level.
    return severity >= d->m_level.load(std::memory_order_relaxed);
}

bool SpdLogger::Configure(const LoggerSettings& settings)
{
    try {
        return d->Configure(settings);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "Logger configuration failed: %s\n", failure.what());
    } catch (...) {
        std::fprintf(stderr, "Logger configuration failed\n");
    }
    return false;
}

void SpdLogger::Flush()
{
    try {
        d->Flush();
    } catch (...) {
        // spdlog reports its own flush failures; nothing else can go wrong here.
    }
}

int SpdLogger::EmergencyFd() const
{
    // An atomic read that takes no lock. Writing to the descriptor directly bypasses the stdio
    // buffer, so such text can land before records logged earlier.
    return d->m_emergencyFd.load();
}

std::wstring SpdLoggerPrivate::FilePath() const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_filePath;
}

std::wstring SpdLogger::FilePath() const
{
    return d->FilePath();
}

} // namespace Mavix::Core
