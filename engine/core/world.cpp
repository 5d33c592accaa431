// The world: object and component slots, the lifecycle, destruction, scenes and templates.
// The frame itself is in frame.cpp.
#include "engine/core/world.h"

#include <algorithm>
#include <cxxabi.h>

#include "engine/core/log.h"

namespace engine {

namespace {
// The world that weak handles and gameRandom() use. The World constructor and makeCurrent() set
// it, and it is null before the first world and after the current one is destroyed.
World* gCurrentWorld = nullptr;
// Serials are unique for the whole process, so no handle can reach a later object.
std::uint64_t gNextSerial = 1;

// Turns a compiler type name into a readable one, and falls back to the raw name when demangling
// fails, so callers always get some text.
std::string demangle(const char* mangled) {
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && readable != nullptr ? readable : mangled;
    // __cxa_demangle allocates its result with malloc, so it is released with free, after the text
    // has been copied. Freeing null on the failure path does nothing.
    std::free(readable);
    return name;
}
}  // namespace

namespace detail {
// Handles hold an index and a serial, not a world. A handle made in another world resolves to null
// here, because serials are never shared between worlds and the slot's serial cannot match.
GameObject* resolveObject(std::uint32_t index, std::uint64_t serial) {
    return gCurrentWorld == nullptr ? nullptr : gCurrentWorld->objectAt(index, serial);
}
Component* resolveComponent(std::uint32_t index, std::uint64_t serial) {
    return gCurrentWorld == nullptr ? nullptr : gCurrentWorld->componentAt(index, serial);
}
void throwEmptyHandle(const std::type_info& type) {
    throw EmptyHandle("empty handle to " + demangle(type.name()) + " used");
}
void throwEmptyObjectHandle() { throw EmptyHandle("empty handle to engine::GameObject used"); }
}  // namespace detail

ObjectHandle::ObjectHandle(const GameObject* object) {
    if (object != nullptr) {
        index_ = object->slotIndex();
        serial_ = object->serial();
    }
}

// The newest world becomes current, displacing any earlier one without remembering it.
World::World() : scheduler_(*this) { gCurrentWorld = this; }

// Roots go first, while the systems are still registered, so each system's objectDestroyed still
// hears of the objects freed here. Only then are the systems told that the world itself is gone.
World::~World() {
    inFrame_ = false;
    for (GameObject* root : rootObjects()) destroyNow(*root);
    scheduler_.sweep();
    // The list is copied and emptied before the calls, so a system that calls removeSystem from
    // worldDestroyed finds nothing to erase and does not disturb the loop.
    const std::vector<WorldSystem*> systems = systems_;
    systems_.clear();
    for (WorldSystem* system : systems) {
        std::erase(system->worlds_, this);
        system->worldDestroyed();
    }
    // Only the current world clears the pointer. Destroying an older world leaves the newer one
    // current, and destroying the current one does not bring an older one back.
    if (gCurrentWorld == this) gCurrentWorld = nullptr;
}

World* World::current() { return gCurrentWorld; }
void World::makeCurrent() { gCurrentWorld = this; }

Random& gameRandom() {
    if (gCurrentWorld == nullptr) throw std::logic_error("no world: the game's random generator lives in it");
    return gCurrentWorld->random();
}

// ---- objects -------------------------------------------------------------------------------

GameObject& World::createObject(std::string name, GameObject* parent) {
    std::uint32_t index;
    // Freed slots are reused last in, first out: after slots 3 and then 7 are freed, the next
    // object takes 7 and the one after it 3. The vector grows only when no slot is free.
    if (!freeObjectSlots_.empty()) {
        index = freeObjectSlots_.back();
        freeObjectSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(objectSlots_.size());
        objectSlots_.emplace_back();
    }
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    object->slotIndex_ = index;
    // A fresh serial, even in a reused slot, is what makes old handles to that slot fail to
    // resolve. Numbering starts at 1, so 0 can mark a freed slot.
    object->serial_ = gNextSerial++;
    GameObject& created = *object;
    objectSlots_[index].serial = created.serial_;
    objectSlots_[index].object = std::move(object);
    ++liveObjects_;
    ++objectsMade_;
    // Parenting comes last, once the object is in its slot and resolves through a handle.
    if (parent != nullptr) created.transform().setParent(&parent->transform(), false);
    return created;
}

// A linear scan of the slots, with an exact name match and the first hit winning. It visits every
// slot when nothing matches, so code that needs the object often should keep the handle.
ObjectHandle World::find(std::string_view name) const {
    for (const auto& slot : objectSlots_) {
        const GameObject* object = slot.object.get();
        if (object != nullptr && object->name() == name && findable(*object)) {
            return ObjectHandle(object);
        }
    }
    return {};
}

ObjectHandle World::findWithTag(std::string_view tag) const {
    for (const auto& slot : objectSlots_) {
        const GameObject* object = slot.object.get();
        if (object != nullptr && object->tag() == tag && findable(*object)) {
            return ObjectHandle(object);
        }
    }
    return {};
}

std::vector<ObjectHandle> World::findAllWithTag(std::string_view tag) const {
    std::vector<ObjectHandle> found;
    for (const auto& slot : objectSlots_) {
        const GameObject* object = slot.object.get();
        if (object != nullptr && object->tag() == tag && findable(*object)) {
            found.emplace_back(object);
        }
    }
    return found;
}

// Builds a fresh list of raw pointers, so callers may destroy objects while walking it. A pointer
// in it is good only until its object is freed.
std::vector<GameObject*> World::rootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& slot : objectSlots_) {
        if (slot.object != nullptr && slot.object->transform().parent() == nullptr) roots.push_back(slot.object.get());
    }
    return roots;
}

void World::keepAcrossScenes(GameObject& object) {
    // Scene loading looks at the flag on roots only, so a child has to leave its parent or it
    // would go with the parent's subtree.
    if (object.transform().parent() != nullptr) object.transform().setParent(nullptr, true);
    object.keepAcrossScenes_ = true;
}

// ---- components and the lifecycle ------------------------------------------------------------

void World::registerComponent(Component& component) {
    std::uint32_t index;
    if (!freeComponentSlots_.empty()) {
        index = freeComponentSlots_.back();
        freeComponentSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(componentSlots_.size());
        componentSlots_.emplace_back();
    }
    component.slotIndex_ = index;
    component.serial_ = gNextSerial++;
    // The slot holds a plain pointer. The component is owned by its object, so the slot has to be
    // cleared before the component is freed.
    componentSlots_[index] = {component.serial_, &component};
    // Only components with a frame hook join components_. listIndex_ remembers the position so
    // that destruction can blank the entry without a search.
    if (component.frameHooks_ != 0) {
        component.listIndex_ = components_.size();
        components_.push_back(&component);
    }
    pendingStarts_.emplace_back(&component);
    startsMayBeDue_ = true;
}

// Decides when onCreate runs: at the end of the build scope if one is open, at once on an active
// object, and otherwise not until activationChanged finds the object active.
void World::componentAttached(Component& component) {
    if (buildDepth_ > 0) {
        pendingCreates_.emplace_back(&component);
    } else if (component.object_->activeInHierarchy_) {
        createAndEnable(component);
    }
}

void World::createAndEnable(Component& component) {
    if (!component.created_) {
        // Set before the hook runs, so onCreate is called once even if it throws or causes this
        // method to be entered again.
        component.created_ = true;
        startsMayBeDue_ = true;
        guard(&component, "onCreate", [&] { component.onCreate(); });
    }
    // Everything is checked again because onCreate may have disabled the component, deactivated
    // its object or asked for destruction. enableNotified_ also catches an onCreate that switched
    // the component off and on, where setEnabled has already called onEnable.
    if (component.enabled_ && component.object_->activeInHierarchy_ && !component.enableNotified_ &&
        !component.destroyRequested_) {
        callEnable(component);
    }
}

void World::callEnable(Component& component) {
    component.enableNotified_ = true;
    guard(&component, "onEnable", [&] { component.onEnable(); });
}

void World::callDisable(Component& component) {
    // enableNotified_ pairs the two hooks: onDisable runs only after an onEnable, and once for it.
    // Destroying a component that is already disabled therefore calls no second onDisable.
    if (!component.enableNotified_) return;
    component.enableNotified_ = false;
    guard(&component, "onDisable", [&] { component.onDisable(); });
}

void World::setEnabled(Component& component, bool enabled) {
    if (component.enabled_ == enabled) return;
    component.enabled_ = enabled;
    if (enabled) startsMayBeDue_ = true;
    // Before creation or on an inactive object only the flag changes. createAndEnable reads it
    // later and calls onEnable then if it is still set.
    if (!component.created_ || !component.object_->activeInHierarchy_) return;
    if (enabled) {
        callEnable(component);
    } else {
        callDisable(component);
    }
}

void World::activationChanged(GameObject& object) {
    const Transform* parent = object.transform().parent();
    // An object is active when its own flag is set and its parent is active in the hierarchy. With
    // the parent inactive, setActive(true) on a child changes only the child's flag, and the early
    // return below ends the work.
    const bool active = object.activeSelf_ && (parent == nullptr || parent->gameObject().activeInHierarchy_);
    if (active == object.activeInHierarchy_) return;
    // Stored before the recursion, because each child computes its state from its parent's
    // activeInHierarchy_.
    object.activeInHierarchy_ = active;
    if (active) startsMayBeDue_ = true;
    // Index loops: a hook may add components or children.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        if (component.destroyRequested_) continue;
        if (active) {
            // Inside a build scope, a component not yet created is left alone here, so its
            // onCreate does not run before the layout is complete. One created earlier may be
            // enabled right away.
            if (component.created_ || buildDepth_ == 0) createAndEnable(component);
        } else {
            callDisable(component);
            // A routine ends with its object's activation.
            scheduler_.stopAll(component);
        }
    }
    for (std::size_t i = 0; i < object.transform().childCount(); ++i) {
        activationChanged(object.transform().child(i)->gameObject());
    }
}

void World::runPendingStarts() {
    // A component waiting for its start can only become ready by being made, created, enabled
    // or activated: when none of that happened since the last pass, the pass would find
    // nothing (the disabled and inactive ones would stay waiting), so it is skipped.
    if (!startsMayBeDue_) return;
    // Cleared before the pass, so anything an onStart enables, activates or creates sets it again
    // and the next pass is not skipped.
    startsMayBeDue_ = false;
    // Index loop: an onStart may create components, which join the list.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* component = pendingStarts_[i].get();
        // A null result means the component was destroyed while it waited. The handle is what
        // makes that visible.
        if (component == nullptr || component->started_) continue;
        if (component->created_ && component->enabled_ && component->object_->activeInHierarchy_ &&
            !component->destroyRequested_) {
            // Set before the call, so an onStart that throws is logged once and not retried.
            component->started_ = true;
            guard(component, "onStart", [component] { component->onStart(); });
        }
    }
    // Drops the started and the destroyed. Disabled or inactive components stay in the list for a
    // later pass.
    std::erase_if(pendingStarts_, [](const Handle<Component>& pending) {
        const Component* component = pending.get();
        return component == nullptr || component->started_;
    });
}

World::BuildScope::BuildScope(World& world) : world_(world) { ++world_.buildDepth_; }

World::BuildScope::~BuildScope() {
    // Scopes nest, and only the outermost one releases the waiting components. A template
    // instantiated inside a scene builder thus waits for the whole scene.
    if (--world_.buildDepth_ > 0) return;
    std::vector<Handle<Component>> built;
    // The list is taken out first, because the hooks run below may open build scopes of their own,
    // which then fill and empty a fresh list.
    built.swap(world_.pendingCreates_);
    for (const auto& pending : built) {
        Component* component = pending.get();
        // A component on an inactive object is dropped from the wait without being created.
        // activationChanged creates it when the object is activated later.
        if (component != nullptr && component->object_->activeInHierarchy_) world_.createAndEnable(*component);
    }
}

void World::reportFailure(const Component* component, const char* hook, const char* what) {
    // There is no component when the failing call has no owner, as with a scene listener
    // registered without one.
    if (component != nullptr) {
        logError(component->typeName(), ".", hook, " failed on '", component->gameObject().name(), "': ", what);
    } else {
        logError(hook, " failed: ", what);
    }
}

// ---- destruction -----------------------------------------------------------------------------

namespace {
// Lists an object before its descendants: A with children B and D, where B has child C, gives A,
// B, C, D. destroyNow relies on this order when it walks the list backwards.
void collectSubtree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (Transform* child : object.transform().children()) collectSubtree(child->gameObject(), out);
}
}  // namespace

void World::destroy(ObjectHandle handle, float delay) {
    GameObject* object = handle.get();
    if (object == nullptr) return;
    if (delay > 0.0f) {
        // A delayed object is not marked, so it lives normally until it is due. At time 12.0 with
        // a delay of 2.5 the entry falls due at 14.5. A zero or negative delay takes the path
        // below.
        timedDestroys_.push_back({handle, time_.time + delay});
        return;
    }
    if (shouldDefer()) {
        // Marking the whole subtree also filters duplicates: a second request for the object, or
        // one for a descendant, finds the mark and is not queued.
        if (!object->destroyRequested_) {
            // From now on the subtree gets no callbacks and its routines do not resume.
            std::vector<GameObject*> subtree;
            collectSubtree(*object, subtree);
            for (GameObject* member : subtree) {
                member->destroyRequested_ = true;
                for (auto& component : member->components_) component->destroyRequested_ = true;
            }
            pendingDestroys_.push_back(handle);
        }
        return;
    }
    destroyNow(*object);
}

void World::destroy(Component& component) {
    if (shouldDefer()) {
        // The mark keeps the component from being queued twice, and is also set when its whole
        // object is already waiting to go.
        if (!component.destroyRequested_) {
            component.destroyRequested_ = true;
            pendingComponentDestroys_.emplace_back(&component);
        }
        return;
    }
    destroyComponentNow(component);
}

void World::destroyNow(GameObject& object) {
    // Makes shouldDefer() true for the whole operation. The hooks are covered by guard as well,
    // but a system's objectDestroyed is called without it, and a destroy from there must be queued
    // too.
    ++destroyDepth_;
    if (Transform* parent = object.transform().parent()) {
        auto& siblings = parent->children_;
        // The parent survives, so its child list must lose this transform before the transform is
        // freed.
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object.transform()), siblings.end());
        object.transform().parent_ = nullptr;
    }
    std::vector<GameObject*> subtree;
    collectSubtree(object, subtree);
    // Hooks first, for the whole subtree, while every object of it still resolves.
    for (GameObject* member : subtree) {
        member->destroyRequested_ = true;
        for (std::size_t i = 0; i < member->components_.size(); ++i) {
            Component& component = *member->components_[i];
            component.destroyRequested_ = true;
            // The order for each component is onDisable, then onDestroy, then its routines and
            // pending invokes. onDestroy is skipped for a component that never had its onCreate.
            callDisable(component);
            if (component.created_) guard(&component, "onDestroy", [&] { component.onDestroy(); });
            scheduler_.stopAll(component);
            scheduler_.cancelInvoke(component, {});
        }
        for (WorldSystem* system : systems_) system->objectDestroyed(*member);
    }
    // Then free them, children before their parents.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* member = *it;
        for (auto& component : member->components_) {
            componentSlots_[component->slotIndex_] = {};
            freeComponentSlots_.push_back(component->slotIndex_);
            if (component->frameHooks_ != 0) {
                // Blanked, not erased, so the listIndex_ of later components stays right and a
                // loop over the list does not shift. compactComponentList closes the gaps.
                components_[component->listIndex_] = nullptr;
                componentListDirty_ = true;
            }
        }
        member->components_.clear();
        // The children were freed earlier in this loop, so these pointers already dangle and are
        // dropped before the transform itself goes.
        member->transform().children_.clear();
        // Copied out because the reset below frees the member, and the index is still needed for
        // the free list.
        const std::uint32_t index = member->slotIndex_;
        objectSlots_[index].serial = 0;
        objectSlots_[index].object.reset();
        freeObjectSlots_.push_back(index);
        --liveObjects_;
    }
    --destroyDepth_;
}

// The single-component counterpart of destroyNow, with the same hook order. The object stays, and
// the caller's reference is invalid once this returns.
void World::destroyComponentNow(Component& component) {
    ++destroyDepth_;
    component.destroyRequested_ = true;
    callDisable(component);
    if (component.created_) guard(&component, "onDestroy", [&] { component.onDestroy(); });
    scheduler_.stopAll(component);
    scheduler_.cancelInvoke(component, {});
    // The slot and list entries are cleared while the component still exists, since its indices
    // are read from it. The erase from the owner's list below is what frees it.
    componentSlots_[component.slotIndex_] = {};
    freeComponentSlots_.push_back(component.slotIndex_);
    if (component.frameHooks_ != 0) {
        components_[component.listIndex_] = nullptr;
        componentListDirty_ = true;
    }
    auto& owned = component.object_->components_;
    owned.erase(std::find_if(owned.begin(), owned.end(), [&](const auto& p) { return p.get() == &component; }));
    --destroyDepth_;
}

void World::processDestroys() {
    // Destroy hooks may ask for more destruction; loop until nothing is left.
    while (!pendingDestroys_.empty() || !pendingComponentDestroys_.empty()) {
        std::vector<Handle<Component>> components;
        // Swapping leaves the member list empty for requests made by the hooks, and the outer loop
        // picks those up on its next round.
        components.swap(pendingComponentDestroys_);
        for (const auto& pending : components) {
            // The handle resolves to null when an earlier entry has already taken this one along,
            // so nothing is destroyed twice.
            if (Component* component = pending.get()) destroyComponentNow(*component);
        }
        std::vector<ObjectHandle> objects;
        objects.swap(pendingDestroys_);
        for (const auto& pending : objects) {
            if (GameObject* object = pending.get()) destroyNow(*object);
        }
    }
}

void World::processTimedDestroys() {
    // An index loop with a size check each time, because a destroy that runs at once may call
    // hooks that add timed entries and reallocate the vector.
    for (std::size_t i = 0; i < timedDestroys_.size(); ++i) {
        // The slack lets an entry fire when its due time lies a hair past the current time, as
        // rounding in the time sums can cause.
        if (timedDestroys_[i].due <= time_.time + Time::kDueSlack) {
            ObjectHandle due = timedDestroys_[i].object;
            // Emptying the entry marks it as done for the erase at the end, so the handle is
            // copied out first.
            timedDestroys_[i].object.reset();
            destroy(due);
        }
    }
    std::erase_if(timedDestroys_, [](const TimedDestroy& timed) { return timed.object.empty(); });
}

// Closes the gaps left by destruction, keeping the order and renumbering: a, null, c becomes a, c,
// and c's listIndex_ goes from 2 to 1. Moving entries would upset a loop over components_, so it
// must not run during one.
void World::compactComponentList() {
    if (!componentListDirty_) return;
    std::size_t kept = 0;
    for (Component* component : components_) {
        if (component == nullptr) continue;
        component->listIndex_ = kept;
        components_[kept++] = component;
    }
    components_.resize(kept);
    componentListDirty_ = false;
}

// ---- scenes and templates ----------------------------------------------------------------------

void World::registerScene(int buildIndex, std::string name, SceneBuilder builder) {
    // Registering a number again replaces the earlier scene.
    scenes_[buildIndex] = SceneEntry{std::move(name), std::move(builder)};
}

void World::loadScene(int buildIndex) {
    // Checked up front, so a deferred request is known to name a registered scene by the time
    // performSceneLoad looks it up with at().
    if (!hasScene(buildIndex)) {
        logError("scene ", buildIndex, " is not registered");
        return;
    }
    if (shouldDefer()) {
        // One request is kept. A later loadScene before the load happens replaces the earlier
        // number.
        requestedScene_ = buildIndex;
        return;
    }
    performSceneLoad(buildIndex);
}

void World::settleDeferredWork() {
    if (requestedScene_ >= 0) performSceneLoad(requestedScene_);
}

void World::performSceneLoad(int buildIndex) {
    // Cleared first: outside a frame, leaveCallback starts a load whenever a request is set, so
    // the first destroy hook run below would otherwise start this same load again.
    requestedScene_ = -1;
    // Queued destruction is finished first, so an object marked to survive scene loads still goes
    // if its destruction was already asked for.
    processDestroys();
    for (GameObject* root : rootObjects()) {
        if (!root->keepAcrossScenes_) destroyNow(*root);
    }
    const SceneEntry& scene = scenes_.at(buildIndex);
    activeScene_ = buildIndex;
    activeSceneName_ = scene.name;
    time_.sceneLoadedAt = time_.time;
    logInfo("scene loaded: ", buildIndex, " (", scene.name, ")");
    {
        // Closing this block runs the waiting onCreate and onEnable hooks, so the listeners below
        // meet objects that are already set up.
        BuildScope scope(*this);
        scene.builder(*this);
    }
    std::erase_if(sceneListeners_, [](const SceneListener& l) { return l.hasOwner && l.owner.empty(); });
    // The calls run over a copy, because a listener may add or remove listeners. One added during
    // the round is first called at the next load, and one removed during it is still called this
    // time.
    const std::vector<SceneListener> listeners = sceneListeners_;
    for (const auto& listener : listeners) {
        if (listener.hasOwner && listener.owner.empty()) continue;
        guard(listener.owner.get(), "scene-loaded listener", [&] { listener.call(buildIndex); });
    }
}

std::uint64_t World::addSceneLoadedListener(std::function<void(int)> listener, Handle<Component> owner) {
    const std::uint64_t id = nextListenerId_++;
    // hasOwner is recorded at registration, since an empty owner handle alone could not tell a
    // listener that never had an owner from one whose owner is gone.
    sceneListeners_.push_back({id, std::move(listener), owner, !owner.empty()});
    return id;
}

void World::removeSceneLoadedListener(std::uint64_t id) {
    std::erase_if(sceneListeners_, [id](const SceneListener& l) { return l.id == id; });
}

void World::registerTemplate(std::string path, TemplateBuilder builder) {
    templates_[std::move(path)] = std::move(builder);
}

bool World::hasTemplate(std::string_view path) const { return templates_.find(path) != templates_.end(); }

// Returns an empty handle, with a warning, for an unknown path.
ObjectHandle World::instantiate(std::string_view path, const glm::vec3& position, const glm::quat& rotation) {
    const auto found = templates_.find(path);
    if (found == templates_.end()) {
        logWarning("template not found: ", path);
        return {};
    }
    // Held open until the function returns, so the hooks run after the position and rotation are
    // set. Inside another scope they wait for that one to end.
    BuildScope scope(*this);
    GameObject& root = found->second(*this);
    root.transform().setPositionAndRotation(position, rotation);
    return ObjectHandle(root);
}

void World::addSystem(WorldSystem* system) {
    // Adding a system twice is ignored, so it takes part once per frame and each side holds a
    // single entry for the other.
    if (std::find(systems_.begin(), systems_.end(), system) != systems_.end()) return;
    systems_.push_back(system);
    system->worlds_.push_back(this);
}

void World::removeSystem(WorldSystem* system) {
    // Both lists change together. For a system that is not in this world nothing happens.
    if (std::erase(systems_, system) > 0) std::erase(system->worlds_, this);
}

WorldSystem::~WorldSystem() {
    // removeSystem erases from worlds_, so the loop needs its own copy.
    const std::vector<World*> worlds = worlds_;
    for (World* world : worlds) world->removeSystem(this);
}

// ---- components' and objects' own operations ---------------------------------------------------

GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)), transform_(*this) {}
GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_.activationChanged(*this);
}

// Takes ownership, then registers. The owner and hook bits are set first because registerComponent
// and componentAttached read them, and the component joins the object's list before any hook can
// run, so its onCreate can already find it there.
void GameObject::attach(std::unique_ptr<Component> component, std::uint8_t frameHooks) {
    Component& attached = *component;
    attached.object_ = this;
    attached.frameHooks_ = frameHooks;
    components_.push_back(std::move(component));
    world_.registerComponent(attached);
    world_.componentAttached(attached);
}

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }
void Component::setEnabled(bool enabled) { object_->world().setEnabled(*this, enabled); }
bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }
// typeid on the object gives the most derived type, so log messages name the concrete component.
std::string Component::typeName() const { return demangle(typeid(*this).name()); }

RoutineId Component::startRoutine(std::string name, Routine routine) {
    return world().scheduler().start(*this, std::move(name), std::move(routine));
}
void Component::stopRoutine(RoutineId id) { world().scheduler().stop(id); }
void Component::stopRoutine(std::string_view name) { world().scheduler().stop(*this, name); }
void Component::stopAllRoutines() { world().scheduler().stopAll(*this); }

void Component::invoke(std::string name, float delay, std::function<void()> call) {
    // Uses the same scheduler call as invokeRepeating, with a fixed negative interval where that
    // one passes the caller's.
    world().scheduler().invoke(*this, std::move(name), delay, -1.0f, std::move(call));
}
void Component::invokeRepeating(std::string name, float delay, float interval, std::function<void()> call) {
    world().scheduler().invoke(*this, std::move(name), delay, interval, std::move(call));
}
void Component::cancelInvoke(std::string_view name) { world().scheduler().cancelInvoke(*this, name); }
void Component::cancelInvoke() { world().scheduler().cancelInvoke(*this, {}); }
bool Component::isInvoking(std::string_view name) const { return world().scheduler().isInvoking(*this, name); }

}  // namespace engine
