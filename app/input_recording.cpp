/*
 * Reads camera-path text into frame records and writes the same kind of text as frames come.
 * Reading loads the file into one string, then takes it line by line in a fixed order (header,
 * start line, frames) and stops at the first bad line, naming its number. Writing gathers mouse
 * motions in a string until the next frame puts them out behind its time step and keys. Reader and
 * writer share the header constant, so changing it makes existing recordings unreadable.
 */
#include "app/input_recording.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kHeader = "waterroom path 1";
constexpr int kMaxMotion = 32767;
constexpr std::size_t kMaxMotionsPerFrame = 10000;

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Trailing blanks leave i at start and add nothing, so no field is ever empty;
        // ParseCameraPath relies on that when it looks at fields[0][0].
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

bool ParseInt(const char* text, const char* stop, int& value) {
    // On an empty span strtol converts nothing and leaves `end` equal to `stop`, so without this
    // test "5," could pass as 5,0.
    if (text == stop) return false;
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text, &end, 10);
    // The number must fill its span: in "1,2,3" the second one starts at 2 and ends at the next
    // comma, short of `stop`, so the field is refused. The range is symmetric, so -32768 is
    // refused too.
    if (errno != 0 || end != stop || parsed < -kMaxMotion || parsed > kMaxMotion) return false;
    value = static_cast<int>(parsed);
    return true;
}

bool ParseMotion(const std::string& field, std::pair<int, int>& motion) {
    const std::size_t comma = field.find(',');
    if (comma == std::string::npos) return false;
    const char* text = field.c_str();
    return ParseInt(text, text + comma, motion.first) && ParseInt(text + comma + 1, text + field.size(), motion.second);
}

bool ParseStart(const std::vector<std::string>& fields, FrameRecord& start) {
    if (fields.size() != 6 || fields[0] != "start") return false;
    std::string joined;
    for (std::size_t i = 1; i < 6; ++i) joined += (i > 1 ? " " : "") + fields[i];
    float values[5];
    if (!ParseFloats(joined, values, 5)) return false;
    start.position = Vector3{values[0], values[1], values[2]};
    start.pitch = values[3];
    start.yaw = values[4];
    // The start line carries no roll, and PathRecorder::Open does not write it.
    start.roll = 0.0f;
    return true;
}

}  // namespace

// `out` is emptied first and filled as lines pass, so after a failure it may hold the frames
// before the bad line; use it only on true.
bool ParseCameraPath(const std::string& text, CameraPath& out, std::string& error) {
    out = CameraPath{};
    bool haveHeader = false;
    bool haveStart = false;
    std::size_t lineStart = 0;
    long lineNumber = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    while (lineStart < text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        ++lineNumber;
        if (lineEnd - lineStart > kMaxPathLine) return fail("longer than " + std::to_string(kMaxPathLine) + " characters");
        std::string line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        // Lets files with CRLF line ends through; the exact header comparison below would
        // otherwise fail on them.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!haveHeader) {
            if (line != kHeader) return fail(std::string("not a camera path (the first line must be \"") + kHeader + "\")");
            haveHeader = true;
            continue;
        }
        const std::vector<std::string> fields = Fields(line);
        if (fields.empty() || fields[0][0] == '#') continue;
        if (!haveStart) {
            if (!ParseStart(fields, out.start)) return fail("expected \"start X Y Z PITCH YAW\"");
            haveStart = true;
            continue;
        }
        if (static_cast<long>(out.frames.size()) >= kMaxPathFrames) {
            return fail("more than " + std::to_string(kMaxPathFrames) + " frames");
        }
        if (fields.size() < 2) return fail("expected \"MS KEYS [DX,DY ...]\"");
        PathFrame frame;
        if (!ParseMilliseconds(fields[0], frame.dt)) return fail("bad time step \"" + fields[0].substr(0, 40) + "\" (0 to 1000000 ms)");
        if (!ParseKeyNames(fields[1], frame.keys)) return fail("bad keys \"" + fields[1].substr(0, 40) + "\"");
        // The size is unsigned: the test for two fields above keeps this subtraction from
        // wrapping.
        if (fields.size() - 2 > kMaxMotionsPerFrame) return fail("too many motions in one frame");
        for (std::size_t i = 2; i < fields.size(); ++i) {
            std::pair<int, int> motion;
            if (!ParseMotion(fields[i], motion)) return fail("bad motion \"" + fields[i].substr(0, 40) + "\" (DX,DY in pixels)");
            frame.motions.push_back(motion);
        }
        out.frames.push_back(std::move(frame));
    }
    if (!haveHeader) return fail("empty file");
    if (out.frames.empty()) return fail("no frames");
    return true;
}

bool ReadCameraPath(const std::string& path, CameraPath& out, std::string& error) {
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    // Bounded: the longest lines times the most frames, and a little for the header.
    const std::size_t limit = 256u * 1024u * 1024u;
    std::string text;
    char buffer[65536];
    std::size_t got = 0;
    bool tooLong = false;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (text.size() + got > limit) {
            tooLong = true;
            break;
        }
        text.append(buffer, got);
    }
    // fread returns 0 at the end of the file and on an error alike, so the stream is asked which
    // it was, before fclose makes it unusable.
    const bool readError = std::ferror(file) != 0;
    std::fclose(file);
    if (readError) {
        error = "read error";
        return false;
    }
    if (tooLong) {
        error = "larger than 256 MiB";
        return false;
    }
    return ParseCameraPath(text, out, error);
}

PathRecorder::~PathRecorder() { Close(); }

bool PathRecorder::Open(const std::string& path, const FrameRecord& start, std::string& error) {
    errno = 0;
    m_file = std::fopen(path.c_str(), "w");
    if (!m_file) {
        error = std::strerror(errno);
        return false;
    }
    m_path = path;
    std::fprintf(m_file, "%s\n# per frame: milliseconds, keys held, mouse-look motions DX,DY in pixels\n", kHeader);
    std::fprintf(m_file, "start %s %s %s %s %s\n", FormatFloat(start.position.x).c_str(),
                 FormatFloat(start.position.y).c_str(), FormatFloat(start.position.z).c_str(),
                 FormatFloat(start.pitch).c_str(), FormatFloat(start.yaw).c_str());
    return true;
}

void PathRecorder::Motion(int dx, int dy) {
    // Past 65472 characters (65536 - 64) this frame's further motions are dropped, not kept for
    // the next frame.
    if (m_motions.size() > kMaxPathLine - 64) return;  // keep lines readable by ReadCameraPath
    // Each motion brings its own leading blank: (3,-2) then (1,0) gives " 3,-2 1,0", which Frame
    // puts straight after the keys.
    m_motions += ' ' + std::to_string(dx) + ',' + std::to_string(dy);
}

void PathRecorder::Frame(float dt, unsigned keys) {
    if (!m_file) return;
    if (std::fprintf(m_file, "%s %s%s\n", FormatMilliseconds(dt).c_str(), KeyNames(keys).c_str(), m_motions.c_str()) < 0) {
        m_failed = true;
    }
    // Cleared even after a failed write, or the next frame would repeat these motions.
    m_motions.clear();
    // Kept on disk as it goes: the program may end at any frame (a signal, a lost display).
    if (std::fflush(m_file) != 0) m_failed = true;
}

// May be called again, as the destructor does: with the file closed it only returns the earlier
// result, so the message appears once.
bool PathRecorder::Close() {
    if (!m_file) return !m_failed;
    if (std::fclose(m_file) != 0) m_failed = true;
    m_file = nullptr;
    if (m_failed) std::fprintf(stderr, "waterroom: the recording %s could not be written completely\n", m_path.c_str());
    return !m_failed;
}
