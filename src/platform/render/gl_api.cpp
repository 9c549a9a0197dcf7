#include "platform/render/gl_api.h"

#include "platform/storage/log.h"

namespace sl::gl {
namespace {

// Not run-wide: a context outlives engine resets within one window.
std::uint32_t gGeneration = 0;
bool gAlive = false;

const char* ErrorName(GLenum error) {
    switch (error) {
        case GL_INVALID_ENUM:
            return "invalid enum";
        case GL_INVALID_VALUE:
            return "invalid value";
        case GL_INVALID_OPERATION:
            return "invalid operation";
        case GL_INVALID_FRAMEBUFFER_OPERATION:
            return "invalid framebuffer operation";
        case GL_OUT_OF_MEMORY:
            return "out of memory";
        default:
            return "unknown error";
    }
}

}  // namespace

std::uint32_t ContextGeneration() {
    return gGeneration;
}
bool ContextAlive() {
    return gAlive;
}

void ContextCreated() {
    ++gGeneration;
    gAlive = true;
}

void ContextDestroyed() {
    gAlive = false;
}

bool CheckErrors(const char* where) {
    bool clean = true;
    // A lost context repeats its error for ever; a bounded loop keeps the log readable.
    constexpr int kMaxReported = 8;
    for (int i = 0; i < kMaxReported; ++i) {
        GLenum error = glGetError();
        if (error == GL_NO_ERROR) break;
        log::Error("GL {} in {}", ErrorName(error), where);
        clean = false;
    }
    return clean;
}

}  // namespace sl::gl
