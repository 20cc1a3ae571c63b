/*
 * Looks up the text once, then each frame derives its alpha from a clock of its own.
 */
#include "effects/FlickerProxy.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

#include <cmath>

void FlickerProxy::Start() {
    txt = gameObject().GetComponent<qs::Text>();
}

void FlickerProxy::Update() {
    timer += qs::Time::deltaTime * 1.5f;
    if (txt != nullptr) txt->SetAlpha(std::fabs(std::sin(timer)));
}
