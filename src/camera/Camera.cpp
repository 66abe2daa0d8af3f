#include "camera/Camera.h"

#include "core/Controls.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include <algorithm>

namespace {
constexpr double kRadiansPerPixel = 0.005;
constexpr float kPanPerPixel = 0.005f;
const glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};
}  // namespace

Camera::Camera(const glm::mat4& projection) : projection(projection) {}

void Camera::update(double cursorX, double cursorY, float zoom, bool dragging, bool panning,
                    const CameraDrag& extra) {
    const double dx = cursorX - lastCursorX;
    const double dy = cursorY - lastCursorY;

    const bool turning = dragging || extra.turnX != 0.0 || extra.turnY != 0.0;
    if (turning) {
        const double turnX = extra.turnX + (dragging ? dx : 0.0);
        const double turnY = extra.turnY + (dragging ? dy : 0.0);
        yaw = static_cast<float>(yaw + kRadiansPerPixel * turnX);
        pitch = static_cast<float>(pitch + kRadiansPerPixel * turnY);
        // Stop just short of the poles, where the orbit would flip over.
        const float limit = glm::pi<float>() * 0.5f - 0.01f;
        pitch = std::min(pitch, limit);
        pitch = std::max(pitch, -limit);
    }

    const glm::vec3 offset(std::cos(pitch) * zoom * -std::sin(yaw), std::sin(pitch) * zoom,
                           std::cos(pitch) * zoom * std::cos(yaw));

    // At zoom 0 the eye sits on the target and has no right/up plane to pan in; leave the target
    // as it is rather than let a normalised zero vector turn it into NaN for good.
    const bool moving = panning || extra.panX != 0.0 || extra.panY != 0.0;
    if (moving && offset != glm::vec3(0.0f)) {
        const double panX = extra.panX + (panning ? dx : 0.0);
        const double panY = extra.panY + (panning ? dy : 0.0);
        const glm::vec3 right = glm::normalize(glm::cross(-offset, kWorldUp));
        const glm::vec3 up = glm::normalize(glm::cross(right, -offset));
        targetPosition +=
            right * -static_cast<float>(panX) * kPanPerPixel + up * static_cast<float>(panY) * kPanPerPixel;
    }

    eyePosition = offset + targetPosition;
    const glm::mat4 rotation = glm::eulerAngleYXZ(-yaw, -pitch, 0.0f);
    view = glm::inverse(glm::translate(glm::mat4(1.0f), eyePosition) * rotation);

    // Stored also when not dragging, so motion with the button released is discarded.
    lastCursorX = cursorX;
    lastCursorY = cursorY;
}

PlayerCamera::PlayerCamera(const glm::mat4& projection) : Camera(projection) {
    Camera::update(200.0, 200.0, 10.0f, true, false);
}

void PlayerCamera::update(const glm::vec3& followedPoint, const MouseState& mouse) {
    if (mouse.followPlayer) {
        targetPosition = followedPoint;
    }
    CameraDrag stick{mouse.padTurnX, mouse.padTurnY, 0.0, 0.0};
    if (!mouse.followPlayer) {
        stick.panX = mouse.padPanX;
        stick.panY = mouse.padPanY;
    }
    Camera::update(mouse.cursorX, mouse.cursorY, mouse.zoom, mouse.leftButton,
                   mouse.rightButton && !mouse.followPlayer, stick);
}
