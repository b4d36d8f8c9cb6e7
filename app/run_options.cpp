#include "app/run_options.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

bool ParseInt(const char* text, int minimum, int& value) {
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || parsed < minimum || parsed > 100000000) return false;
    value = static_cast<int>(parsed);
    return true;
}

bool ParseDouble(const char* text, double& value) {
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text, &end);
    if (errno != 0 || end == text || *end != '\0' || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

// "X,Y,Z,PITCH,YAW": five finite numbers.
bool ParseCamera(const char* text, float (&camera)[5]) {
    const char* p = text;
    for (int i = 0; i < 5; ++i) {
        char* end = nullptr;
        errno = 0;
        const double value = std::strtod(p, &end);
        if (errno != 0 || end == p || !std::isfinite(value)) return false;
        camera[i] = static_cast<float>(value);
        if (i < 4) {
            if (*end != ',') return false;
            p = end + 1;
        } else if (*end != '\0') {
            return false;
        }
    }
    return true;
}

// "WxH": two whole numbers from 1 to kMaxSize.
bool ParseSize(const char* text, int& width, int& height) {
    constexpr long kMaxSize = 8192;
    char* end = nullptr;
    errno = 0;
    const long w = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || (*end != 'x' && *end != 'X') || w < 1 || w > kMaxSize) return false;
    const char* rest = end + 1;
    const long h = std::strtol(rest, &end, 10);
    if (errno != 0 || end == rest || *end != '\0' || h < 1 || h > kMaxSize) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool EndsWithPng(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".png";
}

bool Fail(std::string& error, const char* why) {
    error = why;
    return false;
}

}  // namespace

bool ParseRunOptions(int argc, char** argv, RunOptions& options, std::string& error) {
    // Options that mean something only in some modes; checked once all are read.
    bool haveFrames = false;
    bool haveFrameMs = false;
    bool haveSize = false;
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        std::string inlineValue;
        bool hasInlineValue = false;
        const std::size_t equals = name.find('=');
        if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name = name.substr(0, equals);
            hasInlineValue = true;
        }
        // The value of an option that takes one: after '=' or the next argument.
        auto value = [&](const char*& out) {
            if (hasInlineValue) {
                out = argv[i] + (std::strlen(argv[i]) - inlineValue.size());
                return true;
            }
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        const char* text = nullptr;
        if (name == "--help" || name == "-h") {
            options.help = true;
        } else if (name == "--show-textures") {
            options.showTextures = true;
        } else if (name == "--hide-fps") {
            options.hideFps = true;
        } else if (name == "--capture") {
            if (!value(text) || !*text) return Fail(error, "--capture needs a file name");
            options.capturePath = text;
            if (!EndsWithPng(options.capturePath)) {
                return Fail(error, ("--capture writes a PNG file: the name must end in .png, not " + options.capturePath).c_str());
            }
        } else if (name == "--frames") {
            if (!value(text) || !ParseInt(text, 1, options.frames)) return Fail(error, "--frames needs a count of at least 1");
            haveFrames = true;
        } else if (name == "--frame-ms") {
            if (!value(text) || !ParseDouble(text, options.frameMs) || options.frameMs < 0.0 || options.frameMs > 1e6) {
                return Fail(error, "--frame-ms needs milliseconds (0 to 1000000)");
            }
            haveFrameMs = true;
        } else if (name == "--camera") {
            if (!value(text) || !ParseCamera(text, options.camera)) return Fail(error, "--camera needs X,Y,Z,PITCH,YAW");
            options.haveCamera = true;
        } else if (name == "--size") {
            if (!value(text) || !ParseSize(text, options.width, options.height)) {
                return Fail(error, "--size needs WIDTHxHEIGHT, each from 1 to 8192 (for example 1024x768)");
            }
            haveSize = true;
        } else if (name == "--benchmark") {
            if (!value(text) || !ParseInt(text, 1, options.benchmarkFrames)) {
                return Fail(error, "--benchmark needs a count of frames of at least 1");
            }
        } else {
            return Fail(error, ("unknown option " + std::string(argv[i])).c_str());
        }
    }
    if (!options.capturePath.empty() && options.benchmarkFrames > 0) {
        return Fail(error, "--capture and --benchmark cannot be combined");
    }
    const bool capture = !options.capturePath.empty();
    const bool benchmark = options.benchmarkFrames > 0;
    if (!capture && (haveFrames || haveFrameMs)) {
        return Fail(error, haveFrames ? "--frames needs --capture" : "--frame-ms needs --capture");
    }
    if (!capture && !benchmark && (options.haveCamera || haveSize)) {
        return Fail(error, options.haveCamera ? "--camera needs --capture or --benchmark"
                                              : "--size needs --capture or --benchmark");
    }
    return true;
}

const char* RunOptionsUsage() {
    return "usage: waterroom [options]\n"
           "With no options the demo runs full screen until Esc.\n"
           "\n"
           "  --capture OUT.png     render on a simulated clock, write the last frame to OUT.png, exit\n"
           "  --frames N            with --capture: frames to render (default 60)\n"
           "  --frame-ms MS         with --capture: simulated milliseconds per frame (default 16.667)\n"
           "  --size WxH            with --capture or --benchmark: the picture's size (default 1024x768)\n"
           "  --camera X,Y,Z,PITCH,YAW   with --capture or --benchmark: start position and angles\n"
           "                        (degrees) instead of the start view 384,257,-383,30,-48\n"
           "  --show-textures       show the render-texture previews (as the D key does); they show\n"
           "                        only with the frame-rate counter\n"
           "  --hide-fps            hide the frame-rate counter (as the Space key does)\n"
           "  --benchmark N         render N frames as fast as possible, print frame times and the\n"
           "                        per-pass times (with GL_ARB_timer_query), exit\n"
           "  --help                this text\n"
           "\n"
           "Captures and benchmarks render into a picture of their own, so the same options give the\n"
           "same picture on any screen. Wrong options exit with status 2.\n"
           "\n"
           "Keys: arrows move, Shift/Control down/up, Enter resets the camera, Space the frame-rate\n"
           "counter, D the render-texture previews, T the per-pass times (with GL_ARB_timer_query),\n"
           "Alt+Enter full screen or window, Esc quits.\n"
           "The water needs GL_ATI_fragment_shader or GL_ARB_fragment_program (the same picture);\n"
           "MESA_EXTENSION_OVERRIDE=-GL_ATI_fragment_shader tries the second on Mesa.\n";
}
