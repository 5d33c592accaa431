// The demo's widgets and sound. See demo_widgets.h.
#include "app/demo/demo_widgets.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtx/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/anim/rider_pose.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_synth.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace app::demo {

namespace {

const glm::vec4 kPanelColour{0.05f, 0.06f, 0.12f, 0.78f};
const glm::vec4 kAccent{0.95f, 0.45f, 0.1f, 1.0f};

// Places the box by a top-left offset and size against its parent's (0, 0) anchor. The returned
// object lets callers hang labels and further components on it.
engine::GameObject& box(engine::World& world, const std::string& name, engine::GameObject& parent, glm::vec2 topLeft,
                        glm::vec2 size, const glm::vec4& colour) {
    engine::GameObject& object = world.createObject(name, &parent);
    object.addComponent<engine::RectTransform>().anchorAt({0.0f, 0.0f}, topLeft, size);
    object.addComponent<engine::Image>().colour = colour;
    return object;
}

// Gives the text an object of its own, stretched over the parent, so the alignment alone decides
// where it sits in the box. The Text is returned because the dropdown and the name field need a
// handle to it.
engine::Text& label(engine::World& world, const std::string& name, engine::GameObject& parent, const std::string& text,
                    float fontSize, engine::HorizontalAlign align = engine::HorizontalAlign::Centre) {
    engine::GameObject& object = world.createObject(name, &parent);
    object.addComponent<engine::RectTransform>().stretchToParent();
    auto& shown = object.addComponent<engine::Text>(text);
    shown.fontSize = fontSize;
    shown.horizontal = align;
    shown.vertical = engine::VerticalAlign::Middle;
    return shown;
}

// Drives the rider's animator from the bike's motion (speed, lean into the bends, a slow tuck
// and rise) and places the arms, legs and torso from the pose it gives, so the rider visibly
// follows its parameters.
class DemoRiderPose : public engine::Component {
public:
    // Both arms share the name "Arm" and both legs "Leg", so the order of the children decides the
    // side: the first found is placed as left, the second as right. The children must already
    // exist when this component is added, as they are collected only here.
    void onCreate() override {
        auto& animator = gameObject().addComponent<engine::Animator>();
        engine::addRiderStates(animator);
        animator_ = engine::Handle<engine::Animator>(&animator);
        for (engine::Transform* child : transform().children()) {
            const std::string& name = child->gameObject().name();
            if (name == "Arm") arms_.push_back(child);
            if (name == "Leg") legs_.push_back(child);
            if (name == "Torso") torso_ = child;
        }
    }

    // Derives speed and turn rate from the change since the last update, so the first one only
    // stores its values. A frame with no elapsed time returns before the divisions and leaves the
    // stored values alone.
    void onUpdate() override {
        engine::Animator* animator = animator_.get();
        engine::Transform* bike = transform().parent();
        const float dt = world().time().deltaTime;
        if (animator == nullptr || bike == nullptr || dt <= 0.0f) return;
        const glm::vec3 position = bike->position();
        const float heading = bike->eulerAngles().y;
        if (hasLast_) {
            // Takes the short way round where the heading wraps: from 359 to 1 degree gives -358,
            // which becomes 2.
            float turn = heading - lastHeading_;
            if (turn > 180.0f) turn -= 360.0f;
            if (turn < -180.0f) turn += 360.0f;
            // A turn of 20 degrees per second or more asks for full lean. At dt 0.02 a turn of 0.2
            // degrees is 10 per second, a target of 0.5, and lean_ covers 6% of the gap, going
            // from 0 to 0.03. The cap of 1 keeps a long frame from overshooting the target.
            lean_ += (std::clamp(turn / dt / 20.0f, -1.0f, 1.0f) - lean_) * std::min(1.0f, 3.0f * dt);
            animator->setFloat("Speed", glm::length(position - lastPosition_) / dt);
            animator->setFloat("Lean", lean_);
            // Swings between 0 and 0.8, one full cycle in about 9 seconds.
            animator->setFloat("Tuck", 0.4f + 0.4f * std::sin(static_cast<float>(world().time().time) * 0.7f));
        }
        lastPosition_ = position;
        lastHeading_ = heading;
        hasLast_ = true;
    }

    void onLateUpdate() override {
        const engine::Animator* animator = animator_.get();
        if (animator == nullptr) return;
        const engine::Pose& pose = animator->pose();
        // Limbs as capsules (2 m tall at scale 1) from the joint to the limb end.
        auto place = [](engine::Transform& limb, const glm::vec3& from, const glm::vec3& to) {
            const glm::vec3 span = to - from;
            const float length = glm::length(span);
            // Joint and limb end nearly coincide: there is no direction to divide out, so the limb
            // keeps its last placement.
            if (length < 1e-3f) return;
            limb.setLocalPosition((from + to) * 0.5f);
            // Turns the capsule's long axis, local Y, onto the span; both vectors must have unit
            // length.
            limb.setLocalRotation(glm::rotation(glm::vec3(0, 1, 0), span / length));
            const glm::vec3 scale = limb.localScale();
            // Only the length changes, the thickness in x and z stays. A span of 0.6 m gives a y
            // scale of 0.3.
            limb.setLocalScale({scale.x, length / 2.0f, scale.z});
        };
        const engine::IKGoal hands[] = {engine::IKGoal::LeftHand, engine::IKGoal::RightHand};
        const engine::IKGoal feet[] = {engine::IKGoal::LeftFoot, engine::IKGoal::RightFoot};
        // Shoulders and hips are fixed points mirrored in x, negative for the left side. They and
        // the pose's limb positions are used in the same space, that of the limbs' parent. A rider
        // with fewer limbs just skips the absent ones.
        for (std::size_t side = 0; side < 2; ++side) {
            const float x = side == 0 ? -1.0f : 1.0f;
            if (side < arms_.size()) place(*arms_[side], {0.22f * x, 1.32f, 0.0f}, pose.limb(hands[side]).position);
            if (side < legs_.size()) place(*legs_[side], {0.16f * x, 0.92f, -0.25f}, pose.limb(feet[side]).position);
        }
        // The pose's pitch adds to a fixed forward lean of 35 degrees.
        if (torso_ != nullptr) torso_->setLocalEulerAngles({35.0f + pose.torsoPitch, 0.0f, pose.torsoRoll});
    }

private:
    engine::Handle<engine::Animator> animator_;
    // Plain pointers gathered once in onCreate, so the limbs and torso must stay alive as long as
    // this component places them.
    std::vector<engine::Transform*> arms_;
    std::vector<engine::Transform*> legs_;
    engine::Transform* torso_ = nullptr;
    glm::vec3 lastPosition_{0.0f};
    float lastHeading_ = 0.0f;
    float lean_ = 0.0f;
    bool hasLast_ = false;
};

}  // namespace

// The scene's world must be set, while the renderer may be null and the bike's handle may be
// empty; the parts that need them are then skipped.
std::unique_ptr<DemoWidgets> buildDemoWidgets(DemoScene& scene) {
    engine::World& world = *scene.world;
    auto widgets = std::make_unique<DemoWidgets>();
    engine::World::BuildScope build(world);

    engine::GameObject& canvasObject = world.createObject("DemoCanvas");
    canvasObject.addComponent<engine::Canvas>().sortOrder = 10;

    engine::GameObject& title = box(world, "DemoTitleBar", canvasObject, {440.0f, 16.0f}, {400.0f, 56.0f}, kPanelColour);
    label(world, "DemoTitle", title, "GASPOL  ·  engine demo", 30.0f);

    // The panel the button opens, hidden at first.
    engine::GameObject& panel = box(world, "DemoPanel", canvasObject, {440.0f, 84.0f}, {400.0f, 52.0f}, kPanelColour);
    label(world, "DemoPanelText", panel, "Lampu rem menyala", 24.0f);
    panel.setActive(false);

    engine::GameObject& buttonObject = box(world, "DemoButton", canvasObject, {530.0f, 630.0f}, {220.0f, 64.0f}, kAccent);
    label(world, "DemoButtonText", buttonObject, "Lampu", 28.0f);
    auto& button = buttonObject.addComponent<engine::Button>();
    // The click handler outlives this function, so it captures handles by value and looks the
    // objects up again on each click.
    const engine::ObjectHandle panelHandle(panel);
    const engine::ObjectHandle brakeLight = scene.brakeLight;
    button.onClick.add([panelHandle, brakeLight] {
        if (engine::GameObject* shown = panelHandle.get()) shown->setActive(!shown->activeSelf());
        if (engine::GameObject* light = brakeLight.get()) {
            // Flips between two levels with 3 as the divide: 1.5 goes to 6, and 6 back to 1.5.
            if (auto* lamp = light->getComponent<engine::Light>()) lamp->intensity = lamp->intensity > 3.0f ? 1.5f : 6.0f;
        }
    });

    engine::GameObject& qualityObject =
        box(world, "DemoQuality", canvasObject, {1020.0f, 600.0f}, {220.0f, 56.0f}, kPanelColour);
    engine::Text& qualityCaption = label(world, "DemoQualityText", qualityObject, "", 24.0f);
    auto& quality = qualityObject.addComponent<engine::Dropdown>();
    quality.caption = engine::Handle<engine::Text>(&qualityCaption);
    quality.setOptions({"Kualitas 0", "Kualitas 1", "Kualitas 2", "Kualitas 3", "Kualitas 4", "Kualitas 5"});
    // The option's index is the quality level itself, so the list order matters. The value is set
    // before the listener is added, so filling the dropdown doesn't change the renderer's level.
    // Without a renderer it shows 3.
    quality.setValue(scene.renderer != nullptr ? scene.renderer->quality().level : 3);
    engine::Renderer* renderer = scene.renderer;
    quality.onValueChanged.add([renderer](int level) {
        if (renderer != nullptr) renderer->setQualityLevel(level);
    });

    engine::GameObject& nameObject = box(world, "DemoName", canvasObject, {40.0f, 16.0f}, {300.0f, 56.0f}, kPanelColour);
    engine::Text& nameText = label(world, "DemoNameText", nameObject, "", 24.0f, engine::HorizontalAlign::Left);
    auto& name = nameObject.addComponent<engine::InputField>();
    name.display = engine::Handle<engine::Text>(&nameText);
    name.characterLimit = 16;

    // The rider follows an animator.
    if (engine::GameObject* bike = scene.bike.get()) {
        // The rider needs its limbs and its parent, the bike, in place by now, since the component
        // reads both.
        if (engine::Transform* rider = bike->transform().find("Rider")) rider->gameObject().addComponent<DemoRiderPose>();
    }

    // The bike's engine: a looping low-revs layer, pitched up a little.
    widgets->engineSound = engine::synth::engineLow();
    if (engine::GameObject* bike = scene.bike.get()) {
        auto& sound = bike->addComponent<engine::AudioSource>();
        // The source keeps a plain pointer to the clip. The clip sits in the heap object, so its
        // address holds when the unique_ptr is returned.
        sound.clip = &widgets->engineSound;
        sound.loop = true;
        sound.volume = 0.6f;
        sound.pitch = 1.2f;
        sound.playOnEnable = true;
    }
    return widgets;
}

}  // namespace app::demo
