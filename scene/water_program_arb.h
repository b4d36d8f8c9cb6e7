// The text of the water's GL_ARB_fragment_program program (CMainFrame::RecordWaterProgramARB
// records it); the form of the water shader for drivers without GL_ATI_fragment_shader.
#pragma once

extern const char* const kWaterProgramARB;
