// Screenshots that say how to render their frame again: the PNG's text chunks hold the camera,
// the clock, the frame number, the overlay's flags and frame rates, the picture's size and the
// GL driver, for the frame itself and for the one before it (whose render texture the frame
// still shows). F12 shots and captures carry the same chunks; --from-shot reads them back.
#pragma once

#include <string>

#include "app/frame_record.h"
#include "image/write_png.h"

class CMainFrame;

struct Shot {
    int frame = 1;             // the frame's number, counted from 1
    FrameRecord current;       // the frame's start and step
    FrameRecord previous;      // the frame before (when frame > 1)
    float frameRates[8] = {};  // the overlay's samples after the frame, oldest first
    bool showFps = true;
    bool showTextures = false;
    std::string passTimes;     // the per-pass line as shown (T); empty: not shown
    int width = 0;             // the picture's size and the projection's aspect ratio
    int height = 0;
    double aspect = 0.0;
    int windowWidth = 0;       // the drawable the picture was a part of (a letterboxed screen)
    int windowHeight = 0;
    int viewX = 0;             // the picture's corner in it, from the bottom left
    int viewY = 0;
    std::string renderer;      // GL_RENDERER, GL_VENDOR, GL_VERSION of the driver that drew it
    std::string vendor;
    std::string version;
};

// The chunks of a shot, in the order they are written.
PngText ShotText(const Shot& shot);
// A shot from its chunks (other chunks are ignored). False with the reason in `error` when one
// it needs is missing or holds a bad value.
bool ParseShotText(const PngText& text, Shot& shot, std::string& error);
// The text chunks before the image data of the PNG at `path` (at most 64 KiB each), then
// ParseShotText. False with the reason in `error`.
bool ReadShot(const std::string& path, Shot& shot, std::string& error);

// The shot of the frame the window is drawing now (called before its swap: the frame number and
// the step are this frame's); `current` and `previous` as the frame driver kept them.
Shot ShotOfFrame(const CMainFrame& frame, const FrameRecord& current, const FrameRecord& previous);

// Reads the finished frame from the target it was drawn into and writes it with `text` as a PNG
// with rows from the top. False with a message on stderr that says why.
bool WriteFramePng(const CMainFrame& frame, const std::string& path, const PngText& text);

// "waterroom-YYYYMMDD-HHMMSS.png" for the local time now, with "-2", "-3" ... before ".png" when
// that file exists already.
std::string ShotFileName();
