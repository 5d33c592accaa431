// Animator: parameters, state machine, behaviours and the IK pass.
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// Namespace-scope storage, because currentState() returns a reference and needs a string that
// outlives the call when there are no states.
const std::string kNoState;
const char* parameterTypeName(ParameterType type) {
    switch (type) {
        case ParameterType::Float: return "float";
        case ParameterType::Int: return "int";
        case ParameterType::Bool: return "bool";
        case ParameterType::Trigger: return "trigger";
    }
    return "?";
}
}  // namespace

// Adding a name again replaces both its type and its value. All four types keep their value in one
// float.
void Animator::addParameter(std::string name, ParameterType type, float initial) {
    parameters_[std::move(name)] = {type, initial};
}

// One lookup for the setters and the const getters: `Self` carries the constness through, so a
// getter receives a pointer to const. A missing name or a type mismatch logs a warning and gives
// null, on which setters do nothing and getters return zero or false. For example, getBool on a
// trigger passes, while setBool on it is refused.
template <typename Self>
auto* Animator::checked(Self& self, std::string_view name, ParameterType type, bool forWriting) {
    auto found = self.parameters_.find(name);
    using Result = decltype(&found->second);
    if (found == self.parameters_.end()) {
        logWarning("Animator on '", self.gameObject().name(), "': no parameter '", name, "'");
        return Result{nullptr};
    }
    // Bools and triggers read alike; writing keeps to the declared type.
    const bool boolish = (type == ParameterType::Bool || type == ParameterType::Trigger) &&
                         (found->second.type == ParameterType::Bool || found->second.type == ParameterType::Trigger);
    if (found->second.type != type && !(boolish && !forWriting)) {
        logWarning("Animator on '", self.gameObject().name(), "': parameter '", name, "' is a ",
                   parameterTypeName(found->second.type), ", not a ", parameterTypeName(type));
        return Result{nullptr};
    }
    return Result{&found->second};
}

// The silent lookup, used by holds() while transitions are tested, so an unknown name there logs
// nothing.
const Animator::Parameter* Animator::parameter(std::string_view name) const {
    auto found = parameters_.find(name);
    return found == parameters_.end() ? nullptr : &found->second;
}

void Animator::setFloat(std::string_view name, float value) {
    if (Parameter* p = checked(*this, name, ParameterType::Float, true)) p->value = value;
}
// The integer is stored as a float, which is exact up to 16777216 in magnitude; beyond that,
// neighbouring values can merge.
void Animator::setInteger(std::string_view name, int value) {
    if (Parameter* p = checked(*this, name, ParameterType::Int, true)) p->value = static_cast<float>(value);
}
void Animator::setBool(std::string_view name, bool value) {
    if (Parameter* p = checked(*this, name, ParameterType::Bool, true)) p->value = value ? 1.0f : 0.0f;
}
// The trigger stays set across steps until a transition that tests it fires, or resetTrigger()
// clears it.
void Animator::setTrigger(std::string_view name) {
    if (Parameter* p = checked(*this, name, ParameterType::Trigger, true)) p->value = 1.0f;
}
void Animator::resetTrigger(std::string_view name) {
    if (Parameter* p = checked(*this, name, ParameterType::Trigger, true)) p->value = 0.0f;
}
float Animator::getFloat(std::string_view name) const {
    const Parameter* p = checked(*this, name, ParameterType::Float, false);
    return p != nullptr ? p->value : 0.0f;
}
int Animator::getInteger(std::string_view name) const {
    const Parameter* p = checked(*this, name, ParameterType::Int, false);
    return p != nullptr ? static_cast<int>(std::lround(p->value)) : 0;
}
bool Animator::getBool(std::string_view name) const {
    const Parameter* p = checked(*this, name, ParameterType::Bool, false);
    return p != nullptr && p->value != 0.0f;
}

void Animator::addState(std::string name, PoseFunction pose, float seconds, bool loop) {
    // The minimum length keeps step() from dividing by zero.
    states_.push_back({std::move(name), std::move(pose), std::max(seconds, 1e-3f), loop});
}

const std::string& Animator::currentState() const {
    return states_.empty() ? kNoState : states_[current_].name;
}

// Reads states_[current_], so there must be at least one state and current_ must already name the
// one being entered or still name the one being left.
void Animator::notify(bool entering) {
    const std::string& state = states_[current_].name;
    for (Behaviour& entry : behaviours_) {
        if (entry.state != state) continue;
        StateBehaviour& behaviour = *entry.behaviour;
        world().guard(this, entering ? "onStateEnter" : "onStateExit", [&] {
            if (entering) {
                behaviour.onStateEnter(*this, state);
            } else {
                behaviour.onStateExit(*this, state);
            }
        });
    }
}

// The exit callbacks must run before current_ changes, since notify() takes the state from it. On
// the first entry there is nothing to leave. Entering the current state again also runs exit and
// enter and restarts its time.
void Animator::enter(std::size_t state) {
    if (entered_) notify(false);
    current_ = state;
    normalizedTime_ = 0.0f;
    entered_ = true;
    notify(true);
}

// Switches at once, with no blend. If names repeat, the state added first wins; an unknown name
// leaves the current state running.
void Animator::play(std::string_view state) {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == state) {
            enter(i);
            return;
        }
    }
    logWarning("Animator on '", gameObject().name(), "': no state '", state, "'");
}

bool Animator::holds(const Condition& condition) const {
    const Parameter* p = parameter(condition.parameter);
    // A missing parameter fails every mode, IfNot and NotEqual included.
    if (p == nullptr) return false;
    switch (condition.mode) {
        case Condition::Mode::If: return p->value != 0.0f;
        case Condition::Mode::IfNot: return p->value == 0.0f;
        case Condition::Mode::Greater: return p->value > condition.threshold;
        case Condition::Mode::Less: return p->value < condition.threshold;
        // Exact comparison: reliable for values set as integers, but a computed float may miss the
        // threshold by rounding.
        case Condition::Mode::Equals: return p->value == condition.threshold;
        case Condition::Mode::NotEqual: return p->value != condition.threshold;
    }
    return false;
}

void Animator::step(float seconds) {
    if (states_.empty()) return;
    // The first state added is the default, unless play() chose another before the first step.
    if (!entered_) enter(0);

    // List order is priority: the first transition that passes every test is taken.
    for (const Transition& transition : transitions_) {
        const bool fromAny = transition.from.empty();
        if (!fromAny && transition.from != currentState()) continue;
        // Without this, an any-state transition would restart its own target on every step while
        // its conditions held.
        if (fromAny && transition.to == currentState()) continue;
        // A negative exitTime means no wait. In a looping state the time keeps counting past 1, so
        // 2.5 waits two and a half cycles; a non-looping state stops at 1, so a larger exitTime
        // would never be reached.
        if (transition.exitTime >= 0.0f && normalizedTime_ < transition.exitTime) continue;
        if (!std::all_of(transition.conditions.begin(), transition.conditions.end(),
                         [&](const Condition& c) { return holds(c); })) {
            continue;
        }
        // Only the transition that fires consumes its triggers. They are cleared before play(), so
        // a trigger set by an enter or exit callback survives to the next step.
        for (const Condition& c : transition.conditions) {
            auto found = parameters_.find(c.parameter);
            if (found != parameters_.end() && found->second.type == ParameterType::Trigger) found->second.value = 0.0f;
        }
        play(transition.to);
        break;  // one transition a step
    }

    // Looked up after the transitions, so a state entered in this step also advances by the full
    // `seconds`.
    const State& state = states_[current_];
    normalizedTime_ += seconds * speed / state.seconds;
    if (!state.loop) normalizedTime_ = std::min(normalizedTime_, 1.0f);
    // A looping state at 2.25 is posed at 0.25; a finished non-looping one holds its pose at 1.
    const float t = state.loop ? normalizedTime_ - std::floor(normalizedTime_) : normalizedTime_;
    animated_ = state.pose ? state.pose(*this, t) : Pose{};
    // Starting again from the animated pose keeps the IK offsets of earlier steps from adding up.
    pose_ = animated_;

    // The other enabled components set their IK goals here, before applyIK() reads them, so the
    // goals take effect in this same step.
    for (const auto& component : gameObject().components()) {
        Component* other = component.get();
        if (other == this || !other->enabled()) continue;
        world().guard(other, "onAnimatorIK", [&] { other->onAnimatorIK(0); });
    }
    applyIK();
}

// Goals are in world space and limbs in this object's local space, so each goal is converted
// before blending. With weight 0.25, a limb at x = 0 and a local goal at x = 2 give 0.5. Goals and
// weights are not cleared here: they keep acting until set again.
void Animator::applyIK() {
    for (std::size_t i = 0; i < kIKGoals; ++i) {
        const Goal& goal = goals_[i];
        LimbPose& limb = pose_.limbs[i];
        const float wp = std::clamp(goal.positionWeight, 0.0f, 1.0f);
        const float wr = std::clamp(goal.rotationWeight, 0.0f, 1.0f);
        if (wp > 0.0f) limb.position = glm::mix(limb.position, transform().inverseTransformPoint(goal.position), wp);
        if (wr > 0.0f) {
            const glm::quat local = glm::inverse(transform().rotation()) * goal.rotation;
            limb.rotation = glm::slerp(limb.rotation, local, wr);
        }
    }
}

void Animator::onUpdate() { step(world().time().deltaTime); }

void Animator::setIKPosition(IKGoal goal, const glm::vec3& world) { goals_[index(goal)].position = world; }
void Animator::setIKRotation(IKGoal goal, const glm::quat& world) { goals_[index(goal)].rotation = world; }
void Animator::setIKPositionWeight(IKGoal goal, float weight) { goals_[index(goal)].positionWeight = weight; }
void Animator::setIKRotationWeight(IKGoal goal, float weight) { goals_[index(goal)].rotationWeight = weight; }

// Uses the pose after IK from the last step, placed by the transform as it is now.
glm::vec3 Animator::limbWorldPosition(IKGoal goal) const {
    return transform().transformPoint(pose_.limb(goal).position);
}

}  // namespace engine
