/*
 * Counts rendered frames and, when the environment variable is set, prints a progress line to
 * stderr about once a second. Start must run before the frames to be logged, since it sets the
 * interval and first deadline that FrameRendered compares against.
 */
#include "app/frame_log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/main_frame.h"
#include "platform/win32.h"

namespace {

bool s_enabled = false;
long long s_frames = 0;
std::int64_t s_nextReport = 0;
std::int64_t s_interval = 0;

std::int64_t Now() {
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return count.QuadPart;
}

void ReportExit() { std::fprintf(stderr, "waterroom: exit after %lld frames\n", s_frames); }

}  // namespace

namespace FrameLog {

void Start() {
    // The s_enabled test makes a second call do nothing, so the exit line is registered once.
    if (s_enabled || !std::getenv("WATERROOM_FRAME_LOG")) return;
    s_enabled = true;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    s_interval = frequency.QuadPart;
    s_nextReport = Now() + s_interval;
    std::atexit(ReportExit);
}

void FrameRendered(const CMainFrame& frame) {
    ++s_frames;
    if (!s_enabled) return;
    const std::int64_t now = Now();
    if (now < s_nextReport) return;
    // Counted from now rather than from the missed deadline: a five-second stall yields one line,
    // not a burst of five.
    s_nextReport = now + s_interval;
    std::fprintf(stderr, "waterroom: %lld frames, camera %.1f %.1f %.1f, pitch %.1f, yaw %.1f, fps %s, textures %s\n",
                 s_frames, static_cast<double>(frame.m_cameraPos.x), static_cast<double>(frame.m_cameraPos.y),
                 static_cast<double>(frame.m_cameraPos.z), static_cast<double>(frame.m_cameraPitch),
                 static_cast<double>(frame.m_cameraYaw), frame.m_showFps ? "on" : "off",
                 frame.m_showRenderTextures ? "on" : "off");
    std::fflush(stderr);
}

}  // namespace FrameLog
