// Meshes built from simple shapes, the models of the game are made of: box, wedge (a ramp),
// cylinder, capsule, sphere, plane, and a road ribbon laid along a curve.
//
// Every shape is centred on the origin in its own frame (the ribbon follows its points), with
// unit normals and the clockwise-front winding described in mesh.h. Cylinders and capsules
// stand along +y; the wedge rises from its low front edge at -z to its full height at +z.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh.h"

namespace engine::shapes {

std::shared_ptr<Mesh> box(const glm::vec3& size = glm::vec3(1.0f));
std::shared_ptr<Mesh> wedge(const glm::vec3& size = glm::vec3(1.0f));
// Default tessellations suit props a few metres from the camera; ask for more for close-ups.
std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16);
// `height` is the whole length, end caps included; it is at least 2 × radius.
std::shared_ptr<Mesh> capsule(float radius = 0.5f, float height = 2.0f, int segments = 16, int rings = 8);
std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 16, int rings = 10);
// In the x-z plane, facing +y; texture coordinates run 0..1 over the whole plane.
std::shared_ptr<Mesh> plane(float width = 10.0f, float depth = 10.0f, int cellsX = 1, int cellsZ = 1);

// A flat ribbon of the given width along the centre line, facing up; u runs 0..1 across
// (left to right), v counts metres along the line divided by `metresPerTextureRepeat`.
// Fewer than two points give an empty mesh.
std::shared_ptr<Mesh> roadRibbon(const std::vector<glm::vec3>& centreLine, float width,
                                 float metresPerTextureRepeat = 10.0f);
// Points on a Catmull-Rom curve through the control points, `stepsPerSpan` per span, ends
// included; the curve passes through every control point.
std::vector<glm::vec3> catmullRom(const std::vector<glm::vec3>& controlPoints, int stepsPerSpan = 8);

}  // namespace engine::shapes
