// The looks built bare (a headless run, where nothing draws them) keep every object and
// component of the dressed ones, so the game and the automation scripts find all they find in a
// window; only the meshes are left empty and the painted textures one texel. A program of its
// own: the choice lasts for the process, so each scene is built dressed first, then bare.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/mesh_renderer.h"
#include "game/content/look_kit.h"
#include "game/content/scenes.h"
#include "game/profile/race_mode.h"
#include "tests/game/content/race_world.h"

namespace game::test {
namespace {

// What a scene holds once built and its first frame run (the motorcycles are spawned then):
// every object depth-first with its own active flag and the classes of its components.
struct Built {
    std::vector<std::string> tree;
    std::size_t vertices = 0;   // in every mesh drawn
    std::size_t texels = 0;     // in every material's texture
};

void describe(const engine::GameObject& object, int depth, Built& built) {
    std::string line(static_cast<std::size_t>(depth) * 2, ' ');
    line += object.name() + (object.activeSelf() ? " [active]" : " [inactive]");
    for (const auto& component : object.components()) line += " " + component->typeName();
    built.tree.push_back(line);
    for (const engine::MeshRenderer* shown : object.getComponents<engine::MeshRenderer>()) {
        if (shown->mesh) built.vertices += shown->mesh->vertices.size();
        if (shown->material && shown->material->texture) {
            built.texels += static_cast<std::size_t>(shown->material->texture->width() * shown->material->texture->height());
        }
    }
    for (const engine::Transform* child : object.transform().children()) describe(child->gameObject(), depth + 1, built);
}

Built build(int scene, const char* mode) {
    RaceWorld race(mode);
    engine::World& world = race.world();
    world.loadScene(scene);
    world.runFrame(0.025);
    Built built;
    for (const engine::GameObject* root : world.rootObjects()) describe(*root, 0, built);
    return built;
}

struct Scene {
    const char* what;
    int number;
    const char* mode;       // the race mode the launcher holds while it loads
    bool texturesArePainted;  // by the look; else by the garage (the skins), left as they are
};

const std::vector<Scene> kScenes = {
    {"the drag arena", kDragArenaSceneNumber, "liar", true},
    {"the official arena", kOfficialArenaSceneNumber, "resmi", true},
    {"the practice strip", kPracticeSceneNumber, "practice", true},
    {"the street road", kStreetSceneNumber, "streetrace", true},
    {"the showroom", kShowroomSceneNumber, "liar", false},
};

TEST(BareLooks, EveryObjectAndComponentStaysWhileTheMeshesAndTexturesGo) {
    std::vector<Built> dressed;
    for (const Scene& scene : kScenes) dressed.push_back(build(scene.number, scene.mode));
    look::leaveUnseenLooksBare();
    for (std::size_t i = 0; i < kScenes.size(); ++i) {
        SCOPED_TRACE(kScenes[i].what);
        const Built bare = build(kScenes[i].number, kScenes[i].mode);
        ASSERT_GT(dressed[i].tree.size(), 50u) << "the scene was built";
        EXPECT_EQ(bare.tree, dressed[i].tree);
        // Dressed, the looks are hundreds of thousands of vertices and texels; bare, what is
        // left is the few pieces not made from shape batches (the street's road quads, the
        // showroom's own meshes).
        EXPECT_LT(bare.vertices * 4, dressed[i].vertices) << dressed[i].vertices << " vertices dressed";
        if (kScenes[i].texturesArePainted) {
            EXPECT_LT(bare.texels * 4, dressed[i].texels) << dressed[i].texels << " texels dressed";
        }
    }
}

}  // namespace
}  // namespace game::test
