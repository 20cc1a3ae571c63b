#pragma once
// Turns its object about the world's vertical axis toward a heading, at `angleSpeed` degrees a second
// of game time, the short way round (across ±180 when that is shorter). Its owner sets the heading
// and calls Rotate once a frame; nothing turns on its own.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class MoveRotateProxy : public qs::Component {
    QS_COMPONENT(MoveRotateProxy)

public:
    bool LoadFields(const nlohmann::json& fields, std::string& error) override;

    // Starts from the object's present world yaw, with nowhere to turn yet.
    void Init(float speed);
    // Heads for the yaw that faces `target` from the object's position (yaw 0 faces +z).
    void SetTargetRotate(qs::Vec3 target);
    // Heads for the yaw of the direction `dir`.
    void SetDirRotate(qs::Vec3 dir);
    // One frame's turn toward the heading; stops on it, never past it.
    void Rotate();
    // Puts the object's world rotation at (0, curAngleY, 0).
    void RefreshAngle();

    float curAngleY = 0;
    float endAngleY = 0;
    float angleSpeed = 5;
    float angleDir = 0;
    qs::Vec3 curAngle{0, 0, 0};

protected:
    bool WantsUpdate() const override { return false; }
};
