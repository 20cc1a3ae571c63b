#include "platform/render/ShadowCache.h"

#include <algorithm>

namespace qs::render {
namespace {

bool SameMatrix(const Mat4& a, const Mat4& b) {
    return std::equal(a.m, a.m + 16, b.m);
}

} // namespace

ShadowCache::ShadowCache() {
    known.reserve(8192);
    current.reserve(8192);
    still.reserve(8192);
    uses.reserve(8192);
}

bool ShadowCache::SamePlace(const Caster& a, const Caster& b) {
    return a.key == b.key && a.mesh == b.mesh && SameMatrix(a.model, b.model);
}

void ShadowCache::Begin(const Mat4& sunFit, uint64_t frameNumber) {
    current.clear();
    fitSteady = SameMatrix(sunFit, fit);
    fit = sunFit;
    frame = frameNumber;
}

void ShadowCache::Add(const void* key, const Mat4& model, uint64_t mesh) {
    current.push_back({key, model, mesh, frame, current.size()});
}

void ShadowCache::Invalidate() {
    stillValid = false;
    still.clear();
}

bool ShadowCache::Finish() {
    std::sort(current.begin(), current.end(), ByKey);
    // How long each caster has kept its place: both lists go by key.
    auto k = known.begin();
    for (Caster& c : current) {
        while (k != known.end() && k->key < c.key)
            ++k;
        if (k != known.end() && SamePlace(*k, c)) c.since = k->since;
    }
    uses.assign(current.size(), Use::Moving);
    moving = current.size();
    bool rebuild = false;
    if (!fitSteady) {
        // The sun's view moves (the camera pans): a map kept for one frame would only add a copy.
        Invalidate();
    } else {
        // The still map is good while every caster in it is still there, unmoved, under the same fit.
        bool valid = stillValid && SameMatrix(fit, stillFit);
        size_t settledOutside = 0;
        auto s = still.begin();
        for (const Caster& c : current) {
            while (valid && s != still.end() && s->key < c.key) {
                valid = false; // gone, or no longer seen by the sun
                ++s;
            }
            if (valid && s != still.end() && s->key == c.key) {
                if (!SamePlace(*s, c)) valid = false;
                ++s;
                uses[c.index] = Use::Still;
                --moving;
            } else if (frame - c.since >= SETTLE_FRAMES) {
                ++settledOutside;
            }
        }
        if (s != still.end()) valid = false;
        // Drawn again when it went stale, or when enough has settled beside it: a batch, or half of
        // what is drawn each frame.
        rebuild = !valid ||
                  (settledOutside > 0 && (settledOutside >= REBUILD_SETTLED || 2 * settledOutside >= moving));
    }
    if (rebuild) {
        still.clear();
        moving = 0;
        for (const Caster& c : current) {
            const bool settled = frame - c.since >= SETTLE_FRAMES;
            uses[c.index] = settled ? Use::Still : Use::Moving;
            if (settled)
                still.push_back(c);
            else
                ++moving;
        }
        stillFit = fit;
        stillValid = true;
    }
    known.swap(current);
    // An empty still map is not drawn: nothing samples it.
    return rebuild && !still.empty();
}

} // namespace qs::render
