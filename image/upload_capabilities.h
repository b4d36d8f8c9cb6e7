// What the driver takes for texture uploads: S3TC blocks, and the entry point that sends them.
//
// The GL layer fills one record when it detects the extensions (InitExtensions) and hands it
// over with SetUploadCapabilities; UploadTexture then reads it instead of asking the GL layer.
// Before that, and after a reset to the empty record, nothing is sent compressed.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

struct UploadCapabilities {
    // GL_ARB_texture_compression and GL_EXT_texture_compression_s3tc are both offered.
    bool s3tc = false;
    // glCompressedTexImage2DARB as loaded; may be null even when `s3tc` is set.
    PFNGLCOMPRESSEDTEXIMAGE2DARBPROC compressedTexImage2D = nullptr;

    // S3TC blocks can go to the driver as they are: both extensions and their entry point.
    bool TakesS3TC() const { return s3tc && compressedTexImage2D != nullptr; }
};

// The record UploadTexture uses from now on (a copy is kept).
void SetUploadCapabilities(const UploadCapabilities& capabilities);
// The record last set, or the empty one.
const UploadCapabilities& UploadCapabilitiesInUse();
