#pragma once
// Shows its label's text in the current language: the key is the content's `key`, or the label's own
// text when the key is empty, and the label follows every language change.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "frame/MsgArgs.h"

#include <string>

class LangProxy : public qs::Component {
    QS_COMPONENT(LangProxy)

public:
    bool LoadFields(const nlohmann::json& fields, std::string& error) override;

    void OnLangChange(MsgArgs objs);
    // The label's text becomes the current language's text for `langKey`.
    void SetText();

    std::string key;
    std::string langKey;
    qs::Ref<qs::Text> txt;

protected:
    void Awake() override;
    // The listener goes with the component, so the bus never calls into a destroyed label.
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    bool registered = false;
};
