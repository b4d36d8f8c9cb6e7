/*
 * Reads the command line into RunOptions in two stages: a loop that parses each argument by
 * itself, then checks on the combinations. The small parsers accept a text only if it is used up
 * to its end, so trailing characters are an error and not ignored. The first problem found ends
 * the parsing with a message in `error`. Because combinations are judged after the loop, the
 * options may come in any order.
 */
#include "app/run_options.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Accepts whole numbers from `minimum` to 100000000, a bound that also keeps the cast to int in
// range. "12x", an empty text and an overflowing number are refused, and `value` then stays as it
// was.
bool ParseInt(const char* text, int minimum, int& value) {
    char* end = nullptr;
    // strtol reports overflow only through errno and never clears it, so an older error would
    // otherwise look like a new one.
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
    // strtod accepts "inf" and "nan", which the finiteness test turns away; "1e999" is caught by
    // errno.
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
        // Stored number by number, so a failure later in the text leaves the earlier elements
        // changed. The caller gives up on the whole command line in that case.
        camera[i] = static_cast<float>(value);
        if (i < 4) {
            // Four commas are required: "1,2,3,4" fails here for want of the fourth, and a sixth
            // number fails on the end test below.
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
    // Base 10 makes strtol stop at the 'x': in "1024x768" it reads 1024 and `rest` points to
    // "768". A capital X works too.
    if (errno != 0 || end == text || (*end != 'x' && *end != 'X') || w < 1 || w > kMaxSize) return false;
    const char* rest = end + 1;
    // errno needs no second reset, since a non-zero value has already returned.
    const long h = std::strtol(rest, &end, 10);
    if (errno != 0 || end == rest || *end != '\0' || h < 1 || h > kMaxSize) return false;
    // Both outputs are set only once both numbers are accepted, so a bad height does not leave a
    // new width behind.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool EndsWithPng(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    // tolower is undefined for negative values, which a plain char can have for bytes outside
    // ASCII, hence the unsigned cast. "OUT.PNG" is accepted through this.
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".png";
}

// Copies the message, so callers may pass the c_str() of a temporary string: it lives until this
// call has returned. The constant false lets them report and return in one statement.
bool Fail(std::string& error, const char* why) {
    error = why;
    return false;
}

}  // namespace

// True with options.help set is a normal result, so the caller has to look at that flag itself. On
// false, `options` may be partly filled. Arguments are appended, so it should start out fresh.
// When a value option is repeated, the last one wins.
bool ParseRunOptions(int argc, char** argv, RunOptions& options, std::string& error) {
    // Options that mean something only in some modes; checked once all are read.
    bool haveFrames = false;
    // The fields have defaults, so their values can't show whether the user gave the option; these
    // flags can.
    bool haveFrameMs = false;
    bool haveSize = false;
    // Copied whole before anything is split, so the benchmark's JSON file can list the arguments
    // as they were typed.
    for (int i = 1; i < argc; ++i) options.arguments.emplace_back(argv[i]);
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        std::string inlineValue;
        bool hasInlineValue = false;
        const std::size_t equals = name.find('=');
        // Only names starting with "--" are split, and at the first '=', so a value may itself
        // contain one: "--json=a=b.json" gives the file a=b.json.
        if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name = name.substr(0, equals);
            hasInlineValue = true;
        }
        // The value of an option that takes one: after '=' or the next argument.
        auto value = [&](const char*& out) {
            // Points into argv instead of inlineValue, so the text stays valid after this pass of
            // the loop. For "--frames=30" the length 11 minus 2 gives offset 9, where "30" begins.
            if (hasInlineValue) {
                out = argv[i] + (std::strlen(argv[i]) - inlineValue.size());
                return true;
            }
            if (i + 1 >= argc) return false;
            // `i` is captured by reference, so the loop does not see the value as an option of its
            // own. A leading '-' is not refused, which lets "--camera -10,0,5,0,0" work.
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
            // Tested while parsing, so a wrong name is reported before any frame is rendered.
            if (!EndsWithPng(options.capturePath)) {
                return Fail(error, ("--capture writes a PNG file: the name must end in .png, not " + options.capturePath).c_str());
            }
        } else if (name == "--frames") {
            if (!value(text) || !ParseInt(text, 1, options.frames)) return Fail(error, "--frames needs a count of at least 1");
            haveFrames = true;
        } else if (name == "--frame-ms") {
            // The range is tested after parsing because ParseDouble itself accepts negative and
            // very large numbers.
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
        } else if (name == "--capture-every") {
            // The folder is looked up after value() has run, and the order of the || tests
            // guarantees that. In "--capture-every 10 shots" value() has moved `i` to the 10, in
            // "--capture-every=10 shots" it has not moved; either way argv[i + 1] is the folder.
            if (!value(text) || !ParseInt(text, 1, options.captureEvery) || i + 1 >= argc || !*argv[i + 1]) {
                return Fail(error, "--capture-every needs a count of at least 1 and a folder");
            }
            options.captureDir = argv[++i];
        } else if (name == "--from-shot" || name == "--record" || name == "--replay" || name == "--json") {
            // An empty text is refused because an empty path means "not asked for" in the checks
            // below and in the frame driver.
            if (!value(text) || !*text) return Fail(error, (name + " needs a file name").c_str());
            (name == "--from-shot" ? options.fromShotPath
             : name == "--record"  ? options.recordPath
             : name == "--replay"  ? options.replayPath
                                   : options.jsonPath) = text;
        } else if (name == "--relative-mouse") {
            options.relativeMouse = true;
        } else {
            // Shows the argument as typed, including a part after '=' that `name` has lost.
            return Fail(error, ("unknown option " + std::string(argv[i])).c_str());
        }
    }
    if (options.Captures() && options.benchmarkFrames > 0) {
        return Fail(error, "--capture and --benchmark cannot be combined");
    }
    const bool capture = options.Captures();
    const bool benchmark = options.benchmarkFrames > 0;
    if (!capture && (haveFrames || haveFrameMs)) {
        return Fail(error, haveFrames ? "--frames needs --capture" : "--frame-ms needs --capture");
    }
    // The plain demo has its own start view and window, so a camera or size there is an error
    // instead of being silently ignored.
    if (!capture && !benchmark && (options.haveCamera || haveSize)) {
        return Fail(error, options.haveCamera ? "--camera needs --capture or --benchmark"
                                              : "--size needs --capture or --benchmark");
    }
    if (!options.jsonPath.empty() && !benchmark) return Fail(error, "--json needs --benchmark");
    if (!options.fromShotPath.empty()) {
        // The shot says what to render: every option that would change it is refused.
        if (options.capturePath.empty()) return Fail(error, "--from-shot needs --capture OUT.png");
        // --json and --relative-mouse are missing from this list because other checks refuse them:
        // --json needs a benchmark, which can't go with a capture, and relative mouse look is
        // turned down further on.
        if (haveFrames || haveFrameMs || options.haveCamera || haveSize || options.showTextures || options.hideFps ||
            options.captureEvery > 0 || !options.replayPath.empty() || !options.recordPath.empty()) {
            return Fail(error, "--from-shot takes everything from the shot: only --capture goes with it");
        }
    }
    if (!options.recordPath.empty() && (capture || benchmark || !options.replayPath.empty())) {
        return Fail(error, "--record records the demo itself: not with --capture, --benchmark or --replay");
    }
    // --size is not refused here: a path fixes the camera and the timing but not the picture's
    // size.
    if (!options.replayPath.empty() && (haveFrames || haveFrameMs || options.haveCamera)) {
        return Fail(error, "--replay takes the frames, their time steps and the camera from the path: "
                           "not with --frames, --frame-ms or --camera");
    }
    if (options.relativeMouse && (capture || benchmark)) {
        return Fail(error, "--relative-mouse is for the demo itself: not with --capture or --benchmark");
    }
    return true;
}

// A string literal, so the pointer stays valid for the whole run and must not be freed. The
// defaults quoted in it are plain text, not taken from RunOptions, so a changed default has to be
// changed here as well.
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
           "  --json FILE           with --benchmark: also write every frame time, the percentiles,\n"
           "                        the per-pass and rasteriser figures, the driver, the size and\n"
           "                        the options to FILE as JSON (scripts/plot-benchmark.sh draws it)\n"
           "  --capture-every K DIR with a capture: also write every K-th frame as DIR/frame-NNNNNN.png\n"
           "  --from-shot SHOT.png  with --capture: render the frame of an F12 shot or a capture again\n"
           "                        from its text chunks (same driver: same pixels)\n"
           "  --record FILE         while the demo runs: write each frame's time step, the movement\n"
           "                        keys held and the mouse-look motion to FILE (a text path)\n"
           "  --replay FILE         play a recorded path back and exit at its end; with --capture\n"
           "                        (or --capture-every) on its time steps, with --benchmark N over\n"
           "                        its first N frames (compare drivers: --benchmark 3600 --replay\n"
           "                        docs/tour.path)\n"
           "  --relative-mouse      mouse look by relative motion, not by warping the pointer back\n"
           "                        (chosen by itself where the pointer cannot be warped)\n"
           "  --help                this text\n"
           "\n"
           "Captures and benchmarks render into a picture of their own, so the same options give the\n"
           "same picture on any screen. Wrong options exit with status 2.\n"
           "\n"
           "Keys: arrows move, Shift/Control down/up, Enter resets the camera, Space the frame-rate\n"
           "counter, D the render-texture previews, T the per-pass times (with GL_ARB_timer_query),\n"
           "F12 a screenshot waterroom-DATE-TIME.png in the working directory, Alt+Enter full screen\n"
           "or window, Esc quits.\n"
           "The water needs GL_ATI_fragment_shader or GL_ARB_fragment_program (the same picture);\n"
           "MESA_EXTENSION_OVERRIDE=-GL_ATI_fragment_shader tries the second on Mesa.\n";
}
