#pragma once
// The nodes that the curves of a player's clips drive, found by path once per clip and kept as handles;
// a node that was destroyed is looked up again, and a path that leads nowhere is reported once.

#include "engine/anim/Clip.h"
#include "engine/scene/GameObject.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace qs {

class ClipBindings {
public:
    // Sets every node that `clip` animates below `root` to the clip's values at `time`.
    void Apply(const std::shared_ptr<Clip>& clip, float time, GameObject& root);
    void Clear() {
        entries.clear();
        ++epoch;
    }

private:
    struct Node {
        Ref<GameObject> object;
        bool reported = false;
    };
    // The clip is held so that its address cannot be taken by another clip while the entry lives.
    struct Entry {
        std::shared_ptr<Clip> clip;
        std::vector<Node> nodes;
    };

    // Inline for a player that poses from the same clip as last time, as most steps do.
    Entry& EntryFor(const std::shared_ptr<Clip>& clip) {
        if (lastEntry < entries.size() && entries[lastEntry].clip == clip) return entries[lastEntry];
        return FindEntry(clip);
    }
    Entry& FindEntry(const std::shared_ptr<Clip>& clip);
    GameObject* Bind(Entry& entry, size_t curve, GameObject& root);

    std::vector<Entry> entries;
    size_t lastEntry = 0;
    // Changes whenever entries may have moved; activating a node runs other code, which may clear them.
    uint32_t epoch = 0;
};

} // namespace qs
