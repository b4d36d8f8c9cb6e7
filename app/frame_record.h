// What one frame depended on besides the scene and the overlay flags: the camera at its start,
// the movement keys held and its clock step. Screenshots and recorded paths store these.
#pragma once

#include <string>

#include "app/frame_clock.h"
#include "math/vector3.h"

class CMainFrame;

struct FrameRecord {
    Vector3 position{};
    float pitch = 0.0f;
    float yaw = 0.0f;
    float roll = 0.0f;
    unsigned keys = 0;  // bit i: the i-th movement key (MovementKeyName) held
    FrameStep step{};
};

constexpr int kMovementKeyCount = 7;
// The names the text formats give the movement keys, in bit order: "left", "right", "forward",
// "back", "down", "up", "reset" (the arrows, Shift, Control and Enter).
const char* MovementKeyName(int index);

// The camera and the held movement keys of the frame window now (the step is left empty).
FrameRecord StartOfFrame(const CMainFrame& frame);
// Puts a record's camera and keys into the frame window; other keys are released.
void PutStartOfFrame(CMainFrame& frame, const FrameRecord& record);

// "forward+left", or "-" when none is held.
std::string KeyNames(unsigned keys);
// The reverse of KeyNames; false for an unknown name.
bool ParseKeyNames(const std::string& text, unsigned& keys);

// Frame times are written in milliseconds with enough digits to give the same float back.
std::string FormatMilliseconds(float dt);
// The frame time dt (10 us units) of milliseconds; false unless 0 to 1,000,000 ms.
bool ParseMilliseconds(const std::string& text, float& dt);
// Numbers of a text field separated by single spaces, as many as `count`; false otherwise or
// when one is not finite.
bool ParseFloats(const std::string& text, float* values, int count);
std::string FormatFloat(float value);
