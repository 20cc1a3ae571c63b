#include "port/DockCrew.h"

#include "assets/LocalAssetMgr.h"
#include "engine/content/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "port/DockWorker.h"

#include <string>

bool DockCrew::LoadFields(const nlohmann::json& fields, std::string& error) {
    qs::FieldReader r(fields, error);
    r.String("template", workerTemplate).Int("count", count, 0, DockWorker::MAX_SPOTS);
    return r.Finish();
}

void DockCrew::Start() {
    qs::TemplatePtr tmpl = LocalAssetMgr::Instance().Load_Template(workerTemplate);
    if (!tmpl) return;
    for (int i = 0; i < count; ++i) {
        qs::GameObject* go = qs::Instantiate(tmpl, &transform());
        go->SetName("Worker_" + std::to_string(i));
        DockWorker* worker = go->GetOrAddComponent<DockWorker>();
        // Spread over the spots in their order, so a crew starts evenly over the quay; each worker then
        // starts on the spot nearest to it.
        qs::Transform* spots = worker->FindSpots();
        if (spots != nullptr && spots->childCount() > 0 && count > 0)
            go->transform().SetPosition(spots->GetChild(i * spots->childCount() / count)->position());
    }
}
