// A flat road for the street race's steering aids: the physics rig of the motorcycle tests, a
// chain of target points (`targetsRoadRace`) and bots that carry the road AI. A "standing" bot
// has its controller switched off and its body held kinematic, so a case sets its position,
// speed and race flags itself and sees exactly what the AI makes of them.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "game/content/bike_templates.h"
#include "game/street/car_driver_ai_road_race.h"
#include "game/street/targets_road_race.h"
#include "tests/game/race/bike_world.h"

namespace game::test {

class RoadAiWorld : public BikeWorld {
protected:
    static constexpr float kRootHeight = 0.6f;  // a motorcycle root's height on the floor

    void SetUp() override {
        BikeWorld::SetUp();
        addFlatFloor(-2000.0f, 2000.0f, -2000.0f, 6000.0f);
    }

    // A chain with a point at each position (facing `heading` degrees about up); the rest of
    // its 56 slots stay empty.
    targetsRoadRace& addChain(const std::vector<glm::vec3>& at, float heading = 0.0f,
                              const std::string& name = "targetsRoadRace") {
        engine::GameObject& holder = world.createObject(name);
        auto& chain = holder.addComponent<targetsRoadRace>();
        for (std::size_t i = 0; i < at.size() && i < chain.pointTargets.size(); ++i) {
            engine::GameObject& point = world.createObject(name + " point " + std::to_string(i), &holder);
            point.transform().setPositionAndRotation(at[i], yaw(heading));
            chain.pointTargets[i] = engine::ObjectHandle(point);
        }
        return chain;
    }
    // 56 points along +z, `spacing` apart from z = `first`.
    targetsRoadRace& addStraightChain(float first, float spacing) {
        std::vector<glm::vec3> at;
        for (int i = 0; i < targetsRoadRace::jumlahPoint; ++i) {
            at.push_back({0.0f, kRootHeight, first + spacing * static_cast<float>(i)});
        }
        return addChain(at);
    }
    glm::vec3 pointAt(const targetsRoadRace& chain, int i) const {
        return chain.pointTargets[static_cast<std::size_t>(i)]->transform().position();
    }

    // A riding bot: its controller runs, in touch mode so that the AI's steering reaches it.
    BikeControl& ridingBot() {
        BikeControl& bot = buildBike(true, "ninja");
        bot.activeControl = true;
        bot.controlMode = ControlMode::touch;
        return bot;
    }
    // The street race's fastest bot as its template builds it (model 3, the automatic box).
    BikeControl& templateBot(glm::vec3 at) {
        if (!templatesRegistered_) registerBikeTemplates(world);
        templatesRegistered_ = true;
        const engine::ObjectHandle bot = world.instantiate(std::string("PhotonPrefabs/") + bikeModel(3).botName, at);
        return *bot->getComponent<BikeControl>();
    }
    // A bot the case moves by hand (see the top of the file).
    BikeControl& standingBot() {
        BikeControl& bot = ridingBot();
        bot.physicsBody->setKinematic(true);
        bot.setEnabled(false);
        return bot;
    }
    CarDriverAIRoadRace& addAi(BikeControl& bot) { return bot.gameObject().addComponent<CarDriverAIRoadRace>(); }
    void place(BikeControl& bot, glm::vec3 at, float heading = 0.0f) {
        bot.physicsBody->setPosition(at);
        bot.physicsBody->setRotation(yaw(heading));
    }

    static glm::quat yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }
    static float headingOf(const engine::Transform& t) {
        const glm::vec3 f = t.forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
    static bool logged(const std::string& fragment) { return engine::Log::instance().capturedContains(fragment); }
    static int countLogged(const std::string& line) {
        int count = 0;
        for (const engine::LogLine& l : engine::Log::instance().captured()) count += l.text == line ? 1 : 0;
        return count;
    }

private:
    bool templatesRegistered_ = false;
};

}  // namespace game::test
