// The water fragment shader, recorded with GL_ATI_fragment_shader where the driver has it.
#include <GL/gl.h>
#include <GL/glext.h>

#include "gl/extensions.h"
#include "gl/renderer.h"
#include "scene/scene.h"

namespace scene {

int RecordWaterShader(Renderer& renderer) {
    // Unit 0: the fragment's screen position (projective); unit 1: the reflection; unit 2: the
    // wave normal map. The refraction is read at the position pushed by the complemented wave,
    // the reflection at the position pushed by the wave; the tinted refraction and the reflection
    // are mixed by the vertex colour (the Fresnel weight).
    static const float kDisplacement[4] = {0.035f, 0.035f, 0.0f, 0.0f};
    static const float kTint[4] = {0.2f, 0.5f, 1.0f, 0.0f};

    // Drivers without the ATI extension get the same arithmetic as an ARB fragment program.
    if (!ext::has_GL_ATI_fragment_shader && ext::has_GL_ARB_fragment_program) return RecordWaterProgramARB(renderer);
    const int shader = renderer.BeginFragmentShader();
    if (!ext::glPassTexCoordATI || !ext::glSampleMapATI || !ext::glSetFragmentShaderConstantATI ||
        !ext::glColorFragmentOp2ATI || !ext::glColorFragmentOp3ATI) {
        renderer.EndShader(shader);
        return shader;
    }
    ext::glPassTexCoordATI(GL_REG_0_ATI, GL_TEXTURE0_ARB, GL_SWIZZLE_STQ_DQ_ATI);
    ext::glSampleMapATI(GL_REG_2_ATI, GL_TEXTURE2_ARB, GL_SWIZZLE_STR_ATI);
    ext::glSetFragmentShaderConstantATI(GL_CON_0_ATI, kDisplacement);
    ext::glSetFragmentShaderConstantATI(GL_CON_1_ATI, kTint);
    ext::glColorFragmentOp3ATI(GL_MAD_ATI, GL_REG_1_ATI, GL_NONE, GL_NONE,
                               GL_CON_0_ATI, GL_NONE, GL_NONE,
                               GL_REG_2_ATI, GL_NONE, GL_BIAS_BIT_ATI,
                               GL_REG_0_ATI, GL_NONE, GL_NONE);
    ext::glColorFragmentOp3ATI(GL_MAD_ATI, GL_REG_0_ATI, GL_NONE, GL_NONE,
                               GL_CON_0_ATI, GL_NONE, GL_NONE,
                               GL_REG_2_ATI, GL_NONE, GL_COMP_BIT_ATI | GL_BIAS_BIT_ATI,
                               GL_REG_0_ATI, GL_NONE, GL_NONE);
    ext::glSampleMapATI(GL_REG_0_ATI, GL_REG_0_ATI, GL_SWIZZLE_STR_ATI);
    ext::glSampleMapATI(GL_REG_1_ATI, GL_REG_1_ATI, GL_SWIZZLE_STR_ATI);
    ext::glSampleMapATI(GL_REG_2_ATI, GL_TEXTURE2_ARB, GL_SWIZZLE_STR_ATI);
    ext::glColorFragmentOp2ATI(GL_MUL_ATI, GL_REG_0_ATI, GL_NONE, GL_SATURATE_BIT_ATI,
                               GL_REG_0_ATI, GL_NONE, GL_NONE,
                               GL_CON_1_ATI, GL_NONE, GL_NONE);
    ext::glColorFragmentOp3ATI(GL_LERP_ATI, GL_REG_0_ATI, GL_NONE, GL_NONE,
                               GL_PRIMARY_COLOR_ARB, GL_NONE, GL_NONE,
                               GL_REG_0_ATI, GL_NONE, GL_NONE,
                               GL_REG_1_ATI, GL_NONE, GL_NONE);
    renderer.EndShader(shader);
    return shader;
}

}  // namespace scene
