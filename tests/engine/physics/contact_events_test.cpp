// Contact and trigger events: who hears them, in which order, with which points, and the
// surface materials that shape the contact (bounce by the larger restitution, friction by the
// product).
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "tests/support/physics_scene.h"

namespace engine::test {
namespace {

using Kind = EventRecorder::Kind;

int count(const EventRecorder& recorder, Kind kind) { return static_cast<int>(recorder.of(kind).size()); }

// Stays must come on every step between enter and exit, nothing else in between.
void expectEnterStaysExit(const EventRecorder& recorder, Kind enter, Kind stay, Kind exit, const char* who) {
    // A failing ASSERT leaves only this helper, so the calling test still runs its remaining
    // checks. The counts come first because front() below needs a non-empty list.
    ASSERT_EQ(count(recorder, enter), 1) << who;
    ASSERT_EQ(count(recorder, exit), 1) << who;
    const std::int64_t entered = recorder.of(enter).front().step;
    const std::int64_t exited = recorder.of(exit).front().step;
    const auto stays = recorder.of(stay);
    // The enter and exit steps carry no stay of their own. Entered at step 40 and exited at step
    // 103, the pair must have 62 stays, on steps 41 to 102.
    ASSERT_EQ(static_cast<std::int64_t>(stays.size()), exited - entered - 1) << who;
    for (std::size_t i = 0; i < stays.size(); ++i) {
        EXPECT_EQ(stays[i].step, entered + 1 + static_cast<std::int64_t>(i)) << who;
    }
}

TEST(ContactEvents, ABoxDroppedOnTheFloorEntersOnceStaysWhileRestingAndExitsWhenLifted) {
    struct Case {
        const char* what;
        bool colliderOnChild;
    };
    // Both layouts must behave alike: a collider on a child object without a body of its own
    // belongs to the body on the parent.
    for (const Case c : {Case{"collider on the body's object", false}, Case{"collider on a child", true}}) {
        PhysicsScene scene;
        BoxCollider& floor = scene.addFloor();
        auto& floorEvents = floor.gameObject().addComponent<EventRecorder>();
        GameObject& root = scene.world.createObject("box");
        root.transform().setPosition({0.0f, 1.75f, 0.0f});  // bottom 1.25 m above the floor
        GameObject& shape = c.colliderOnChild ? scene.world.createObject("box shape", &root) : root;
        shape.addComponent<BoxCollider>();
        auto& body = root.addComponent<RigidBody>();
        auto& bodyEvents = root.addComponent<EventRecorder>();
        // Only the child layout needs a second recorder; otherwise the shape is the root, which
        // already has one.
        EventRecorder* shapeEvents = c.colliderOnChild ? &shape.addComponent<EventRecorder>() : nullptr;

        // A fall of 1.25 m takes about half a second, which leaves well over a second of resting
        // for the stays.
        scene.run(2.0f);
        ASSERT_EQ(count(bodyEvents, Kind::ContactEnter), 1) << c.what;
        const auto enter = bodyEvents.of(Kind::ContactEnter).front();
        EXPECT_EQ(enter.other, "floor") << c.what;
        EXPECT_EQ(enter.contact.otherCollider.get(), &floor) << c.what;
        // The contact names the collider that touched, on the child if it sits there, although
        // this recorder is on the body's object.
        EXPECT_EQ(enter.contact.thisCollider.get(), shape.getComponent<BoxCollider>()) << c.what;
        EXPECT_TRUE(enter.contact.otherBody.empty()) << "the floor is static";
        ASSERT_GE(enter.contact.pointCount, 1) << c.what;
        for (int i = 0; i < enter.contact.pointCount; ++i) {
            const ContactPoint& point = enter.contact.points[static_cast<std::size_t>(i)];
            EXPECT_GT(point.normal.y, 0.99f) << "from the floor towards the box";
            EXPECT_NEAR(point.point.y, 0.0f, 0.01f) << "on the floor's surface";
        }
        // It met the floor at the speed of a fall from 1.25 m (other minus this: upwards).
        EXPECT_NEAR(enter.contact.relativeVelocity.y, std::sqrt(2.0f * kG * 1.25f), 0.03f * std::sqrt(2.0f * kG * 1.25f));

        // Resting: the floor carries its weight, m·g·h per tick.
        const auto lastStay = bodyEvents.of(Kind::ContactStay).back();
        float impulse = 0.0f;
        for (int i = 0; i < lastStay.contact.pointCount; ++i) impulse += lastStay.contact.points[static_cast<std::size_t>(i)].impulse;
        EXPECT_NEAR(impulse, body.mass() * kG * PhysicsScene::kStep / 4.0f, 0.05f * body.mass() * kG * PhysicsScene::kStep / 4.0f);

        // The floor hears the same pair from its side.
        ASSERT_EQ(count(floorEvents, Kind::ContactEnter), 1);
        // Seen from the floor, "this" and "other" swap: the normal and the relative velocity
        // change sign, and otherBody now names the box's body, while the step stays the same.
        const auto floorEnter = floorEvents.of(Kind::ContactEnter).front();
        EXPECT_EQ(floorEnter.contact.otherBody.get(), &body);
        EXPECT_EQ(floorEnter.step, enter.step);
        ASSERT_GE(floorEnter.contact.pointCount, 1);
        EXPECT_LT(floorEnter.contact.points[0].normal.y, -0.99f) << "from the box towards the floor";
        EXPECT_NEAR(floorEnter.contact.relativeVelocity.y, -enter.contact.relativeVelocity.y, 1e-4f);

        // Moving the box far up ends the pair. In the three steps that follow it falls only a few
        // centimetres, so no second enter can spoil the counts.
        body.setPosition({0.0f, 10.0f, 0.0f});
        scene.step(3);
        expectEnterStaysExit(bodyEvents, Kind::ContactEnter, Kind::ContactStay, Kind::ContactExit, c.what);
        expectEnterStaysExit(floorEvents, Kind::ContactEnter, Kind::ContactStay, Kind::ContactExit, "floor");
        // At the exit nothing touches any more, so the contact comes without points.
        EXPECT_EQ(bodyEvents.of(Kind::ContactExit).front().contact.pointCount, 0);
        if (shapeEvents != nullptr) {
            // One pair is reported both to the collider's own object and to the object that holds
            // the body, with the same sequence of events.
            expectEnterStaysExit(*shapeEvents, Kind::ContactEnter, Kind::ContactStay, Kind::ContactExit, "child");
        }
    }
}

TEST(ContactEvents, OneStepDeliversExitsThenEntersThenStaysContactsBeforeTriggers) {
    PhysicsScene scene;
    BoxCollider& floor = scene.addFloor();
    GameObject& ground = floor.gameObject();
    auto& zone = ground.addComponent<BoxCollider>();  // a trigger on the floor's own object
    zone.isTrigger = true;
    zone.size = {10.0f, 2.0f, 10.0f};
    zone.center = {0.0f, 1.5f, 0.0f};  // y from 0 to 2 above the floor's top
    // The solid floor and the trigger share this object, so a single recorder gets the contact and
    // the trigger events in the order they are delivered.
    auto& events = ground.addComponent<EventRecorder>();

    scene.addBox({-3.0f, 0.5f, 0.0f}, glm::vec3(1.0f), 1.0f, "staying");
    RigidBody& leaving = scene.addBox({3.0f, 0.5f, 0.0f}, glm::vec3(1.0f), 1.0f, "leaving");
    // Parked far above with gravity off, so it touches neither the floor nor the zone until it is
    // moved down.
    RigidBody& arriving = scene.addBox({0.0f, 500.0f, 0.0f}, glm::vec3(1.0f), 1.0f, "arriving");
    arriving.setUseGravity(false);
    scene.run(1.0f);

    // Gravity and velocity are cleared so that the box stays where it is put, clear of both the
    // floor and the zone.
    leaving.setUseGravity(false);
    leaving.setVelocity(glm::vec3(0.0f));
    leaving.setPosition({3.0f, 100.0f, 0.0f});
    arriving.setUseGravity(true);
    arriving.setPosition({0.0f, 0.5f, 0.0f});
    // This one step has to show all three changes at once: one box gone, one newly there and one
    // that stayed. More steps would spread the events and hide their order.
    scene.step();

    // Only the events of the last step are compared; those from settling would bury them. Exits
    // come first, then enters, then stays, and within each of these groups the contact precedes
    // the trigger.
    const auto now = events.at(scene.stepCount());
    const std::vector<std::pair<Kind, std::string>> expected = {
        {Kind::ContactExit, "leaving"},  {Kind::TriggerExit, "leaving"},   {Kind::ContactEnter, "arriving"},
        {Kind::TriggerEnter, "arriving"}, {Kind::ContactStay, "staying"}, {Kind::TriggerStay, "staying"},
    };
    ASSERT_EQ(now.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(now[i].kind, expected[i].first) << i;
        EXPECT_EQ(now[i].other, expected[i].second) << i;
    }
}

TEST(TriggerEvents, ABodyPassingThroughReportsEnterStayEveryStepExitToEveryoneConcerned) {
    struct Case {
        const char* what;
        bool colliderOnChild;
    };
    for (const Case c : {Case{"collider on the body's object", false}, Case{"collider on a child", true}}) {
        PhysicsSettings settings;
        // Without gravity the runner keeps its height and its speed, so the time it spends in the
        // gate follows from the geometry alone.
        settings.gravity = glm::vec3(0.0f);
        PhysicsScene scene(settings);
        BoxCollider& gate = scene.addTrigger({0.0f, 0.0f, 0.0f}, {2.0f, 4.0f, 4.0f}, "gate");
        auto& gateEvents = gate.gameObject().addComponent<EventRecorder>();
        GameObject& root = scene.world.createObject("runner");
        root.transform().setPosition({-5.0f, 0.0f, 0.0f});
        GameObject& shape = c.colliderOnChild ? scene.world.createObject("runner shape", &root) : root;
        shape.addComponent<SphereCollider>().radius = 0.5f;
        auto& body = root.addComponent<RigidBody>();
        auto& rootEvents = root.addComponent<EventRecorder>();
        EventRecorder* shapeEvents = c.colliderOnChild ? &shape.addComponent<EventRecorder>() : nullptr;
        scene.step();
        body.setVelocity({5.0f, 0.0f, 0.0f});
        // At 5 m/s two seconds cover 10 m, from x = -5 to x = 5, so the sphere passes right
        // through and the exit falls within the run.
        scene.run(2.0f);

        expectEnterStaysExit(gateEvents, Kind::TriggerEnter, Kind::TriggerStay, Kind::TriggerExit, "gate");
        expectEnterStaysExit(rootEvents, Kind::TriggerEnter, Kind::TriggerStay, Kind::TriggerExit, c.what);
        if (shapeEvents != nullptr) {
            expectEnterStaysExit(*shapeEvents, Kind::TriggerEnter, Kind::TriggerStay, Kind::TriggerExit, "child");
        }
        EXPECT_EQ(rootEvents.of(Kind::TriggerEnter).front().other, "gate");
        // The gate is told the object that holds the collider, so in the child layout the name is
        // "runner shape" and not "runner".
        EXPECT_EQ(gateEvents.of(Kind::TriggerEnter).front().other, shape.name());
        // Overlapping while the centre is within 1.5 m of the gate's: 3 m at 5 m/s, 30 steps.
        const auto inside = rootEvents.of(Kind::TriggerExit).front().step - rootEvents.of(Kind::TriggerEnter).front().step;
        // The 1.5 m is half the gate's width, 1 m, plus the radius of 0.5 m. One step of tolerance
        // covers where the crossings fall between two steps.
        EXPECT_NEAR(static_cast<double>(inside), 30.0, 1.0) << c.what;
        EXPECT_NEAR(body.velocity().x, 5.0f, 1e-5f) << "a trigger pushes nothing";
        EXPECT_TRUE(rootEvents.of(Kind::ContactEnter).empty());
    }
}

TEST(TriggerEvents, InsideTwoTriggersBothEnterAndADisabledTriggerSaysNothing) {
    PhysicsSettings settings;
    settings.gravity = glm::vec3(0.0f);
    PhysicsScene scene(settings);
    scene.addTrigger({0.0f, 0.0f, 0.0f}, {4.0f, 4.0f, 4.0f}, "outer");
    scene.addTrigger({0.5f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, "inner");
    BoxCollider& off = scene.addTrigger({0.0f, 0.0f, 0.0f}, {3.0f, 3.0f, 3.0f}, "off");
    // Switched off before the first step, so this trigger has taken part in no pair when the
    // checks below run.
    off.setEnabled(false);
    auto& offEvents = off.gameObject().addComponent<EventRecorder>();
    RigidBody& body = scene.addSphere({0.0f, 0.0f, 0.0f}, 0.5f);
    auto& events = body.gameObject().addComponent<EventRecorder>();
    scene.step(5);

    const auto enters = events.of(Kind::TriggerEnter);
    ASSERT_EQ(enters.size(), 2u);
    // Both enters come in the same step, but their order among themselves is not part of the
    // contract, so the names are sorted before they are compared.
    EXPECT_EQ(enters[0].step, enters[1].step);
    std::vector<std::string> names = {enters[0].other, enters[1].other};
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"inner", "outer"}));
    for (const auto& e : events.events) EXPECT_NE(e.other, "off");
    EXPECT_TRUE(offEvents.events.empty());

    // Enabled, it joins at the next step; disabled again, the pair ends with an exit.
    off.setEnabled(true);
    scene.step(2);
    EXPECT_EQ(count(offEvents, Kind::TriggerEnter), 1);
    off.setEnabled(false);
    scene.step(2);
    // The body never moved out of the other two triggers, so the only exit it hears is from the
    // one that was switched off.
    EXPECT_EQ(count(events, Kind::TriggerExit), 1);
    EXPECT_EQ(events.of(Kind::TriggerExit).front().other, "off");
}

TEST(TriggerEvents, ATriggerRidingABodyMeetsStaticCollidersAndCarriesNothing) {
    PhysicsScene scene;
    scene.addFloor();
    GameObject& root = scene.world.createObject("rover");
    root.transform().setPosition({0.0f, 2.0f, 0.0f});
    root.addComponent<BoxCollider>().size = {1.0f, 0.5f, 1.0f};
    GameObject& sensor = scene.world.createObject("sensor", &root);
    sensor.transform().setLocalPosition({0.0f, -0.5f, 0.0f});
    // The sensor has no body of its own and rides on the rover's. Its lowest point is 0.5 + 0.4 =
    // 0.9 m below the body's centre, against 0.25 m for the box.
    auto& feeler = sensor.addComponent<SphereCollider>();
    feeler.radius = 0.4f;
    feeler.isTrigger = true;
    auto& body = root.addComponent<RigidBody>();
    auto& events = root.addComponent<EventRecorder>();
    scene.run(2.0f);
    ASSERT_EQ(count(events, Kind::TriggerEnter), 1);
    EXPECT_EQ(events.of(Kind::TriggerEnter).front().other, "floor");
    EXPECT_EQ(count(events, Kind::ContactEnter), 1) << "the box part lands";
    // If the trigger carried any load the body would come to rest near y = 0.9; at 0.25 the box
    // alone holds it.
    EXPECT_NEAR(body.position().y, 0.25f, 0.01f) << "resting on its box, the sensor sunk into the floor";
    // The sensor reaches the floor when the body is at y = 0.9 and the box only at y = 0.25, so
    // 0.65 m of fall lies between the two enters.
    EXPECT_LT(events.of(Kind::TriggerEnter).front().step, events.of(Kind::ContactEnter).front().step)
        << "the sensor hangs lower, it touches first";
}

TEST(Materials, BounceTakesTheLargerRestitution) {
    struct Case {
        float ball;
        float floor;
        float lowest;   // returned height over drop height
        float highest;
    };
    // The returned height over the drop height is the square of the restitution. The mixed pairs,
    // 1 on 0 and 0 on 1, must bounce as fully as 1 on 1, which an average or a product would not
    // give.
    const Case cases[] = {
        {1.0f, 1.0f, 0.90f, 1.05f},
        {1.0f, 0.0f, 0.90f, 1.05f},
        {0.0f, 1.0f, 0.90f, 1.05f},
        {0.5f, 0.0f, 0.20f, 0.30f},  // e² = 0.25
        {0.0f, 0.0f, 0.00f, 0.02f},
    };
    for (const Case& c : cases) {
        PhysicsScene scene;
        BoxCollider& floor = scene.addFloor();
        floor.material.bounciness = c.floor;
        const float drop = 2.0f;
        // The centre starts one radius above the drop height, so the ball's lowest point falls
        // exactly 2 m. The same radius is taken off again when the peak is measured.
        RigidBody& ball = scene.addSphere({0.0f, drop + 0.25f, 0.0f}, 0.25f);
        ball.getComponent<SphereCollider>()->material.bounciness = c.ball;
        ball.setAngularDrag(0.0f);
        bool bounced = false;
        float peak = 0.0f;
        // The fall from 2 m takes about 0.64 s and a full rebound as long again, so the top of the
        // first bounce lies within these 100 steps of 0.02 s.
        for (int i = 0; i < 100; ++i) {
            const float vy = ball.velocity().y;
            scene.step();
            // The bounce is the step in which the vertical velocity stops being downward. Heights
            // count only from then on; otherwise the starting height would be taken as the peak.
            if (vy < 0.0f && ball.velocity().y >= 0.0f) bounced = true;
            if (bounced) peak = std::max(peak, ball.position().y - 0.25f);
        }
        EXPECT_TRUE(bounced);
        EXPECT_GE(peak / drop, c.lowest) << c.ball << " on " << c.floor;
        EXPECT_LE(peak / drop, c.highest) << c.ball << " on " << c.floor;
    }
}

TEST(Materials, EachColliderOfABodyKeepsItsOwnMaterial) {
    // A dead box on the body's own object, and below it on a child a ball that bounces: the
    // ball's restitution decides, not the body's first collider's.
    PhysicsScene scene;
    scene.addFloor();
    GameObject& root = scene.world.createObject("pogo");
    root.transform().setPosition({0.0f, 2.25f, 0.0f});
    auto& head = root.addComponent<BoxCollider>();
    head.size = glm::vec3(0.2f);
    // The box sits a metre above the foot, so only the ball meets the floor. It is also the body's
    // first collider, the one whose material must not be used for the ball.
    head.center = {0.0f, 1.0f, 0.0f};
    GameObject& foot = scene.world.createObject("foot", &root);
    auto& ball = foot.addComponent<SphereCollider>();
    ball.radius = 0.25f;
    ball.material.bounciness = 1.0f;
    auto& body = root.addComponent<RigidBody>();
    // With its rotation frozen the body stays upright, so the ball remains the part that lands.
    body.setFrozenRotation({true, true, true});
    bool bounced = false;
    float peak = 0.0f;
    for (int i = 0; i < 100; ++i) {
        const float vy = body.velocity().y;
        scene.step();
        if (vy < 0.0f && body.velocity().y >= 0.0f) bounced = true;
        if (bounced) peak = std::max(peak, body.position().y - 0.25f);
    }
    // The ball's lowest point starts at 2.25 - 0.25 = 2 m, so this asks for at least 90 % of the
    // drop height back.
    EXPECT_GE(peak / 2.0f, 0.9f);
}

TEST(Materials, SlidingStopsAfterVSquaredOverTwoMuG) {
    struct Case {
        float box;
        float floor;
    };
    // The products are 0.36, 0.5 and 0.8. The first pair tells the product from a minimum or an
    // average, both of which would give 0.6.
    const Case cases[] = {{0.6f, 0.6f}, {1.0f, 0.5f}, {0.8f, 1.0f}};
    for (const Case& c : cases) {
        PhysicsScene scene;
        BoxCollider& floor = scene.addFloor();
        floor.material.friction = c.floor;
        RigidBody& box = scene.addBox({0.0f, 0.25f, 0.0f}, {1.0f, 0.5f, 1.0f});
        box.getComponent<BoxCollider>()->material.friction = c.box;
        // The box settles first, so the slide starts with the contact already carrying its weight.
        scene.run(0.5f);
        const float speed = 4.0f;
        box.setVelocity({speed, 0.0f, 0.0f});
        scene.run(3.0f);
        const float mu = c.box * c.floor;
        // For 0.6 on 0.6 with g near 9.81 this is 16 / (2 * 0.36 * 9.81), about 2.27 m. That slide
        // lasts about 1.1 s, so three seconds are enough for each pair to come to rest.
        const float expected = speed * speed / (2.0f * mu * kG);
        EXPECT_NEAR(box.position().x, expected, 0.05f * expected) << "friction " << c.box << " on " << c.floor;
        EXPECT_LT(glm::length(box.velocity()), 1e-3f);
    }
}

// Pairs that no component hears are not tracked, so who hears is decided by the component's
// class: any override of a contact or trigger hook, also one inherited from a class between.
struct Silent : Component {
    void onFixedUpdate() override {}
};
struct HearsOneContactHook : Component {
    void onContactExit(const Contact&) override {}
};
struct HearsOneTriggerHook : Component {
    void onTriggerStay(Collider&) override {}
};
// Overrides no event hook itself, so a check that looked only at the class's own members would
// miss the one it inherits.
struct InheritsAHook : HearsOneContactHook {
    void onUpdate() override {}
};

TEST(ContactEvents, AComponentHearsWhenItsClassOrABaseOverridesAContactOrTriggerHook) {
    struct Case {
        const char* why;
        bool hears;
        bool expected;
    };
    // The question is put to the type alone; no component is created. One hook of either kind is
    // enough, and the exit and the stay are used so that a check of the enter hooks alone would
    // fail.
    const Case cases[] = {
        {"overrides only other hooks", overridesPhysicsEvents<Silent>(), false},
        {"a base Component hears nothing", overridesPhysicsEvents<Component>(), false},
        {"one contact hook, the exit", overridesPhysicsEvents<HearsOneContactHook>(), true},
        {"one trigger hook, the stay", overridesPhysicsEvents<HearsOneTriggerHook>(), true},
        {"the override is in a base class", overridesPhysicsEvents<InheritsAHook>(), true},
        {"every hook", overridesPhysicsEvents<EventRecorder>(), true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.hears, c.expected) << c.why;
}

TEST(ContactEvents, AListenerAddedToAPairAlreadyTouchingHearsEnterFirstThenStays) {
    struct Case {
        const char* what;
        bool trigger;
    };
    for (const Case c : {Case{"a box resting on the floor", false}, Case{"a box inside a trigger", true}}) {
        PhysicsScene scene;
        scene.addFloor();
        // The box rests on the floor in the trigger case too, so contact events arrive there as
        // well; the checks count only the kinds chosen below.
        if (c.trigger) scene.addTrigger({0.0f, 0.5f, 0.0f}, glm::vec3(3.0f));
        RigidBody& box = scene.addBox({0.0f, 0.5f, 0.0f});
        scene.run(1.0f);  // touching all along, heard by no one

        auto& events = box.gameObject().addComponent<EventRecorder>();
        const Kind enter = c.trigger ? Kind::TriggerEnter : Kind::ContactEnter;
        const Kind stay = c.trigger ? Kind::TriggerStay : Kind::ContactStay;
        const std::int64_t added = scene.stepCount();
        scene.step(3);
        ASSERT_EQ(count(events, enter), 1) << c.what;
        // The pair is old but the listener is new, so its first event is an enter. Of the three
        // steps the first brings the enter and the other two bring the stays.
        EXPECT_EQ(events.of(enter).front().step, added + 1) << c.what << ": on the first step it listens";
        const auto stays = events.of(stay);
        ASSERT_EQ(stays.size(), 2u) << c.what;
        EXPECT_EQ(stays.front().step, added + 2) << c.what;
        if (!c.trigger) {
            // The late enter still describes the contact as it is now, points included.
            EXPECT_GE(events.of(enter).front().contact.pointCount, 1) << c.what;
        }
    }
}

TEST(DebugLines, ContactNormalsWhenAskedAndNothingOtherwise) {
    for (const bool collect : {true, false}) {
        PhysicsSettings settings;
        settings.collectDebugLines = collect;
        PhysicsScene scene(settings);
        scene.addFloor();
        scene.addBox({0.0f, 0.5f, 0.0f});
        scene.step(5);
        // Added after the step, because each step clears the lines. With collection switched off
        // the call must leave nothing behind.
        scene.physics.addDebugLine({0, 0, 0}, {1, 0, 0}, {1, 1, 1});
        if (!collect) {
            EXPECT_TRUE(scene.physics.debugLines().empty());
            continue;
        }
        const std::size_t withOurs = scene.physics.debugLines().size();
        scene.step();
        const auto& lines = scene.physics.debugLines();
        // The hand-made line is gone while the contact normals are drawn anew: with four contact
        // points, for example, five lines before the step and four after it.
        EXPECT_EQ(lines.size(), withOurs - 1) << "cleared each step, so no line piles up";
        ASSERT_FALSE(lines.empty());
        for (const DebugLine& line : lines) {
            EXPECT_NEAR(line.from.y, 0.0f, 0.01f) << "on the floor under the box";
            EXPECT_GT(line.to.y - line.from.y, 0.0f) << "along the normal, up";
            EXPECT_LE(std::abs(line.from.x), 0.5f + 0.01f);
        }
    }
}

TEST(ContactEvents, ADestroyedBodyLeavesWithoutEventsAndNothingDangles) {
    PhysicsScene scene;
    BoxCollider& floor = scene.addFloor();
    auto& events = floor.gameObject().addComponent<EventRecorder>();
    RigidBody& doomed = scene.addBox({0.0f, 0.5f, 0.0f}, glm::vec3(1.0f), 1.0f, "doomed");
    scene.addBox({3.0f, 0.5f, 0.0f}, glm::vec3(1.0f), 1.0f, "survivor");
    scene.run(0.5f);
    scene.world.destroy(ObjectHandle(doomed.gameObject()));
    // The reference to the destroyed body must not be used from here on. The count marks where the
    // events of the following steps begin.
    const std::size_t before = events.events.size();
    scene.run(0.5f);
    // An exit for the destroyed box would carry its name, so this loop also shows that no such
    // event comes in the later steps.
    for (std::size_t i = before; i < events.events.size(); ++i) EXPECT_EQ(events.events[i].other, "survivor");
    // Half a second is 25 steps of 0.02 s, and the one remaining pair gives a single stay on each
    // of them.
    EXPECT_EQ(events.events.size() - before, 25u) << "one stay a step from the survivor";
    // The ray goes straight down through the place where the destroyed box stood; a collider left
    // behind would be hit before the floor.
    const auto hit = scene.physics.raycast({0.0f, 5.0f, 0.0f}, {0, -1, 0}, 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider.get(), &floor) << "only the floor is left there";
}

}  // namespace
}  // namespace engine::test
