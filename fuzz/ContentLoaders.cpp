// Content files as the loaders read them from the content folder: templates and layouts, animation
// clips and controllers. The first byte picks the kind; the rest is the file.

#include "FuzzInput.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/content/Content.h"
#include "engine/content/Template.h"
#include "frame/GameComponents.h"
#include "support/TempDir.h"

#include <cmath>
#include <cstdlib>

namespace {

const testsupport::TempDir& Root() {
    static const testsupport::TempDir root("qs-fuzz-content");
    return root;
}

// A loaded clip is sampled over its length and beyond, as a player would.
void Sample(const qs::Clip& clip) {
    const float times[] = {-1.0f, 0.0f, clip.length * 0.5f, clip.length, clip.length + 1.0f};
    for (const qs::Curve& curve : clip.curves)
        for (float t : times) {
            qs::Vec3 v = curve.Sample(t);
            (void)v;
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog quiet;
    static const bool registered = [] {
        qs::Content::SetRoot(Root().Path());
        RegisterGameComponents();
        // Clips of controllers come from the fuzzed folder too.
        qs::AnimationPlayer::ResolveClip = [](std::string_view name) { return qs::AnimationLibrary::LoadClip(name); };
        return true;
    }();
    if (!registered) std::abort();

    fuzz::Input input(data, size);
    const uint8_t kind = input.Take<uint8_t>();
    const std::string_view file = input.Rest();
    Root().Clear();
    qs::AnimationLibrary::Clear();
    switch (kind % 4) {
    case 0: {
        Root().Write("Prefab/Fuzz.json", file);
        qs::TemplateLoad load = qs::LoadTemplate("Prefab/Fuzz");
        if (load.status == qs::TemplateStatus::Ok && !load.value) std::abort();
        break;
    }
    case 1: {
        Root().Write("ui/Win_Fuzz.json", file);
        qs::LoadTemplate("ui/Win_Fuzz");
        break;
    }
    case 2: {
        Root().Write("AnimationClip/fuzz.json", file);
        if (auto clip = qs::AnimationLibrary::LoadClip("fuzz")) Sample(*clip);
        break;
    }
    default: {
        // The controller's states may name the clip written beside it.
        Root().Write("AnimationController/fuzz.json", file);
        Root().Write("AnimationClip/fuzz.json", R"({"name":"fuzz","length":1,"curves":[]})");
        qs::AnimationLibrary::LoadController("fuzz");
        break;
    }
    }
    qs::AnimationLibrary::Clear();
    return 0;
}
