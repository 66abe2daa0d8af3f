// Orbit camera driven by the mouse, and the camera that follows the player's ship.
#pragma once

#include <glm/glm.hpp>

struct MouseState;

/// Drags that come from elsewhere than the cursor (a gamepad's stick), in pixels of a mouse drag.
struct CameraDrag {
    double turnX = 0.0;  ///< as the cursor moved with the left button held
    double turnY = 0.0;
    double panX = 0.0;  ///< as it moved with the right button held
    double panY = 0.0;
};

/// Orbits `target` at a distance given by the zoom; turns while dragging, moves the target while panning.
class Camera {
public:
    explicit Camera(const glm::mat4& projection);
    virtual ~Camera() = default;

    /// One step of mouse input: cursor position in window pixels, orbit distance and the two buttons;
    /// `extra` turns and pans as well, buttons or not.
    void update(double cursorX, double cursorY, float zoom, bool dragging, bool panning, const CameraDrag& extra = {});

    /// Replaces the projection (once the picture's aspect ratio is known).
    void setProjection(const glm::mat4& matrix) { projection = matrix; }
    /// projection × view.
    glm::mat4 viewProjection() const { return projection * view; }
    /// The eye in world space.
    glm::vec3 position() const { return eyePosition; }
    /// The point orbited.
    glm::vec3 target() const { return targetPosition; }
    /// Radians turned by horizontal mouse motion (never wrapped).
    float getYaw() const { return yaw; }
    /// Radians turned by vertical mouse motion, within ±(π/2 − 0.01) after every drag.
    float getPitch() const { return pitch; }
    const glm::mat4& getView() const { return view; }
    const glm::mat4& getProjection() const { return projection; }

protected:
    glm::mat4 view{1.0f};
    glm::mat4 projection;
    double lastCursorX = 0.0;
    double lastCursorY = 0.0;
    float yaw = 0.0f;
    float pitch = 0.0f;
    glm::vec3 eyePosition{0.0f};
    glm::vec3 targetPosition{0.0f};
};

/// The engine's camera: its target sticks to the ship unless the follow switch (F3) is off.
class PlayerCamera : public Camera {
public:
    /// Starts with one drag from (0, 0) to (200, 200) at zoom 10: yaw and pitch of 1 rad.
    explicit PlayerCamera(const glm::mat4& projection);

    /// Per-frame update with the ship's position and the mouse state of the controls; the gamepad's
    /// stick turns always and pans, as the right button does, only when the camera does not follow.
    void update(const glm::vec3& followedPoint, const MouseState& mouse);
};
