#include "engine/ui/Raycaster.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Clipper.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace qs {
namespace {

// Local-to-world placement, built down the tree as the search descends, so that no node walks up its
// ancestors again.
struct Affine {
    Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, t{};
    Vec3 Point(Vec3 p) const { return x * p.x + y * p.y + z * p.z + t; }
    Vec3 Direction(Vec3 d) const { return x * d.x + y * d.y + z * d.z; }
};

Affine Child(const Affine& parent, const Transform& node) {
    Vec3 s = node.localScale();
    Quat r = node.localRotation();
    Affine m;
    m.t = parent.Point(node.localPosition());
    if (r == Quat::Identity()) {
        m.x = parent.x * s.x;
        m.y = parent.y * s.y;
        m.z = parent.z * s.z;
    } else {
        m.x = parent.Direction(r * Vec3{s.x, 0, 0});
        m.y = parent.Direction(r * Vec3{0, s.y, 0});
        m.z = parent.Direction(r * Vec3{0, 0, s.z});
    }
    return m;
}

// Whether the point (world x and y) falls within the rectangle placed by `m`, seen straight along z.
bool Inside(const Affine& m, const Rect& r, Vec2 p) {
    Vec3 o = m.Point({r.x, r.y, 0});
    Vec3 u = m.Direction({r.width, 0, 0});
    Vec3 v = m.Direction({0, r.height, 0});
    float det = u.x * v.y - u.y * v.x;
    if (std::fabs(det) < 1e-12f) return false;
    float dx = p.x - o.x, dy = p.y - o.y;
    float a = (dx * v.y - dy * v.x) / det;
    float b = (u.x * dy - u.y * dx) / det;
    return a >= 0 && a <= 1 && b >= 0 && b <= 1;
}

// Hits stop passing through a group that blocks nothing, unless a group below ignores its parents.
bool Blocked(const RectTransform& rt, bool blockedAbove) {
    CanvasGroup* g = rt.canvasGroup();
    if (g == nullptr || !g->enabled()) return blockedAbove;
    return g->ignoreParentGroups ? !g->blocksRaycasts : blockedAbove || !g->blocksRaycasts;
}

struct Query {
    Vec2 screenPoint;
    // The screen point in the world space of the canvas being searched.
    Vec2 point;
    std::vector<Graphic*>* all = nullptr;
    Graphic* first = nullptr;
};

// Returns true when the search is over: the first hit was found and only the first is wanted. Most
// nodes are leaves that take no hits (labels, icons), so the placement and the rectangle are worked
// out only for a node that has children, a clipper or a target to test.
bool Visit(const GameObject& go, const Affine& parent, bool blockedAbove, bool canvasRoot, Query& q) {
    RectTransform* rt = RectTransform::Of(go);
    bool blocked = blockedAbove;
    Clipper* clipper = nullptr;
    Graphic* target = nullptr;
    if (rt != nullptr) {
        // A canvas below another is searched as a drawing group of its own.
        if (Canvas* own = rt->ownCanvas(); !canvasRoot && own != nullptr && own->enabled()) return false;
        blocked = Blocked(*rt, blockedAbove);
        if (Clipper* c = rt->clipper(); c != nullptr && c->enabled()) clipper = c;
        if (Graphic* g = rt->graphic(); !blocked && g != nullptr && g->enabled() && g->raycastTarget)
            target = g;
    }
    const Transform& t = go.transform();
    const int children = t.childCount();
    if (children == 0 && clipper == nullptr && target == nullptr) return false;
    Affine m = Child(parent, t);
    Rect r{};
    if (clipper != nullptr || target != nullptr) {
        r = rt->rect();
        if (clipper != nullptr && !Inside(m, r, q.point)) return false;
    }
    for (int i = children - 1; i >= 0; --i) {
        // Most of the UI's nodes are hidden screens and rows; they are passed over without a call.
        const GameObject& child = t.GetChild(i)->gameObject();
        if (child.activeSelf() && Visit(child, m, blocked, false, q)) return true;
    }
    if (target == nullptr || !Inside(m, r, q.point)) return false;
    if (q.all != nullptr) {
        q.all->push_back(target);
        return false;
    }
    q.first = target;
    return true;
}

// The placement of a node from the root down, and whether the point survives the clippers and groups
// above it (for canvases below other canvases).
bool Above(const Transform* node, Vec2 point, Affine& m, bool& blocked) {
    if (node == nullptr) {
        m = Affine{};
        blocked = false;
        return true;
    }
    if (!Above(node->parent(), point, m, blocked)) return false;
    m = Child(m, *node);
    if (RectTransform* rt = RectTransform::Of(node->gameObject())) {
        blocked = Blocked(*rt, blocked);
        if (Clipper* c = rt->clipper(); c != nullptr && c->enabled() && !Inside(m, rt->rect(), point))
            return false;
    }
    return true;
}

void Search(Query& q) {
    const auto& canvases = Canvas::Active();
    for (size_t i = canvases.size(); i-- > 0;) {
        Canvas* c = canvases[i];
        if (!c->isActiveAndEnabled()) continue;
        // Both render modes look straight along +z, so the hit test runs in world x and y.
        const Vec3 world = c->screenMapping().ScreenToWorld(q.screenPoint);
        q.point = {world.x, world.y};
        Affine m;
        bool blocked = false;
        if (!Above(c->transform().parent(), q.point, m, blocked)) continue;
        if (c->gameObject().activeSelf() && Visit(c->gameObject(), m, blocked, true, q)) return;
    }
}

} // namespace

Graphic* Raycaster::Raycast(Vec2 screenPoint) {
    Query q;
    q.screenPoint = screenPoint;
    Search(q);
    return q.first;
}

void Raycaster::RaycastAll(Vec2 screenPoint, std::vector<Graphic*>& out) {
    out.clear();
    Query q;
    q.screenPoint = screenPoint;
    q.all = &out;
    Search(q);
}

} // namespace qs
