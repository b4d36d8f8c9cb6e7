// The image library when memory runs out: every operation that sizes a working buffer returns a
// failure code with a reason, frees what it took and leaves its image as it was; no exception
// leaves the library.
//
// Each case runs once with every operator new it makes failing in turn (the first, the second,
// ...) until a run needs no more, so every allocation site is tried. A second group runs large
// images under an allocation limit (AddressSanitizer's max_allocation_size_mb, set below), as a
// process with a small address space sees them: the buffers' malloc fails, not operator new.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <zlib.h>

#include "image/byte_reader.h"
#include "image/failure_reason.h"
#include "image/filter.h"
#include "image/geometry.h"
#include "image/image.h"
#include "image/kernels.h"
#include "image/load_image.h"
#include "image/normal_map.h"
#include "image/readers.h"
#include "image/resize.h"
#include "image/write_png.h"
#include "tests/faults/failing_new.h"

#if defined(__SANITIZE_ADDRESS__)
// Allocations above 64 MB fail (malloc returns null) instead of ending the process.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1:max_allocation_size_mb=64";
}
#define ALLOCATION_LIMIT 1
// From the sanitizer runtime (GCC ships no header for it): calls `malloc` after every
// allocation and `free` before every release.
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*malloc)(const volatile void*, std::size_t), void (*free)(const volatile void*));
#endif

namespace {

// A plain image whose buffer the test owns; fresh bytes for every run.
struct Picture {
    unsigned char* pixels = nullptr;
    std::uint32_t width = 0, height = 0;
    std::int32_t components = 0;
    std::uint32_t format = IMAGE_PLAIN;
    Picture(std::uint32_t w, std::uint32_t h, std::int32_t c) : width(w), height(h), components(c) {
        const std::size_t n = std::size_t{w} * h * static_cast<std::size_t>(c);
        pixels = static_cast<unsigned char*>(std::malloc(n));
        for (std::size_t i = 0; i < n; ++i) pixels[i] = static_cast<unsigned char>(i * 7);
    }
    ~Picture() { std::free(pixels); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
};

// A folder of its own, with one PNG file written by the library.
struct Folder {
    std::string path;
    Folder() {
        char pattern[] = "/tmp/waterroom-faults-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~Folder() {
        unlink(File("in.png").c_str());
        unlink(File("out.png").c_str());
        rmdir(path.c_str());
    }
    std::string File(const char* name) const { return path + "/" + name; }
};

struct Case {
    const char* what;
    bool recovers;  // some failed allocations are worked around: the result may be a success
    // Runs the operation with allocation `failAt` failing; sets `injected` when one failed.
    std::function<void(long failAt, bool& injected, int& result, bool& unchanged)> run;
};

// Runs `op` on a fresh copy of a w x h x c picture with the allocation failing.
template <typename Op>
void OnPicture(std::uint32_t w, std::uint32_t h, std::int32_t c, long failAt, bool& injected,
               int& result, bool& unchanged, Op op) {
    Picture p(w, h, c);
    const unsigned char* before = p.pixels;
    failingnew::FailAt(failAt);
    result = op(p);
    injected = failingnew::Stop();
    unchanged = p.pixels == before && p.width == w && p.height == h && p.components == c;
}

// A kernel that writes the window's first byte.
int FirstByte(unsigned char* out, const unsigned char* window, int) {
    out[0] = window[0];
    return 1;
}

// Appends a PNG chunk with its length and CRC.
void AppendChunk(std::string& file, const char* type, const std::string& data) {
    const auto n = static_cast<std::uint32_t>(data.size());
    const char length[4] = {static_cast<char>(n >> 24), static_cast<char>(n >> 16),
                            static_cast<char>(n >> 8), static_cast<char>(n)};
    file.append(length, 4);
    const std::string body = std::string(type, 4) + data;
    file += body;
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    const char sum[4] = {static_cast<char>(crc >> 24), static_cast<char>(crc >> 16),
                         static_cast<char>(crc >> 8), static_cast<char>(crc)};
    file.append(sum, 4);
}

// A w x h 8-bit grey PNG whose image data holds only the first rows (the decoder allocates the
// whole image before it reads them).
bool WriteHugeGreyPng(const std::string& path, std::uint32_t w, std::uint32_t h) {
    std::string file("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    for (const std::uint32_t v : {w, h}) {
        for (int shift = 24; shift >= 0; shift -= 8) header += static_cast<char>(v >> shift);
    }
    header += std::string("\x08\x00\x00\x00\x00", 5);  // depth 8, grey, deflate, no filter, no interlace
    AppendChunk(file, "IHDR", header);
    const std::string rows(4 * (w + 1), '\0');
    std::string packed(compressBound(static_cast<uLong>(rows.size())), '\0');
    uLongf packedSize = static_cast<uLongf>(packed.size());
    if (compress(reinterpret_cast<Bytef*>(&packed[0]), &packedSize,
                 reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size())) != Z_OK) {
        return false;
    }
    packed.resize(packedSize);
    AppendChunk(file, "IDAT", packed);
    AppendChunk(file, "IEND", "");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    return std::fclose(f) == 0 && written;
}

}  // namespace

TEST(AllocationFailure, EveryOperatorNewFailingInTurnGivesAFailureCode) {
    const Folder folder;
    {
        const Picture source(40, 30, 3);
        ASSERT_EQ(WritePNG(folder.File("in.png").c_str(), source.pixels, 40, 30, 3), IMAGE_OK);
    }
    const std::string in = folder.File("in.png"), out = folder.File("out.png");
    const Case cases[] = {
        {"bilinear resize", false, [](long k, bool& injected, int& result, bool& unchanged) {
             OnPicture(40, 30, 3, k, injected, result, unchanged, [](Picture& p) {
                 return ResizeImage(p.pixels, p.width, p.height, p.components, 57, 13, RESIZE_BILINEAR);
             });
         }},
        {"nearest resize", false, [](long k, bool& injected, int& result, bool& unchanged) {
             OnPicture(40, 30, 4, k, injected, result, unchanged, [](Picture& p) {
                 return ResizeImage(p.pixels, p.width, p.height, p.components, 57, 13, RESIZE_NEAREST);
             });
         }},
        {"cubic resize", false, [](long k, bool& injected, int& result, bool& unchanged) {
             OnPicture(40, 30, 1, k, injected, result, unchanged, [](Picture& p) {
                 return ResizeImage(p.pixels, p.width, p.height, p.components, 57, 13, RESIZE_CUBIC);
             });
         }},
        {"filter, general window", false, [](long k, bool& injected, int& result, bool& unchanged) {
             OnPicture(40, 30, 2, k, injected, result, unchanged, [](Picture& p) {
                 return FilterImage(p.pixels, p.width, p.height, p.components, FirstByte, 2, 2, 2, 2,
                                    EDGE_CLAMP, p.width, p.height, 1, 0);
             });
         }},
        {"filter, whole rows", true, [](long k, bool& injected, int& result, bool& unchanged) {
             // The row form falls back to the general one when its rows cannot be allocated; a
             // failure there is a failure.
             OnPicture(40, 30, 3, k, injected, result, unchanged, [](Picture& p) {
                 return FilterImage(p.pixels, p.width, p.height, p.components, SobelXKernel, 1, 1, 1,
                                    1, EDGE_CLAMP, p.width, p.height, 3, 0);
             });
         }},
        {"normal map", false, [](long k, bool& injected, int& result, bool& unchanged) {
             OnPicture(40, 30, 1, k, injected, result, unchanged, [](Picture& p) {
                 std::uint32_t flags = 0;
                 return MakeNormalMap(p.pixels, p.width, p.height, p.components, p.format, flags)
                            ? IMAGE_OK
                            : IMAGE_BAD_ARGUMENT;
             });
         }},
        {"mirror", false, [](long k, bool& injected, int& result, bool& unchanged) {
             OnPicture(40, 30, 3, k, injected, result, unchanged, [](Picture& p) {
                 return MirrorImage(p.pixels, p.width, p.height, p.components);
             });
         }},
        {"PNG write", false, [out](long k, bool& injected, int& result, bool& unchanged) {
             OnPicture(40, 30, 3, k, injected, result, unchanged, [&out](Picture& p) {
                 return WritePNG(out.c_str(), p.pixels, p.width, p.height, p.components);
             });
         }},
        {"whole-file read", false, [in](long k, bool& injected, int& result, bool& unchanged) {
             std::vector<std::uint8_t> bytes;
             failingnew::FailAt(k);
             result = ReadWholeFile(in.c_str(), bytes);
             injected = failingnew::Stop();
             unchanged = result == IMAGE_OK || bytes.empty();
         }},
        {"PNG load", false, [in](long k, bool& injected, int& result, bool& unchanged) {
             unsigned char* pixels = nullptr;
             std::uint32_t w = 0, h = 0, format = 0;
             std::int32_t c = 0;
             failingnew::FailAt(k);
             result = LoadImageFile(in.c_str(), pixels, w, h, c, format);
             injected = failingnew::Stop();
             unchanged = result == IMAGE_OK || pixels == nullptr;
             std::free(pixels);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        long failures = 0;
        for (long k = 0; k < 1000; ++k) {
            bool injected = false, unchanged = false;
            int result = -1;
            ClearImageFailureReason();
            try {
                c.run(k, injected, result, unchanged);
            } catch (const std::exception& e) {
                failingnew::Stop();
                ADD_FAILURE() << "allocation " << k << ": an exception left the library: " << e.what();
                break;
            }
            if (!injected) {
                EXPECT_EQ(result, IMAGE_OK) << "with no allocation failing";
                break;
            }
            ++failures;
            if (c.recovers && result == IMAGE_OK) continue;
            EXPECT_NE(result, IMAGE_OK) << "allocation " << k << " failed, yet success was reported";
            EXPECT_TRUE(unchanged) << "allocation " << k << ": the image was changed";
            // (A failed open says "cannot open the file", as CreateFileA gives no reason.)
            EXPECT_TRUE(std::strstr(ImageFailureReason(), "no memory") != nullptr ||
                        std::strcmp(ImageFailureReason(), "cannot open the file") == 0)
                << "allocation " << k << ": reason \"" << ImageFailureReason() << "\"";
        }
        EXPECT_GT(failures, 0) << "the operation made no allocation to fail";
    }
}

TEST(AllocationFailure, LargeImagesUnderAnAllocationLimitGiveAFailureCode) {
#ifndef ALLOCATION_LIMIT
    GTEST_SKIP() << "needs AddressSanitizer's allocation limit";
#else
    struct Large {
        const char* what;
        std::function<int(Picture&)> op;
    };
    const Large cases[] = {
        // 20000 x 20000 x 3 bytes of output.
        {"resize to 20000 x 20000", [](Picture& p) {
             return ResizeImage(p.pixels, p.width, p.height, p.components, 20000, 20000, RESIZE_BILINEAR);
         }},
        {"cubic resize to 5000000 x 1", [](Picture& p) {
             // The output (15 MB) fits; the cubic mode's column taps and row cache do not.
             return ResizeImage(p.pixels, p.width, p.height, p.components, 5000000, 1, RESIZE_CUBIC);
         }},
        // A window of 8193 x 8193 pixels of 3 bytes: 200 MB of working space for a tiny image.
        {"filter with the widest window", [](Picture& p) {
             return FilterImage(p.pixels, p.width, p.height, p.components, FirstByte, FILTER_MAX_EXTENT,
                                FILTER_MAX_EXTENT, FILTER_MAX_EXTENT, FILTER_MAX_EXTENT, EDGE_CLAMP,
                                p.width, p.height, 3, 0);
         }},
    };
    for (const Large& c : cases) {
        SCOPED_TRACE(c.what);
        Picture p(8, 8, 3);
        const unsigned char* before = p.pixels;
        ClearImageFailureReason();
        int result = IMAGE_OK;
        EXPECT_NO_THROW(result = c.op(p));
        EXPECT_NE(result, IMAGE_OK);
        EXPECT_EQ(p.pixels, before);
        EXPECT_EQ(p.width, 8u);
        EXPECT_NE(std::string(ImageFailureReason()), "") << "no reason given";
    }

    // A 9000 x 9000 grey PNG of a few hundred bytes: its RGB pixels (243 MB) do not fit.
    const Folder folder;
    const std::string path = folder.File("in.png");
    ASSERT_TRUE(WriteHugeGreyPng(path, 9000, 9000));
    unsigned char* pixels = nullptr;
    std::uint32_t w = 0, h = 0, format = 0;
    std::int32_t c = 0;
    ClearImageFailureReason();
    EXPECT_EQ(LoadImageFile(path.c_str(), pixels, w, h, c, format), IMAGE_DECODE_FAILED);
    EXPECT_EQ(pixels, nullptr);
    EXPECT_NE(std::strstr(ImageFailureReason(), "out of memory"), nullptr) << ImageFailureReason();
#endif
}

#ifdef ALLOCATION_LIMIT
namespace {
std::size_t s_largest = 0;  // the largest allocation since the hook went in
void NoteAllocation(const volatile void*, std::size_t size) {
    if (size > s_largest) s_largest = size;
}
void NoteFree(const volatile void*) {}
}  // namespace
#endif

TEST(AllocationFailure, AChunkLengthBeyondTheFileAllocatesNothingOfThatSize) {
#ifndef ALLOCATION_LIMIT
    GTEST_SKIP() << "needs AddressSanitizer's allocation hooks";
#else
    // A 32 x 32 grey PNG whose next chunk claims 50 MB (below the allocation limit, so that the
    // hook would see the buffer) and ends with the file.
    std::string file("\x89PNG\r\n\x1a\n", 8);
    AppendChunk(file, "IHDR", std::string("\0\0\0\x20\0\0\0\x20\x08\0\0\0\0", 13));
    for (const char* type : {"iTXt", "zTXt", "tEXt", "iCCP", "sPLT"}) {
        SCOPED_TRACE(type);
        std::string damaged = file + std::string("\x03\0\0\0", 4) + type + "Title\0\0\0en\0";
        unsigned char* pixels = nullptr;
        std::uint32_t w = 0, h = 0, format = 0;
        std::int32_t c = 0;
        s_largest = 0;
        __sanitizer_install_malloc_and_free_hooks(NoteAllocation, NoteFree);
        const int result = ReadPNGBytes(reinterpret_cast<const std::uint8_t*>(damaged.data()),
                                        damaged.size(), pixels, w, h, c, format);
        __sanitizer_install_malloc_and_free_hooks(nullptr, nullptr);
        EXPECT_EQ(result, IMAGE_DECODE_FAILED);
        EXPECT_EQ(pixels, nullptr);
        EXPECT_LT(s_largest, std::size_t{1} << 20) << "libpng took a buffer for the claimed length";
    }
#endif
}
