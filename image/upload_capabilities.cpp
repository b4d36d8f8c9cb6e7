// The driver's upload capabilities as the GL layer last set them (upload_capabilities.h).
#include "image/upload_capabilities.h"

namespace {

UploadCapabilities s_capabilities;

}  // namespace

void SetUploadCapabilities(const UploadCapabilities& capabilities) {
    s_capabilities = capabilities;
}

const UploadCapabilities& UploadCapabilitiesInUse() { return s_capabilities; }
