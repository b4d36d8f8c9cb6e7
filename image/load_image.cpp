// LoadImageFile: the extension table (see load_image.h).
#include "image/load_image.h"

#include <cstring>

#include "image/failure_reason.h"
#include "image/image_fields.h"
#include "image/readers.h"

namespace {

struct ReaderRow {
    const char* extension;  // with its dot, lower case
    ImageReader reader;     // the form of loose fields, which ChooseImageReader names
    ImageFileReader read;   // the Image form LoadImageFile calls
};

// Searched in this order; the first row whose extension matches wins.
const ReaderRow s_readerTable[] = {
    {".tga", ReadTGA, ReadTGAFile},
    {".pcx", ReadPCX, ReadPCXFile},
    {".bmp", ReadBMP, ReadBMPFile},
    {".jpg", ReadJPEG, ReadJPEGFile},
    {".jpeg", ReadJPEG, ReadJPEGFile},
    {".png", ReadPNG, ReadPNGFile},
    {".gif", ReadGIFImage, ReadGIFImageFile},
    {".dds", ReadDDS, ReadDDSFile},
};

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Equal but for the case of ASCII letters (bytes above 127 compare as they are).
bool EqualIgnoringAsciiCase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (AsciiLower(*a) != AsciiLower(*b)) return false;
    }
    return *a == *b;
}

// The row for `path`'s extension, or null.
const ReaderRow* FindRow(const char* path) {
    if (path == nullptr) return nullptr;
    const char* extension = std::strrchr(path, '.');
    if (extension == nullptr) return nullptr;
    for (const ReaderRow& row : s_readerTable) {
        if (EqualIgnoringAsciiCase(extension, row.extension)) return &row;
    }
    return nullptr;
}

}  // namespace

ImageReader ChooseImageReader(const char* path) {
    const ReaderRow* row = FindRow(path);
    return row != nullptr ? row->reader : nullptr;
}

int LoadImageFile(const char* path, Image& image) {
    ClearImageFailureReason();
    if (path == nullptr) return IMAGE_BAD_ARGUMENT;
    const ReaderRow* row = FindRow(path);
    if (row == nullptr) {
        SetImageFailureReason("no reader for this file name's extension");
        return IMAGE_UNSUPPORTED;
    }
    return row->read(path, image);
}

int LoadImageFile(const char* path, unsigned char*& pixels, std::uint32_t& width,
                  std::uint32_t& height, std::int32_t& components, std::uint32_t& format) {
    return OnImageFields(pixels, width, height, components, format,
                         [path](Image& image) { return LoadImageFile(path, image); });
}
