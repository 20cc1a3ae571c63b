#pragma once
// The record of one tween in the manager's pool, and the work of a single tween: reading its start
// value, setting its value at a point of its progress, and advancing it by a span of its own time.
// Internal to the tween system; the game holds Tween handles.

#include "engine/core/InlineFunction.h"
#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

namespace qs {

enum class TweenClock : uint8_t;

namespace tween_detail {

enum class Kind : uint8_t { Float, Vec2, Vec3, Color, Position, LocalPosition, LocalScale, Path };

// Free: in the free list. Delay: started, waiting out its delay; the start value is not read yet.
// Running: moving. Dead: ended or killed; the slot is freed when the manager next compacts.
enum class Phase : uint8_t { Free, Delay, Running, Dead };

template <typename T>
struct Access {
    InlineFunction<T()> get;
    InlineFunction<void(T)> set;
};

// Up to four components, enough for every value kind.
struct Values {
    float v[4] = {0, 0, 0, 0};
};

// A path tween's points (the first is where the object is when the tween begins) and its polyline.
struct PathBuffer {
    std::vector<Vec3> points;
    CatmullRomPath path;
    int samplesPerSegment = 1;
};

// Ends that fall within this many seconds count as reached, so fixed frames that add up to a
// duration end the tween on that frame despite float rounding in the frame times.
constexpr double END_TOLERANCE = 1e-5;

struct TweenSlot {
    // Advanced each time the slot's tween ends, so handles to it read as stale from then on.
    uint32_t generation = 1;
    Phase phase = Phase::Free;
    Kind kind = Kind::Float;
    TweenClock clock{};
    bool paused = false;
    // Its end value is being set; a kill with completion from its own setter then does nothing.
    bool finishing = false;
    // A tween with an owner ends silently once the owner is destroyed.
    bool hasOwner = false;
    Ease ease = Ease::Linear;
    float duration = 0;
    float timeScale = 1;
    double delayLeft = 0;
    double elapsed = 0;
    Values from, to;
    Ref<Object> owner;
    std::shared_ptr<const AnimationCurve> curve;
    std::variant<std::monostate, Access<float>, Access<Vec2>, Access<Vec3>, Access<Color>> access;
    Action onComplete;
    PathBuffer* path = nullptr;
    uint32_t pathIndex = 0;
};

bool OwnerGone(const TweenSlot& s);
// Reads the start value (builds the path) and moves the tween from its delay to running.
void Begin(TweenSlot& s);
// Sets the target to the value at `eased` share of the way; exactly the end value at 1.
void SetAt(TweenSlot& s, float eased);
// Sets the value at the tween's end.
void SetEnd(TweenSlot& s);
// Advances the tween by `dt` seconds of its own time (its clock times its time scale) and sets its
// value. Returns whether it still runs; when it reached its end, `left` holds the part of `dt` past
// the end.
bool Step(TweenSlot& s, double dt, double& left);

Values Pack(float v);
Values Pack(Vec2 v);
Values Pack(Vec3 v);
Values Pack(Color v);

} // namespace tween_detail
} // namespace qs
