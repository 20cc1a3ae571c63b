#include "platform/render/ShadowMap.h"

#include <algorithm>
#include <cmath>

namespace qs::render {

ShadowMap::~ShadowMap() {
    for (Target& t : targets) {
        if (t.framebuffer != 0) glDeleteFramebuffers(1, &t.framebuffer);
        if (t.depthTexture != 0) glDeleteTextures(1, &t.depthTexture);
    }
}

bool ShadowMap::Init() {
    return InitTarget(targets[0]) && InitTarget(targets[1]);
}

bool ShadowMap::InitTarget(Target& target) {
    GLuint& depthTexture = target.depthTexture;
    GLuint& framebuffer = target.framebuffer;
    glGenTextures(1, &depthTexture);
    glBindTexture(GL_TEXTURE_2D, depthTexture);
    // Sixteen bits resolve depth over the sun's slice finely enough for the comparison, in half the
    // memory of 24 (which software GL stores in 32: 16 MB at this size).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, SIZE, SIZE, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    return complete;
}

Mat4 ShadowMap::Fit(const ShadowFit& view, Vec3 towardsSun) {
    const float tanHalf = std::tan(view.fieldOfView * DEG2RAD * 0.5f);
    const float nearD = view.nearPlane;
    const float farD = std::min(view.farPlane, DISTANCE);
    // The sphere round the slice of the view from the near plane to the shadow distance.
    Vec3 corners[8];
    int k = 0;
    for (float d : {nearD, farD})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                corners[k++] =
                    view.cameraPosition +
                    view.cameraRotation * Vec3{sx * tanHalf * view.aspect * d, sy * tanHalf * d, d};
    Vec3 centre{};
    for (Vec3 c : corners)
        centre += c;
    centre = centre / 8.0f;
    float radius = 0;
    for (Vec3 c : corners)
        radius = std::max(radius, Distance(c, centre));
    radius = std::ceil(radius);

    Quat sunRotation = LookRotation(-towardsSun);
    Mat4 lightView = InverseRigid({}, sunRotation);
    Vec3 c = TransformPoint(lightView, centre);
    const float texel = 2 * radius / static_cast<float>(SIZE);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // Casters up to a few hundred units towards the sun still throw their shadow into the slice.
    const float behind = 300.0f;
    return OrthoLH(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - radius - behind,
                   c.z + radius) *
           lightView;
}

void ShadowMap::Begin(Map map, Start start) const {
    const Target& target = targets[Index(map)];
    // The copy and the clear both keep to a scissor box.
    glDisable(GL_SCISSOR_TEST);
    if (start == Start::FromStill && map == Map::Frame) {
        // Same size and format: the driver copies the depth as it is, without drawing.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, targets[Index(Map::Still)].framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.framebuffer);
        glBlitFramebuffer(0, 0, SIZE, SIZE, 0, 0, SIZE, SIZE, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        glViewport(0, 0, SIZE, SIZE);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, SIZE, SIZE);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

} // namespace qs::render
