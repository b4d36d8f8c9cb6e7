/*
 * Moves the camera and movement keys between the frame window and a FrameRecord, and converts
 * record values to and from text. One key table serves both halves: its index is the bit number in
 * the key mask, and its names are what KeyNames writes and ParseKeyNames accepts.
 */
#include "app/frame_record.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/main_frame.h"

namespace {

struct MovementKey {
    UINT key;
    const char* name;
};

// Reordering these rows changes the meaning of key masks already held in records. A name must not
// contain '+', which separates names in the text form.
const MovementKey kMovementKeys[kMovementKeyCount] = {
    {VK_LEFT, "left"}, {VK_RIGHT, "right"}, {VK_UP, "forward"}, {VK_DOWN, "back"},
    {VK_SHIFT, "down"}, {VK_CONTROL, "up"}, {VK_RETURN, "reset"},
};

}  // namespace

const char* MovementKeyName(int index) { return kMovementKeys[index].name; }

FrameRecord StartOfFrame(const CMainFrame& frame) {
    FrameRecord record;
    record.position = frame.m_cameraPos;
    record.pitch = frame.m_cameraPitch;
    record.yaw = frame.m_cameraYaw;
    record.roll = frame.m_cameraRoll;
    for (int i = 0; i < kMovementKeyCount; ++i) {
        if (frame.m_keys[kMovementKeys[i].key]) record.keys |= 1u << i;
    }
    return record;
}

void PutStartOfFrame(CMainFrame& frame, const FrameRecord& record) {
    frame.m_cameraPos = record.position;
    frame.m_cameraPitch = record.pitch;
    frame.m_cameraYaw = record.yaw;
    frame.m_cameraRoll = record.roll;
    // Clears the whole key array first, so keys outside the table do not stay held from before.
    for (bool& key : frame.m_keys) key = false;
    for (int i = 0; i < kMovementKeyCount; ++i) frame.m_keys[kMovementKeys[i].key] = (record.keys >> i) & 1u;
}

// Mask 5 has bits 0 and 2 set and gives "left+forward".
std::string KeyNames(unsigned keys) {
    std::string text;
    for (int i = 0; i < kMovementKeyCount; ++i) {
        if (!((keys >> i) & 1u)) continue;
        if (!text.empty()) text += '+';
        text += kMovementKeys[i].name;
    }
    return text.empty() ? "-" : text;
}

// On failure keys may hold the bits of the names read before the unknown one. A repeated name just
// sets its bit again.
bool ParseKeyNames(const std::string& text, unsigned& keys) {
    keys = 0;
    if (text == "-") return true;
    std::size_t start = 0;
    // The <= allows one more pass with an empty name after a trailing '+', so "left+" is rejected,
    // as is empty text.
    while (start <= text.size()) {
        std::size_t end = text.find('+', start);
        if (end == std::string::npos) end = text.size();
        const std::string name = text.substr(start, end - start);
        int found = -1;
        for (int i = 0; i < kMovementKeyCount; ++i) {
            if (name == kMovementKeys[i].name) found = i;
        }
        if (found < 0) return false;
        keys |= 1u << found;
        start = end + 1;
    }
    return true;
}

// Nine significant digits are enough to identify any finite float exactly.
std::string FormatFloat(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

std::string FormatMilliseconds(float dt) {
    // Nine significant digits of dt / 100 come back to the same float through ParseMilliseconds.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(dt) / 100.0);
    return text;
}

bool ParseMilliseconds(const std::string& text, float& dt) {
    if (text.empty() || text[0] == ' ' || text[0] == '\t') return false;
    char* end = nullptr;
    errno = 0;
    const double ms = std::strtod(text.c_str(), &end);
    // The negated range test also rejects NaN, for which both comparisons are false. dt is left
    // untouched on every failure.
    if (errno != 0 || end == text.c_str() || *end != '\0' || !(ms >= 0.0 && ms <= 1e6)) return false;
    dt = static_cast<float>(ms * 100.0);
    return true;
}

// Values are stored as they are parsed, so a failure part-way leaves the earlier entries
// overwritten.
bool ParseFloats(const std::string& text, float* values, int count) {
    const char* p = text.c_str();
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            if (*p != ' ') return false;
            ++p;
        }
        if (*p == ' ' || *p == '\t' || *p == '\n') return false;  // strtod would skip it
        char* end = nullptr;
        errno = 0;
        const double value = std::strtod(p, &end);
        // The 3e38 bound lies just under the largest float, which keeps the narrowing cast in
        // range.
        if (errno != 0 || end == p || !std::isfinite(value) || std::fabs(value) > 3e38) return false;
        values[i] = static_cast<float>(value);
        p = end;
    }
    // Leftover text fails: "1 2 3" with a count of 2 returns false.
    return *p == '\0';
}
