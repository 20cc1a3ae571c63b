/*
 * Builds the camera-mode mapping from the screen's pixels and the camera's size.
 */
#include "engine/ui/ScreenMapping.h"

#include "engine/ui/UiCamera.h"

namespace qs {

ScreenMapping ScreenMapping::Camera(int screenWidth, int screenHeight, float orthographicSize,
                                    float planeDistance) {
    ScreenMapping m;
    // A fallback height keeps the scale above zero, since ScreenToWorld divides by it.
    const float height = screenHeight > 0 ? static_cast<float>(screenHeight) : 1.0f;
    const float size = orthographicSize > 0 ? orthographicSize : UiCamera::DEFAULT_ORTHOGRAPHIC_SIZE;
    // A height of 1920 and a size of 5 give 192 pixels per unit.
    m.pixelsPerUnit = height / (2 * size);
    m.origin = {static_cast<float>(screenWidth > 0 ? screenWidth : 0) * 0.5f, height * 0.5f};
    m.planeZ = planeDistance;
    m.nearZ = UiCamera::NEAR_CLIP;
    m.farZ = UiCamera::FAR_CLIP;
    return m;
}

} // namespace qs
