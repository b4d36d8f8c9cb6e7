#include "app/display_mode.h"

#include <cstdlib>
#include <vector>

#include "platform/win32.h"

namespace {

using Modes = std::vector<DEVMODE>;

// Removes every mode `keep` rejects: the last mode moves into its place and the same index is
// examined again, so the remaining order is not the enumeration order.
template <typename Keep>
void RemoveUnless(Modes& modes, Keep keep) {
    for (std::size_t i = 0; i < modes.size();) {
        if (keep(modes[i])) {
            ++i;
        } else {
            modes[i] = modes.back();
            modes.pop_back();
        }
    }
}

Modes EnumerateModes() {
    Modes modes;
    for (DWORD i = 0;; ++i) {
        DEVMODE mode{};
        mode.dmSize = sizeof(DEVMODE);
        if (!EnumDisplaySettings(nullptr, i, &mode)) break;
        modes.push_back(mode);
    }
    return modes;
}

void KeepColourDepth(Modes& modes, DWORD bits) {
    bool haveHigher = false;
    DWORD higher = 0;
    DWORD lower = 0;
    for (const DEVMODE& mode : modes) {
        if (mode.dmBitsPerPel == bits) {
            RemoveUnless(modes, [bits](const DEVMODE& m) { return m.dmBitsPerPel == bits; });
            return;
        }
        if (mode.dmBitsPerPel > bits && (!haveHigher || mode.dmBitsPerPel < higher)) {
            higher = mode.dmBitsPerPel;
            haveHigher = true;
        }
        if (mode.dmBitsPerPel < bits && mode.dmBitsPerPel > lower) lower = mode.dmBitsPerPel;
    }
    const DWORD chosen = haveHigher ? higher : lower;
    RemoveUnless(modes, [chosen](const DEVMODE& m) { return m.dmBitsPerPel == chosen; });
}

// Keeps the modes whose field is nearest the wanted value; the first of equally near values wins.
void KeepNearest(Modes& modes, DWORD DEVMODE::*field, int wanted) {
    long long best = 0;
    for (const DEVMODE& mode : modes) {
        const long long value = mode.*field;
        if (std::llabs(value - wanted) < std::llabs(best - wanted)) best = value;
    }
    RemoveUnless(modes, [field, best](const DEVMODE& m) { return static_cast<long long>(m.*field) == best; });
}

}  // namespace

bool SetDisplayMode(int width, int height, int bits, int refresh) {
    Modes modes = EnumerateModes();
    KeepColourDepth(modes, static_cast<DWORD>(bits));
    KeepNearest(modes, &DEVMODE::dmPelsWidth, width);
    KeepNearest(modes, &DEVMODE::dmPelsHeight, height);
    KeepNearest(modes, &DEVMODE::dmDisplayFrequency, refresh);
    if (modes.empty()) return false;
    return ChangeDisplaySettings(&modes.front(), CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
}
