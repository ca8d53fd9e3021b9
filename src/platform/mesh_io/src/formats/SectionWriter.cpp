/*
 * Streams a head and a list of sections to disk through a QSaveFile, so the target path changes
 * only on commit. The sections are cut into pieces, which worker threads make into a ring of slots
 * while the calling thread alone writes them out in index order. One mutex guards the counters and
 * slot states, and one condition variable wakes both sides. For each piece the writer calls
 * waitFor, writes the bytes, then calls written, which frees the slot. With no worker running, the
 * calling thread makes the pieces itself in one buffer.
 */
#include "formats/SectionWriter.h"

#include "formats/FormatSupport.h"

#include <Kvl/Platform/FileSystem.h>

#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace Mavix::IO::Formats {

namespace {

constexpr unsigned kMaxWorkers = 8;
// Pieces made ahead per worker: enough that a worker seldom waits for the writer.
constexpr size_t kPiecesAheadPerWorker = 2;

struct PieceRange {
    const FileSection* section;
    size_t begin;
    size_t end;
};

// Ten items at four per piece give [0, 4), [4, 8) and [8, 10). An empty section gives no piece,
// and a perPiece of 0 counts as 1, since a step of 0 would loop forever. The pieces point into
// `sections`, which must outlive them.
std::vector<PieceRange> cutIntoPieces(const std::vector<FileSection>& sections)
{
    std::vector<PieceRange> pieces;
    for (const FileSection& section : sections) {
        const size_t step = std::max<size_t>(section.perPiece, 1);
        for (size_t begin = 0; begin < section.count; begin += step)
            pieces.push_back({&section, begin, std::min(section.count, begin + step)});
    }
    return pieces;
}

// The file being written, with the disk asked to take each part as it goes.
class OutputFile {
public:
    explicit OutputFile(const std::wstring& path) : m_file(QString::fromStdWString(path)) {}

    bool open() { return m_file.open(QIODevice::WriteOnly); }
    bool write(const char* bytes, size_t size)
    {
        // The flush comes first: bytes still in Qt's own buffer are not yet in the file range
        // named to StartWritingBack.
        if (!writeAllTo(m_file, bytes, size) || !m_file.flush())
            return false;
        Kvl::Platform::StartWritingBack(m_file.handle(), m_offset, size);
        m_offset += size;
        return true;
    }
    void cancel() { m_file.cancelWriting(); }
    bool commit() { return m_file.commit(); }
    std::string errorText() const { return m_file.errorString().toStdString(); }

private:
    QSaveFile m_file;
    uint64_t m_offset = 0;
};

// Pieces made by workers into a ring of slots, handed to the writer in order.
class PiecePipeline {
public:
    explicit PiecePipeline(const std::vector<PieceRange>& pieces) : m_pieces(pieces) {}

    ~PiecePipeline() { stop(); }

    // False when no worker could be started: the caller makes the pieces itself.
    bool start()
    {
        // hardware_concurrency may answer 0 when it cannot tell, which becomes one worker here.
        // Without pieces no worker starts, and start answers false.
        const unsigned wanted = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxWorkers);
        const unsigned workers = unsigned(std::min<size_t>(wanted, m_pieces.size()));
        // The ring must keep this size while workers run: they fill slots outside the lock, and a
        // resize could move them.
        m_slots.resize(size_t(std::max(workers, 1u)) * kPiecesAheadPerWorker);
        m_sizes.assign(m_slots.size(), 0);
        m_made.assign(m_slots.size(), kNone);
        for (unsigned k = 0; k < workers; ++k) {
            try {
                m_workers.emplace_back([this] { work(); });
            } catch (const std::system_error&) {
                break;
            }
        }
        return !m_workers.empty();
    }

    // The made piece `index` and its length, or false when making it failed (see failure()).
    bool waitFor(size_t index, const char*& bytes, size_t& size)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // A failure in any piece ends the wait, even when this piece is made. The pointer handed
        // out holds until written(index), as no worker takes the slot before that.
        m_changed.wait(lock, [&] { return m_failure || m_made[index % m_slots.size()] == index; });
        if (m_failure)
            return false;
        bytes = m_slots[index % m_slots.size()].data();
        size = m_sizes[index % m_slots.size()];
        return true;
    }

    // Piece `index` is written: its slot may take a later piece.
    void written(size_t index)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_written = index + 1;
        }
        m_changed.notify_all();
    }

    // A worker in the middle of a piece finishes it before its join returns. A second call, such
    // as the destructor's after a failure, finds no threads left to join.
    void stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        for (std::thread& worker : m_workers)
            worker.join();
        m_workers.clear();
    }

    std::exception_ptr failure() const { return m_failure; }

private:
    static constexpr size_t kNone = size_t(-1);

    void work()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [&] {
                // With 8 slots and nothing written, pieces 0 to 7 may be taken; piece 8 shares
                // slot 0 and waits until piece 0 is written.
                return m_stopping || m_failure || m_next >= m_pieces.size() || m_next < m_written + m_slots.size();
            });
            if (m_stopping || m_failure || m_next >= m_pieces.size())
                return;
            const size_t index = m_next++;
            std::string& slot = m_slots[index % m_slots.size()];
            // The slot is this worker's alone until m_made names the piece, so pieces are made
            // unlocked and in parallel.
            lock.unlock();
            std::exception_ptr failed;
            size_t made = 0;
            try {
                const PieceRange& piece = m_pieces[index];
                made = piece.section->make(slot, piece.begin, piece.end);
            } catch (...) {
                // Kept for the calling thread to rethrow: an exception leaving a thread's function
                // would end the program.
                failed = std::current_exception();
            }
            lock.lock();
            if (failed && !m_failure)
                m_failure = failed;
            else if (!failed) {
                // A length beyond the buffer is cut to it, so the writer never reads past the
                // slot's end.
                m_sizes[index % m_slots.size()] = std::min(made, slot.size());
                m_made[index % m_slots.size()] = index;
            }
            m_changed.notify_all();
        }
    }

    const std::vector<PieceRange>& m_pieces;
    std::vector<std::string> m_slots;
    std::vector<size_t> m_sizes; // per slot, the length of the piece it holds
    std::vector<size_t> m_made;  // per slot, the piece it holds, once made
    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    size_t m_next = 0;    // the next piece a worker takes
    size_t m_written = 0; // pieces written so far
    bool m_stopping = false;
    std::exception_ptr m_failure;
};

bool writePieces(OutputFile& file, const std::vector<PieceRange>& pieces)
{
    PiecePipeline pipeline(pieces);
    if (!pipeline.start()) {
        std::string buffer;
        for (const PieceRange& piece : pieces) {
            const size_t made = piece.section->make(buffer, piece.begin, piece.end);
            if (!file.write(buffer.data(), std::min(made, buffer.size())))
                return false;
        }
        return true;
    }
    for (size_t index = 0; index < pieces.size(); ++index) {
        const char* bytes = nullptr;
        size_t size = 0;
        if (!pipeline.waitFor(index, bytes, size)) {
            // The join must come before failure(), which reads m_failure without the lock.
            pipeline.stop();
            std::rethrow_exception(pipeline.failure());
        }
        if (!file.write(bytes, size))
            return false;
        pipeline.written(index);
    }
    return true;
}

} // namespace

bool writeSectionsAtomically(const std::wstring& path, const std::string& head,
                             const std::vector<FileSection>& sections, std::string& error)
{
    OutputFile file(path);
    if (!file.open()) {
        error = utf8Path(path) + ": cannot create the file: " + file.errorText();
        return false;
    }
    bool written = false;
    try {
        written = file.write(head.data(), head.size()) && writePieces(file, cutIntoPieces(sections));
    } catch (...) {
        file.cancel();
        throw;
    }
    if (!written) {
        // The reason is read before cancel, which sets an error of its own on the file.
        error = utf8Path(path) + ": writing failed: " + file.errorText();
        file.cancel();
        return false;
    }
    if (!file.commit()) {
        error = utf8Path(path) + ": cannot replace the file: " + file.errorText();
        return false;
    }
    return true;
}

} // namespace Mavix::IO::Formats
