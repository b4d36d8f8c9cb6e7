// imgtool gif-dump and gif-copy: the GIF codec's records, printed or written back.
#include <cstdio>
#include <cstring>

#include "gif/gif_records.h"
#include "image/byte_reader.h"
#include "tools/imgtool/imgtool.h"

namespace {

// Reads `path` (through the platform layer, as the demo reads files) with ReadGifFile; null
// (after a message, with the exit status in `status`) when it cannot be read or is no GIF file.
GifFile* ReadWholeGif(const char* path, int& status) {
    FileBytes bytes;
    const int read = ReadWholeFile(path, bytes);
    std::FILE* in = read == IMAGE_OK && bytes.size > 0 ? fmemopen(bytes.data.get(), bytes.size, "rb")
                                                       : nullptr;
    if (read != IMAGE_OK) {
        std::fprintf(stderr, "imgtool: cannot open %s\n", path);
        status = read == IMAGE_CANNOT_OPEN ? EXIT_CANNOT_OPEN : read;
        return nullptr;
    }
    GifFile* file = CreateGifFile();
    if (in != nullptr) {
        ReadGifFile(in, file);
        std::fclose(in);
    } else {
        file->header[0] = '\0';  // an empty file
    }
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
