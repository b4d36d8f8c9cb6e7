// What imgtool's commands share: exit statuses, loading with a message on failure, decoding S3TC
// data to plain pixels, and writing an image as PNG.
//
// FILE is read exactly as the demo reads it (so '\' separates directories). S3TC data is decoded
// with DecompressDXT; of a mipmap chain only level 0 is written. Channels are written as they
// mean in an Image: 1 component as grey, 3 as RGB, 4 as RGBA; 2 components (a du/dv pair, not
// grey and alpha) as RGB with du in red, dv in green and 0 in blue. A four-component JPEG holds
// CMYK as stored, not RGBA: it is written as RGB with red = C x K / 255 (and so on), the usual
// reading of Adobe's inverted CMYK.
//
// Exit status: 0 success, 1 a file cannot be opened (or OUT cannot be written), 2 unsupported
// (extension, signature or variant), 3 the data cannot be decoded, 4 a bad argument (usage
// errors, or an image a command cannot work on). Messages go to stderr, info to stdout; after a
// failed load the library's reason for it follows the message.
#pragma once

#include <cstdlib>

#include "image/image.h"

constexpr int EXIT_CANNOT_OPEN = IMAGE_CANNOT_OPEN;
constexpr int EXIT_UNSUPPORTED = IMAGE_UNSUPPORTED;
constexpr int EXIT_DECODE_FAILED = IMAGE_DECODE_FAILED;
constexpr int EXIT_BAD_ARGUMENT = IMAGE_BAD_ARGUMENT;
// A command's result for malformed arguments: main prints the usage and exits EXIT_BAD_ARGUMENT.
constexpr int EXIT_USAGE = -1;

// An Image that frees its buffer, with the reader that loaded it.
struct LoadedImage {
    Image image;
    ImageReader reader = nullptr;
    LoadedImage() = default;
    LoadedImage(const LoadedImage&) = delete;
    LoadedImage& operator=(const LoadedImage&) = delete;
    ~LoadedImage() { std::free(image.pixels); }
};

// Short names for messages and `info`.
const char* FormatName(ImageReader reader);
const char* KindName(std::uint32_t format);

// Number of mipmap levels the buffer holds.
int MipLevels(const Image& im);

// Loads `path` through LoadImageFile; 0, or the exit status after a message (with the reason).
int Load(const char* path, LoadedImage& loaded);

// Decodes S3TC data into plain pixels (level 0 first, as the buffer then holds); a plain image is
// left as it is. 0 or an exit status after a message.
int MakePlain(const char* path, Image& im);

// Writes level 0 of a plain image as PNG (see the top of the file); 0 or an exit status.
int Write(const char* out, const LoadedImage& loaded);

// One command: `imgtool NAME ARGS...`. `run` gets the arguments after the command's name (their
// count is checked against the table first).
struct ImgtoolCommand {
    const char* name;
    int minArgs;
    int maxArgs;
    const char* arguments;  // for the usage, e.g. "FILE OUT.png"
    const char* summary;    // one line for the usage
    int (*run)(int argc, char** argv);
};

int RunInfo(int argc, char** argv);
int RunConvert(int argc, char** argv);
int RunNormalMap(int argc, char** argv);
// tools/imgtool/operation_commands.cpp
int RunFilter(int argc, char** argv);
int RunResize(int argc, char** argv);
int RunRotate(int argc, char** argv);
int RunSaturation(int argc, char** argv);
int RunInvert(int argc, char** argv);
int RunStretch(int argc, char** argv);
int RunMirror(int argc, char** argv);
int RunFlip(int argc, char** argv);
int RunTranspose(int argc, char** argv);
// tools/imgtool/gif_commands.cpp
int RunGifDump(int argc, char** argv);
int RunGifCopy(int argc, char** argv);
