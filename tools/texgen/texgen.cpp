// GenerateTextures: makes every texture file of the demo (see texgen.h).
#include "tools/texgen/texgen.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "tools/texgen/dds_writer.h"
#include "tools/texgen/font.h"
#include "tools/texgen/materials.h"
#include "tools/texgen/png_writer.h"

// Same order as the jobs in GenerateTextures. The Write functions below spell the names again, so
// a rename has to be made in both places.
const char* const TEXGEN_FILE_NAMES[TEXGEN_FILE_COUNT] = {
    "font2.dds",      "Corona2.png",        "floor4.dds",          "floor4Bump.png",
    "Wood.dds",       "WoodBump.png",       "wooddecoration1.dds", "wooddecoration1Bump.png",
    "Fieldstone.dds", "FieldstoneBump.png", "picture3.dds",        "picture3Bump.png",
};

namespace {

constexpr int TEXGEN_MATERIAL_SIZE = 512;
constexpr int TEXGEN_GLOW_SIZE = 128;

// Creates each prefix that ends before a slash, then the whole path: "out/tex" makes "out" and
// then "out/tex". Starting at 1 keeps the leading slash of an absolute path from producing an
// empty prefix.
bool MakeDirectories(const std::string& dir) {
    for (std::size_t at = 1; at <= dir.size(); ++at) {
        if (at != dir.size() && dir[at] != '/') continue;
        const std::string prefix = dir.substr(0, at);
        if (mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    // EEXIST is also reported when a plain file has the name, so the final path is checked to be a
    // directory.
    struct stat info;
    return stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // Empty data counts as a failure, and is refused before fopen would truncate an existing file.
    if (bytes.empty()) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first in the && so that it runs even after a short write.
    return std::fclose(file) == 0 && written;
}

// One material: its colour map and its height map.
int WriteMaterial(const std::string& dir, const char* stem, texgen::Surface (*make)(int)) {
    // Made once and used for both files, so the colour and height maps describe the same pixels.
    const texgen::Surface surface = make(TEXGEN_MATERIAL_SIZE);
    const std::string colourPath = dir + "/" + stem + ".dds";
    const std::string heightPath = dir + "/" + stem + "Bump.png";
    if (!WriteBytes(colourPath, texgen::EncodeDds(texgen::ToRgba8(surface), surface.size,
                                                  surface.size, texgen::DdsKind::Dxt1))) {
        std::fprintf(stderr, "texgen: cannot write %s\n", colourPath.c_str());
        return TEXGEN_CANNOT_WRITE;
    }
    if (!texgen::WritePng(heightPath.c_str(), texgen::ToGrey8(surface), surface.size, surface.size,
                          1)) {
        std::fprintf(stderr, "texgen: cannot write %s\n", heightPath.c_str());
        return TEXGEN_CANNOT_WRITE;
    }
    return TEXGEN_OK;
}

int WriteFont(const std::string& dir) {
    std::vector<std::uint8_t> rgba;
    // Rendering comes before any file is opened, so a font failure leaves an existing font2.dds
    // untouched. It has its own code, apart from that of a failed write.
    if (!texgen::RenderFontAtlas(texgen::FONT_PATH, rgba)) {
        std::fprintf(stderr, "texgen: cannot render the font %s\n", texgen::FONT_PATH);
        return TEXGEN_FONT_FAILED;
    }
    const std::string path = dir + "/font2.dds";
    if (!WriteBytes(path, texgen::EncodeDds(rgba, texgen::FONT_ATLAS, texgen::FONT_ATLAS,
                                            texgen::DdsKind::Dxt5))) {
        std::fprintf(stderr, "texgen: cannot write %s\n", path.c_str());
        return TEXGEN_CANNOT_WRITE;
    }
    return TEXGEN_OK;
}

int WriteGlow(const std::string& dir) {
    const std::string path = dir + "/Corona2.png";
    // WritePng checks the size, so the glow must come as 128 * 128 * 3 = 49152 bytes.
    if (!texgen::WritePng(path.c_str(), texgen::MakeGlow(TEXGEN_GLOW_SIZE), TEXGEN_GLOW_SIZE,
                          TEXGEN_GLOW_SIZE, 3)) {
        std::fprintf(stderr, "texgen: cannot write %s\n", path.c_str());
        return TEXGEN_CANNOT_WRITE;
    }
    return TEXGEN_OK;
}

}  // namespace

int GenerateTextures(const char* dir) {
    // A std::string must not be built from a null pointer; null becomes the empty path, which is
    // refused below with TEXGEN_CANNOT_CREATE_DIR.
    const std::string out = dir == nullptr ? std::string() : std::string(dir);
    if (out.empty() || !MakeDirectories(out)) {
        std::fprintf(stderr, "texgen: cannot create the folder %s\n", out.c_str());
        return TEXGEN_CANNOT_CREATE_DIR;
    }
    // Each job writes its own files from its own data, so running them side by side changes no
    // byte. A job whose thread cannot be started runs here instead. Results are taken in this
    // fixed order, so the reported failure does not depend on timing either.
    const std::function<int()> work[] = {
        [&] { return WriteFont(out); },
        [&] { return WriteGlow(out); },
        [&] { return WriteMaterial(out, "floor4", texgen::MakeTiles); },
        [&] { return WriteMaterial(out, "Wood", texgen::MakePlanks); },
        [&] { return WriteMaterial(out, "wooddecoration1", texgen::MakeCarvedPanel); },
        [&] { return WriteMaterial(out, "Fieldstone", texgen::MakeFieldstone); },
        [&] { return WriteMaterial(out, "picture3", texgen::MakePainting); },
    };
    constexpr std::size_t count = sizeof work / sizeof work[0];
    // One slot per job: no two threads write the same element, so no lock is needed. The slots are
    // uninitialised until their job ends, so they may be read only after the joins.
    int results[count];
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < count; ++i) {
        try {
            // The index is captured by value because the loop goes on changing it; results and
            // work are captured by reference and outlive the threads, which are joined below.
            threads.emplace_back([&results, &work, i] { results[i] = work[i](); });
        } catch (const std::system_error&) {
            // Runs to its end before the loop starts the next job.
            results[i] = work[i]();
        }
    }
    // Needed before results is read and before the vector goes away: destroying a thread that is
    // still joinable ends the program through std::terminate.
    for (std::thread& thread : threads) thread.join();
    // Job order decides, not finishing order: if the font and Wood both fail, the font's code 3 is
    // returned even when Wood failed earlier.
    for (int result : results) {
        if (result != TEXGEN_OK) return result;
    }
    return TEXGEN_OK;
}
