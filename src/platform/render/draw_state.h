#pragma once
/// GL state for one draw: a shader's blend, depth and cull settings, and a material's values sent to
/// a program. Shared by the camera passes and full-screen blits.

#include "platform/render/material.h"
#include "platform/render/shader.h"

namespace sl {

/// Blend, depth and face culling as the shader asks; `flipWinding` swaps front and back faces
/// (mirrored objects, inverted culling).
void ApplyRenderState(const ShaderSource& shader, bool flipWinding);

/// Sends every material uniform of `program`: the renderer's override, else the material's value,
/// else the global one, else the shader's declared default. Binds textures to the program's units.
void BindMaterial(const Shader::Program& program, const Material& material,
                  const PropertyBlock* overrides = nullptr);

/// Forgets cached state, for a new frame or context.
void ResetDrawState();

}  // namespace sl
