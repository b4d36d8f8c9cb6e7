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

const ImgtoolCommand s_commands[] = {
    {"info", 1, 1, "FILE", "format, size, components, mip levels, kind", RunInfo},
    {"convert", 2, 2, "FILE OUT.png", "any readable image (DXT decoded) as an 8-bit PNG",
     RunConvert},
    {"normalmap", 2, 2, "HEIGHTMAP OUT.png", "the normal map MakeNormalMap makes of a height map",
     RunNormalMap},
    {"gif-dump", 1, 1, "FILE", "the GIF codec's records of a GIF file as text", RunGifDump},
    {"gif-copy", 2, 2, "IN OUT.gif", "a GIF file read into records and written back", RunGifCopy},
};

void PrintUsage(std::FILE* to = stderr) {
    const char* lead = "usage:";
    for (const ImgtoolCommand& command : s_commands) {
        char head[96];
        std::snprintf(head, sizeof head, "imgtool %s %s", command.name, command.arguments);
        std::fprintf(to, "%-6s %-40s %s\n", lead, head, command.summary);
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
    if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0) {
        PrintUsage(stdout);
        return EXIT_SUCCESS;
    }
    for (const ImgtoolCommand& command : s_commands) {
        if (std::strcmp(name, command.name) != 0) continue;
        const int count = argc - 2;
        if (count < command.minArgs || count > command.maxArgs) {
            std::fprintf(stderr, "imgtool: %s: wrong number of arguments\n", name);
            PrintUsage();
            return EXIT_BAD_ARGUMENT;
        }
        return command.run(count, argv + 2);
    }
    std::fprintf(stderr, "imgtool: unknown command '%s'\n", name);
    PrintUsage();
    return EXIT_BAD_ARGUMENT;
}
