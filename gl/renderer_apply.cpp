// Renderer::Apply and the state cache: one function per state group (unit binding, texture
// environment, vertex shader, shader, blending), each comparing its requests with the cache and
// calling GL only for what differs.
#include "gl/extensions.h"
#include "gl/renderer.h"

namespace {

// Sources of a combine mode that depend on the unit.
constexpr GLenum kThisUnit = 1;  // GL_TEXTURE0_ARB + unit
constexpr GLenum kNextUnit = 2;  // GL_TEXTURE0_ARB + unit + 1

struct TexEnvSetting {
    GLenum mode;      // GL_TEXTURE_ENV_MODE
    GLenum function;  // GL_COMBINE_RGB_ARB when mode is GL_COMBINE_ARB
    int sourceCount;
    GLenum sources[3];
};

// Indexed by TexEnvMode; entry 0 stands for values that set nothing.
const TexEnvSetting kTexEnvSettings[] = {
    {0, 0, 0, {}},
    {GL_MODULATE, 0, 0, {}},
    {GL_COMBINE_ARB, GL_MODULATE, 2, {GL_PREVIOUS_ARB, GL_PRIMARY_COLOR_ARB}},
    {GL_COMBINE_ARB, GL_MODULATE, 2, {kThisUnit, kNextUnit}},
    {GL_COMBINE_ARB, GL_MODULATE, 2, {GL_PREVIOUS_ARB, kNextUnit}},
    {GL_REPLACE, 0, 0, {}},
    {GL_ADD, 0, 0, {}},
    {GL_COMBINE_ARB, GL_ADD, 2, {GL_PREVIOUS_ARB, GL_PRIMARY_COLOR_ARB}},
    {GL_COMBINE_ARB, GL_INTERPOLATE_ARB, 3, {GL_PREVIOUS_ARB, GL_TEXTURE, GL_PRIMARY_COLOR_ARB}},
    {GL_COMBINE_ARB, GL_DOT3_RGBA_ARB, 2, {GL_PREVIOUS_ARB, GL_TEXTURE}},
    {GL_COMBINE_ARB, GL_DOT3_RGBA_ARB, 2, {kThisUnit, kNextUnit}},
};
constexpr int kTexEnvModeCount = static_cast<int>(sizeof kTexEnvSettings / sizeof kTexEnvSettings[0]);

constexpr GLenum kSourceNames[3] = {GL_SOURCE0_RGB_ARB, GL_SOURCE1_RGB_ARB, GL_SOURCE2_RGB_ARB};
constexpr GLenum kOperandNames[3] = {GL_OPERAND0_RGB_ARB, GL_OPERAND1_RGB_ARB, GL_OPERAND2_RGB_ARB};

GLenum SourceOnUnit(GLenum source, int unit) {
    if (source == kThisUnit) return static_cast<GLenum>(GL_TEXTURE0_ARB + unit);
    if (source == kNextUnit) return static_cast<GLenum>(GL_TEXTURE0_ARB + unit + 1);
    return source;
}

void TexEnv(GLenum pname, GLenum value) {
    glTexEnvi(GL_TEXTURE_ENV, pname, static_cast<GLint>(value));
}

}  // namespace

bool Renderer::Apply() {
    for (int unit = 0; unit < numTextureUnits; ++unit) ApplyUnit(unit);
    ApplyVertexShader();
    ApplyShader();
    ApplyBlend();
    ResetRequests();
    return true;
}

bool Renderer::SelectTextureUnit(int unit) {
    if (unit < 0 || unit >= numTextureUnits) return false;
    if (hasMultitexture && unit != activeTextureUnit) {
        ext::glActiveTextureARB(static_cast<GLenum>(GL_TEXTURE0_ARB + unit));
        activeTextureUnit = unit;
        ++stats.unitSelects;
    }
    return true;
}

void Renderer::SetCapability(GLenum capability, bool on) {
    if (on) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
    ++stats.enables;
}

void Renderer::UnbindUnit(int unit) {
    const auto u = static_cast<std::size_t>(unit);
    Texture* bound = textures[currentTexture[u]];
    SelectTextureUnit(unit);
    bound->Unbind();
    ++stats.textureUnbinds;
    SetCapability(bound->target, false);
    currentTexture[u] = -1;
}

void Renderer::ApplyUnit(int unit) {
    const auto u = static_cast<std::size_t>(unit);
    const int wanted = IsTexture(texture[u]) ? texture[u] : -1;
    const int current = currentTexture[u];
    if (wanted == -1) {
        // The mode of a unit without a texture is left as it is.
        if (current != -1) UnbindUnit(unit);
        return;
    }
    SelectTextureUnit(unit);
    Texture* next = textures[wanted];
    if (current == -1) {
        SetCapability(next->target, true);
        next->Bind();
        ++stats.textureBinds;
    } else if (current != wanted) {
        Texture* previous = textures[current];
        previous->Unbind();
        ++stats.textureUnbinds;
        if (previous->target != next->target) {
            SetCapability(previous->target, false);
            SetCapability(next->target, true);
        }
        next->Bind();
        ++stats.textureBinds;
    }
    currentTexture[u] = wanted;
    if (texEnv[u] != currentTexEnv[u]) ApplyTexEnv(unit, texEnv[u]);
}

// The glTexEnvi calls of `mode` on the selected unit, in the order mode, function, source and
// operand pairs, scale. Values outside the table set nothing but are cached all the same.
void Renderer::ApplyTexEnv(int unit, int mode) {
    currentTexEnv[static_cast<std::size_t>(unit)] = mode;
    if (mode <= 0 || mode >= kTexEnvModeCount) return;
    const TexEnvSetting& setting = kTexEnvSettings[mode];
    TexEnv(GL_TEXTURE_ENV_MODE, setting.mode);
    ++stats.texEnvCalls;
    if (setting.mode != GL_COMBINE_ARB) return;
    TexEnv(GL_COMBINE_RGB_ARB, setting.function);
    for (int i = 0; i < setting.sourceCount; ++i) {
        TexEnv(kSourceNames[i], SourceOnUnit(setting.sources[i], unit));
        TexEnv(kOperandNames[i], GL_SRC_COLOR);
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, 1);
    stats.texEnvCalls += 2 + 2 * setting.sourceCount;
}

void Renderer::ApplyVertexShader() {
    const int wanted = IsVertexShader(vertexShader) ? vertexShader : -1;
    if (wanted == currentVertexShader) return;
    if (wanted == -1) {
        SetCapability(GL_VERTEX_SHADER_EXT, false);
    } else {
        if (currentVertexShader == -1) SetCapability(GL_VERTEX_SHADER_EXT, true);
        // A handle exists only when BeginVertexShader found the entry points.
        if (ext::glBindVertexShaderEXT != nullptr) {
            ext::glBindVertexShaderEXT(vertexShaders[wanted]->id);
            ++stats.shaderBinds;
        }
    }
    currentVertexShader = wanted;
}

void Renderer::ApplyShader() {
    const int wanted = IsShader(shader) ? shader : -1;
    if (wanted == currentShader) return;
    if (wanted == -1) {
        Shader* previous = shaders[currentShader];
        previous->Unbind();
        SetCapability(previous->Target(), false);
    } else if (currentShader == -1) {
        Shader* next = shaders[wanted];
        next->Bind();
        ++stats.shaderBinds;
        SetCapability(next->Target(), true);
    } else {
        Shader* previous = shaders[currentShader];
        Shader* next = shaders[wanted];
        previous->Unbind();
        if (previous->Target() != next->Target()) {
            SetCapability(previous->Target(), false);
            SetCapability(next->Target(), true);
        }
        next->Bind();
        ++stats.shaderBinds;
    }
    currentShader = wanted;
}

void Renderer::ApplyBlend() {
    ApplyBlendFactors(blendSrc, blendDst, blendSrcAlpha, blendDstAlpha);
    // Without the entry point GL keeps GL_FUNC_ADD_EXT, and so does the cache.
    if (blendEquation != currentBlendEquation && ext::glBlendEquationEXT != nullptr) {
        ext::glBlendEquationEXT(blendEquation);
        currentBlendEquation = blendEquation;
        ++stats.blendCalls;
    }
}

void Renderer::ApplyBlendFactors(GLenum src, GLenum dst, GLenum srcAlpha, GLenum dstAlpha) {
    const bool together = src == srcAlpha && dst == dstAlpha;
    if (together && src == GL_ONE && dst == GL_ZERO) {
        // Blending off; the cached factors stay what GL still has.
        if (blendEnabled) {
            SetCapability(GL_BLEND, false);
            blendEnabled = false;
        }
        return;
    }
    const bool same = currentBlendSrc == src && currentBlendDst == dst &&
                      currentBlendSrcAlpha == srcAlpha && currentBlendDstAlpha == dstAlpha;
    if (!same) {
        if (!together && ext::glBlendFuncSeparateEXT != nullptr) {
            ext::glBlendFuncSeparateEXT(src, dst, srcAlpha, dstAlpha);
        } else {
            // Without separate factors the colour pair serves for alpha too; the cache records
            // what GL really got.
            glBlendFunc(src, dst);
            srcAlpha = src;
            dstAlpha = dst;
        }
        currentBlendSrc = src;
        currentBlendDst = dst;
        currentBlendSrcAlpha = srcAlpha;
        currentBlendDstAlpha = dstAlpha;
        ++stats.blendCalls;
    }
    if (!blendEnabled) {
        SetCapability(GL_BLEND, true);
        blendEnabled = true;
    }
}
