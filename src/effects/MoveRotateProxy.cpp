#include "effects/MoveRotateProxy.h"

#include "engine/content/FieldReader.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

#include <cmath>

bool MoveRotateProxy::LoadFields(const nlohmann::json& fields, std::string& error) {
    qs::FieldReader r(fields, error);
    r.Float("angleSpeed", angleSpeed, 0);
    return r.Finish();
}

void MoveRotateProxy::Init(float speed) {
    curAngleY = endAngleY = transform().eulerAngles().y;
    angleSpeed = speed;
}

void MoveRotateProxy::SetTargetRotate(qs::Vec3 target) {
    const qs::Vec3 p = transform().position();
    endAngleY = std::atan2(target.x - p.x, target.z - p.z) * qs::RAD2DEG;
}

void MoveRotateProxy::SetDirRotate(qs::Vec3 dir) {
    endAngleY = std::atan2(dir.x, dir.z) * qs::RAD2DEG;
}

void MoveRotateProxy::Rotate() {
    if (curAngleY == endAngleY) return;
    // The heading itself stays as set; only the goal of this step moves by a turn, so that the step
    // goes the short way across ±180. The wrap below brings the angle back to the heading's range.
    float end = endAngleY;
    if (std::fabs(end - curAngleY) > 180) end += curAngleY >= 0 ? 360.0f : -360.0f;
    angleDir = end >= curAngleY ? 1.0f : -1.0f;
    curAngleY += angleDir * angleSpeed * qs::Time::deltaTime;
    if ((angleDir > 0 && curAngleY > end) || (angleDir < 0 && curAngleY < end)) curAngleY = end;
    if (curAngleY < -180)
        curAngleY += 360;
    else if (curAngleY > 180)
        curAngleY -= 360;
    RefreshAngle();
}

void MoveRotateProxy::RefreshAngle() {
    curAngle = {0, curAngleY, 0};
    transform().SetEulerAngles(curAngle);
}
