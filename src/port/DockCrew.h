#pragma once
// Brings a world's dock workers in: on its first frame it copies the worker template "count" times as
// its own children ("Worker_0", "Worker_1", ...), each walking with a DockWorker (added when the
// template has none) and set down on every (spots / count)-th spot, so a world names its crew in one
// line of content and the crew starts spread over the quay.

#include "engine/scene/Component.h"

#include <string>

class DockCrew : public qs::Component {
    QS_COMPONENT(DockCrew)

public:
    // Fields "template" (an object template under "Prefab/", such as "Item/worker") and "count".
    bool LoadFields(const nlohmann::json& fields, std::string& error) override;

    std::string workerTemplate = "Item/worker";
    int count = 4;

protected:
    void Start() override;
    bool WantsUpdate() const override { return false; }
};
