// A main() for the fuzz targets outside libFuzzer: runs every file named on the command line,
// and every regular file of every folder named there (sorted, not recursive), through
// LLVMFuzzerTestOneInput once. Used by ctest to replay the committed seeds under the sanitizers,
// and by hand to replay a crash: fuzz_png_replay build-fuzz/artifacts/png/crash-...
//
// Exit status 0 when every input ran (a target that fails aborts through a sanitizer), 1 when an
// argument could not be read, 2 without arguments.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

bool ReadInput(const std::string& path, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    std::uint8_t buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// The files to run for one argument: itself, or the regular files of the folder it names.
bool Inputs(const std::string& arg, std::vector<std::string>& paths) {
    struct stat info {};
    if (stat(arg.c_str(), &info) != 0) return false;
    if (!S_ISDIR(info.st_mode)) {
        paths.push_back(arg);
        return true;
    }
    DIR* d = opendir(arg.c_str());
    if (d == nullptr) return false;
    std::vector<std::string> found;
    while (dirent* e = readdir(d)) {
        const std::string path = arg + "/" + e->d_name;
        if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) found.push_back(path);
    }
    closedir(d);
    std::sort(found.begin(), found.end());
    paths.insert(paths.end(), found.begin(), found.end());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE|FOLDER...\n", argv[0]);
        return 2;
    }
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        if (!Inputs(argv[i], paths)) {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[i]);
            return 1;
        }
    }
    std::vector<std::uint8_t> bytes;
    for (const std::string& path : paths) {
        if (!ReadInput(path, bytes)) {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], path.c_str());
            return 1;
        }
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("%s: ran %zu inputs\n", argv[0], paths.size());
    return 0;
}
