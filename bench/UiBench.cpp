// UI costs in steady play, over a main-screen-sized tree (about 150 elements: a top bar, nested panels,
// a grid of upgrade cards, a masked list and a bottom bar, under one scaled canvas with four layer
// canvases): a hit test, one event-system frame with a pointer held down, one with a pointer dragging,
// and the layout pass with nothing to do and after a screen resize. The hit test and the resize run
// with the root canvas as an overlay (camera:0) and in the UI camera's space (camera:1). None should
// allocate.

#include "AllocCounter.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace qs;

// The count is read before `state.counters` is touched, because adding a named counter can itself
// allocate and would then be charged to the measured code.
void ReportAllocs(benchmark::State& state, uint64_t before) {
    uint64_t after = bench::AllocationCount();
    state.counters["allocs/op"] =
        benchmark::Counter(double(after - before), benchmark::Counter::kAvgIterations);
}

// Tally of the tree being built: BuildMainScreen restarts it, Node adds one a call, and the full
// screen comes to 157.
int elements = 0;

// Where the two anchors differ, `size` is added to the span between them instead of being the size
// itself: Body's {-40, -400} makes it 40 units narrower and 400 shorter than its parent.
RectTransform* Node(const std::string& name, Transform* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos,
                    Vec2 size) {
    ++elements;
    GameObject* go = GameObject::Create(name, parent);
    RectTransform* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

// Returns the Image so that callers can clear raycastTarget on the decorative ones, which must not
// take hits meant for the button they lie on.
Image* Panel(const std::string& name, Transform* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos,
             Vec2 size) {
    return Node(name, parent, anchorMin, anchorMax, pos, size)->gameObject().AddComponent<Image>();
}

// The text covers its whole parent, so it has to stay out of raycasts or it would be hit in place
// of the card or button under it.
void Label(const std::string& name, Transform* parent, const char* text) {
    Text* t = Node(name, parent, {0, 0}, {1, 1}, {}, {})->gameObject().AddComponent<Text>();
    t->SetText(text);
    t->raycastTarget = false;
}

int clicks = 0;

// Makes three elements: the button, its icon and its label. Only the button's own image is left as
// a raycast target.
void ButtonWithLabel(const std::string& name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    Image* img = Panel(name, parent, anchor, anchor, pos, size);
    img->cornerRadius = 16;
    img->gameObject().AddComponent<Button>()->onClick.Add([] { ++clicks; });
    Panel(name + "Icon", &img->transform(), {0, 0.5f}, {0, 0.5f}, {40, 0}, {48, 48})->raycastTarget = false;
    Label(name + "Label", &img->transform(), "<color=#FFCC00>1.5</color>K");
}

// Builds the main screen; returns the grid, whose cards the benchmarks press.
Transform* BuildMainScreen(RenderMode mode = RenderMode::ScreenSpaceOverlay) {
    Scene::ResetCurrent();
    Screen::width = 1080;
    Screen::height = 1920;
    // Starts at one for UIRoot, which is made directly and not through Node.
    elements = 1;
    GameObject* root = GameObject::Create("UIRoot");
    root->AddComponent<Canvas>()->SetRenderMode(mode);
    root->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0;
    Transform* normal = nullptr;
    const std::pair<const char*, int> layers[] = {{"Normal", 0}, {"Modal", 1}, {"Tips", 2}, {"System", 3}};
    for (const auto& [name, order] : layers) {
        RectTransform* layer = Node(name, &root->transform(), {0, 0}, {1, 1}, {}, {});
        layer->gameObject().AddComponent<Canvas>()->SetSortingOrder(order);
        // The whole screen hangs under the Normal layer; the other three canvases stay empty but
        // still take part in each pass over the canvases.
        if (order == 0) normal = &layer->transform();
    }
    Image* screen = Panel("MainWindow", normal, {0, 0}, {1, 1}, {}, {});
    // A full-screen container that would otherwise catch every pointer falling between its
    // children.
    screen->raycastTarget = false;
    Transform* s = &screen->transform();

    Image* top = Panel("TopBar", s, {0, 1}, {1, 1}, {0, -80}, {0, 160});
    for (int i = 0; i < 6; ++i)
        ButtonWithLabel("Top" + std::to_string(i), &top->transform(), {0, 0.5f}, {100.0f + 170 * i, 0},
                        {150, 110});

    Image* body = Panel("Body", s, {0, 0}, {1, 1}, {0, 0}, {-40, -400});
    Image* inner = Panel("Inner", &body->transform(), {0, 0}, {1, 1}, {}, {-20, -20});
    Image* cards = Panel("Cards", &inner->transform(), {0, 0}, {1, 1}, {}, {-20, -300});
    auto* grid = cards->gameObject().AddComponent<GridLayoutGroup>();
    grid->SetCellSize({300, 180});
    grid->SetSpacing({12, 12});
    grid->SetConstraint(GridConstraint::FixedColumnCount);
    // 24 cards in three columns make eight rows: 3 * 300 + 2 * 12 = 924 units wide and 8 * 180 + 7
    // * 12 = 1524 tall.
    grid->SetConstraintCount(3);
    for (int i = 0; i < 24; ++i) {
        // The position is left at zero because the grid places the card during layout.
        Image* card = Panel("Card" + std::to_string(i), &cards->transform(), {0, 1}, {0, 1}, {}, {300, 180});
        card->gameObject().AddComponent<Button>()->onClick.Add([] { ++clicks; });
        Panel("Frame", &card->transform(), {0, 0}, {1, 1}, {}, {-8, -8})->raycastTarget = false;
        Label("Name", &card->transform(), "Crane");
        Label("Price", &card->transform(), "<color=#FFCC00>12.5</color>M");
    }

    Image* list = Panel("List", &inner->transform(), {0, 0}, {1, 0}, {0, 140}, {-20, 260});
    list->gameObject().AddComponent<Mask>();
    // Gives the list a Drag listener, so the dragging benchmark has a handler to reach.
    auto* drag = list->gameObject().AddComponent<EventTrigger>();
    drag->AddListener(PointerEventType::Drag,
                      [](const PointerEventData& d) { benchmark::DoNotOptimize(d.delta); });
    // Eight rows at a pitch of 80 need 640 units and the list is 260 high, so the lower ones lie
    // outside the mask.
    for (int i = 0; i < 8; ++i) {
        Image* row = Panel("Row" + std::to_string(i), &list->transform(), {0, 1}, {1, 1},
                           {0, -40.0f - 80 * i}, {0, 76});
        Label("Text", &row->transform(), "Ship arrives");
    }

    Image* bottom = Panel("BottomBar", s, {0, 0}, {1, 0}, {0, 90}, {0, 180});
    for (int i = 0; i < 5; ++i)
        ButtonWithLabel("Tab" + std::to_string(i), &bottom->transform(), {0, 0.5f}, {110.0f + 215 * i, 0},
                        {190, 150});
    // Callers read screen rectangles straight away, and those are right only after a layout pass.
    UiLayout::Run();
    return &cards->transform();
}

// Valid only once layout has run since the last change to the tree or the screen size.
Vec2 CentreOf(Transform* t) {
    return RectTransform::Of(t->gameObject())->ScreenRect().center();
}

// Input and the event system are reset before the scene, so a pointer still pressed at the end
// lets go of its object before that object is destroyed.
void Finish() {
    Input::Reset();
    EventSystem::Instance().Reset();
    Scene::ResetCurrent();
}

// The benchmark's `camera` argument: 0 is the overlay, anything else the camera's space.
RenderMode ModeOf(const benchmark::State& state) {
    return state.range(0) != 0 ? RenderMode::ScreenSpaceCamera : RenderMode::ScreenSpaceOverlay;
}

void BM_UiRaycastMainScreen(benchmark::State& state) {
    Transform* cards = BuildMainScreen(ModeOf(state));
    // Card 13 sits in the fifth row, middle column (13 / 3 = 4, 13 % 3 = 1). The loop takes the
    // five points in turn, so the time is a mean over different places on the screen.
    const Vec2 points[] = {
        CentreOf(cards->GetChild(0)), CentreOf(cards->GetChild(13)), {540, 1850}, {540, 100}, {1070, 10}};
    std::vector<Graphic*> warm;
    warm.reserve(16);
    // One full query before counting, so work done only on first use is not measured.
    Raycaster::RaycastAll(points[0], warm);
    size_t i = 0;
    uint64_t before = bench::AllocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(Raycaster::Raycast(points[i++ % 5]));
    ReportAllocs(state, before);
    state.counters["elements"] = elements;
    Finish();
}
BENCHMARK(BM_UiRaycastMainScreen)->ArgName("camera")->Arg(0)->Arg(1);

void BM_UiEventFrameHeld(benchmark::State& state) {
    Transform* cards = BuildMainScreen();
    Vec2 p = CentreOf(cards->GetChild(7));
    Input::Reset();
    EventSystem::Instance().Reset();
    Input::BeginFrame();
    Input::SetMousePosition(p);
    Input::SetMouseButton(0, true);
    // The press itself is handled here, untimed. The button is never released and the position
    // never changes, so every measured frame is a plain hold.
    EventSystem::Instance().Step();
    uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        Input::BeginFrame();
        Input::SetMousePosition(p);
        EventSystem::Instance().Step();
    }
    ReportAllocs(state, before);
    Finish();
}
BENCHMARK(BM_UiEventFrameHeld);

void BM_UiEventFrameDragging(benchmark::State& state) {
    Transform* cards = BuildMainScreen();
    // List and Cards are both children of Inner, hence the step up to the parent.
    Transform* list = cards->parent()->Find("List");
    Vec2 p = CentreOf(list);
    Input::Reset();
    EventSystem::Instance().Reset();
    Input::BeginFrame();
    // Drives the drag through touch 0, where the held benchmark uses the mouse button.
    Input::TouchDown(0, p);
    EventSystem::Instance().Step();
    float step = 4;
    uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        Input::BeginFrame();
        p.x += step;
        // Turns the pointer round at the ends. It overshoots by at most one step, so the next move
        // brings it back in range: 904 flips the step to -4 and the following frame is at 900. The
        // pointer therefore moves in every frame and the drag never stalls.
        if (p.x > 900 || p.x < 200) step = -step;
        Input::TouchMove(0, p);
        EventSystem::Instance().Step();
    }
    ReportAllocs(state, before);
    Finish();
}
BENCHMARK(BM_UiEventFrameDragging);

void BM_UiLayoutIdle(benchmark::State& state) {
    // The build has already run the layout and nothing changes after it, so the loop times a pass
    // that finds no work.
    BuildMainScreen();
    uint64_t before = bench::AllocationCount();
    for (auto _ : state)
        UiLayout::Run();
    ReportAllocs(state, before);
    Finish();
}
BENCHMARK(BM_UiLayoutIdle);

void BM_UiLayoutAfterResize(benchmark::State& state) {
    BuildMainScreen(ModeOf(state));
    bool tall = false;
    uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        // The first iteration sets 1080 x 1920, the size the tree was built at; from the second
        // on, each pass follows a real change of size and of aspect ratio.
        tall = !tall;
        Screen::width = tall ? 1080 : 1536;
        Screen::height = tall ? 1920 : 2048;
        UiLayout::Run();
    }
    ReportAllocs(state, before);
    // The screen size is static and outlives this benchmark, so it is put back for whatever runs
    // next.
    Screen::width = 1080;
    Screen::height = 1920;
    Finish();
}
BENCHMARK(BM_UiLayoutAfterResize)->ArgName("camera")->Arg(0)->Arg(1);

} // namespace
