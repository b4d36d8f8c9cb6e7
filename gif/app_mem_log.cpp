// The allocator's error log, "apperror.txt" in the working directory (app_alloc.h).
#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "gif/app_alloc.h"
#include "gif/app_alloc_state.h"

namespace {
bool s_headerWritten = false;
}  // namespace

void app_mem_log(const char* format, ...) {
    // The file is opened and closed for each message, so the text is written out before a caller
    // ends the process. Nothing here calls app_alloc, so a failing allocator can log without
    // recursion.
    std::FILE* log = std::fopen("apperror.txt", "a");
    if (log == nullptr) return;
    if (!s_headerWritten) {
        // Set only after a successful open, so a dropped message leaves the header for the next
        // one.
        s_headerWritten = true;
        const std::time_t now = std::time(nullptr);
        const std::tm* local = std::localtime(&now);
        std::fputs("\nApp memory error happened at ", log);
        if (local != nullptr) std::fputs(std::asctime(local), log);  // ends with its own newline
        std::fputs("\n", log);
        // All three counts are 0 if only the plain implementation has run.
        std::fprintf(log, "  app_alloc has been called:   %ld times\n",
                     static_cast<long>(app_mem::s_allocCalls));
        std::fprintf(log, "  app_realloc has been called: %ld times\n",
                     static_cast<long>(app_mem::s_reallocCalls));
        std::fprintf(log, "  app_free has been called:    %ld times\n",
                     static_cast<long>(app_mem::s_freeCalls));
    }
    // Only the start of the message is indented, and its newline must come from the format.
    std::fputs("  ", log);
    va_list args;
    va_start(args, format);
    std::vfprintf(log, format, args);
    va_end(args);
    std::fflush(log);
    std::fclose(log);
}
