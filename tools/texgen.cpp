// texgen DIR: writes the demo's twelve texture files into DIR (see tools/texgen/texgen.h).
// Exit status 0 on success, otherwise the failure's TEXGEN_ code; the build runs it to make
// build/Textures.
#include <cstdio>

#include "tools/texgen/texgen.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: texgen DIR\n");
        return 64;
    }
    return GenerateTextures(argv[1]);
}
