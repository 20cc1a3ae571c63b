/*
 * Finds elements of open windows by path and reports on them for scripts. FindElement walks the
 * transform tree with Step and yields either an active element or an error text.
 * ElementScreenCentre and TopmostAt answer where an element is and what lies on top at a point,
 * both after running the layout so that rectangles are current. DescribeElement combines these
 * into one line of JSON.
 */
#include "platform/script/ScriptUi.h"

#include "engine/core/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "ui/framework/WindowMgr.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace {

// A part such as "#1" picks a child by its zero-based index, here the second. Other parts match by
// name, and the first child wins among equal names. A lone "#" is treated as a name.
qs::Transform* Step(qs::Transform& node, std::string_view part) {
    if (part.size() > 1 && part[0] == '#') {
        int index = -1;
        auto [ptr, ec] = std::from_chars(part.data() + 1, part.data() + part.size(), index);
        if (ec != std::errc() || ptr != part.data() + part.size()) return nullptr;
        return node.GetChild(index);
    }
    for (int i = 0; i < node.childCount(); ++i) {
        qs::Transform* child = node.GetChild(i);
        if (child->gameObject().name() == part) return child;
    }
    return nullptr;
}

} // namespace

// An empty path gives the window's own object. The element is set only on success; otherwise the
// error says whether the window, a step of the path or the active state was at fault.
ElementLookup FindElement(std::string_view window, std::string_view path) {
    ElementLookup result;
    auto it = WindowMgr::Instance().allList.find(window);
    BaseWindow* win = it != WindowMgr::Instance().allList.end() ? it->second.Get() : nullptr;
    if (win == nullptr) {
        result.error = std::string(window) + " is not open";
        return result;
    }
    qs::Transform* node = &win->transform();
    std::string_view rest = path;
    std::string walked;
    while (!rest.empty()) {
        // "List/#1/Name" gives "List" first and leaves "#1/Name"; the last part has no slash and
        // leaves nothing, which ends the loop.
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        // Leading, trailing and doubled slashes are ignored, so "/List//Row" equals "List/Row".
        if (part.empty()) continue;
        qs::Transform* next = Step(*node, part);
        // Added before the null check, so the error names the path up to and including the first
        // step that failed.
        walked += walked.empty() ? std::string(part) : "/" + std::string(part);
        if (next == nullptr) {
            result.error = std::string(window) + "/" + walked + " does not exist";
            return result;
        }
        node = next;
    }
    if (!node->gameObject().activeInHierarchy()) {
        result.error = std::string(window) + "/" + std::string(path) + " is not active";
        result.element = nullptr;
        return result;
    }
    result.element = &node->gameObject();
    return result;
}

qs::Vec2 ElementScreenCentre(qs::GameObject& element) {
    // Changes made earlier in the frame may not be laid out yet, and the rectangle read below
    // would be stale.
    qs::UiLayout::Run();
    // An element with its own rectangle uses that. Otherwise the nearest ancestor with a
    // RectTransform supplies the mapping for the element's world position.
    if (auto* rt = qs::RectTransform::Of(element)) return rt->ScreenRect().center();
    // 3D content inside a window shows through its canvas, not the main camera.
    for (const qs::Transform* t = element.transform().parent(); t != nullptr; t = t->parent())
        if (auto* rt = qs::RectTransform::Of(t->gameObject()))
            return rt->screenMapping().WorldToScreen(element.transform().position());
    // With no RectTransform on the element or above it, the object belongs to the world and is
    // projected through the main camera.
    if (qs::Camera* camera = qs::Camera::main()) {
        qs::Vec3 p = camera->WorldToScreenPoint(element.transform().position());
        return {p.x, p.y};
    }
    // Without a main camera there is nothing to project with, so the middle of the screen stands
    // in.
    return {qs::Screen::width * 0.5f, qs::Screen::height * 0.5f};
}

qs::GameObject* TopmostAt(qs::Vec2 screenPoint) {
    qs::UiLayout::Run();
    qs::Graphic* hit = qs::Raycaster::Raycast(screenPoint);
    return hit ? &hit->gameObject() : nullptr;
}

// The same keys are written whether or not the element exists, with null for what does not apply,
// so a reader need not test for missing keys. ordered_json keeps them in the order they are set
// here.
std::string DescribeElement(std::string_view window, std::string_view path) {
    nlohmann::ordered_json j;
    ElementLookup found = FindElement(window, path);
    qs::GameObject* go = found.element;
    if (go == nullptr) {
        // An inactive element is still described; only a missing one is not found.
        auto it = WindowMgr::Instance().allList.find(window);
        // The case is recognised by the wording of FindElement's error, so a change to that
        // message must be made here too. The path is then walked again, because the failed lookup
        // carries no element.
        if (found.error.find("is not active") != std::string::npos &&
            it != WindowMgr::Instance().allList.end()) {
            std::string_view rest = path;
            qs::Transform* node = &it->second.Get()->transform();
            while (node != nullptr && !rest.empty()) {
                size_t slash = rest.find('/');
                std::string_view part = rest.substr(0, slash);
                rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
                if (!part.empty()) node = Step(*node, part);
            }
            if (node != nullptr) go = &node->gameObject();
        }
    }
    j["found"] = go != nullptr;
    j["active"] = go != nullptr && go->activeInHierarchy();
    auto* text = go ? go->GetComponent<qs::Text>() : nullptr;
    j["text"] = text ? nlohmann::ordered_json(text->text()) : nlohmann::ordered_json(nullptr);
    auto* button = go ? go->GetComponent<qs::Button>() : nullptr;
    j["interactable"] =
        button ? nlohmann::ordered_json(button->IsInteractable()) : nlohmann::ordered_json(nullptr);
    auto* graphic = go ? go->GetComponent<qs::Graphic>() : nullptr;
    j["color"] =
        graphic ? nlohmann::ordered_json(qs::ToHex(graphic->color)) : nlohmann::ordered_json(nullptr);
    // A graphic's alpha takes precedence over a CanvasGroup's; an element with neither reports 1.
    float alpha = 1;
    if (graphic != nullptr)
        alpha = graphic->alpha();
    else if (auto* group = go ? go->GetComponent<qs::CanvasGroup>() : nullptr)
        alpha = group->alpha;
    j["alpha"] = go ? nlohmann::ordered_json(alpha) : nlohmann::ordered_json(nullptr);
    qs::Vec3 s = go ? go->transform().localScale() : qs::Vec3{};
    j["scale"] = go ? nlohmann::ordered_json({s.x, s.y, s.z}) : nlohmann::ordered_json(nullptr);
    auto* rt = go ? qs::RectTransform::Of(*go) : nullptr;
    if (rt != nullptr) {
        qs::Vec2 a = rt->anchoredPosition();
        j["anchoredPosition"] = {a.x, a.y};
    } else {
        j["anchoredPosition"] = nullptr;
    }
    // Where a tap on the element lands, for drivers that tap through a real screen (the browser's).
    if (go != nullptr) {
        // Also computed for an inactive element, so a position here does not mean that a tap would
        // reach it.
        qs::Vec2 c = ElementScreenCentre(*go);
        j["screenCentre"] = {c.x, c.y};
    } else {
        j["screenCentre"] = nullptr;
    }
    return j.dump();
}
