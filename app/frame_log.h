// An optional progress log for scripts and display tests. With WATERROOM_FRAME_LOG set in the
// environment, the program writes a line to stderr about once a second while it renders:
//   waterroom: N frames, camera X Y Z, pitch P, yaw Y, fps on|off, textures on|off
// and "waterroom: exit after N frames" when it ends. Off otherwise.
#pragma once

class CMainFrame;

namespace FrameLog {

void Start();                                  // reads the environment; registers the exit line
void FrameRendered(const CMainFrame& frame);   // counts one frame; cheap when the log is off

}  // namespace FrameLog
