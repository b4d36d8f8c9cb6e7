/*
 * Turns a drawn frame into PNG text chunks plus pixels, and turns such chunks back into a Shot.
 * When writing, ShotOfFrame gathers the state from the main frame and GL, ShotText lays it out as
 * keyword and value pairs, and WriteFramePng stores them with the picture. When reading, ReadShot
 * checks the signature, pulls the text chunks out with libpng and hands them to ParseShotText,
 * which checks ranges before the values are used. Keywords and number layouts are shared by the
 * two directions, so a change to one side needs the matching change to the other.
 */
#include "app/screenshot.h"

#include <GL/gl.h>
#include <png.h>

#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <vector>

#include <sys/stat.h>

#include "app/main_frame.h"
#include "image/image.h"

namespace {

// Written as the value of the "waterroom shot" chunk and compared as text on reading, so raising
// it makes files with the former number unreadable here.
constexpr int kShotVersion = 1;
constexpr std::size_t kMaxChunkBytes = 64 * 1024;

// Six numbers separated by single spaces: x, y, z, pitch, yaw, roll. ChunkReader::Record takes
// them back by position, so the order is part of the format.
std::string Camera(const FrameRecord& r) {
    return FormatFloat(r.position.x) + " " + FormatFloat(r.position.y) + " " + FormatFloat(r.position.z) + " " +
           FormatFloat(r.pitch) + " " + FormatFloat(r.yaw) + " " + FormatFloat(r.roll);
}

// The prefix lets one PNG hold two records side by side: "" gives "camera", and "previous " (with
// its trailing space) gives "previous camera". The step's cameraStep is not stored; Record derives
// it again from the time step.
void AddRecord(PngText& text, const std::string& prefix, const FrameRecord& r) {
    text.emplace_back(prefix + "camera", Camera(r));
    text.emplace_back(prefix + "keys", KeyNames(r.keys));
    text.emplace_back(prefix + "time step ms", FormatMilliseconds(r.step.dt));
    text.emplace_back(prefix + "animation time", FormatFloat(r.step.animationTime));
    text.emplace_back(prefix + "scene clock", std::to_string(r.step.sceneClock));
}

// glGetString returns null on an error, such as when no context is current, and a std::string must
// not be built from null, so that case becomes "".
const char* GLText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

// Accepts a decimal whole number that fills the text and lies within both limits. `value` may
// already be overwritten when this returns false.
bool ParseWhole(const std::string& text, long long minimum, long long maximum, long long& value) {
    // strtoll would skip leading blanks and take a "+"; checking the first character refuses both,
    // along with empty text.
    if (text.empty() || !(text[0] == '-' || (text[0] >= '0' && text[0] <= '9'))) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    // errno catches numbers too large for long long, and *end catches trailing characters: "12a"
    // stops at "a" and fails, as does a lone "-", where nothing is converted.
    return errno == 0 && *end == '\0' && value >= minimum && value <= maximum;
}

// "WxH", each side 1 to 8192.
bool ParseSize(const std::string& text, int& width, int& height) {
    // Splits at the first "x": "1024x768" gives "1024" and "768", while "1024x768x2" leaves
    // "768x2" for the height, which ParseWhole refuses. The outputs are set only when both sides
    // are good.
    const std::size_t x = text.find('x');
    long long w = 0;
    long long h = 0;
    if (x == std::string::npos || !ParseWhole(text.substr(0, x), 1, 8192, w) || !ParseWhole(text.substr(x + 1), 1, 8192, h)) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Matches the two lower-case words exactly and leaves `value` alone for other text.
bool ParseOnOff(const std::string& text, bool& value) {
    if (text != "on" && text != "off") return false;
    value = text == "on";
    return true;
}

// Looks chunks up by keyword and puts the reason for a failure into the caller's error string. It
// keeps a reference to that string, which must therefore outlive the reader.
class ChunkReader {
public:
    ChunkReader(const PngText& text, std::string& error) : m_error(error) {
        // emplace does not replace an existing key, so when a keyword occurs twice the first one
        // counts.
        for (const auto& [keyword, value] : text) m_chunks.emplace(keyword, value);
    }
    // The value of `keyword`; false (naming it) when there is none.
    bool Get(const std::string& keyword, std::string& value) {
        const auto found = m_chunks.find(keyword);
        if (found == m_chunks.end()) return Fail("it has no \"" + keyword + "\" text");
        value = found->second;
        return true;
    }
    // Returns false so that a caller can set the reason and leave in one return statement.
    bool Fail(const std::string& why) {
        m_error = why;
        return false;
    }
    // Quotes at most 80 characters of the value, since a chunk read from a file may be very long.
    bool Bad(const std::string& keyword, const std::string& value) {
        return Fail("its \"" + keyword + "\" text is not valid: \"" + value.substr(0, 80) + "\"");
    }

    // The reverse of AddRecord for the same prefix. It stops at the first missing or bad chunk, so
    // `r` may be partly filled when it returns false.
    bool Record(const std::string& prefix, FrameRecord& r) {
        std::string value;
        float camera[6];
        if (!Get(prefix + "camera", value)) return false;
        if (!ParseFloats(value, camera, 6)) return Bad(prefix + "camera", value);
        r.position = Vector3{camera[0], camera[1], camera[2]};
        r.pitch = camera[3];
        r.yaw = camera[4];
        r.roll = camera[5];
        if (!Get(prefix + "keys", value)) return false;
        if (!ParseKeyNames(value, r.keys)) return Bad(prefix + "keys", value);
        if (!Get(prefix + "time step ms", value)) return false;
        if (!ParseMilliseconds(value, r.step.dt)) return Bad(prefix + "time step ms", value);
        // Derived from the time step instead of being stored: a dt of 20 ms gives a cameraStep of
        // 0.1.
        r.step.cameraStep = static_cast<float>(r.step.dt * 0.005);
        if (!Get(prefix + "animation time", value)) return false;
        if (!ParseFloats(value, &r.step.animationTime, 1)) return Bad(prefix + "animation time", value);
        long long clock = 0;
        if (!Get(prefix + "scene clock", value)) return false;
        if (!ParseWhole(value, 0, INT64_MAX, clock)) return Bad(prefix + "scene clock", value);
        r.step.sceneClock = clock;
        return true;
    }

private:
    std::map<std::string, std::string> m_chunks;
    std::string& m_error;
};

// The libpng part, free of objects with destructors: errors jump back to the setjmp.
bool ReadTextChunks(std::FILE* file, PngText& text) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // libpng reports an error by jumping back here, where setjmp then returns non-zero; the
    // structs are freed and the caller sees an ordinary false, which lets ReadShot close its file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Set before png_read_info, because that call is what reads and stores the chunks; these
    // limits keep a file from demanding large amounts of memory through its text.
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_set_chunk_cache_max(png, 256);
    png_init_io(png, file);
    // Stops at the start of the image data, so the pixels are not decoded and text placed after
    // them is not seen.
    png_read_info(png, info);
    png_textp chunks = nullptr;
    int count = 0;
    png_get_text(png, info, &chunks, &count);
    for (int i = 0; i < count; ++i) {
        // The chunk array belongs to `info`, so keys and texts are copied before the structs are
        // destroyed.
        text.emplace_back(chunks[i].key, std::string(chunks[i].text, chunks[i].text_length));
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// True for a directory as well as a file; a path that stat cannot examine for some other reason
// counts as absent.
bool Exists(const std::string& path) {
    struct stat st{};
    return stat(path.c_str(), &st) == 0;
}

}  // namespace

PngText ShotText(const Shot& shot) {
    PngText text;
    text.emplace_back("Software", "waterroom");
    text.emplace_back("waterroom shot", std::to_string(kShotVersion));
    text.emplace_back("frame", std::to_string(shot.frame));
    AddRecord(text, "", shot.current);
    // Frame 1 has no frame before it, so its "previous " chunks are left out; ParseShotText asks
    // for them under the same condition.
    if (shot.frame > 1) AddRecord(text, "previous ", shot.previous);
    std::string rates;
    for (float rate : shot.frameRates) rates += (rates.empty() ? "" : " ") + FormatFloat(rate);
    text.emplace_back("frame rates", rates);
    text.emplace_back("counter", shot.showFps ? "on" : "off");
    text.emplace_back("previews", shot.showTextures ? "on" : "off");
    text.emplace_back("pass times", shot.passTimes.empty() ? "off" : shot.passTimes);
    text.emplace_back("size", std::to_string(shot.width) + "x" + std::to_string(shot.height));
    text.emplace_back("window size", std::to_string(shot.windowWidth) + "x" + std::to_string(shot.windowHeight));
    text.emplace_back("view offset", std::to_string(shot.viewX) + " " + std::to_string(shot.viewY));
    char aspect[40];
    // 17 significant digits are enough for strtod to give back exactly the same double.
    std::snprintf(aspect, sizeof aspect, "%.17g", shot.aspect);
    text.emplace_back("aspect", aspect);
    text.emplace_back("GL renderer", shot.renderer);
    text.emplace_back("GL vendor", shot.vendor);
    text.emplace_back("GL version", shot.version);
    return text;
}

// `shot` is filled as the chunks are checked, so after a false result it may hold a mixture of new
// and former values.
bool ParseShotText(const PngText& text, Shot& shot, std::string& error) {
    ChunkReader chunks(text, error);
    std::string value;
    long long whole = 0;
    // Replaces the general message from Get with one that says the PNG is not a shot at all.
    if (!chunks.Get("waterroom shot", value)) return chunks.Fail("it is not a waterroom shot (no \"waterroom shot\" text)");
    if (value != std::to_string(kShotVersion)) return chunks.Fail("its \"waterroom shot\" format \"" + value.substr(0, 20) + "\" is not known");
    if (!chunks.Get("frame", value)) return false;
    // The upper limit is the largest 32-bit int, which keeps the cast below from changing the
    // number.
    if (!ParseWhole(value, 1, 2147483647, whole)) return chunks.Bad("frame", value);
    shot.frame = static_cast<int>(whole);
    if (!chunks.Record("", shot.current)) return false;
    if (shot.frame > 1 && !chunks.Record("previous ", shot.previous)) return false;
    if (!chunks.Get("frame rates", value)) return false;
    {
        // Eight samples; the first frame's is not finite ("inf"), so only NaN-free numbers count.
        const char* p = value.c_str();
        // Expects eight numbers with exactly one space between them. strtod would skip further
        // blanks by itself, so a second space or an early end is refused before it is called; "60
        // 60" fails at the third sample.
        for (int i = 0; i < 8; ++i) {
            if (i > 0 && *p++ != ' ') return chunks.Bad("frame rates", value);
            if (*p == ' ' || *p == '\0') return chunks.Bad("frame rates", value);
            char* end = nullptr;
            const double rate = std::strtod(p, &end);
            if (end == p || std::isnan(rate)) return chunks.Bad("frame rates", value);
            shot.frameRates[i] = static_cast<float>(rate);
            p = end;
        }
        if (*p != '\0') return chunks.Bad("frame rates", value);
    }
    if (!chunks.Get("counter", value)) return false;
    if (!ParseOnOff(value, shot.showFps)) return chunks.Bad("counter", value);
    if (!chunks.Get("previews", value)) return false;
    if (!ParseOnOff(value, shot.showTextures)) return chunks.Bad("previews", value);
    // The per-pass line's text, or "off" (a shot from before the line existed has no chunk).
    shot.passTimes.clear();
    // Optional, unlike the chunks before it: when it is missing, passTimes stays empty, which
    // means the line was not shown.
    if (chunks.Get("pass times", value) && value != "off") {
        if (value.size() > 200 || value.find('\n') != std::string::npos) return chunks.Bad("pass times", value);
        shot.passTimes = value;
    }
    if (!chunks.Get("size", value)) return false;
    if (!ParseSize(value, shot.width, shot.height)) return chunks.Bad("size", value);
    // The drawable around the picture and the picture's place in it: the window's own viewport is
    // drawn again, whose rounding at the edges of surfaces differs from a picture of its own.
    // Without them the picture was the whole drawable.
    shot.windowWidth = shot.width;
    // Defaults for the optional chunks below: the drawable is as large as the picture, with the
    // picture at its corner.
    shot.windowHeight = shot.height;
    shot.viewX = 0;
    shot.viewY = 0;
    if (chunks.Get("window size", value) && !ParseSize(value, shot.windowWidth, shot.windowHeight)) {
        return chunks.Bad("window size", value);
    }
    if (chunks.Get("view offset", value)) {
        const std::size_t space = value.find(' ');
        long long x = 0;
        long long y = 0;
        // The picture must lie wholly inside the drawable. A 1440x1080 picture at offset "240 0"
        // in a 1920x1080 drawable fits, since 240 + 1440 = 1680; at offset "500 0" it would reach
        // 1940 and is refused.
        if (space == std::string::npos || !ParseWhole(value.substr(0, space), 0, 8191, x) ||
            !ParseWhole(value.substr(space + 1), 0, 8191, y) || x + shot.width > shot.windowWidth ||
            y + shot.height > shot.windowHeight) {
            return chunks.Bad("view offset", value);
        }
        shot.viewX = static_cast<int>(x);
        shot.viewY = static_cast<int>(y);
    } else if (shot.windowWidth < shot.width || shot.windowHeight < shot.height) {
        // With no offset given the picture sits at 0, 0, so the same fit check comes down to
        // comparing the two sizes.
        return chunks.Bad("window size", std::to_string(shot.windowWidth) + "x" + std::to_string(shot.windowHeight));
    }
    if (!chunks.Get("aspect", value)) return false;
    {
        char* end = nullptr;
        shot.aspect = std::strtod(value.c_str(), &end);
        // Written as a negated range so that NaN, for which both comparisons are false, is refused
        // too. Empty text needs its own test because strtod then also stops at the terminator.
        if (value.empty() || *end != '\0' || !(shot.aspect >= 1e-3 && shot.aspect <= 1e3)) {
            return chunks.Bad("aspect", value);
        }
    }
    // The driver's strings are for information (a different driver may draw other pixels).
    if (chunks.Get("GL renderer", value)) shot.renderer = value;
    if (chunks.Get("GL vendor", value)) shot.vendor = value;
    if (chunks.Get("GL version", value)) shot.version = value;
    // A missing optional chunk leaves its message in `error` through Get, so it is cleared before
    // success is reported.
    error.clear();
    return true;
}

bool ReadShot(const std::string& path, Shot& shot, std::string& error) {
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    unsigned char signature[8] = {};
    // Checked before libpng is started, so that another kind of file gets its own message.
    const bool isPng = std::fread(signature, 1, 8, file) == 8 && png_sig_cmp(signature, 0, 8) == 0;
    PngText text;
    bool read = false;
    if (isPng) {
        // Back to the start, because libpng reads the signature again itself.
        std::rewind(file);
        read = ReadTextChunks(file, text);
    }
    std::fclose(file);
    if (!isPng) {
        error = "it is not a PNG file";
        return false;
    }
    if (!read) {
        error = "its PNG header or text cannot be read";
        return false;
    }
    return ParseShotText(text, shot, error);
}

Shot ShotOfFrame(const CMainFrame& frame, const FrameRecord& current, const FrameRecord& previous) {
    Shot shot;
    shot.frame = CMainFrame::s_frameCount;
    shot.current = current;
    shot.previous = previous;
    for (int i = 0; i < 8; ++i) shot.frameRates[i] = CMainFrame::s_fpsHistory.samples[i];
    shot.showFps = frame.m_showFps;
    shot.showTextures = frame.m_showRenderTextures;
    // What the line drew this frame: the figures change only at the next frame's start.
    if (frame.m_showPassTimes) {
        // Falls back to formatting the timers' last-second figures when no text has been kept yet.
        shot.passTimes = frame.m_passTimesText.empty() ? PassTimesText(frame.m_passTimers.LastSecond()) : frame.m_passTimesText;
    }
    const CMainFrame::FrameView view = frame.CurrentView();
    shot.width = view.width;
    shot.height = view.height;
    shot.aspect = view.aspect;
    RECT client{};
    // The drawable's size comes from the render target when one is set, otherwise from the
    // window's client area if the view fits in it, otherwise from the smallest area that holds the
    // view.
    if (frame.m_targetWidth > 0 && frame.m_targetHeight > 0) {
        shot.windowWidth = frame.m_targetWidth;
        shot.windowHeight = frame.m_targetHeight;
    } else if (frame.m_hWnd && GetClientRect(frame.m_hWnd, &client) && client.right >= view.x + view.width &&
               client.bottom >= view.y + view.height) {
        // A client rectangle starts at 0, 0, so right and bottom are its width and height.
        shot.windowWidth = client.right;
        shot.windowHeight = client.bottom;
    } else {
        shot.windowWidth = view.x + view.width;
        shot.windowHeight = view.y + view.height;
    }
    shot.viewX = view.x;
    shot.viewY = view.y;
    // These queries need the GL context that drew the frame to be current.
    shot.renderer = GLText(GL_RENDERER);
    shot.vendor = GLText(GL_VENDOR);
    shot.version = GLText(GL_VERSION);
    return shot;
}

bool WriteFramePng(const CMainFrame& frame, const std::string& path, const PngText& text) {
    const CMainFrame::FrameView view = frame.CurrentView();
    const auto width = static_cast<std::uint32_t>(view.width);
    const auto height = static_cast<std::uint32_t>(view.height);
    // The product is formed in size_t, three bytes per pixel: 1024x768 takes 2,359,296 bytes.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 3);
    // Rows must be packed without padding to match the buffer. With GL's default alignment of 4, a
    // 1023-pixel row of 3069 bytes would take 3072 and the read would run past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(view.x, view.y, view.width, view.height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    errno = 0;
    // glReadPixels delivers the bottom row first, hence bottomUp.
    const int result = WritePNG(path.c_str(), pixels.data(), width, height, 3, /*bottomUp=*/true, &text);
    // Saved at once, since later library calls may change errno. It was zeroed before the write,
    // so a non-zero value here gives the system's reason, which is preferred over the result
    // code's text.
    const int savedErrno = errno;
    if (result == IMAGE_OK) return true;
    std::string why = savedErrno != 0                   ? std::strerror(savedErrno)
                      : result == IMAGE_CANNOT_OPEN     ? "the file cannot be created"
                      : result == IMAGE_BAD_ARGUMENT    ? "the picture is empty"
                                                        : "the PNG encoder failed";
    std::fprintf(stderr, "waterroom: cannot write the capture %s: %s\n", path.c_str(), why.c_str());
    return false;
}

std::string ShotFileName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    // The stamp takes 25 characters and a terminator, which fits the 32-byte buffer; a longer
    // pattern needs a larger one.
    std::strftime(stamp, sizeof stamp, "waterroom-%Y%m%d-%H%M%S", &local);
    std::string name = std::string(stamp) + ".png";
    // Shots within the same second share a stamp, so a number is added, counting from 2 until a
    // free name is found or 9999 has been tried.
    for (int n = 2; Exists(name) && n < 10000; ++n) name = std::string(stamp) + "-" + std::to_string(n) + ".png";
    return name;
}
