// The water shader's second form, a GL_ARB_fragment_program program, for drivers without
// GL_ATI_fragment_shader. Step for step the same arithmetic as the ATI form in build_scene.cpp,
// so that both give the same picture:
//   screen      unit 0's coordinate divided by its q: the fragment's position in the window
//   wave        the wave normal map on unit 2
//   reflection  unit 1 at screen + 0.035 x (wave - 0.5)
//   refraction  unit 0 at screen + 0.035 x ((1 - wave) - 0.5)
//   colour      lerp by the vertex colour (the Fresnel weight) from the reflection to the
//               refraction tinted by (0.2, 0.5, 1.0) and saturated; alpha the refraction's
#include "scene/water_program_arb.h"

#include <cstdio>
#include <string>

#include "app/main_frame.h"
#include "gl/renderer.h"

const char* const kWaterProgramARB =
    "!!ARBfp1.0\n"
    "PARAM displacement = {0.035, 0.035, 0.0, 0.0};\n"
    "PARAM tint = {0.2, 0.5, 1.0, 0.0};\n"
    "PARAM one = {1.0, 1.0, 1.0, 1.0};\n"
    "PARAM half = {0.5, 0.5, 0.5, 0.5};\n"
    "TEMP screen, wave, push, pull, refraction, reflection;\n"
    "RCP screen.w, fragment.texcoord[0].w;\n"
    "MUL screen.xyz, fragment.texcoord[0], screen.w;\n"
    "TEX wave, fragment.texcoord[2], texture[2], 2D;\n"
    "SUB push, wave, half;\n"
    "SUB pull, one, wave;\n"
    "SUB pull, pull, half;\n"
    "MAD push, displacement, push, screen;\n"
    "MAD pull, displacement, pull, screen;\n"
    "TEX refraction, pull, texture[0], 2D;\n"
    "TEX reflection, push, texture[1], 2D;\n"
    "MUL_SAT refraction.xyz, refraction, tint;\n"
    "LRP result.color.xyz, fragment.color, refraction, reflection;\n"
    "MOV result.color.w, refraction.w;\n"
    "END\n";

void CMainFrame::RecordWaterProgramARB() {
    m_waterShader = m_renderer->BeginFragmentProgram();
    FragmentProgram* program = m_renderer->ProgramAt(m_waterShader);
    std::string error;
    if (program != nullptr && !program->Load(kWaterProgramARB, error)) {
        std::fprintf(stderr, "waterroom: the driver refused the water's fragment program %s\n", error.c_str());
    }
    m_renderer->EndShader(m_waterShader);
}
