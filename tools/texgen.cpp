// texgen DIR: writes the demo's twelve texture files into DIR (see tools/texgen/texgen.h); the
// build runs it to make build/Textures. Exit status 0 on success, 2 for a usage error, otherwise
// the failure's TEXGEN_ code.
#include <cstdio>
#include <cstring>

#include "tools/texgen/texgen.h"

namespace {

constexpr int EXIT_USAGE = 2;

void PrintUsage(std::FILE* to) {
    std::fprintf(to,
                 "usage: texgen [--] DIR\n"
                 "Writes the demo's twelve texture files into DIR (made if missing), the same "
                 "bytes on every run.\n"
                 "  -h, --help  print this text\n"
                 "exit status: 0 written, 1 DIR cannot be made, 2 usage error, 3 the font "
                 "failed, 4 a file cannot be written\n");
}

}  // namespace

int main(int argc, char** argv) {
    const char* dir = nullptr;
    int operands = 0;
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!optionsEnd && std::strcmp(arg, "--") == 0) {
            optionsEnd = true;
        } else if (!optionsEnd &&
                   (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0)) {
            PrintUsage(stdout);
            return 0;
        } else if (!optionsEnd && arg[0] == '-' && arg[1] != '\0') {
            // Never taken for a folder name: "texgen --hlep" must not fill a folder "--hlep".
            std::fprintf(stderr, "texgen: unknown option '%s'\n", arg);
            PrintUsage(stderr);
            return EXIT_USAGE;
        } else {
            dir = arg;
            ++operands;
        }
    }
    if (operands != 1) {
        std::fprintf(stderr, "texgen: %s\n", operands == 0 ? "no folder given" : "one folder only");
        PrintUsage(stderr);
        return EXIT_USAGE;
    }
    return GenerateTextures(dir);
}
