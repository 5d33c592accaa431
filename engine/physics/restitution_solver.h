// Bullet's sequential-impulse contact solver with full bounce for speculative contacts.
//
// Bullet solves a contact while the shapes are still a gap d apart (speculatively), which
// keeps resting bodies calm, but it takes d/h off the rebound of a contact that closes within
// the tick: a ball with bounciness 1 came back to about two thirds of its height. Before each
// solve this solver sets every point's restitution from the two colliders' bounciness (the
// larger), raised for a point whose gap closes within the tick so that the rebound is the
// full e times the approach speed. Internal to the physics layer.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine::physics {

class RestitutionSolver final : public btSequentialImpulseConstraintSolver {
public:
    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                        btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
                        btIDebugDraw* debugDrawer, btDispatcher* dispatcher) override;
};

}  // namespace engine::physics
