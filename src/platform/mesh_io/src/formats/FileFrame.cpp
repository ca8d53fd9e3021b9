/*
 * Keeps a model's up and front directions in comment lines of PLY and OBJ files. frameStatement
 * produces the two lines for a writer, and readFileFrame finds them again in the head of a file,
 * through a header reader for PLY or a leading-comment reader for OBJ. Both readers hand their
 * comments to readComment, which collects the result in a Statement. The two directions share one
 * test, isFrame, so what is written also has to pass as a frame when read.
 */
#include "formats/FileFrame.h"

#include "formats/FormatSupport.h"
#include "formats/TextScanner.h"

#include <Mavix/IO/Formats.h>

#include <QFile>
#include <QString>

#include <cmath>
#include <optional>

namespace Mavix::IO::Formats {

namespace {

using Vec = Objects::Vector3<float>;

// Writer and reader share these words; changing one leaves the statements in existing files
// unrecognised.
constexpr const char* kUpKey = "up_axis";
constexpr const char* kFrontKey = "front_axis";
// Statements sit among the first lines; no more of a file is read for them.
constexpr qint64 kHeadBytes = 64 * 1024;
// Cosine below which a front counts as at right angles to the up.
constexpr float kRightAngleTolerance = 1e-3f;

// Tests the directions whatever their lengths. Up (0,0,2) with front (0,-3,0.001) has a cosine of
// 0.002 / 6, about 0.0003, and passes; front (0,-1,0.01) gives about 0.01 and fails. The length
// checks come first, so there is no division by zero.
bool isFrame(const Vec& up, const Vec& front)
{
    const float upLength = up.length(), frontLength = front.length();
    return std::isfinite(upLength) && std::isfinite(frontLength) && upLength > 0.0f && frontLength > 0.0f
           && std::abs(up.dot(front)) / (upLength * frontLength) < kRightAngleTolerance;
}

void appendLine(std::string& out, const char* lead, const char* key, const Vec& v)
{
    out += lead;
    out += key;
    for (const float c : {v.x, v.y, v.z}) {
        out += ' ';
        appendFloat(out, c);
    }
    out += '\n';
}

Vec exported(const Vec& v, bool yUp)
{
    const OpenMesh::Vec3f turned = exportedVector(OpenMesh::Vec3f(v.x, v.y, v.z), yUp);
    return Vec(turned[0], turned[1], turned[2]);
}

// What the comments of one file say.
struct Statement {
    // Unset means the file did not state this direction, which differs from a stated vector of
    // zeros.
    std::optional<Vec> up;
    std::optional<Vec> front;
    std::string problem;
};

// One comment's words after its marker: "up_axis x y z" or "front_axis x y z";
// other comments are none of ours.
void readComment(std::string_view text, Statement& statement)
{
    TokenScanner tokens(text);
    std::string_view key;
    if (!tokens.next(key) || (key != kUpKey && key != kFrontKey))
        return;
    Vec v;
    std::string_view extra;
    // Exactly three numbers are taken: a missing, unreadable or fourth word sets the problem and
    // leaves up and front as they were. A later good statement of the same key replaces an earlier
    // one.
    if (!tokens.nextFloat(v.x) || !tokens.nextFloat(v.y) || !tokens.nextFloat(v.z) || tokens.next(extra)) {
        statement.problem = "the " + std::string(key) + " comment does not hold three numbers";
        return;
    }
    (key == kUpKey ? statement.up : statement.front) = v;
}

// Only whole lines: a line the head cut off is not read.
std::string_view wholeLines(std::string_view head, bool wholeFile)
{
    // A number cut at the end of the head could still parse, with a wrong value, so the part after
    // the last line break is dropped. Without a line break nothing is left to read.
    if (wholeFile)
        return head;
    const size_t end = head.rfind('\n');
    return end == std::string_view::npos ? std::string_view() : head.substr(0, end + 1);
}

std::string_view trimmed(std::string_view line)
{
    while (!line.empty() && isBlank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && isBlank(line.back()))
        line.remove_suffix(1);
    return line;
}

// The header's "comment" lines, up to "end_header".
void readPlyHeader(std::string_view head, Statement& statement)
{
    LineScanner lines(head);
    std::string_view line;
    if (!lines.next(line) || trimmed(line) != "ply")
        return;
    while (lines.next(line)) {
        line = trimmed(line);
        // Stopping here keeps the vertex data, which may be binary, from being read as comments.
        if (line == "end_header")
            return;
        // substr stops at the end of the line, so shorter lines simply compare unequal.
        if (line.substr(0, 8) == "comment ")
            readComment(line.substr(8), statement);
    }
}

// The comment lines before the first statement of the file.
void readObjLeadingComments(std::string_view head, Statement& statement)
{
    LineScanner lines(head);
    std::string_view line;
    while (lines.next(line)) {
        line = trimmed(line);
        // Blank lines do not end the leading comments, and this test has to come before front(),
        // which needs a character.
        if (line.empty())
            continue;
        if (line.front() != '#')
            return;
        readComment(line.substr(1), statement);
    }
}

} // namespace

std::string frameStatement(const ModelData& in, const WriteOptions& options, const char* lead)
{
    const Vec& up = options.ucsGiven ? options.ucsUp : in.ucsUp;
    const Vec& front = options.ucsGiven ? options.ucsFront : in.ucsFront;
    // Both lines or neither: a file with one of them would be reported as a problem on reading.
    if (!isFrame(up, front))
        return std::string();
    std::string out;
    appendLine(out, lead, kUpKey, exported(up, options.yUp));
    appendLine(out, lead, kFrontKey, exported(front, options.yUp));
    return out;
}

// True means the file was opened and `frame` was set, either from the statement or to the default;
// frame.stated tells which, and `problem` may still hold a message. False leaves `frame` alone:
// with an empty problem for other formats, with a message when the file cannot be opened.
bool readFileFrame(const std::wstring& path, FileFrame& frame, std::string& problem)
{
    problem.clear();
    const EMeshFormat format = formatOfPath(path);
    if (format != EMeshFormat::ePly && format != EMeshFormat::eObj)
        return false;
    QFile file(QString::fromStdWString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        problem = utf8Path(path) + ": cannot open the file for reading: " + file.errorString().toStdString();
        return false;
    }
    const QByteArray head = file.read(kHeadBytes);
    // atEnd() covers a file of exactly 64 KiB, whose last line is complete although the read was
    // full. The view points into `head`, which has to outlive it.
    const std::string_view text =
        wholeLines(std::string_view(head.constData(), size_t(head.size())), file.atEnd() || head.size() < kHeadBytes);
    Statement statement;
    if (format == EMeshFormat::ePly)
        readPlyHeader(text, statement);
    else
        readObjLeadingComments(text, statement);

    frame = FileFrame();
    // The frame for files that state none or a bad one: Y up, Z to the front.
    frame.up = Vec(0, 1, 0);
    frame.front = Vec(0, 0, 1);
    if (!statement.problem.empty()) {
        problem = utf8Path(path) + ": " + statement.problem;
    } else if (statement.up || statement.front) {
        // One direction without the other falls to the error branch, as do two that are not at
        // right angles.
        if (statement.up && statement.front && isFrame(*statement.up, *statement.front)) {
            // Lengths in the file carry no meaning; isFrame has already ruled out zero, so
            // normalizing is defined.
            frame.up = statement.up->normalized();
            frame.front = statement.front->normalized();
            frame.stated = true;
        } else {
            problem = utf8Path(path) + ": the stated up and front axes make no frame";
        }
    }
    return true;
}

} // namespace Mavix::IO::Formats
