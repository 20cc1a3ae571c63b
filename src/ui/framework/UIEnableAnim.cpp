/*
 * Plays an entrance animation whenever the element is activated. OnEnable stops the earlier
 * routine and tween and starts Play, which sets the start state, waits DelayTime and leaves the
 * movement to a tween lasting AnimTime. The rectangle fetched in Awake serves the Position type
 * alone; without one, that type moves nothing.
 */
#include "ui/framework/UIEnableAnim.h"

#include "engine/content/FieldReader.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "frame/CoDelegator.h"

qs::Routine UIEnableAnim::Play(qs::Ref<UIEnableAnim> self) {
    UIEnableAnim* anim = self.Get();
    if (anim == nullptr) co_return;
    if (anim->animType == UIAnimType::Position && anim->rt != nullptr)
        anim->rt->SetAnchoredPosition(anim->StartPos);
    else if (anim->animType == UIAnimType::Scale)
        anim->transform().SetLocalScale(qs::Vec3::Zero());
    co_await qs::WaitSeconds{anim->DelayTime};
    // The component may be destroyed during the wait, so the reference is resolved again before
    // use.
    anim = self.Get();
    if (anim == nullptr) co_return;
    if (anim->animType == UIAnimType::Position && anim->rt != nullptr) {
        qs::RectTransform* rt = anim->rt;
        anim->tween =
            qs::TweenVec2([rt] { return rt->anchoredPosition(); },
                          [rt](qs::Vec2 p) { rt->SetAnchoredPosition(p); }, anim->EndPos, anim->AnimTime, rt);
    } else if (anim->animType == UIAnimType::Scale) {
        anim->tween = qs::TweenLocalScale(&anim->gameObject(), qs::Vec3::One(), anim->AnimTime);
    }
}

bool UIEnableAnim::LoadFields(const nlohmann::json& fields, std::string& error) {
    qs::FieldReader r(fields, error);
    r.Enum("UIAnimType", animType)
        .Vec2("StartPos", StartPos)
        .Vec2("EndPos", EndPos)
        .Float("DelayTime", DelayTime, 0)
        .Float("AnimTime", AnimTime, 0);
    return r.Finish();
}

void UIEnableAnim::Awake() {
    rt = qs::RectTransform::Of(gameObject());
}

void UIEnableAnim::OnEnable() {
    // The earlier activation may have been in its delay or already in its tween, so both are
    // stopped.
    CoDelegator::StopRoutine(routine);
    tween.Kill(false);
    routine = CoDelegator::StartRoutine(Play(this));
}
