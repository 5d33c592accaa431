// The world: every live object and component, the clocks, the scheduler, the random generator,
// the registered scenes and templates, and the frame (runFrame, in frame.cpp).
//
// One world is current at a time (the newest constructed, or the one made current); weak
// handles resolve in it. Objects are owned here and handed out as references for immediate
// use and as handles for keeping. Destruction and scene loads asked for by a callback or a
// routine happen at the end of the frame; asked for by code outside any callback (the app, a
// test) they happen at once.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/random.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"

namespace engine {

// An engine layer that takes part in the frame (physics, input, rendering, web requests).
class WorldSystem {
public:
    WorldSystem() = default;
    WorldSystem(const WorldSystem&) = delete;
    WorldSystem& operator=(const WorldSystem&) = delete;
    // Leaves every world it was added to, so a system may go before its world.
    virtual ~WorldSystem();
    virtual void beginFrame(World&) {}            // before any callback: input, network polls
    virtual void fixedStep(World&, float) {}      // after the components' fixed step
    virtual void render(World&) {}                // after the late callbacks
    virtual void objectDestroyed(GameObject&) {}  // just before an object is freed
    virtual void worldDestroyed() {}              // the world is gone: forget it
    // True while an exchange with the outside is in flight whose time limits run on the wall
    // clock (a web request): headless frames are then paced to real time (HeadlessPacer).
    virtual bool waitingOnRealTime() const { return false; }

private:
    friend class World;
    std::vector<World*> worlds_;  // the worlds this system is added to
};

using SceneBuilder = std::function<void(World&)>;
using TemplateBuilder = std::function<GameObject&(World&)>;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* current();
    void makeCurrent();

    // Objects.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // The first active object with this name or tag (creation order), or an empty handle.
    ObjectHandle find(std::string_view name) const;
    ObjectHandle findWithTag(std::string_view tag) const;
    std::vector<ObjectHandle> findAllWithTag(std::string_view tag) const;
    // The first enabled component of type T on an active object.
    template <typename T> T* findComponent() const {
        for (const auto& slot : objectSlots_) {
            if (slot.object != nullptr && findable(*slot.object)) {
                for (const auto& component : slot.object->components()) {
                    if (auto* found = dynamic_cast<T*>(component.get()); found != nullptr && found->enabled()) {
                        return found;
                    }
                }
            }
        }
        return nullptr;
    }
    template <typename T> std::vector<T*> findComponents() const {
        std::vector<T*> found;
        for (const auto& slot : objectSlots_) {
            if (slot.object != nullptr && findable(*slot.object)) {
                for (T* match : slot.object->getComponents<T>()) found.push_back(match);
            }
        }
        return found;
    }
    std::size_t objectCount() const { return liveObjects_; }
    // Objects made since the world began, destroyed ones included: it changes whenever an
    // object is made, so a component can tell cheaply that it has new objects to look at.
    std::uint64_t objectsMade() const { return objectsMade_; }
    std::vector<GameObject*> rootObjects() const;

    // Destroys the object and its descendants (deferred, see above), optionally after a delay
    // in game seconds. An empty handle is ignored.
    void destroy(ObjectHandle object, float delay = 0.0f);
    void destroy(Component& component);
    // The object (moved to the root when it has a parent) survives scene loads.
    void keepAcrossScenes(GameObject& object);

    // Scenes.
    void registerScene(int buildIndex, std::string name, SceneBuilder builder);
    bool hasScene(int buildIndex) const { return scenes_.count(buildIndex) != 0; }
    // The registered builder (nullptr for an unknown number), to lay the same scene out in
    // another world (a preview) without loading it here.
    const SceneBuilder* sceneBuilder(int buildIndex) const {
        const auto at = scenes_.find(buildIndex);
        return at == scenes_.end() ? nullptr : &at->second.builder;
    }
    void loadScene(int buildIndex);
    int activeScene() const { return activeScene_; }
    const std::string& activeSceneName() const { return activeSceneName_; }
    // Listeners hear (build index) after the new scene's objects are created, before their
    // first frame. A listener with an owner goes when its owner does.
    std::uint64_t addSceneLoadedListener(std::function<void(int)> listener, Handle<Component> owner = {});
    void removeSceneLoadedListener(std::uint64_t id);

    // Templates by resource path.
    void registerTemplate(std::string path, TemplateBuilder builder);
    bool hasTemplate(std::string_view path) const;
    ObjectHandle instantiate(std::string_view path, const glm::vec3& position = glm::vec3(0.0f),
                             const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    // While a build scope is open, onCreate and onEnable of new components wait for its end,
    // so that a component's onCreate sees the whole template or scene laid out.
    class BuildScope {
    public:
        explicit BuildScope(World& world);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        World& world_;
    };

    // The frame. `unscaledDelta` is the real time the frame stands for: the fixed frame time
    // headless, the measured time windowed.
    void runFrame(double unscaledDelta);
    bool inFrame() const { return inFrame_; }
    // Game time carried toward the next fixed step; a recorded run starts again from it.
    double fixedStepRemainder() const { return fixedAccumulator_; }
    void setFixedStepRemainder(double seconds) { fixedAccumulator_ = seconds; }

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    Random& random() { return random_; }

    void addSystem(WorldSystem* system);  // not owned; it leaves the world when it is destroyed
    void removeSystem(WorldSystem* system);
    // Some system waits on the wall clock (WorldSystem::waitingOnRealTime).
    bool waitingOnRealTime() const {
        for (const WorldSystem* system : systems_) {
            if (system->waitingOnRealTime()) return true;
        }
        return false;
    }
    template <typename T> T* findSystem() const {
        for (WorldSystem* system : systems_) {
            if (auto* match = dynamic_cast<T*>(system)) return match;
        }
        return nullptr;
    }

    // Guarded call of one hook: a failure is logged as
    // "<Type>.<hook> failed: <what>" and swallowed.
    template <typename Call>
    bool guard(const Component* component, const char* hook, Call&& call) {
        enterCallback();
        bool succeeded = false;
        try {
            call();
            succeeded = true;
        } catch (const std::exception& failure) {
            reportFailure(component, hook, failure.what());
        } catch (...) {
            reportFailure(component, hook, "unknown failure");
        }
        leaveCallback();
        return succeeded;
    }
    // Around every callback and routine step. Destruction asked for inside one waits for the
    // end of the frame (the next one, outside a frame), so no component is freed while code of
    // it may be on the stack; a scene load asked for outside a frame happens when the
    // outermost callback returns.
    void enterCallback() { ++callbackDepth_; }
    void leaveCallback() {
        if (--callbackDepth_ == 0 && !inFrame_ && hasDeferredWork()) settleDeferredWork();
    }
    void reportFailure(const Component* component, const char* hook, const char* what);

    // Handle resolution (used by the handles).
    GameObject* objectAt(std::uint32_t index, std::uint64_t serial) const {
        return index < objectSlots_.size() && objectSlots_[index].serial == serial
                   ? objectSlots_[index].object.get()
                   : nullptr;
    }
    Component* componentAt(std::uint32_t index, std::uint64_t serial) const {
        return index < componentSlots_.size() && componentSlots_[index].serial == serial
                   ? componentSlots_[index].component
                   : nullptr;
    }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    // What the find functions see: active in the hierarchy, and neither the object nor an
    // ancestor waiting to be destroyed (its descendants go with it).
    static bool findable(const GameObject& object) {
        if (!object.activeInHierarchy()) return false;
        for (const Transform* at = &object.transform(); at != nullptr; at = at->parent()) {
            if (at->gameObject().destroyRequested()) return false;
        }
        return true;
    }

    struct ObjectSlot {
        std::uint64_t serial = 0;
        std::unique_ptr<GameObject> object;
    };
    struct ComponentSlot {
        std::uint64_t serial = 0;
        Component* component = nullptr;
    };
    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    struct SceneListener {
        std::uint64_t id;
        std::function<void(int)> call;
        Handle<Component> owner;
        bool hasOwner;
    };
    struct TimedDestroy {
        ObjectHandle object;
        double due;
    };

    // Lifecycle plumbing.
    void registerComponent(Component& component);
    void componentAttached(Component& component);
    void createAndEnable(Component& component);
    void activationChanged(GameObject& object);  // recompute the subtree and notify
    void setEnabled(Component& component, bool enabled);
    void callEnable(Component& component);
    void callDisable(Component& component);
    void runPendingStarts();
    void destroyNow(GameObject& object);
    void destroyComponentNow(Component& component);
    void processDestroys();
    void processTimedDestroys();
    bool shouldDefer() const { return inFrame_ || callbackDepth_ > 0 || destroyDepth_ > 0; }
    bool hasDeferredWork() const { return requestedScene_ >= 0; }
    void settleDeferredWork();
    void performSceneLoad(int buildIndex);
    void compactComponentList();
    void callRunning(FrameHook hookBit, const char* hook, void (Component::*callback)());

    std::vector<ObjectSlot> objectSlots_;
    std::vector<std::uint32_t> freeObjectSlots_;
    std::vector<ComponentSlot> componentSlots_;
    std::vector<std::uint32_t> freeComponentSlots_;
    std::vector<Component*> components_;  // those with a frame hook, in creation order; nullptr once destroyed
    std::vector<Handle<Component>> pendingStarts_;
    bool startsMayBeDue_ = false;  // something happened that may let a waiting component start
    std::vector<Handle<Component>> pendingCreates_;  // waiting for the build scope to end
    std::vector<ObjectHandle> pendingDestroys_;
    std::vector<Handle<Component>> pendingComponentDestroys_;
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<SceneListener> sceneListeners_;
    std::map<int, SceneEntry> scenes_;
    std::map<std::string, TemplateBuilder, std::less<>> templates_;
    std::vector<WorldSystem*> systems_;
    std::size_t liveObjects_ = 0;
    std::uint64_t objectsMade_ = 0;
    int buildDepth_ = 0;
    int destroyDepth_ = 0;
    int callbackDepth_ = 0;  // inside destruction, further destroys are deferred
    bool inFrame_ = false;
    bool componentListDirty_ = false;
    int activeScene_ = -1;
    std::string activeSceneName_;
    int requestedScene_ = -1;
    std::uint64_t nextListenerId_ = 1;
    double fixedAccumulator_ = 0.0;
    Time time_;
    Random random_;
    Scheduler scheduler_;
};

// The current world's random generator (one for the whole game).
Random& gameRandom();

}  // namespace engine
