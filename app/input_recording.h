// Recorded camera paths: per frame, the time step and the input that moves the camera, as text.
//
//   waterroom path 1
//   start X Y Z PITCH YAW
//   # a comment; blank lines are ignored too
//   MS KEYS [DX,DY ...]
//
// One line per frame, in order: its time step in milliseconds; the movement keys held, joined
// by '+' from left, right, forward, back, down, up and reset (or "-" for none); then the
// mouse-look motions that came before the frame, each DX,DY in pixels (0.1 degree each). The
// start line is the camera's position and angles (degrees) before the first frame.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "app/frame_record.h"

struct PathFrame {
    float dt = 0.0f;  // the frame time, 10 us units (as the frame clock counts)
    unsigned keys = 0;
    std::vector<std::pair<int, int>> motions;
};

struct CameraPath {
    FrameRecord start;  // camera and angles before the first frame
    std::vector<PathFrame> frames;
};

// Limits of what a path file may hold.
constexpr long kMaxPathFrames = 1000000;
constexpr std::size_t kMaxPathLine = 64 * 1024;

// Reads a path file. False with the reason (and the line) in `error` for a file that cannot be
// read, a missing header or start line, a bad field, more than kMaxPathFrames frames or a line
// longer than kMaxPathLine, or no frame at all.
bool ReadCameraPath(const std::string& path, CameraPath& out, std::string& error);
// The same from text (for tests and for ReadCameraPath).
bool ParseCameraPath(const std::string& text, CameraPath& out, std::string& error);

// Writes a path as the frames come.
class PathRecorder {
public:
    PathRecorder() = default;
    PathRecorder(const PathRecorder&) = delete;
    PathRecorder& operator=(const PathRecorder&) = delete;
    ~PathRecorder();

    // Creates the file and writes the header and the start line. False with the reason in
    // `error`.
    bool Open(const std::string& path, const FrameRecord& start, std::string& error);
    // A mouse-look motion before the next frame.
    void Motion(int dx, int dy);
    // One frame: its time step and the keys it read, with the motions since the last one.
    void Frame(float dt, unsigned keys);
    // Flushes and closes; false when a write failed (with a message on stderr).
    bool Close();

private:
    std::FILE* m_file = nullptr;
    std::string m_path;
    std::string m_motions;
    bool m_failed = false;
};
