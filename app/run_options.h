// The program's command-line options, for people who test, compare and measure. With none, the
// program runs exactly as the demo always does.
#pragma once

#include <string>
#include <vector>

struct RunOptions {
    // --capture OUT.png: render `frames` frames on a simulated clock advancing `frameMs` per
    // frame, write the last one to OUT.png and exit.
    std::string capturePath;
    int frames = 60;
    double frameMs = 1000.0 / 60.0;
    // --camera X,Y,Z,PITCH,YAW: the start position and angles instead of the start view.
    bool haveCamera = false;
    float camera[5] = {};
    bool showTextures = false;  // --show-textures: the render-texture previews on
    bool hideFps = false;       // --hide-fps: the frame-rate counter off
    // --benchmark N: render N frames as fast as possible, print the frame times.
    int benchmarkFrames = 0;
    // --size WxH: the size of the picture a capture or a benchmark renders (its own target,
    // whatever the screen).
    int width = 1024;
    int height = 768;
    bool help = false;  // --help
    // --capture-every K DIR: with a capture, also write every K-th frame as
    // DIR/frame-NNNNNN.png (numbered from 1).
    int captureEvery = 0;
    std::string captureDir;
    // --from-shot FILE: with --capture, render the frame a shot or a capture describes again.
    std::string fromShotPath;
    // --record FILE: write the live demo's time steps and camera input, frame by frame.
    std::string recordPath;
    // --replay FILE: play a recorded path back (alone, with a capture or with a benchmark).
    std::string replayPath;
    // --json FILE: with --benchmark, the report as JSON.
    std::string jsonPath;
    // --relative-mouse: mouse look by relative motion instead of warping the pointer back to the
    // centre (where warping fails this is chosen by itself).
    bool relativeMouse = false;
    // The command line after the program's name, as given.
    std::vector<std::string> arguments;

    // A capture mode: --capture or --capture-every.
    bool Captures() const { return !capturePath.empty() || captureEvery > 0; }
};

// Fills `options` from the command line (argv[0] is the program). False for an unknown option,
// a bad value or an option the chosen mode does not use (--frames and --frame-ms need
// --capture; --camera and --size need --capture or --benchmark), with the reason in `error`.
bool ParseRunOptions(int argc, char** argv, RunOptions& options, std::string& error);

// The text --help prints.
const char* RunOptionsUsage();
