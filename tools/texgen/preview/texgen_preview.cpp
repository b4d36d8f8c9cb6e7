// texgen_preview: turns generated texture files into PNG pictures for the contact sheet, through
// the demo's own readers, so the sheet shows what the demo gets.
//
//   texgen_preview colour IN.dds OUT.png   level 0, decoded; an RGBA image shows its alpha as grey
//   texgen_preview normal IN.png OUT.png   the normal map MakeNormalMap makes of a height map
//
// Exit status 0 on success, 1 on a failed read or write, 64 on bad usage.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "image/dxt.h"
#include "image/image.h"
#include "image/load_image.h"
#include "image/normal_map.h"
#include "tools/texgen/png_writer.h"

namespace {

struct Loaded {
    Image image;
    ~Loaded() { std::free(image.pixels); }
};

bool Load(const char* path, Loaded& loaded) {
    return LoadImageFile(path, loaded.image) == IMAGE_OK;
}

// Level 0 of a plain image as 1- or 3-byte pixels (the alpha of an RGBA image as grey).
bool WriteLevel0(const Image& i, const char* path) {
    const std::size_t count = static_cast<std::size_t>(i.width) * i.height;
    const int outComponents = i.components == 4 ? 1 : 3;
    std::vector<std::uint8_t> out(count * static_cast<std::size_t>(outComponents));
    for (std::size_t p = 0; p < count; ++p) {
        const unsigned char* source = i.pixels + p * static_cast<std::size_t>(i.components);
        if (i.components == 4) {
            out[p] = source[3];
        } else {
            std::memcpy(&out[p * 3], source, 3);
        }
    }
    return texgen::WritePng(path, out, static_cast<int>(i.width), static_cast<int>(i.height),
                            outComponents);
}

int Colour(const char* in, const char* out) {
    Loaded loaded;
    if (!Load(in, loaded)) return 1;
    Image& i = loaded.image;
    if (ImageKind(i.format) != IMAGE_PLAIN &&
        DecompressDXT(i) != IMAGE_OK) {
        return 1;
    }
    if (i.components != 3 && i.components != 4) return 1;
    return WriteLevel0(i, out) ? 0 : 1;
}

int Normal(const char* in, const char* out) {
    Loaded loaded;
    if (!Load(in, loaded)) return 1;
    Image& i = loaded.image;
    std::uint32_t mipFlags = 0;
    if (!MakeNormalMap(i, mipFlags)) return 1;
    return WriteLevel0(i, out) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: texgen_preview colour|normal IN OUT.png\n");
        return 64;
    }
    if (std::strcmp(argv[1], "colour") == 0) return Colour(argv[2], argv[3]);
    if (std::strcmp(argv[1], "normal") == 0) return Normal(argv[2], argv[3]);
    std::fprintf(stderr, "usage: texgen_preview colour|normal IN OUT.png\n");
    return 64;
}
