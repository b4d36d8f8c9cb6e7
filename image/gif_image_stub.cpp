// Placeholder for the GIF adapter over the GIF codec: answers IMAGE_UNSUPPORTED without opening the
// file, so LoadImageFile's table is complete meanwhile. FIXME: remove when the adapter lands.
#include "image/readers.h"

int ReadGIFImage(const char*, unsigned char*&, std::uint32_t&, std::uint32_t&, std::int32_t&,
                 std::uint32_t&) {
    return IMAGE_UNSUPPORTED;  // waiting for the GIF adapter over the GIF codec
}
