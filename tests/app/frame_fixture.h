// A frame window on the fake platform and the recording GL, with a driver that has every
// required extension unless the test says otherwise.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/main_frame.h"

extern const char* const kCompleteGLExtensions;

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Constructs the frame (which creates the window and runs OnCreate).
    CMainFrame& MakeFrame();
    // Sends WM_CLOSE if the window is still there; the frame deletes itself.
    void Close();
    // Dispatches the queued messages (posted ones, then scripted input) without idling.
    // Returns the exit code when a WM_QUIT was taken, else -1.
    int DispatchPending();

    CMainFrame* frame = nullptr;
};
