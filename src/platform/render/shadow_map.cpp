#include "platform/render/shadow_map.h"

#include <algorithm>
#include <cmath>

#include "platform/render/gl_api.h"
#include "platform/storage/log.h"

namespace sl {
namespace {

/// Casters this far behind the view sphere (towards the light) still throw shadows into it.
constexpr float kCasterReach = 100;

}  // namespace

ShadowMap::~ShadowMap() {
    Release();
}

void ShadowMap::Release() {
    if (gl::ContextAlive() && generation_ == gl::ContextGeneration()) {
        if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
        if (texture_) glDeleteTextures(1, &texture_);
    }
    texture_ = framebuffer_ = 0;
    size_ = 0;
    drawn_ = false;
}

bool ShadowMap::Make(int size) {
    if (generation_ != gl::ContextGeneration()) {
        texture_ = framebuffer_ = 0;
        size_ = 0;
        drawn_ = false;
        generation_ = gl::ContextGeneration();
    }
    if (framebuffer_ && size_ == size) return true;
    Release();
    size_ = size;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // Linear filtering with comparison gives each tap a 2 x 2 blend: soft edges for little cost.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        log::Error("shadow target {}x{} is not usable by this driver", size, size);
        Release();
        return false;
    }
    return true;
}

Mat4 ShadowMap::FitLightBox(Vec3 center, float radius, Quat lightRotation, int size, float* texelWorld) {
    radius = std::max(radius, 0.01f);
    // Light space: x right, y up, z along the light, centred on the view sphere.
    Mat3 axes = glm::mat3_cast(glm::normalize(lightRotation));
    Mat3 toLight = glm::transpose(axes);
    Vec3 c = toLight * center;
    // Whole texels only, so the shadow edges stay still while the camera moves.
    float texel = 2 * radius / float(size);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    if (texelWorld) *texelWorld = texel;
    float zNear = c.z - radius - kCasterReach;
    float zFar = c.z + radius;
    Mat4 m(1);
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 3; ++row) m[col][row] = toLight[col][row];
    }
    // Orthographic box: x, y over [-radius, radius] round the centre, z over [zNear, zFar] to -1..1.
    Mat4 box(1);
    box[0][0] = 1 / radius;
    box[1][1] = 1 / radius;
    box[2][2] = 2 / (zFar - zNear);
    box[3][0] = -c.x / radius;
    box[3][1] = -c.y / radius;
    box[3][2] = -(zFar + zNear) / (zFar - zNear);
    return box * m;
}

bool ShadowMap::Fit(const Camera& camera, Quat lightRotation, float distance, int size) {
    if (!Make(std::clamp(size, kMinSize, kMaxSize))) return false;
    float nearZ = camera.NearClipPlane();
    float farZ = std::max(nearZ + 0.01f, std::min(camera.FarClipPlane(), distance));
    auto nearCorners = camera.CalculateFrustumCorners({0, 0, 1, 1}, nearZ);
    auto farCorners = camera.CalculateFrustumCorners({0, 0, 1, 1}, farZ);
    Mat4 toWorld = camera.CameraToWorldMatrix();
    Vec3 points[8];
    Vec3 center(0);
    for (int i = 0; i < 4; ++i) {
        points[i] = Vec3(toWorld * Vec4(nearCorners[std::size_t(i)], 1));
        points[i + 4] = Vec3(toWorld * Vec4(farCorners[std::size_t(i)], 1));
    }
    for (const Vec3& p : points) center += p / 8.0f;
    float radius = 0;
    for (const Vec3& p : points) radius = std::max(radius, glm::length(p - center));
    viewProjection_ = FitLightBox(center, radius, lightRotation, size_, &texelWorld_);
    return true;
}

bool ShadowMap::Holds(std::span<const ShadowCaster> casters) const {
    return drawn_ && drawnViewProjection_ == viewProjection_ &&
           std::equal(casters.begin(), casters.end(), drawnCasters_.begin(), drawnCasters_.end());
}

void ShadowMap::Begin() {
    drawn_ = false;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // The border texels keep the cleared depth, so receivers beside the picture read them as lit
    // through clamp-to-edge without a range test of their own.
    glScissor(1, 1, size_ - 2, size_ - 2);
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
}

void ShadowMap::End(std::span<const ShadowCaster> casters) {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    drawn_ = true;
    drawnViewProjection_ = viewProjection_;
    drawnCasters_.assign(casters.begin(), casters.end());
}

Mat4 ShadowMap::ReceiverMatrix() const {
    Mat4 bias(0.5f);
    bias[3] = Vec4(0.5f, 0.5f, 0.5f, 1);
    return bias * viewProjection_;
}

}  // namespace sl
