// Images that content names by atlas and sprite, but whose sprite the game never loaded, are drawn
// with the sprite their names resolve to: looked up once per name, again only when the names change,
// and a missing one is logged once, not every frame.

#include "platform/render/SpriteResolver.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "frame/Singleton.h"

#include <gtest/gtest.h>

namespace {

class SpriteResolverTest : public testing::Test {
protected:
    void SetUp() override {
        qs::Scene::ResetCurrent();
        qs::Time::Reset();
    }
    void TearDown() override {
        qs::Scene::ResetCurrent();
        qs::Time::Reset();
        ResetAllSingletons();
    }
    qs::Image& NewImage(const char* atlas, const char* sprite) {
        auto* image = qs::GameObject::Create("Icon")->AddComponent<qs::Image>();
        image->spriteAtlas = atlas;
        image->spriteName = sprite;
        return *image;
    }
    qs::render::SpriteResolver resolver;
};

TEST_F(SpriteResolverTest, NamesResolveOnceInEitherAtlasForm) {
    qs::Image& byPack = NewImage("UI", "coin_02");
    qs::Image& byFolder = NewImage("Atlas/UI", "coin_02");
    const qs::SpritePtr sprite = resolver.Resolve(byPack);
    ASSERT_TRUE(sprite) << "content/Atlas/UI/coin_02.png";
    EXPECT_GT(sprite->width, 0);
    EXPECT_EQ(resolver.Resolve(byPack), sprite);
    EXPECT_EQ(resolver.Resolve(byFolder), sprite) << "one load per name";
    EXPECT_EQ(byPack.sprite, nullptr) << "the image itself is left as the game set it";
}

TEST_F(SpriteResolverTest, AMissingSpriteIsLoggedOnceAndDrawsPlain) {
    qs::LogCapture log;
    qs::Image& a = NewImage("UI", "no_such_icon");
    qs::Image& b = NewImage("UI", "no_such_icon");
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_EQ(resolver.Resolve(a), nullptr);
        EXPECT_EQ(resolver.Resolve(b), nullptr);
    }
    EXPECT_EQ(log.CountLevel(qs::LogLevel::Error), 1);
    EXPECT_EQ(log.Count(qs::LogLevel::Error, "Load_UISprite: sprite = Atlas/UI/no_such_icon, failed!"), 1);

    a.spriteName = "coin_02";
    EXPECT_TRUE(resolver.Resolve(a)) << "a changed name is looked up again";
}

TEST_F(SpriteResolverTest, TheGamesOwnSpriteWins) {
    qs::Image& image = NewImage("UI", "no_such_icon");
    auto own = std::make_shared<qs::Sprite>();
    image.sprite = own;
    qs::LogCapture log;
    EXPECT_EQ(resolver.Resolve(image), own);
    EXPECT_EQ(log.CountLevel(qs::LogLevel::Error), 0);
}

} // namespace
