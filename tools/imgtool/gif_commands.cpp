// imgtool gif-dump and gif-copy: the GIF codec's records, printed or written back.
#include <cstdio>
#include <cstring>

#include "gif/gif_records.h"
#include "tools/imgtool/imgtool.h"

namespace {

// Reads `path` with ReadGifFile; null (after a message, with the exit status in `status`) when
// it cannot be opened or is no GIF file.
GifFile* ReadWholeGif(const char* path, int& status) {
    std::FILE* in = std::fopen(path, "rb");
    if (in == nullptr) {
        std::fprintf(stderr, "imgtool: cannot open %s\n", path);
        status = EXIT_CANNOT_OPEN;
        return nullptr;
    }
    GifFile* file = CreateGifFile();
    ReadGifFile(in, file);
    std::fclose(in);
    if (std::memcmp(file->header, "GIF", 3) != 0) {
        std::fprintf(stderr, "imgtool: %s: not a GIF file (no \"GIF\" signature)\n", path);
        DestroyGifFile(file);
        status = EXIT_UNSUPPORTED;
        return nullptr;
    }
    status = 0;
    return file;
}

}  // namespace

int RunGifDump(int, char** argv) {
    int status = 0;
    GifFile* file = ReadWholeGif(argv[0], status);
    if (file == nullptr) return status;
    PrintGifFile(stdout, file);
    DestroyGifFile(file);
    return std::fflush(stdout) == 0 ? 0 : EXIT_CANNOT_OPEN;
}

int RunGifCopy(int, char** argv) {
    int status = 0;
    GifFile* file = ReadWholeGif(argv[0], status);
    if (file == nullptr) return status;
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::fprintf(stderr, "imgtool: cannot write %s\n", argv[1]);
        DestroyGifFile(file);
        return EXIT_CANNOT_OPEN;
    }
    WriteGifFile(out, file);
    DestroyGifFile(file);
    const bool written = std::ferror(out) == 0;
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "imgtool: cannot write %s\n", argv[1]);
        return EXIT_CANNOT_OPEN;
    }
    return 0;
}
