/*
 * Keeps one failure text per thread in a fixed buffer: a new one overwrites it, cut to 255
 * characters.
 */
#include "image/failure_reason.h"

#include <cstdarg>
#include <cstdio>

namespace {
thread_local char s_reason[256] = "";
}

const char* ImageFailureReason() { return s_reason; }

void SetImageFailureReason(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(s_reason, sizeof s_reason, format, args);
    va_end(args);
}

void ClearImageFailureReason() { s_reason[0] = '\0'; }
