// The animator: parameters, states played by name, transitions on conditions, behaviours
// that hear state enter and exit, and IK goals that pull the limb ends of the pose.
//
// Every frame (onUpdate, while enabled): the first transition whose conditions all hold is
// taken (transitions from "any state" are listed with an empty `from` and never re-enter the
// state they lead to; triggers a taken transition tested are consumed); the state's time
// advances; its pose function gives the animated pose; then the IK pass: every other enabled
// component on the object gets onAnimatorIK(layer 0) and may set goals, and each limb end
// moves toward its goal by the goal's position and rotation weights (0: the animated pose,
// 1: exactly the goal). Goals are given in world space and persist until changed.
// A disabled animator holds its pose and takes no transitions.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/pose.h"
#include "engine/core/component.h"

namespace engine {

class Animator;

// Hears a state's enter and exit (e.g. play a sound when the rider falls).
class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    virtual void onStateEnter(Animator&, std::string_view /*state*/) {}
    virtual void onStateExit(Animator&, std::string_view /*state*/) {}
};

enum class ParameterType { Float, Int, Bool, Trigger };

struct Condition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    std::string parameter;
    Mode mode = Mode::If;
    float threshold = 0.0f;
};

struct Transition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<Condition> conditions;
    float exitTime = -1.0f;  // normalized time the state must reach first; below 0: none
};

using PoseFunction = std::function<Pose(const Animator&, float normalizedTime)>;

class Animator : public Component {
public:
    // Parameters. Reading or setting one that does not exist, or as the wrong type, logs a
    // warning and reads 0 / false.
    void addParameter(std::string name, ParameterType type, float initial = 0.0f);
    void setFloat(std::string_view name, float value);
    void setInteger(std::string_view name, int value);
    void setBool(std::string_view name, bool value);
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    float getFloat(std::string_view name) const;
    int getInteger(std::string_view name) const;
    bool getBool(std::string_view name) const;  // also reads a trigger's state
    bool hasParameter(std::string_view name) const { return parameters_.find(name) != parameters_.end(); }

    // States and transitions. The first state added is the default one.
    void addState(std::string name, PoseFunction pose, float seconds = 1.0f, bool loop = true);
    void addTransition(Transition transition) { transitions_.push_back(std::move(transition)); }
    template <typename T, typename... Args> T& addBehaviour(std::string_view state, Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& behaviour = *owned;
        behaviours_.push_back({std::string(state), std::move(owned)});
        return behaviour;
    }
    // Switches to the state at once (its time from 0); an unknown name logs a warning.
    void play(std::string_view state);
    const std::string& currentState() const;
    float normalizedTime() const { return normalizedTime_; }
    float speed = 1.0f;

    // IK goals, in world space.
    void setIKPosition(IKGoal goal, const glm::vec3& world);
    void setIKRotation(IKGoal goal, const glm::quat& world);
    void setIKPositionWeight(IKGoal goal, float weight);
    void setIKRotationWeight(IKGoal goal, float weight);
    glm::vec3 getIKPosition(IKGoal goal) const { return goals_[index(goal)].position; }
    float getIKPositionWeight(IKGoal goal) const { return goals_[index(goal)].positionWeight; }
    float getIKRotationWeight(IKGoal goal) const { return goals_[index(goal)].rotationWeight; }

    // The result: the animated pose before IK, and the final one after it.
    const Pose& animatedPose() const { return animated_; }
    const Pose& pose() const { return pose_; }
    // A limb end of the final pose in world space.
    glm::vec3 limbWorldPosition(IKGoal goal) const;

    // Runs one animation step by `seconds` (onUpdate calls it with the frame's game time).
    void step(float seconds);
    void onUpdate() override;

private:
    struct Parameter {
        ParameterType type;
        float value;
    };
    struct State {
        std::string name;
        PoseFunction pose;
        float seconds;
        bool loop;
    };
    struct Goal {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };
    struct Behaviour {
        std::string state;
        std::unique_ptr<StateBehaviour> behaviour;
    };
    static std::size_t index(IKGoal goal) { return static_cast<std::size_t>(goal); }
    template <typename Self> static auto* checked(Self& self, std::string_view name, ParameterType type, bool forWriting);
    const Parameter* parameter(std::string_view name) const;
    bool holds(const Condition& condition) const;
    void enter(std::size_t state);
    void notify(bool entering);
    void applyIK();

    std::map<std::string, Parameter, std::less<>> parameters_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<Behaviour> behaviours_;
    std::array<Goal, kIKGoals> goals_{};
    std::size_t current_ = 0;
    bool entered_ = false;
    float normalizedTime_ = 0.0f;
    Pose animated_;
    Pose pose_;
};

}  // namespace engine
