// Placeholders for the TGA, PCX and BMP readers, which are not written yet: each answers
// IMAGE_UNSUPPORTED without opening the file, so LoadImageFile's table is complete meanwhile.
// FIXME: remove each one here when its real reader lands (they share the ImageReader signature).
#include "image/readers.h"

int ReadTGA(const char*, unsigned char*&, std::uint32_t&, std::uint32_t&, std::int32_t&,
            std::uint32_t&) {
    return IMAGE_UNSUPPORTED;  // waiting for the TGA reader
}

int ReadPCX(const char*, unsigned char*&, std::uint32_t&, std::uint32_t&, std::int32_t&,
            std::uint32_t&) {
    return IMAGE_UNSUPPORTED;  // waiting for the PCX reader
}

int ReadBMP(const char*, unsigned char*&, std::uint32_t&, std::uint32_t&, std::int32_t&,
            std::uint32_t&) {
    return IMAGE_UNSUPPORTED;  // waiting for the BMP reader
}
