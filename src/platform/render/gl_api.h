#pragma once
/// The OpenGL ES 3.0 entry points, for the drawing code's own .cpp files only.

#include <GLES3/gl3.h>

#include <cstdint>

namespace sl::gl {

/// Counts GL contexts made in this process; a GL object belongs to the context it was made in
/// and is deleted only while that context is still the live one.
std::uint32_t ContextGeneration();
bool ContextAlive();
void ContextCreated();
void ContextDestroyed();

/// Logs pending GL errors with `where`; true when there were none.
bool CheckErrors(const char* where);

}  // namespace sl::gl
