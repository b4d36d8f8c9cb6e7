// An optional progress log for scripts and display tests. With WATERROOM_FRAME_LOG set in the
// environment, the program writes "waterroom: N frames" to stderr about once a second while it
// renders, and "waterroom: exit after N frames" when it ends. Off otherwise.
#pragma once

namespace FrameLog {

void Start();          // reads the environment; registers the exit line
void FrameRendered();  // counts one frame; cheap when the log is off

}  // namespace FrameLog
