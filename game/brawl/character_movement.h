// The side-view figure's touch-arrow handlers: each records the pressed direction and switches
// the walking animation; nothing is moved here. `isAble` (class-wide) is cleared while a slam's
// recovery plays.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Animator;
class CharacterController;
}  // namespace engine

namespace game {

class CharacterMovement : public engine::Component {
public:
    float lastX = 0.0f;
    engine::Handle<engine::CharacterController> controller;
    engine::Handle<engine::Animator> animator;
    float speed = 6.0f;
    float weight = 10.0f;
    float jump = 10.0f;
    float distToGround = 1.0f;
    float grav = 0.0f;
    bool kanan = false;  // right held
    bool kiri = false;   // left held
    bool bawah = false;  // down
    bool atas = false;   // up
    float horizontal = 0.0f;
    float xDirection = 0.0f;
    float yDirection = 0.0f;
    static inline float right = 0.0f;   // facing angles, degrees
    static inline float left = 180.0f;
    static inline bool isAble = true;
    float direction = 0.0f;

    void Kanan();
    void Kiri();
    void UnKanan();
    void UnKiri();
    void Atas();
    void Bawah();
    void PlayWalking();
    void StopWalking();
    void SetAble(bool able);

    void onCreate() override;

private:
    void run(bool on);
};

}  // namespace game
