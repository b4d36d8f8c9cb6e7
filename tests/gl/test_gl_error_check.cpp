// The debug build's GL error check at pass boundaries: it names the pass and the error code, and
// says nothing when GL has no error pending (the test build is a debug build).
#include "gl/gl_error_check.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>

#include "tests/support/recording_gl.h"

TEST(GLErrorCheck, NamesThePassAndTheErrorThenClearsIt) {
    recgl::Reset();
    recgl::RaiseError(GL_INVALID_OPERATION);
    testing::internal::CaptureStderr();
    CheckGLErrors("water");
    CheckGLErrors("overlay");  // the error was read by the first check
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "waterroom: GL error 0x0502 after the water pass\n");
    EXPECT_EQ(recgl::PendingError(), static_cast<GLenum>(GL_NO_ERROR));
    recgl::Reset();
}
