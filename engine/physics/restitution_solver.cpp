// The restitution pass before Bullet's solve. See restitution_solver.h.
#include "engine/physics/restitution_solver.h"

#include <algorithm>

#include "engine/physics/physics_world_impl.h"

namespace engine::physics {

namespace {

// The velocity the solver will see at `point`: the body's, plus this tick's forces.
btVector3 velocityAt(const btCollisionObject* object, const btVector3& point, btScalar tick) {
    // Anything that is not a rigid body counts as standing still.
    const btRigidBody* body = btRigidBody::upcast(object);
    if (body == nullptr) return btVector3(0, 0, 0);
    const btVector3 arm = point - body->getCenterOfMassPosition();
    // The force term is F / m · tick: 10 N on 2 kg over 0.02 s adds 0.1 m/s. Torques are not added
    // to the spin.
    return body->getLinearVelocity() + body->getTotalForce() * body->getInvMass() * tick +
           body->getAngularVelocity().cross(arm);
}

}  // namespace

btScalar RestitutionSolver::solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                       int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                       const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                       btDispatcher* dispatcher) {
    const btScalar tick = info.m_timeStep;
    for (int m = 0; m < numManifolds; ++m) {
        btPersistentManifold& manifold = *manifolds[m];
        for (int p = 0; p < manifold.getNumContacts(); ++p) {
            btManifoldPoint& point = manifold.getContactPoint(p);
            // The point's index picks the child when the object is a compound, so each part
            // bounces with its own material.
            const ColliderRecord* a = colliderOf(manifold.getBody0(), point.m_index0);
            const ColliderRecord* b = colliderOf(manifold.getBody1(), point.m_index1);
            if (a == nullptr || b == nullptr) continue;
            const btScalar bounce = std::max(a->material.bounciness, b->material.bounciness);
            // Written before the early exit below, because contact points persist between ticks
            // and would otherwise keep a value raised in an earlier one.
            point.m_combinedRestitution = bounce;
            const btScalar gap = point.getDistance();
            // A point that already touches or penetrates has no gap to make up for, so the plain
            // bounciness stands.
            if (bounce <= 0 || gap <= 0 || tick <= 0) continue;
            // Approach speed along the normal (from body 1 towards body 0).
            const btScalar approach = -point.m_normalWorldOnB.dot(velocityAt(manifold.getBody0(), point.getPositionWorldOnA(), tick) -
                                                                  velocityAt(manifold.getBody1(), point.getPositionWorldOnB(), tick));
            // Bullet aims at (restitution · approach − gap / tick); make that e · approach.
            if (approach * tick > gap) point.m_combinedRestitution = bounce + gap / (tick * approach);
        }
    }
    // Must come last: Bullet reads each point's restitution when it sets up the contact
    // constraints in this call.
    return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds, constraints,
                                                           numConstraints, info, debugDrawer, dispatcher);
}

}  // namespace engine::physics
