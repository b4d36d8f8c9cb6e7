// imgtool: looks into, converts and transforms image files through the image library.
//
// Each command is a row of the table below (its function lives in the file of its family); the
// usage is printed from the same table. See imgtool.h for the exit statuses and how images are
// written.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/imgtool/imgtool.h"

namespace {

// The table drives both dispatch and help: main finds the row whose name equals the first
// argument, checks the argument count against its limits and calls its function, and PrintUsage
// lists the same rows in this order. A new command therefore needs a row here and a declaration in
// imgtool.h. The limits are what lets the command functions index argv without looking at the
// count, so they must match what each function reads.
const ImgtoolCommand s_commands[] = {
    {"info", 1, 1, "FILE", "format, size, components, mip levels, kind", RunInfo},
    {"convert", 2, 2, "FILE OUT.png", "any readable image (DXT decoded) as an 8-bit PNG",
     RunConvert},
    {"normalmap", 2, 2, "HEIGHTMAP OUT.png", "the normal map MakeNormalMap makes of a height map",
     RunNormalMap},
    {"filter", 3, 3, "NAME IN OUT.png",
     "3 x 3 kernel on RGB: sobel-x, sobel-y, sobel, laplacian, median, gaussian, mean, sharpen",
     RunFilter},
    {"resize", 5, 5, "W H MODE IN OUT.png", "resampled to W x H; MODE: nearest, bilinear, cubic",
     RunResize},
    {"rotate", 4, 4, "DEGREES MODE IN OUT.png",
     "turned counter-clockwise; MODE: fit (whole image) or keep (size)", RunRotate},
    {"saturation", 3, 3, "FACTOR IN OUT.png", "the RGB image's saturation times FACTOR (0 to 255)",
     RunSaturation},
    {"invert", 2, 2, "IN OUT.png", "every byte b as 255 - b", RunInvert},
    {"stretch", 2, 2, "IN OUT.png", "the bytes spread over 0 to 255", RunStretch},
    {"mirror", 2, 2, "IN OUT.png", "left and right exchanged", RunMirror},
    {"flip", 2, 2, "IN OUT.png", "top and bottom exchanged", RunFlip},
    {"transpose", 2, 2, "IN OUT.png", "rows and columns exchanged", RunTranspose},
    {"gif-dump", 1, 1, "FILE", "the GIF codec's records of a GIF file as text", RunGifDump},
    {"gif-copy", 2, 2, "IN OUT.gif", "a GIF file read into records and written back", RunGifCopy},
};

// Goes to stderr by default, for errors; the help options pass stdout instead.
void PrintUsage(std::FILE* to = stderr) {
    const char* lead = "usage:";
    for (const ImgtoolCommand& command : s_commands) {
        // snprintf cuts a longer heading off rather than overrun the buffer.
        char head[96];
        std::snprintf(head, sizeof head, "imgtool %s %s", command.name, command.arguments);
        std::fprintf(to, "%-6s %-40s %s\n", lead, head, command.summary);
        // Only the first row carries the label; the later ones print an empty string padded to the
        // same six columns, which keeps the commands aligned.
        lead = "";
    }
    std::fprintf(to,
                 "exit status: 0 success, 1 cannot open, 2 unsupported, 3 decode failed, "
                 "4 bad argument\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage();
        return EXIT_BAD_ARGUMENT;
    }
    const char* name = argv[1];
    // Tested before the table, so help succeeds with status 0 while a bare call prints the same
    // text as an error.
    if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0) {
        PrintUsage(stdout);
        return EXIT_SUCCESS;
    }
    for (const ImgtoolCommand& command : s_commands) {
        if (std::strcmp(name, command.name) != 0) continue;
        // Leaves out the program and command names: "imgtool convert a.dds b.png" has argc 4 and
        // so a count of 2.
        const int count = argc - 2;
        if (count < command.minArgs || count > command.maxArgs) {
            std::fprintf(stderr, "imgtool: %s: wrong number of arguments\n", name);
            PrintUsage();
            return EXIT_BAD_ARGUMENT;
        }
        const int status = command.run(count, argv + 2);
        // EXIT_USAGE is -1 and is only a signal between a command and main, so it is turned into a
        // real exit status here.
        if (status == EXIT_USAGE) {
            PrintUsage();
            return EXIT_BAD_ARGUMENT;
        }
        return status;
    }
    // Reached only when no row matched, since a match returns from inside the loop.
    std::fprintf(stderr, "imgtool: unknown command '%s'\n", name);
    PrintUsage();
    return EXIT_BAD_ARGUMENT;
}
