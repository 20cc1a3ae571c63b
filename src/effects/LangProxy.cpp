/*
 * Fills in the label beside it on Awake and again on each language message, until it is destroyed.
 */
#include "effects/LangProxy.h"

#include "engine/content/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "frame/BroadcastCallBack.h"
#include "frame/Send.h"
#include "template/LangMgr.h"

bool LangProxy::LoadFields(const nlohmann::json& fields, std::string& error) {
    qs::FieldReader r(fields, error);
    r.String("key", key);
    return r.Finish();
}

void LangProxy::Awake() {
    txt = gameObject().GetComponent<qs::Text>();
    if (!txt) return;
    // The label's own text has to be read before SetText overwrites it, since it may be the key.
    langKey = key.empty() ? txt->text() : key;
    SetText();
    Send::RegisterMsg(SendType::LangChange, BroadcastCallBack::Of<&LangProxy::OnLangChange>(this));
    registered = true;
}

void LangProxy::OnDestroy() {
    // Without a label, Awake registered nothing to remove.
    if (registered) Send::UnregisterMsg(SendType::LangChange, BroadcastCallBack::Of<&LangProxy::OnLangChange>(this));
    registered = false;
}

void LangProxy::OnLangChange(MsgArgs /*objs*/) {
    SetText();
}

void LangProxy::SetText() {
    if (qs::Text* text = txt.Get()) text->SetText(LangMgr::Instance().GetText(langKey));
}
