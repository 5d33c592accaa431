// Body skins and rim colours: on every race motorcycle the player's choice shows and a bot's
// never does; the body-tuning purchases on a showroom display model (no motorcycle controller);
// and the skins on offer.
#include <gtest/gtest.h>

#include <set>

#include "engine/physics/physics_world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture_library.h"
#include "game/content/bike_look.h"
#include "game/content/bike_templates.h"
#include "game/garage/body_init.h"
#include "game/garage/skin_textures.h"
#include "game/garage/velg_init.h"
#include "game/match/motor_templates.h"
#include "game/race/bike_control.h"
#include "tests/game/garage/tuning_world.h"

namespace game::test {
namespace {

// Checks which skin and rim colour a motorcycle ends up showing, and what buying them does to
// coins, store and reports. The race tests write the player's choice to the store, spawn a bike
// from a template and run one frame before looking. The showroom tests build a model by hand and
// press the body shop's confirm buttons. Both read the result through lookOf, which searches the
// object tree by name, so the tests depend on the names bodySkin, wheelBack, wheelFront and rim.
// The last test looks at the skin textures alone.
const glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};

// Gives null both when the name is not found and when the object has no renderer, so a caller
// needs only one check.
engine::MeshRenderer* rendererOf(engine::GameObject& root, std::string_view name) {
    engine::GameObject* object = findInSubtree(root, name);
    return object != nullptr ? object->getComponent<engine::MeshRenderer>() : nullptr;
}

// The skin layer's material, whether it is drawn, and each rim's colour.
struct Look {
    engine::MaterialPtr skin;
    bool skinShown = false;
    // -1 matches no real colour. A rim that was not found therefore fails the comparison and is
    // not mistaken for a black one.
    glm::vec4 backRim{-1.0f}, frontRim{-1.0f};
};

Look lookOf(engine::GameObject& root) {
    Look look;
    if (engine::GameObject* layer = findInSubtree(root, "bodySkin")) {
        look.skinShown = layer->activeInHierarchy();
        if (auto* renderer = layer->getComponent<engine::MeshRenderer>()) look.skin = renderer->material;
    }
    // Pairs each wheel with the field its colour goes to, so one loop body fills both.
    for (const auto& [wheel, colour] : {std::pair{"wheelBack", &look.backRim}, std::pair{"wheelFront", &look.frontRim}}) {
        engine::GameObject* spun = findInSubtree(root, wheel);
        // The rim is looked up below its own wheel because both wheels use the same child name; a
        // search from the root could not tell back from front.
        engine::MeshRenderer* rim = spun != nullptr ? rendererOf(*spun, "rim") : nullptr;
        if (rim != nullptr && rim->material) *colour = rim->material->colour;
    }
    return look;
}

class RaceBikeLookTest : public TuningWorld {
protected:
    void SetUp() override {
        TuningWorld::SetUp();
        world.addSystem(&physics);
        registerBikeTemplates(world);
    }
    void TearDown() override {
        // The physics object belongs to this fixture and is destroyed before the members of the
        // base class, so the world has to let go of its pointer first.
        world.removeSystem(&physics);
        TuningWorld::TearDown();
    }
    engine::GameObject& spawn(const std::string& path) {
        engine::GameObject* root = nullptr;
        {
            // The scope closes before the frame below, so the bike is completely built when its
            // components first run.
            engine::World::BuildScope building(world);
            root = world.instantiate(path, {0.0f, 1.0f, 0.0f}).get();
        }
        // Throws because an ASSERT needs a function that returns void. GoogleTest reports the
        // exception as a failure of the test.
        if (root == nullptr) throw std::logic_error("no template " + path);
        // One frame lets the components apply the stored choice; a look taken earlier would show
        // an unfinished bike.
        world.runFrame(kFrame);
        return *root;
    }
    engine::PhysicsWorld physics{world};
};

TEST_F(RaceBikeLookTest, ThePlayersChoiceShowsOnEveryPlayerBikeAndNeverOnABot) {
    // Both choices are written before the first spawn, so they are in the store when each bike
    // starts and a bot has something to wrongly pick up.
    store->writeText(keys::kMotorBody, "flame");
    store->writeText(keys::kVelgColor, "yellow");
    const engine::TexturePtr flame = loadSkin("flame"), striping = loadSkin(kDefaultSkin);
    for (const MotorTemplates& names : kMotorTemplates) {
        // Five paths for each entry: player and bot, the same two with the Resmi_ prefix, and the
        // bot once more in the resmi folder without it. The flag is the expected thisIsBot and
        // also decides which look is right.
        for (const auto& [path, bot] : {std::pair{"PhotonPrefabs/" + std::string(names.player), false},
                                        std::pair{"PhotonPrefabs/" + std::string(names.bot), true},
                                        std::pair{"PhotonPrefabs/resmi/Resmi_" + std::string(names.player), false},
                                        std::pair{"PhotonPrefabs/resmi/Resmi_" + std::string(names.bot), true},
                                        std::pair{"PhotonPrefabs/resmi/" + std::string(names.bot), true}}) {
            SCOPED_TRACE(path);
            engine::GameObject& root = spawn(path);
            const BikeControl* bike = root.getComponent<BikeControl>();
            ASSERT_NE(bike, nullptr);
            ASSERT_EQ(bike->thisIsBot, bot);
            const Look look = lookOf(root);
            ASSERT_TRUE(look.skin) << "the body has a skin layer";
            EXPECT_TRUE(look.skinShown);
            EXPECT_EQ(look.skin->colour, glm::vec4(1.0f, 1.0f, 1.0f, 0.5f)) << "over the paint at half opacity";
            // Compares pointers, so this relies on loadSkin returning the same texture object for
            // the same name.
            EXPECT_EQ(look.skin->texture, bot ? striping : flame);
            EXPECT_EQ(look.backRim, bot ? kBlack : kYellow);
            EXPECT_EQ(look.frontRim, bot ? kBlack : kYellow);
            // All bikes are spawned at the same place, so each one is removed before the next
            // appears.
            world.destroy(engine::ObjectHandle(root));
        }
    }
}

TEST_F(RaceBikeLookTest, WithoutAPurchaseThePlayerRidesTheDefaultSkinOnBlackRims) {
    engine::GameObject& root = spawn("PhotonPrefabs/" + std::string(kMotorTemplates[0].player));
    const Look look = lookOf(root);
    EXPECT_EQ(look.skin->texture, loadSkin(kDefaultSkin));
    EXPECT_EQ(look.backRim, kBlack);
    EXPECT_EQ(look.frontRim, kBlack);
    // The message is Indonesian for "there is no motor_body": the missing choice is logged and the
    // default takes over.
    EXPECT_TRUE(logged("tidak ada motor_body"));
}

TEST_F(RaceBikeLookTest, TheSkinLayerCoversOnlyTheBodyPanels) {
    engine::GameObject& root = spawn("PhotonPrefabs/" + std::string(kMotorTemplates[3].player));
    engine::GameObject* layer = findInSubtree(root, "bodySkin");
    ASSERT_NE(layer, nullptr);
    const engine::Transform* holder = layer->transform().parent();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->gameObject().name(), "bodyLook") << "it moves with the body";
    const engine::MeshRenderer* renderer = layer->getComponent<engine::MeshRenderer>();
    ASSERT_TRUE(renderer != nullptr && renderer->mesh != nullptr);
    const engine::Mesh* mesh = renderer->mesh.get();
    // With no vertices the loop below would pass without checking anything.
    ASSERT_FALSE(mesh->vertices.empty());
    for (const engine::Vertex& vertex : mesh->vertices) {
        // The panels lie over the wheels' middles and within the bike's length.
        ASSERT_GT(vertex.position.y, -0.25f);
        ASSERT_LT(std::abs(vertex.position.z), 1.0f);
    }
}

// A showroom display model: the look and the three components on a root with no controller.
class DisplayModelTest : public TuningWorld {
protected:
    void SetUp() override {
        TuningWorld::SetUp();
        engine::World::BuildScope scope(world);
        engine::GameObject& root = world.createObject("Motor0");
        engine::GameObject& body = world.createObject("MainBody", &root);
        // The wheels are created empty. This set-up makes no rim or skin layer by hand, so what
        // lookOf finds later was added by the calls below.
        world.createObject("wheelFront", &body).transform().setLocalPosition({0.0f, -0.23f, 0.65f});
        world.createObject("wheelBack", &body).transform().setLocalPosition({0.0f, -0.23f, -0.65f});
        addBikeLook(world, root, body, "beat", false);
        // The targets are set inside the build scope, before the components see their first frame.
        // All three point at the root, which carries no BikeControl.
        root.addComponent<body_init>().target = engine::ObjectHandle(root);
        root.addComponent<Velg_init_Back>().target = engine::ObjectHandle(root);
        root.addComponent<Velg_init_Front>().target = engine::ObjectHandle(root);
        model = engine::ObjectHandle(root);
    }
    // Reads the model afresh on each call, so a test can compare the look before and after a
    // purchase.
    Look look() { return lookOf(*model); }
    engine::ObjectHandle model;
};

TEST_F(DisplayModelTest, YellowRimsColourBothRimsAndAreStored) {
    setCoins(5000);
    world.runFrame(kFrame);
    EXPECT_EQ(look().backRim, kBlack) << "a target without a controller is not a bot: the stored choice, here none";
    bodyShop->changeColorVelgn("yellow");
    // The dot is the Indonesian thousands separator: the price is 3000 coins, which leaves 2000 of
    // the 5000.
    EXPECT_EQ(text("ConfirmText"), "Beli velg kuning?  3.000 koin");
    click("ConfirmYes");
    EXPECT_EQ(look().backRim, kYellow);
    EXPECT_EQ(look().frontRim, kYellow);
    EXPECT_EQ(Velg_init_Back::Instance->colour(), kYellow);
    EXPECT_EQ(store->readText(keys::kVelgColor), "yellow");
    EXPECT_EQ(coins(), 2000);
    const auto& reports = Launcher::instance->activityReports;
    // Guards the back() calls below, which are undefined on an empty list.
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().event, "item");
    EXPECT_EQ(reports.back().data, "beli velg yellow");
}

TEST_F(DisplayModelTest, CancelASkinChooseAnotherConfirmChargesOnceAndAppliesTheSecond) {
    setCoins(10000);
    world.runFrame(kFrame);
    bodyShop->changeTexttureBody("flame");
    // The refusal has to drop the pending flame purchase, or the later confirmation could still
    // act on it.
    click("ConfirmNo");
    EXPECT_TRUE(logged("called RejectFunction"));
    bodyShop->changeTexttureBody("carbon");
    EXPECT_EQ(text("ConfirmText"), "Beli skin Carbon?  3.000 koin");
    click("ConfirmYes");
    // A second press on the same dialog must do nothing. One charge takes 10000 to 7000; a second
    // would leave 4000.
    click("ConfirmYes");
    EXPECT_EQ(coins(), 7000);
    EXPECT_EQ(store->readText(keys::kMotorBody), "carbon");
    // The same texture is checked on the drawn material and, below, on the component, so the two
    // cannot drift apart unnoticed.
    EXPECT_EQ(look().skin->texture, loadSkin("carbon"));
    EXPECT_EQ(body_init::Instance->_texture, loadSkin("carbon"));
    EXPECT_TRUE(logged("init body 1 carbon"));
    EXPECT_EQ(Launcher::instance->activityReports.back().data, "beli body carbon");
}

TEST_F(DisplayModelTest, RimColourTextsAndASkinWithNoTexture) {
    struct Case {
        const char* colour;
        glm::vec4 shown;
        const char* why;
    };
    const Case cases[] = {
        {"red", {1, 0, 0, 1}, "red"},
        {"blue", {0, 0, 1, 1}, "blue"},
        {"yellow", kYellow, "235/255 green, 4/255 blue"},
        {"black", kBlack, "black"},
        {"Red", kBlack, "texts are case-sensitive: anything else is black"},
        {"", kBlack, "an empty text is black"},
    };
    world.runFrame(kFrame);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Sets the colour directly on the front rim's component, without the shop, so no coins or
        // confirmations are involved.
        Velg_init_Front::Instance->SetColor(c.colour);
        EXPECT_EQ(look().frontRim, c.shown);
    }
    body_init::Instance->SetBody("no such skin");
    EXPECT_EQ(body_init::Instance->_texture, nullptr);
    EXPECT_FALSE(look().skinShown) << "a name with no texture leaves the paint alone";
    // A valid name after an unknown one must bring the layer back, so hiding it may not be final.
    body_init::Instance->SetBody("camo");
    EXPECT_TRUE(look().skinShown);
}

// Every skin on offer has a texture of its own under "Skin/"; the pattern skins leave the paint
// showing between their lines, the full-cover ones cover it.
TEST(SkinTextures, EverySkinOnOfferLoads) {
    // Collects texture pointers. Comparing its size with the number of skins below shows that no
    // two skins share a texture.
    std::set<const engine::Texture*> distinct;
    for (const SkinInfo& skin : kSkins) {
        SCOPED_TRACE(std::string(skin.name));
        const engine::TexturePtr texture = loadSkin(skin.name);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture, engine::textureLibrary().load("Skin/" + std::string(skin.name)));
        distinct.insert(texture.get());
        int clear = 0, covered = 0;
        // Four bytes make a pixel and the alpha comes last, so the loop starts at index 3 and
        // steps by 4. Only an alpha of 0 counts as clear; a half-transparent pixel counts as
        // covered.
        for (std::size_t i = 3; i < texture->pixels().size(); i += 4) (texture->pixels()[i] == 0 ? clear : covered)++;
        EXPECT_GT(covered, 0) << "it shows something";
        const bool fullCover = skin.name == "camo" || skin.name == "carbon";
        // Holds both ways: a full-cover skin may not have a single clear pixel, and any other skin
        // needs at least one.
        EXPECT_EQ(clear == 0, fullCover);
    }
    EXPECT_EQ(distinct.size(), kSkins.size());
    EXPECT_EQ(kSkins.front().name, kDefaultSkin);
    // An unknown name gives null and no substitute texture; SetBody's hiding of the layer in the
    // test above goes with this.
    EXPECT_EQ(loadSkin("none"), nullptr);
}

}  // namespace
}  // namespace game::test
