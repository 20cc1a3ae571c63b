#pragma once
// One pass over the scene before drawing: the world matrix of every active object (from the local
// placements, through the parents), and what is drawn there: shapes (opaque and see-through apart),
// particle effects and world texts. Objects with a RectTransform belong to
// the UI, which the UI pass draws; their subtrees are skipped here, 3D content inside windows included:
// the UI pass collects each such subtree on its own (CollectSubtree) when its walk meets it. A shape is
// water when its object or an ancestor is named "Sea". The lists keep their capacity, so a steady frame
// allocates nothing. No GL here: meshes are looked up when the lists are drawn.

#include "platform/render/Mat4.h"

#include <cstddef>
#include <vector>

namespace qs {
class GameObject;
class ParticleEffect;
class Scene;
class Shape;
class Text3D;
} // namespace qs

namespace qs::render {

struct ShapeItem {
    const Shape* shape;
    Mat4 model;
    bool water;
};

struct WorldTextItem {
    const Text3D* text;
    Vec3 position;
    // Scale of the object along its up axis: world texts grow with their objects.
    float scale;
};

class SceneWalk {
public:
    static constexpr const char* SEA_NAME = "Sea";

    explicit SceneWalk(size_t shapeCapacity = 4096, size_t effectCapacity = 256);
    // The scene's world, outside every UI tree.
    void Collect(const Scene& scene);
    // The 3D subtree at `root` (an object without a RectTransform), placed through all its ancestors;
    // UI elements inside it are skipped.
    void CollectSubtree(const GameObject& root);
    bool Empty() const { return opaque.empty() && transparent.empty() && effects.empty() && texts.empty(); }

    const std::vector<ShapeItem>& Opaque() const { return opaque; }
    const std::vector<ShapeItem>& Transparent() const { return transparent; }
    const std::vector<const ParticleEffect*>& Effects() const { return effects; }
    const std::vector<WorldTextItem>& Texts() const { return texts; }

private:
    void Visit(const GameObject& go, const Mat4& parent, bool water);

    std::vector<ShapeItem> opaque;
    std::vector<ShapeItem> transparent;
    std::vector<const ParticleEffect*> effects;
    std::vector<WorldTextItem> texts;
};

} // namespace qs::render
