// The shape generators. Each lays out its vertices in rows and columns and joins them with
// addFacingTriangle, which orders every triangle so its face normal agrees with the vertex
// normals (the clockwise-front rule of mesh.h) and drops triangles of zero area (the poles).
#include "engine/render/shapes.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine::shapes {

namespace {

// Callers may give the corners in either order, but the vertices must already be in the mesh with
// their normals set, since both the winding and the area test are worked out from them.
void addFacingTriangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vertex& va = mesh.vertices[a];
    const Vertex& vb = mesh.vertices[b];
    const Vertex& vc = mesh.vertices[c];
    const glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    // The cross product is twice the triangle's area and is compared squared, so the limit is a
    // length of 1e-7. Legs of 0.001 at a right angle give 1e-12 and stay; legs of 0.0001 give
    // 1e-16 and are dropped, so very small shapes lose triangles.
    if (glm::dot(face, face) < 1e-14f) return;
    // Swapping two corners reverses the winding. For (0,0,0), (1,0,0), (0,0,1) with normals up,
    // the cross product is (0,-1,0) and the dot product -3, so the indices are stored as a, c, b.
    if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// Joins a grid of (rows + 1) × (columns + 1) vertices starting at `first`, row by row.
void addGrid(Mesh& mesh, std::uint32_t first, int rows, int columns) {
    // A row holds one more vertex than it has cells. With 2 columns and `first` 0 the stride is 3,
    // and the first cell becomes triangles 0, 1, 3 and 1, 4, 3.
    const auto stride = static_cast<std::uint32_t>(columns + 1);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const std::uint32_t at = first + static_cast<std::uint32_t>(row) * stride + static_cast<std::uint32_t>(column);
            addFacingTriangle(mesh, at, at + 1, at + stride);
            addFacingTriangle(mesh, at + 1, at + stride + 1, at + stride);
        }
    }
}

// Take this before pushing a part's vertices: it is the index the first of them will get.
std::uint32_t nextIndex(const Mesh& mesh) { return static_cast<std::uint32_t>(mesh.vertices.size()); }

// One flat four-cornered face: corners in order around it, one normal.
void addQuad(Mesh& mesh, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
             const glm::vec3& normal) {
    // The face gets four vertices of its own even where it meets another face, because a shared
    // vertex could hold just one normal and the edge would be shaded as if rounded. The two
    // triangles share the diagonal from a to c.
    const std::uint32_t first = nextIndex(mesh);
    mesh.vertices.push_back({a, normal, {0, 0}});
    mesh.vertices.push_back({b, normal, {1, 0}});
    mesh.vertices.push_back({c, normal, {1, 1}});
    mesh.vertices.push_back({d, normal, {0, 1}});
    addFacingTriangle(mesh, first, first + 1, first + 2);
    addFacingTriangle(mesh, first, first + 2, first + 3);
}

void addTriangleFace(Mesh& mesh, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& normal) {
    // As with addQuad, the corners are not shared with neighbouring faces. The texture coordinates
    // cover half of the unit square.
    const std::uint32_t first = nextIndex(mesh);
    mesh.vertices.push_back({a, normal, {0, 0}});
    mesh.vertices.push_back({b, normal, {1, 0}});
    mesh.vertices.push_back({c, normal, {0, 1}});
    addFacingTriangle(mesh, first, first + 1, first + 2);
}

// A disc of the cylinder's end: centre plus a ring, facing up (+1) or down (-1).
void addDisc(Mesh& mesh, float radius, float y, float facing, int segments) {
    // The disc has its own rim vertices, as its normals point along the axis while those of the
    // cylinder's side point outwards.
    const std::uint32_t centre = nextIndex(mesh);
    const glm::vec3 normal(0.0f, facing, 0.0f);
    mesh.vertices.push_back({{0.0f, y, 0.0f}, normal, {0.5f, 0.5f}});
    // The last point repeats the first, so the loop below can join neighbours without wrapping
    // round: 3 segments give the centre and 4 rim points, and the last triangle uses centre + 3
    // and centre + 4.
    for (int i = 0; i <= segments; ++i) {
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        const float s = std::sin(angle);
        const float c = std::cos(angle);
        mesh.vertices.push_back({{radius * s, y, radius * c}, normal, {0.5f + 0.5f * s, 0.5f + 0.5f * c}});
    }
    for (int i = 0; i < segments; ++i) {
        addFacingTriangle(mesh, centre, centre + 1 + static_cast<std::uint32_t>(i), centre + 2 + static_cast<std::uint32_t>(i));
    }
}

// Rings of a sphere whose upper and lower halves are pulled apart by `halfGap` (0: a sphere).
std::shared_ptr<Mesh> roundShape(float radius, float halfGap, int segments, int rings) {
    // Fewer than 3 segments would enclose no volume, and with fewer than 2 rings there would be
    // nothing between the poles.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    auto mesh = std::make_shared<Mesh>();
    // With a gap, the equator is repeated: once for the upper half, once for the lower.
    const int upper = rings / 2;
    const int ringCount = halfGap > 0.0f ? rings + 2 : rings + 1;
    const float totalHeight = 2.0f * (radius + halfGap);
    for (int ring = 0; ring < ringCount; ++ring) {
        int sphereRing = ring;
        float offset = 0.0f;
        // With 8 rings and a gap there are 10 rows: rows 0 to 4 are sphere rings 0 to 4 moved up,
        // rows 5 to 9 are rings 4 to 8 moved down. The cells between rows 4 and 5 form the
        // straight side. This needs an even ring count, so that ring rings / 2 lies on the
        // equator; capsule() sees to it.
        if (halfGap > 0.0f) {
            sphereRing = ring <= upper ? ring : ring - 1;
            offset = ring <= upper ? halfGap : -halfGap;
        }
        const float polar = glm::pi<float>() * static_cast<float>(sphereRing) / static_cast<float>(rings);
        // The first and last columns share positions but have u of 0 and 1; a single shared column
        // would squeeze the whole texture backwards into the last segment.
        for (int i = 0; i <= segments; ++i) {
            const float angle = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
            // A unit direction from the centre of the sphere, so it serves both as the normal and,
            // times the radius, as the position. Moving the halves up and down leaves it right.
            const glm::vec3 normal(std::sin(polar) * std::sin(angle), std::cos(polar), std::sin(polar) * std::cos(angle));
            const glm::vec3 position = normal * radius + glm::vec3(0.0f, offset, 0.0f);
            // v follows height rather than angle, from 0 at the top to 1 at the bottom. With
            // radius 0.5 and halfGap 0.5 the total is 2, and the two equators at y = 0.5 and -0.5
            // get v = 0.25 and 0.75.
            const float v = (radius + halfGap - position.y) / totalHeight;
            mesh->vertices.push_back({position, normal, {static_cast<float>(i) / static_cast<float>(segments), v}});
        }
    }
    addGrid(*mesh, 0, ringCount - 1, segments);
    return mesh;
}

}  // namespace

// The box is centred on the origin, with 6 faces of 4 vertices, 24 in all. On the four upright
// faces the first edge of each quad runs upwards, so u follows height and v runs sideways.
std::shared_ptr<Mesh> box(const glm::vec3& size) {
    auto mesh = std::make_shared<Mesh>();
    const glm::vec3 h = size * 0.5f;
    // +x, -x, +y, -y, +z, -z.
    addQuad(*mesh, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}, {1, 0, 0});
    addQuad(*mesh, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}, {-1, 0, 0});
    addQuad(*mesh, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {0, 1, 0});
    addQuad(*mesh, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {0, -1, 0});
    addQuad(*mesh, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}, {0, 0, 1});
    addQuad(*mesh, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}, {0, 0, -1});
    return mesh;
}

std::shared_ptr<Mesh> wedge(const glm::vec3& size) {
    auto mesh = std::make_shared<Mesh>();
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 frontLeft(-h.x, -h.y, -h.z), frontRight(h.x, -h.y, -h.z);
    const glm::vec3 backLeft(-h.x, -h.y, h.z), backRight(h.x, -h.y, h.z);
    const glm::vec3 topLeft(-h.x, h.y, h.z), topRight(h.x, h.y, h.z);
    // The slope climbs along (0, size.y, size.z), and this vector is at right angles to it,
    // pointing up and towards -z. Size (1, 3, 4) gives (0, 4, -3) / 5 = (0, 0.8, -0.6).
    const glm::vec3 slopeNormal = glm::normalize(glm::vec3(0.0f, size.z, -size.y));
    addQuad(*mesh, frontLeft, backLeft, backRight, frontRight, {0, -1, 0});          // bottom
    addQuad(*mesh, backRight, topRight, topLeft, backLeft, {0, 0, 1});               // back
    addQuad(*mesh, frontLeft, frontRight, topRight, topLeft, slopeNormal);           // slope
    // The upright sides are right triangles below the slope, with the right angle at the back
    // bottom corner.
    addTriangleFace(*mesh, frontLeft, topLeft, backLeft, {-1, 0, 0});
    addTriangleFace(*mesh, frontRight, backRight, topRight, {1, 0, 0});
    return mesh;
}

std::shared_ptr<Mesh> cylinder(float radius, float height, int segments) {
    // Clamped before use, so the side and both discs are built with the same number of segments
    // and their rims meet.
    segments = std::max(segments, 3);
    auto mesh = std::make_shared<Mesh>();
    const float half = height * 0.5f;
    // The top row comes first, so v runs from 0 at the top to 1 at the bottom. The side has two
    // rows of segments + 1 vertices, and the discs add segments + 2 each: 18 vertices for 3
    // segments.
    for (int row = 0; row <= 1; ++row) {
        const float y = row == 0 ? half : -half;
        for (int i = 0; i <= segments; ++i) {
            const float angle = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
            const glm::vec3 normal(std::sin(angle), 0.0f, std::cos(angle));
            mesh->vertices.push_back({normal * radius + glm::vec3(0.0f, y, 0.0f), normal,
                                      {static_cast<float>(i) / static_cast<float>(segments), static_cast<float>(row)}});
        }
    }
    addGrid(*mesh, 0, 1, segments);
    addDisc(*mesh, radius, half, 1.0f, segments);
    addDisc(*mesh, radius, -half, -1.0f, segments);
    return mesh;
}

std::shared_ptr<Mesh> capsule(float radius, float height, int segments, int rings) {
    // `height` includes the round ends: radius 0.5 and height 2 leave a straight part of 1, so
    // halfGap is 0.5. A height of twice the radius or less gives a plain sphere of that radius,
    // which is then taller than asked.
    const float halfGap = std::max(0.0f, height * 0.5f - radius);
    rings = std::max(rings, 2);
    // Rounds up, so 7 rings become 8, and the ring at rings / 2 falls exactly on the equator.
    if (rings % 2 != 0) ++rings;  // an equator ring splits the two halves
    return roundShape(radius, halfGap, segments, rings);
}

// No gap means no repeated equator, so an odd ring count is kept as given.
std::shared_ptr<Mesh> sphere(float radius, int segments, int rings) { return roundShape(radius, 0.0f, segments, rings); }

std::shared_ptr<Mesh> plane(float width, float depth, int cellsX, int cellsZ) {
    // At least one cell each way, which also keeps the divisions below from dividing by zero.
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    auto mesh = std::make_shared<Mesh>();
    for (int row = 0; row <= cellsZ; ++row) {
        for (int column = 0; column <= cellsX; ++column) {
            const float u = static_cast<float>(column) / static_cast<float>(cellsX);
            const float v = static_cast<float>(row) / static_cast<float>(cellsZ);
            // Centred on the origin at y = 0: width 10 with 2 cells puts the columns at x = -5, 0
            // and 5. The texture spans the whole plane once, however many cells there are, and the
            // triangles face up alone.
            mesh->vertices.push_back({{(u - 0.5f) * width, 0.0f, (v - 0.5f) * depth}, {0, 1, 0}, {u, v}});
        }
    }
    addGrid(*mesh, 0, cellsZ, cellsX);
    return mesh;
}

std::shared_ptr<Mesh> roadRibbon(const std::vector<glm::vec3>& centreLine, float width, float metresPerTextureRepeat) {
    auto mesh = std::make_shared<Mesh>();
    // One point has no direction, so the result is a mesh without vertices rather than null.
    if (centreLine.size() < 2) return mesh;
    const float repeat = metresPerTextureRepeat > 0.0f ? metresPerTextureRepeat : 1.0f;
    float travelled = 0.0f;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // The side used until a direction is known; +x is the right-hand side when travelling along
    // +z.
    glm::vec3 lastSide(1.0f, 0.0f, 0.0f);
    for (std::size_t i = 0; i < centreLine.size(); ++i) {
        // The direction at a point is taken between its two neighbours, which turns the edge
        // halfway through a bend. At either end the point itself stands in for the missing
        // neighbour.
        const glm::vec3& before = centreLine[i == 0 ? 0 : i - 1];
        const glm::vec3& after = centreLine[std::min(i + 1, centreLine.size() - 1)];
        // Measured in three dimensions, so the texture does not stretch on hills: from (0,0,0) to
        // (0,3,4) is 5, and with a repeat of 10 v grows by 0.5.
        if (i > 0) travelled += glm::length(centreLine[i] - centreLine[i - 1]);
        glm::vec3 along = after - before;
        // Dropping the climb keeps the two edges level with each other, so the road does not bank.
        along.y = 0.0f;
        // Right of the direction of travel, in the left-handed frame: up × forward.
        glm::vec3 side = glm::cross(up, along);
        // Repeated points or a vertical stretch leave no horizontal direction; normalising zero
        // would give NaN, so the previous side is carried on.
        side = glm::dot(side, side) > 1e-12f ? glm::normalize(side) : lastSide;
        lastSide = side;
        const float v = travelled / repeat;
        // Left edge first, then right, so point i owns vertices 2i and 2i + 1, the layout addGrid
        // expects for a single column. The normals point straight up even on a slope.
        mesh->vertices.push_back({centreLine[i] - side * (width * 0.5f), up, {0.0f, v}});
        mesh->vertices.push_back({centreLine[i] + side * (width * 0.5f), up, {1.0f, v}});
    }
    addGrid(*mesh, 0, static_cast<int>(centreLine.size()) - 1, 1);
    return mesh;
}

std::vector<glm::vec3> catmullRom(const std::vector<glm::vec3>& controlPoints, int stepsPerSpan) {
    if (controlPoints.size() < 2) return controlPoints;
    stepsPerSpan = std::max(stepsPerSpan, 1);
    std::vector<glm::vec3> points;
    const std::size_t last = controlPoints.size() - 1;
    for (std::size_t span = 0; span < last; ++span) {
        // The curve needs a point before and after each span; at the ends the first or last
        // control point is used twice.
        const glm::vec3& p0 = controlPoints[span == 0 ? 0 : span - 1];
        const glm::vec3& p1 = controlPoints[span];
        const glm::vec3& p2 = controlPoints[span + 1];
        const glm::vec3& p3 = controlPoints[std::min(span + 2, last)];
        // t stops short of 1, because that point is the start of the next span and would appear
        // twice. 4 control points at 10 steps give 3 × 10 points, and the closing one below makes
        // 31.
        for (int step = 0; step < stepsPerSpan; ++step) {
            const float t = static_cast<float>(step) / static_cast<float>(stepsPerSpan);
            const float t2 = t * t;
            const float t3 = t2 * t;
            // At t = 0 this gives p1 and at t = 1 it gives p2, so the curve passes through the
            // control points. For evenly spaced values 0, 1, 2, 3 the middle, t = 0.5, is 1.5.
            points.push_back(0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                                     (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3));
        }
    }
    // The loops leave out the end of the last span; adding the control point itself makes the
    // curve end on it exactly, free of rounding.
    points.push_back(controlPoints.back());
    return points;
}

}  // namespace engine::shapes
