// The OpenGL half of the renderer: programs, GPU copies of meshes and textures, the scene's
// off-screen target (scaled and multisampled by the quality level), and the drawing of the
// scene and the UI. Only Renderer uses it; it needs the window's GL context to be current.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/debug_lines.h"
#include "engine/render/environment.h"
#include "engine/render/image_file.h"
#include "engine/render/program_cache.h"
#include "engine/render/quality.h"
#include "engine/render/shader_sources.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

class Camera;
class Light;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class Texture;
struct RenderStats;

// Two buffers the CPU-made mipmap levels alternate between while a texture is uploaded.
using MipScratch = std::array<std::vector<std::uint8_t>, 2>;

struct SceneInput {
    const std::vector<Camera*>& cameras;  // in drawing order
    const std::vector<MeshRenderer*>& meshes;
    const std::vector<Light*>& lights;
    const std::vector<ParticleSystem*>& particleSystems;
    const std::vector<int>& particleAllowance;
    const Environment& environment;
    const DebugLines& debugLines;
    const QualitySettings& quality;
};

class GlRenderer {
public:
    explicit GlRenderer(bool openGles);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void drawScene(glm::ivec2 drawable, const SceneInput& scene, RenderStats& stats);
    void drawUi(const UiDrawList& list, glm::vec2 pixelScale, glm::ivec2 drawable, RenderStats& stats);
    void readBackBuffer(glm::ivec2 drawable, RgbaImage& image);
    // The scene's cameras into a framebuffer of its own, made and freed for this one picture,
    // read back with rows from the top; the window's framebuffer is bound again after.
    void drawPicture(glm::ivec2 size, const SceneInput& scene, RenderStats& stats, RgbaImage& picture);

private:
    struct Program {
        GLuint id = 0;
    };
    struct GpuMesh {
        GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
        GLsizei indexCount = 0;
        std::uint64_t revision = 0;
        std::uint64_t lastUsed = 0;
        glm::vec3 boundsCentre{0.0f};  // of the mesh's own box, in its own frame
        glm::vec3 boundsHalf{0.0f};    // that box's half size
        float boundsRadius = 0.0f;
    };
    struct GpuTexture {
        GLuint id = 0;
        std::uint64_t revision = 0;
        std::uint64_t lastUsed = 0;
    };
    struct SceneTarget {
        glm::ivec2 size{0};
        int samples = -1;
        GLuint drawFramebuffer = 0, colour = 0, depth = 0;     // multisampled when samples > 0
        GLuint resolveFramebuffer = 0, resolveColour = 0;      // only when samples > 0
    };
    // The bindings the mesh programs share, so a draw repeating the previous one's binds
    // nothing (software GL does work for every bind).
    struct MeshBindings {
        GLuint program = 0;
        GLuint texture = 0;
        GLuint vao = 0;
    };
    struct MeshUniforms {
        GLint model, normalMatrix, viewProjection, colour, emission, ambient, sunTravel, sunColour, pointCount,
            pointPlace, pointColour, eye, fog, texture;
    };
    // A mesh program of one combination of shaders::meshFeature bits, and what it was last
    // given in this camera's pass, so a draw repeating it uploads nothing (software GL copies
    // every uniform into its constant buffer).
    struct MeshProgram {
        GLuint id = 0;
        MeshUniforms u{};
        std::uint64_t cameraPass = 0;  // the pass whose camera uniforms it holds
        const void* material = nullptr;
        unsigned pointLights = ~0u;  // bit i: the camera's i-th nearest point light
    };
    // What every mesh program is given once in a camera's pass.
    struct CameraUniforms {
        glm::mat4 viewProjection{1.0f};
        glm::vec3 ambient{0.0f}, sunTravel{0.0f}, sunColour{0.0f}, eye{0.0f};
        glm::vec4 fog{0.0f};
    };
    struct ParticleInstance {
        glm::vec4 placeSize;
        glm::vec4 colour;
    };
    struct UiVertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 colour;
    };
    struct LineVertex {
        glm::vec3 position;
        glm::vec4 colour;
    };
    struct SortedDraw {
        const MeshRenderer* renderer;
        const GpuMesh* gpu;
        glm::mat4 model;
        glm::vec3 centre;  // of the bounding sphere, world space
        float radius;
        float distance;    // from the eye
    };
    struct NearLight {
        const Light* light;
        float distance;
    };

    GLuint compile(const char* vertexBody, const char* fragmentBody, const char* name);
    GLuint compileSources(const std::string& vertexSource, const std::string& fragmentSource, const char* name);
    // The program of these features, compiled on first use, bound and given the camera's
    // uniforms if this pass has not yet drawn with it.
    MeshProgram& useMeshProgram(unsigned features);
    GLint uniform(GLuint program, const char* name) const { return glGetUniformLocation(program, name); }
    void ensureSceneTarget(glm::ivec2 size, int samples);
    void releaseSceneTarget();
    const GpuMesh& gpuMesh(const Mesh& mesh);
    GLuint gpuTexture(const Texture& texture);
    GLuint gpuUiImage(const UiImage& image);
    void drawCamera(const Camera& camera, float aspect, const SceneInput& scene, RenderStats& stats);
    void drawCamerasInto(glm::ivec2 size, const SceneInput& scene, RenderStats& stats);
    void drawMesh(const SortedDraw& draw, std::size_t pointCount, RenderStats& stats);
    void drawParticles(const glm::mat4& viewProjection, const glm::vec3& right, const glm::vec3& up,
                       const SceneInput& scene, RenderStats& stats);
    void drawLines(const glm::mat4& viewProjection, const DebugLines& lines, RenderStats& stats);
    void sweepCaches();

    bool gles_;
    ProgramCache programCache_;
    std::uint64_t frame_ = 0;
    // 0 until first used, except the UI's (see the constructor).
    GLuint skyProgram_ = 0, particleProgram_ = 0, lineProgram_ = 0, uiProgram_ = 0;
    GLuint emptyVao_ = 0;
    GLuint particleVao_ = 0, particleBuffer_ = 0;
    GLuint lineVao_ = 0, lineBuffer_ = 0;
    GLuint uiVao_ = 0, uiBuffer_ = 0;
    GLuint whiteTexture_ = 0;
    SceneTarget target_;
    bool resolveIntoWindow_ = true;  // false once GL refused to resolve into the window
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    std::unordered_map<const UiImage*, GpuTexture> uiImages_;
    std::vector<ParticleInstance> particleInstances_;
    std::vector<UiVertex> uiVertices_;
    std::vector<LineVertex> lineVertices_;
    std::vector<SortedDraw> opaque_;
    std::vector<SortedDraw> transparent_;
    std::vector<NearLight> nearLights_;
    std::vector<glm::vec4> pointPlaces_;
    std::vector<glm::vec3> pointColours_;
    std::array<MeshProgram, shaders::meshFeature::kCombinations> meshPrograms_{};
    CameraUniforms cameraUniforms_;
    std::uint64_t cameraPass_ = 0;
    MeshBindings meshBindings_;
    MipScratch mipScratch_;
};

}  // namespace engine
