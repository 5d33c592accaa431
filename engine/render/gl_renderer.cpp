// OpenGL drawing of the scene and the UI. See gl_renderer.h and renderer.h for the order.
#include "engine/render/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mip_chain.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_sources.h"

namespace engine {

namespace {
// Wraps the array so viewPlanes can return it by value. Each plane's xyz is a unit normal pointing
// into the view and w its offset.
struct ViewPlanes {
    glm::vec4 planes[6];
};

// Counted in drawScene calls, and used both as the age limit and as the interval between sweeps.
constexpr std::uint64_t kCacheSweepFrames = 600;  // GPU copies unused this long are freed
// A starting size and no limit: drawParticles reallocates the buffer when a frame brings more
// instances.
constexpr std::size_t kInitialParticles = 8192;
constexpr std::size_t kInitialUiQuads = 1024;

// While a buffer is bound, GL reads the pointer argument of an attribute call as a byte offset
// into that buffer.
const void* byteOffset(std::size_t offset) { return reinterpret_cast<const void*>(offset); }

// The rightmost factor acts first: a vertex is scaled along the object's own axes, then rotated,
// then moved. Another order would shear the mesh or swing its position around the origin.
glm::mat4 modelMatrix(const Transform& transform) {
    return glm::translate(glm::mat4(1.0f), transform.position()) * glm::mat4_cast(transform.rotation()) *
           glm::scale(glm::mat4(1.0f), transform.lossyScale());
}

// The six planes of the view volume (a·x + b·y + c·z + d >= 0 inside), from the matrix rows.
ViewPlanes viewPlanes(const glm::mat4& m) {
    // glm indexes a matrix as m[column][row], so a row has to be gathered with one element from
    // each column.
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // A point is in view when -w <= x <= w in clip space, and likewise for y and z. The test x >=
    // -w is dot(row3 + row0, p) >= 0, and x <= w is dot(row3 - row0, p) >= 0. The near plane is
    // row3 + row2 because depth runs from -1 here; with a 0..1 depth range it would be row2 alone.
    ViewPlanes planes{{row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2}};
    // Dividing by the normal's length turns the plane equation into a distance in world units,
    // which inView compares with a radius.
    for (glm::vec4& plane : planes.planes) plane /= glm::length(glm::vec3(plane));
    return planes;
}

// Tests a bounding sphere and errs towards drawing: near a corner of the view a sphere can pass
// all six planes and still be outside. With radius 2, a centre 1.5 outside a plane is kept and one
// 2.5 outside is dropped.
bool inView(const ViewPlanes& planes, const glm::vec3& centre, float radius) {
    for (const glm::vec4& plane : planes.planes) {
        if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
    }
    return true;
}

// Level 0 as given; a smooth texture gets its smaller levels from the CPU (mip_chain.h),
// made in `scratch`, which keeps its size for the next upload.
void uploadPixels(GLuint id, int width, int height, const std::uint8_t* pixels, GLenum format, bool repeat,
                  bool smooth, MipScratch& scratch) {
    glBindTexture(GL_TEXTURE_2D, id);
    // GL assumes rows padded to 4 bytes by default. A one-channel image 5 pixels wide has 5-byte
    // rows, which would otherwise be read as 8 and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLint internal = format == GL_RED ? GL_R8 : GL_RGBA8;
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    // GL's default minifying filter needs the smaller levels, and a texture without them counts as
    // incomplete, so the plain filter must be set before leaving.
    if (!smooth) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        return;
    }
    const int channels = format == GL_RED ? 1 : 4;
    const std::uint8_t* above = pixels;
    const int levels = mipLevelCount(width, height);
    for (int level = 1; level < levels; ++level) {
        // The two scratch buffers take turns: level 1 goes to buffer 1, level 2 reads that and
        // writes buffer 0, level 3 writes buffer 1 again. The source and the target of one halving
        // are therefore never the same memory.
        std::vector<std::uint8_t>& next = scratch[static_cast<std::size_t>(level % 2)];
        halveImage(above, width, height, channels, next);
        // The size is halved after halveImage has used the larger one and before the upload needs
        // the smaller. Each side rounds down and stops at 1, as GL expects of the levels: 5x2
        // becomes 2x1, then 1x1.
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        // GL has copied the pixels when this returns, so the scratch buffer can be overwritten two
        // levels later.
        glTexImage2D(GL_TEXTURE_2D, level, internal, width, height, 0, format, GL_UNSIGNED_BYTE, next.data());
        above = next.data();
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
}

// glGetString gives null on an error or without a current context, and building a std::string from
// null is undefined, so null becomes an empty text.
const char* glText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text != nullptr ? text : "";
}

// What a program binary is good for: this driver, at this version.
std::string driverIdentity() {
    return std::string(glText(GL_VENDOR)) + "\n" + glText(GL_RENDERER) + "\n" + glText(GL_VERSION);
}
}  // namespace

// A GL context must be current before construction, since the initializer list already asks the
// driver for its name. The vertex arrays set up here record their buffers and layouts, so later
// draws mostly just bind them.
GlRenderer::GlRenderer(bool openGles)
    : gles_(openGles), programCache_(defaultProgramCacheFolder(), driverIdentity()) {
    logInfo("GL: ", glText(GL_RENDERER), ", ", glText(GL_VERSION));
    // Only the UI program is compiled at start: it is all a title of menus draws. The others
    // are compiled on first use, so a window's first frame waits for no program it does not
    // draw with (under a software driver each costs milliseconds).
    uiProgram_ = compile(shaders::kUiVertex, shaders::kUiFragment, "ui");

    // Has no attributes. The sky triangle takes no vertex data, but a core profile still refuses
    // to draw without a vertex array bound.
    glGenVertexArrays(1, &emptyVao_);

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleBuffer_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    // A null pointer reserves the storage without filling it; drawParticles writes the instances.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kInitialParticles * sizeof(ParticleInstance)), nullptr,
                 GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    // A divisor of 1 advances the attribute once per instance and not per vertex, so the four
    // corners of a quad share one particle's place and colour. The pointers are left out here
    // because drawParticles sets them anew for each range it draws.
    glVertexAttribDivisor(0, 1);
    glVertexAttribDivisor(1, 1);
    particleInstances_.reserve(kInitialParticles);

    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineBuffer_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    // The pointer call stores the currently bound buffer in the vertex array. drawLines later
    // gives the same buffer new storage, which leaves this link intact.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), byteOffset(offsetof(LineVertex, position)));
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), byteOffset(offsetof(LineVertex, colour)));

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiBuffer_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), byteOffset(offsetof(UiVertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), byteOffset(offsetof(UiVertex, uv)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), byteOffset(offsetof(UiVertex, colour)));
    // A quad is two triangles with no shared vertices, hence six each: 1024 quads reserve 6144
    // vertices.
    uiVertices_.reserve(kInitialUiQuads * 6);
    glBindVertexArray(0);

    // drawUi binds this one pixel for quads without an image, so plain and textured quads go
    // through the same program.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    uploadPixels(whiteTexture_, 1, 1, white, GL_RGBA, true, false, mipScratch_);

    // These two are resized and not just reserved, because drawCamera writes them by index. The
    // lists below are filled with push_back and need only capacity.
    pointPlaces_.resize(Light::kMaxPointLights);
    pointColours_.resize(Light::kMaxPointLights);
    nearLights_.reserve(64);
    transparent_.reserve(256);
    opaque_.reserve(1024);
}

// The GL context must still be current here. Programs that were never needed are still 0, and GL
// ignores the name 0 in its delete calls, so no checks are made.
GlRenderer::~GlRenderer() {
    releaseSceneTarget();
    for (auto& [serial, mesh] : meshes_) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertexBuffer);
        glDeleteBuffers(1, &mesh.indexBuffer);
    }
    for (auto& [serial, texture] : textures_) glDeleteTextures(1, &texture.id);
    for (auto& [image, texture] : uiImages_) glDeleteTextures(1, &texture.id);
    glDeleteTextures(1, &whiteTexture_);
    const GLuint arrays[] = {emptyVao_, particleVao_, lineVao_, uiVao_};
    glDeleteVertexArrays(4, arrays);
    const GLuint buffers[] = {particleBuffer_, lineBuffer_, uiBuffer_};
    glDeleteBuffers(3, buffers);
    for (GLuint program : {skyProgram_, particleProgram_, lineProgram_, uiProgram_}) glDeleteProgram(program);
    for (const MeshProgram& program : meshPrograms_) glDeleteProgram(program.id);
}

// Puts the version header for desktop GL or GLES before both bodies. The mesh programs bypass this
// and call compileSources themselves, as their fragment source also takes feature defines.
GLuint GlRenderer::compile(const char* vertexBody, const char* fragmentBody, const char* name) {
    return compileSources(shaders::withVersion(vertexBody, gles_), shaders::withVersion(fragmentBody, gles_), name);
}

GLuint GlRenderer::compileSources(const std::string& vertexSource, const std::string& fragmentSource,
                                  const char* name) {
    // The cache is asked with the complete sources, so programs that differ only in version or
    // feature defines do not get mixed up. Zero means nothing usable was found, and the program is
    // built from source.
    if (const GLuint cached = programCache_.load(vertexSource, fragmentSource)) return cached;
    // Compiles one stage and returns its shader, or throws with the driver's log. The shader is
    // deleted before the throw, after its log has been read.
    auto stage = [&](GLenum type, const std::string& source) {
        const char* text = source.c_str();
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (ok == 0) {
            char log[2048] = {};
            glGetShaderInfoLog(shader, sizeof log, nullptr, log);
            glDeleteShader(shader);
            throw std::runtime_error(std::string("the ") + name + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                     " shader does not compile: " + log);
        }
        return shader;
    };
    const GLuint vertex = stage(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = stage(GL_FRAGMENT_SHADER, fragmentSource);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // The hint has to be set before linking, because it tells the driver to keep a binary that can
    // be fetched afterwards.
    if (programCache_.enabled()) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(program);
    // The shaders are still attached, so this only marks them; GL frees them together with the
    // program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        throw std::runtime_error(std::string("the ") + name + " program does not link: " + log);
    }
    // Comes after the link check, so a program that failed to link is never stored.
    programCache_.store(vertexSource, fragmentSource, program);
    return program;
}

// Returns the program for one combination of feature bits, compiled on first use, bound, and
// holding the current camera's values. It skips work at two levels: meshBindings_ knows what is
// bound now, and each program remembers the last camera pass it was given.
GlRenderer::MeshProgram& GlRenderer::useMeshProgram(unsigned features) {
    MeshProgram& program = meshPrograms_[features];
    if (program.id == 0) {
        program.id = compileSources(shaders::withVersion(shaders::kMeshVertex, gles_),
                                    shaders::withVersion(shaders::kMeshFragment, gles_,
                                                         shaders::meshFeatureDefines(features)),
                                    "mesh");
        // A uniform a combination leaves out has no location (-1), and GL ignores uploads there.
        const GLuint m = program.id;
        // The locations are assigned by position, so this order has to match the order of the
        // members they fill. A swap would compile and send values to the wrong uniforms.
        program.u = {uniform(m, "uModel"), uniform(m, "uNormalMatrix"), uniform(m, "uViewProjection"),
                     uniform(m, "uColour"), uniform(m, "uEmission"), uniform(m, "uAmbient"),
                     uniform(m, "uSunTravel"), uniform(m, "uSunColour"), uniform(m, "uPointCount"),
                     uniform(m, "uPointPlace"), uniform(m, "uPointColour"), uniform(m, "uEye"),
                     uniform(m, "uFog"), uniform(m, "uTexture")};
    }
    if (meshBindings_.program != program.id) {
        glUseProgram(program.id);
        meshBindings_.program = program.id;
    }
    // Uniform values belong to the program object and survive switching to another one. Each
    // program therefore needs the camera's values once per pass, however often it is bound again.
    if (program.cameraPass != cameraPass_) {
        const CameraUniforms& camera = cameraUniforms_;
        glUniformMatrix4fv(program.u.viewProjection, 1, GL_FALSE, glm::value_ptr(camera.viewProjection));
        glUniform3fv(program.u.ambient, 1, glm::value_ptr(camera.ambient));
        glUniform3fv(program.u.sunTravel, 1, glm::value_ptr(camera.sunTravel));
        glUniform3fv(program.u.sunColour, 1, glm::value_ptr(camera.sunColour));
        glUniform3fv(program.u.eye, 1, glm::value_ptr(camera.eye));
        glUniform4fv(program.u.fog, 1, glm::value_ptr(camera.fog));
        glUniform1i(program.u.texture, 0);
        program.cameraPass = cameraPass_;
        program.material = nullptr;
        // Forgets what the last pass uploaded. The lights are sorted by distance to the eye, so
        // the same mask can mean other lights for another camera. No mask of fewer than 32 lights
        // equals ~0u, so the next mesh reached by point lights uploads its own.
        program.pointLights = ~0u;
    }
    return program;
}

// A zero drawFramebuffer means there is no target, which makes repeated calls harmless. Without
// samples the resolve names are 0, and GL skips those.
void GlRenderer::releaseSceneTarget() {
    if (target_.drawFramebuffer == 0) return;
    const GLuint framebuffers[] = {target_.drawFramebuffer, target_.resolveFramebuffer};
    glDeleteFramebuffers(2, framebuffers);
    const GLuint renderbuffers[] = {target_.colour, target_.depth, target_.resolveColour};
    glDeleteRenderbuffers(3, renderbuffers);
    // Also resets the stored size and sample count, so ensureSceneTarget cannot mistake the freed
    // target for a matching one.
    target_ = SceneTarget{};
}

// Makes the off-screen target fit the size and sample count, and does nothing when it already
// does. A change of either rebuilds it completely.
void GlRenderer::ensureSceneTarget(glm::ivec2 size, int samples) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Limited before the comparison below: asking for 16 samples where the driver allows 8 would
    // otherwise never match the stored 8 and rebuild the target each frame.
    samples = std::min(samples, static_cast<int>(maxSamples));
    if (target_.size == size && target_.samples == samples) return;
    releaseSceneTarget();
    target_.size = size;
    target_.samples = samples;
    // A count of 0 asks for ordinary single-sample storage, which is also what the resolve buffer
    // needs.
    auto storage = [&](GLuint renderbuffer, GLenum format, int count) {
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        if (count > 0) {
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, format, size.x, size.y);
        } else {
            glRenderbufferStorage(GL_RENDERBUFFER, format, size.x, size.y);
        }
    };
    glGenFramebuffers(1, &target_.drawFramebuffer);
    glGenRenderbuffers(1, &target_.colour);
    glGenRenderbuffers(1, &target_.depth);
    // Colour and depth get the same sample count; GL calls a framebuffer with differing counts
    // incomplete.
    storage(target_.colour, GL_RGBA8, samples);
    storage(target_.depth, GL_DEPTH_COMPONENT24, samples);
    glBindFramebuffer(GL_FRAMEBUFFER, target_.drawFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target_.colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target_.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        throw std::runtime_error("the scene framebuffer is incomplete");
    }
    if (samples > 0) {
        // A multisampled picture can only be resolved at its own size; stretching comes after.
        glGenFramebuffers(1, &target_.resolveFramebuffer);
        glGenRenderbuffers(1, &target_.resolveColour);
        // No depth buffer is attached on this side, because the resolve copies colour alone.
        storage(target_.resolveColour, GL_RGBA8, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, target_.resolveFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target_.resolveColour);
    }
    logInfo("scene target ", size.x, "x", size.y, ", ", samples, " samples");
}

// Returns the GPU copy of a mesh and uploads it when the mesh's revision has moved on. drawCamera
// keeps pointers to the returned entries while it calls this for further meshes, so the container
// must not move its entries when it grows.
const GlRenderer::GpuMesh& GlRenderer::gpuMesh(const Mesh& mesh) {
    GpuMesh& gpu = meshes_[mesh.serial()];
    gpu.lastUsed = frame_;
    if (gpu.revision == mesh.revision()) return gpu;
    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
    }
    // The vertex array is bound before the buffers because the index buffer's binding is part of
    // its state. Bound in the other order, the indices would attach to whichever array was bound
    // before.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    // Replaces the whole storage, so a revision may have more or fewer vertices than the last. The
    // buffer names stay the same.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), byteOffset(offsetof(Vertex, position)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), byteOffset(offsetof(Vertex, normal)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), byteOffset(offsetof(Vertex, uv)));
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    gpu.revision = mesh.revision();
    glm::vec3 low(0.0f), high(0.0f);
    // Starts from the first vertex so that the origin does not leak into the box: a mesh spanning
    // x = 10..12 would otherwise get 0..12. A mesh without vertices keeps a zero box.
    if (!mesh.vertices.empty()) low = high = mesh.vertices.front().position;
    for (const Vertex& vertex : mesh.vertices) {
        low = glm::min(low, vertex.position);
        high = glm::max(high, vertex.position);
    }
    gpu.boundsCentre = (low + high) * 0.5f;
    gpu.boundsHalf = (high - low) * 0.5f;
    // Half the box's diagonal, so the sphere around the centre encloses the box: a box of 6 x 8 x
    // 0 has the diagonal 10 and the radius 5.
    gpu.boundsRadius = glm::length(high - low) * 0.5f;
    return gpu;
}

// Looks up the texture by serial and uploads again only when its revision differs. The GL name is
// kept across revisions, so drawMesh's record of the bound name stays true after an upload.
GLuint GlRenderer::gpuTexture(const Texture& texture) {
    GpuTexture& gpu = textures_[texture.serial()];
    gpu.lastUsed = frame_;
    if (gpu.revision != texture.revision()) {
        if (gpu.id == 0) glGenTextures(1, &gpu.id);
        uploadPixels(gpu.id, texture.width(), texture.height(), texture.pixels().data(), GL_RGBA, texture.repeats,
                     texture.smooth, mipScratch_);
        gpu.revision = texture.revision();
    }
    return gpu.id;
}

// Unlike meshes and textures, UI images are keyed by their address. lastUsed is renewed on each
// request, which keeps an image that is still drawn out of the sweep.
GLuint GlRenderer::gpuUiImage(const UiImage& image) {
    GpuTexture& gpu = uiImages_[&image];
    gpu.lastUsed = frame_;
    // The id is tested as well because a fresh entry's revision may happen to equal the image's,
    // and it would then return no texture at all.
    if (gpu.id == 0 || gpu.revision != image.revision) {
        if (gpu.id == 0) glGenTextures(1, &gpu.id);
        // Each factor is widened before multiplying, so large sizes do not overflow int. A
        // negative size wraps to a huge number here, but the checks on width and height turn it
        // away.
        const std::size_t expected = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) *
                                     static_cast<std::size_t>(image.channels);
        if (image.width > 0 && image.height > 0 && image.pixels.size() >= expected &&
            (image.channels == 1 || image.channels == 4)) {
            uploadPixels(gpu.id, image.width, image.height, image.pixels.data(), image.channels == 1 ? GL_RED : GL_RGBA,
                         false, true, mipScratch_);
        } else {
            // An image with no area, too few pixels or another channel count becomes one clear
            // pixel. The revision is recorded either way, so a bad image is not tried again until
            // it changes.
            const std::uint8_t clear[4] = {0, 0, 0, 0};
            uploadPixels(gpu.id, 1, 1, clear, GL_RGBA, false, false, mipScratch_);
        }
        gpu.revision = image.revision;
    }
    return gpu.id;
}

// Works on one frame in 600, so a copy can outlive the limit by almost a whole interval. One last
// used in frame 1 has age 599 at frame 600 and stays; at frame 1200 its age is 1199 and it goes.
void GlRenderer::sweepCaches() {
    if (frame_ % kCacheSweepFrames != 0) return;
    for (auto at = meshes_.begin(); at != meshes_.end();) {
        if (frame_ - at->second.lastUsed > kCacheSweepFrames) {
            glDeleteVertexArrays(1, &at->second.vao);
            glDeleteBuffers(1, &at->second.vertexBuffer);
            glDeleteBuffers(1, &at->second.indexBuffer);
            // erase returns the next entry, so the loop advances in just one of its two branches.
            at = meshes_.erase(at);
        } else {
            ++at;
        }
    }
    // Generic because the two caches have different key types; it relies only on the lastUsed and
    // id of their values.
    auto sweepTextures = [&](auto& cache) {
        for (auto at = cache.begin(); at != cache.end();) {
            if (frame_ - at->second.lastUsed > kCacheSweepFrames) {
                glDeleteTextures(1, &at->second.id);
                at = cache.erase(at);
            } else {
                ++at;
            }
        }
    };
    sweepTextures(textures_);
    sweepTextures(uiImages_);
}

// Draws the cameras by one of three routes: straight into the window, through a multisampled
// target resolved into the window, or through a target stretched over it. Each route ends with the
// window's framebuffer bound for drawing.
void GlRenderer::drawScene(glm::ivec2 drawable, const SceneInput& scene, RenderStats& stats) {
    // The count advances and the sweep runs before any drawing, since the draw lists hold pointers
    // into the mesh cache that a later erase would break.
    ++frame_;
    sweepCaches();
    // A minimized window can report a size of zero, which would make the aspect ratio a division
    // by zero.
    drawable = glm::max(drawable, glm::ivec2(1));
    // Adding 0.5 before the conversion to int rounds to the nearest pixel: 1365 at scale 0.5 is
    // 682.5 and becomes 683. A tiny scale still leaves one pixel.
    const glm::ivec2 size = glm::max(glm::ivec2(glm::vec2(drawable) * scene.quality.resolutionScale + 0.5f), glm::ivec2(1));
    // Without a camera (a scene of only UI, like the title) there is nothing but the clear:
    // no off-screen target is made for it, nor resolved and stretched.
    if (scene.cameras.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        drawCamerasInto(drawable, scene, stats);
        return;
    }
    // Full size without samples: straight into the window, saving a full-screen copy.
    const bool direct = size == drawable && scene.quality.msaaSamples <= 0;
    // Changing to the direct route frees the target's memory; changing back builds it again.
    if (direct) {
        releaseSceneTarget();
    } else {
        ensureSceneTarget(size, scene.quality.msaaSamples);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, direct ? 0 : target_.drawFramebuffer);
    drawCamerasInto(size, scene, stats);
    if (direct) return;

    // At full size the samples are resolved straight into the window: one full-screen pass
    // instead of a resolve and a copy. Where the window's colour format differs from the
    // target's, GL refuses that (GLES always checks), and the two passes below are kept.
    if (target_.samples > 0 && size == drawable && resolveIntoWindow_) {
        // GL errors stay queued until they are read. Emptying the queue first makes the check
        // after the blit speak of the blit alone.
        while (glGetError() != GL_NO_ERROR) {
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.drawFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        if (glGetError() == GL_NO_ERROR) {
            // Binds the window for reading and drawing together; the blit had left the two
            // pointing at different framebuffers.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return;
        }
        // One refusal turns this route off for later frames. The current frame loses nothing,
        // because it goes on to the two passes below.
        resolveIntoWindow_ = false;
        logInfo("scene samples resolved through a copy: the window's colour format differs");
    }
    // Resolve the samples, then stretch the picture over the whole window.
    GLuint source = target_.drawFramebuffer;
    if (target_.samples > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.drawFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target_.resolveFramebuffer);
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = target_.resolveFramebuffer;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The only pass where sizes may differ: 960x540 is stretched to 1280x720 with smoothing, while
    // equal sizes copy pixel for pixel.
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, drawable.x, drawable.y, GL_COLOR_BUFFER_BIT,
                      size == drawable ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws one camera's view in a fixed order: sky, opaque meshes, transparent meshes, particles,
// debug lines. The later stages depend on the depth left by the opaque meshes, and on the
// depth-test and blend state set before them.
void GlRenderer::drawCamera(const Camera& camera, float aspect, const SceneInput& scene, RenderStats& stats) {
    const glm::mat4 view = camera.viewMatrix();
    const glm::mat4 projection = camera.projectionMatrix(aspect);
    const glm::mat4 viewProjection = projection * view;
    const glm::vec3 eye = camera.transform().position();
    const Environment& environment = scene.environment;
    // Fog that is off travels as density 0, and drawMesh tests this w component to choose programs
    // without fog.
    const glm::vec4 fog(environment.fogColour, environment.fog ? environment.fogDensity : 0.0f);

    // With fresh depth, this camera's meshes cover the earlier pictures whatever their distance.
    // Clear::Nothing keeps the old depth, so they are tested against what was drawn before. The
    // mask is set first because glClear leaves depth alone while depth writing is off.
    if (camera.clear != Camera::Clear::Nothing) {
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    // Lights: the first sun, and the nearest point lights.
    glm::vec3 sunTravel(0.0f, -1.0f, 0.0f), sunColour(0.0f);
    // The first directional light in the list becomes the sun and further ones are ignored. With
    // none, the sun keeps a black colour and adds no light.
    bool haveSun = false;
    nearLights_.clear();
    for (const Light* light : scene.lights) {
        if (light->type == Light::Type::Directional) {
            if (!haveSun) {
                sunTravel = light->transform().forward();
                sunColour = light->colour * light->intensity;
                haveSun = true;
            }
        } else {
            nearLights_.push_back({light, glm::length(light->transform().position() - eye)});
        }
    }
    const std::size_t pointCount = std::min<std::size_t>(nearLights_.size(), Light::kMaxPointLights);
    // Orders just the nearest lights that will be used: of 20 with a limit of 8, the first 8
    // places are sorted and the other 12 left in no particular order.
    std::partial_sort(nearLights_.begin(), nearLights_.begin() + static_cast<std::ptrdiff_t>(pointCount),
                      nearLights_.end(), [](const NearLight& a, const NearLight& b) { return a.distance < b.distance; });
    for (std::size_t i = 0; i < pointCount; ++i) {
        const Light& light = *nearLights_[i].light;
        // The w component carries the light's reach, which drawMesh compares with distances; the
        // minimum keeps it above zero.
        pointPlaces_[i] = glm::vec4(light.transform().position(), std::max(light.range, 0.01f));
        pointColours_[i] = light.colour * light.intensity;
    }
    // The count depends on the eye, so the statistics take it from the first camera and later
    // cameras do not overwrite it.
    if (stats.cameras > 0 && &camera == scene.cameras.front()) stats.pointLights = static_cast<int>(pointCount);

    // Each mesh program takes these when it first draws in this pass (useMeshProgram).
    cameraUniforms_ = {viewProjection, environment.ambient, sunTravel, sunColour, eye, fog};
    // A new number makes each mesh program's stored pass out of date, so it takes the uniforms
    // above on its next use.
    ++cameraPass_;
    glActiveTexture(GL_TEXTURE0);
    // The UI, particle and line drawing bind their own programs and arrays without noting it here.
    // Starting from an empty record prevents a needed bind from being skipped.
    meshBindings_ = MeshBindings{};

    // Sets the whole state afresh, because the UI pass and a previous camera leave blending on and
    // culling off.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Meshes outside the view are skipped. Opaque ones go near to far, so hidden surfaces
    // fail the depth test before shading; transparent ones far to near, so they blend over
    // what is behind them.
    const ViewPlanes planes = viewPlanes(viewProjection);
    opaque_.clear();
    transparent_.clear();
    for (const MeshRenderer* renderer : scene.meshes) {
        if (!renderer->mesh || renderer->mesh->indices.empty()) continue;
        // Called before the view test because the bounds for that test are computed at upload.
        // Meshes out of view are therefore uploaded too, and count as used for the sweep.
        const GpuMesh& gpu = gpuMesh(*renderer->mesh);
        const Transform& at = renderer->transform();
        const glm::mat4 model = modelMatrix(at);
        // Mirrored axes have negative scales, and a radius needs their size. The largest axis is
        // taken so the sphere still encloses the mesh: radius 0.5 under scale (1, -3, 2) becomes
        // 1.5.
        const glm::vec3 scale = glm::abs(at.lossyScale());
        SortedDraw draw{renderer, &gpu, model, glm::vec3(model * glm::vec4(gpu.boundsCentre, 1.0f)),
                        gpu.boundsRadius * std::max({scale.x, scale.y, scale.z}), 0.0f};
        if (!inView(planes, draw.centre, draw.radius)) continue;
        // Measured to the centre of the bounds, so the order is per mesh and not per triangle.
        draw.distance = glm::length(draw.centre - eye);
        // A mesh without a material goes with the opaque ones, and drawMesh gives it a plain
        // default.
        if (renderer->material && renderer->material->transparent()) {
            transparent_.push_back(draw);
        } else {
            opaque_.push_back(draw);
        }
    }
    if (camera.clear == Camera::Clear::Sky) {
        // The sky over the whole picture first, without the depth test: the software renderer
        // fills whole tiles of such a triangle on its fast path, which costs less than testing
        // every pixel's depth to shade only what the meshes leave. It writes no depth, so the
        // meshes drawn next cover it as before.
        const float tanHalfY = std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
        // The columns of the rotation are the camera's right, up and forward axes in the world.
        const glm::mat3 axes = glm::mat3_cast(camera.transform().rotation());
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);  // its triangle winds counter-clockwise
        if (skyProgram_ == 0) skyProgram_ = compile(shaders::kSkyVertex, shaders::kSkyFragment, "sky");
        glUseProgram(skyProgram_);
        glUniform3fv(uniform(skyProgram_, "uForward"), 1, glm::value_ptr(axes[2]));
        // Right and up are scaled to the picture's half width and half height at distance 1. With
        // a 90 degree field of view and aspect 1.5, tanHalfY is 1, right has length 1.5 and up
        // length 1, so forward + right points at the middle of the right edge.
        glUniform3fv(uniform(skyProgram_, "uRight"), 1, glm::value_ptr(axes[0] * (tanHalfY * aspect)));
        glUniform3fv(uniform(skyProgram_, "uUp"), 1, glm::value_ptr(axes[1] * tanHalfY));
        glUniform3fv(uniform(skyProgram_, "uZenith"), 1, glm::value_ptr(environment.skyZenith));
        glUniform3fv(uniform(skyProgram_, "uHorizon"), 1, glm::value_ptr(environment.skyHorizon));
        glUniform3fv(uniform(skyProgram_, "uGround"), 1, glm::value_ptr(environment.ground));
        glUniform4fv(uniform(skyProgram_, "uFog"), 1, glm::value_ptr(fog));
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        // Records what the sky bound, so the first mesh after it binds its own program and vertex
        // array.
        meshBindings_.program = skyProgram_;
        meshBindings_.vao = emptyVao_;
    }
    std::sort(opaque_.begin(), opaque_.end(),
              [](const SortedDraw& a, const SortedDraw& b) { return a.distance < b.distance; });
    for (const SortedDraw& draw : opaque_) drawMesh(draw, pointCount, stats);

    std::sort(transparent_.begin(), transparent_.end(),
              [](const SortedDraw& a, const SortedDraw& b) { return a.distance > b.distance; });
    // Blending starts after the opaque meshes, which are drawn faster and correctly without it.
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque picture stays opaque: 0.5 drawn over 1 gives 0.5
    // + 1 · 0.5 = 1. With the colour factors it would be 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still tested against the opaque depth but write none, so one of
    // them cannot hide another that is drawn later.
    glDepthMask(GL_FALSE);
    for (const SortedDraw& draw : transparent_) drawMesh(draw, pointCount, stats);
    glDisable(GL_CULL_FACE);

    // The camera's right and up axes let the particle quads face the picture from any position.
    const glm::mat3 cameraRotation = glm::mat3_cast(camera.transform().rotation());
    drawParticles(viewProjection, cameraRotation[0], cameraRotation[1], scene, stats);
    drawLines(viewProjection, scene.debugLines, stats);
    // Turned back on because the next depth clear would have no effect with writing off.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Draws one mesh: first it finds the point lights that reach it, then picks the program from the
// features needed, then uploads only what differs from the last draw. Expects drawCamera to have
// prepared the lights, the camera uniforms and the GL state.
void GlRenderer::drawMesh(const SortedDraw& draw, std::size_t pointCount, RenderStats& stats) {
    // Static so that its address stays the same: meshes without a material then count as sharing
    // one, and the upload is skipped between them.
    static const Material kPlainWhite;
    const MeshRenderer& renderer = *draw.renderer;
    const Material& material = renderer.material ? *renderer.material : kPlainWhite;
    // Only the point lights whose reach touches the mesh's box (its box in world axes, and
    // its sphere): most fragments then loop over one or two lights instead of eight, and a
    // surface none reaches needs no loop. A light adds nothing past its reach, so leaving
    // it out changes no pixel.
    glm::vec4 places[Light::kMaxPointLights];
    glm::vec3 colours[Light::kMaxPointLights];
    GLsizei reaching = 0;
    unsigned which = 0;
    if (material.lit && pointCount > 0) {
        const glm::mat3 axes(draw.model);
        // Half the size of the world-axis box around the turned mesh. A box with half sizes (2, 1,
        // 1) turned 45 degrees about y reaches 0.71 · 2 + 0.71 · 1 = 2.12 along x.
        const glm::vec3 half = glm::abs(axes[0]) * draw.gpu->boundsHalf.x + glm::abs(axes[1]) * draw.gpu->boundsHalf.y +
                               glm::abs(axes[2]) * draw.gpu->boundsHalf.z;
        for (std::size_t i = 0; i < pointCount; ++i) {
            const glm::vec4& place = pointPlaces_[i];
            // The gap between the light and the box on each axis, zero where the light lies within
            // the box's span. A light at (4, 0.5, 0) and a box of half size 1 at the origin give
            // (3, 0, 0), so a reach of 2.5 does not touch it.
            const glm::vec3 outside = glm::max(glm::abs(glm::vec3(place) - draw.centre) - half, glm::vec3(0.0f));
            if (glm::dot(outside, outside) < place.w * place.w &&
                glm::length(glm::vec3(place) - draw.centre) < place.w + draw.radius) {
                places[reaching] = place;
                colours[reaching] = pointColours_[i];
                ++reaching;
                // One bit for each chosen light, by its index in this pass. Equal masks mean the
                // same lights in the same packed order, which is what the upload check below
                // relies on.
                which |= 1u << i;
            }
        }
    }
    namespace feature = shaders::meshFeature;
    // Each bit selects a variant of the mesh program, so a surface without texture, light or fog
    // does not pay for them. Point lights count only when one really reaches this mesh.
    unsigned features = 0;
    if (material.texture) features |= feature::kTextured;
    if (material.lit) features |= feature::kLit;
    if (reaching > 0) features |= feature::kPointLights;
    if (material.affectedByFog && cameraUniforms_.fog.a > 0.0f) features |= feature::kFogged;
    MeshProgram& program = useMeshProgram(features);

    // Under uneven scale the model matrix would tilt normals off their surface. With scale (2, 1,
    // 1) the normal (1, 1, 0) becomes (0.5, 1, 0), still at right angles to the surface direction
    // (1, -1, 0), which becomes (2, -1, 0).
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(draw.model)));
    glUniformMatrix4fv(program.u.model, 1, GL_FALSE, glm::value_ptr(draw.model));
    glUniformMatrix3fv(program.u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    // A material's values do not change while a frame is drawn, so the same material twice
    // in a row needs no upload.
    if (program.material != &material) {
        const glm::vec4 colour(glm::vec3(material.colour), material.finalAlpha());
        glUniform4fv(program.u.colour, 1, glm::value_ptr(colour));
        glUniform3fv(program.u.emission, 1, glm::value_ptr(material.emission));
        // Remembered per program and not globally, because the colour and emission are stored in
        // that program's uniforms.
        program.material = &material;
    }
    // With no light reaching, the chosen program has no point-light loop, so there is nothing to
    // upload.
    if (reaching > 0 && which != program.pointLights) {
        glUniform1i(program.u.pointCount, reaching);
        glUniform4fv(program.u.pointPlace, reaching, glm::value_ptr(places[0]));
        glUniform3fv(program.u.pointColour, reaching, glm::value_ptr(colours[0]));
        program.pointLights = which;
    }
    if (material.texture) {
        const GLuint texture = gpuTexture(*material.texture);
        // The bound texture is state of the context and not of a program, so it is remembered in
        // meshBindings_ and survives a change of program.
        if (texture != meshBindings_.texture) {
            glBindTexture(GL_TEXTURE_2D, texture);
            meshBindings_.texture = texture;
        }
    }
    if (draw.gpu->vao != meshBindings_.vao) {
        glBindVertexArray(draw.gpu->vao);
        meshBindings_.vao = draw.gpu->vao;
    }
    // The null pointer is offset 0 in the index buffer that the bound vertex array holds.
    glDrawElements(GL_TRIANGLES, draw.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.meshes;
    ++stats.drawCalls;
}

// Fills one buffer with the instances of all systems and then draws it range by range. The drawing
// loop must walk the systems in the same order and with the same counts as the filling loop, or a
// range would take in another system's particles.
void GlRenderer::drawParticles(const glm::mat4& viewProjection, const glm::vec3& right, const glm::vec3& up,
                               const SceneInput& scene, RenderStats& stats) {
    // All instances in one buffer: the glows of point lights, then each system's particles.
    particleInstances_.clear();
    for (const Light* light : scene.lights) {
        if (light->type == Light::Type::Point && light->glowSize > 0.0f) {
            // Intensity is capped at 2 and halved, so a glow is at most the light's own colour:
            // intensity 1 gives half of it, and 2 or 4 give all of it.
            particleInstances_.push_back({glm::vec4(light->transform().position(), light->glowSize),
                                          glm::vec4(light->colour * std::min(light->intensity, 2.0f) * 0.5f, 1.0f)});
        }
    }
    const std::size_t glowCount = particleInstances_.size();
    for (std::size_t s = 0; s < scene.particleSystems.size(); ++s) {
        const ParticleSystem& system = *scene.particleSystems[s];
        const Particle* particles = system.particles();
        // Draws the first particles of the system up to its allowance. particleAllowance runs
        // parallel to particleSystems and must not exceed the particles the system holds.
        for (int i = 0; i < scene.particleAllowance[s]; ++i) {
            const Particle& particle = particles[i];
            particleInstances_.push_back({glm::vec4(particle.position, system.sizeAt(particle)), system.colourAt(particle)});
        }
    }
    if (particleInstances_.empty()) return;

    if (particleProgram_ == 0) particleProgram_ = compile(shaders::kParticleVertex, shaders::kParticleFragment, "particle");
    glUseProgram(particleProgram_);
    glUniformMatrix4fv(uniform(particleProgram_, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(uniform(particleProgram_, "uCameraRight"), 1, glm::value_ptr(right));
    glUniform3fv(uniform(particleProgram_, "uCameraUp"), 1, glm::value_ptr(up));
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    GLint capacity = 0;
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &capacity);
    const auto bytes = static_cast<GLsizeiptr>(particleInstances_.size() * sizeof(ParticleInstance));
    // The buffer grows to the largest frame so far and never shrinks. Smaller frames overwrite its
    // beginning, and the stale rest is not drawn.
    if (bytes > capacity) {
        glBufferData(GL_ARRAY_BUFFER, bytes, particleInstances_.data(), GL_STREAM_DRAW);
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, particleInstances_.data());
    }
    glEnable(GL_BLEND);
    // Depth writing stays off while the test from drawCamera stays on: meshes hide particles
    // behind them, and particles do not cut into each other.
    glDepthMask(GL_FALSE);
    auto drawRange = [&](std::size_t first, std::size_t count, bool additive) {
        if (count == 0) return;
        if (additive) {
            // Additive particles add their colour weighted by alpha and leave what is behind at
            // full strength. The zero and one factors keep the picture's alpha unchanged.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        } else {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        // Each range starts by moving the attribute pointers and not by a base instance, which
        // OpenGL ES 3 does not offer. The particle buffer must still be bound when the pointers
        // are set.
        const std::size_t offset = first * sizeof(ParticleInstance);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                              byteOffset(offset + offsetof(ParticleInstance, placeSize)));
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                              byteOffset(offset + offsetof(ParticleInstance, colour)));
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
        ++stats.drawCalls;
    };
    drawRange(0, glowCount, true);
    std::size_t first = glowCount;
    for (std::size_t s = 0; s < scene.particleSystems.size(); ++s) {
        const auto count = static_cast<std::size_t>(scene.particleAllowance[s]);
        drawRange(first, count, scene.particleSystems[s]->settings.additive);
        // Advances for each system, also one with nothing to draw, so that the next range begins
        // at its own particles.
        first += count;
    }
}

// Runs once for each camera and leaves the list as it is, so several cameras show the same lines.
// Depth testing is still on from drawCamera, so meshes in front hide them.
void GlRenderer::drawLines(const glm::mat4& viewProjection, const DebugLines& lines, RenderStats& stats) {
    if (lines.lines().empty()) return;
    lineVertices_.clear();
    for (const DebugLines::Line& line : lines.lines()) {
        // GL_LINES takes vertices in pairs, so each line adds its two ends one after the other
        // with the same colour.
        lineVertices_.push_back({line.from, line.colour});
        lineVertices_.push_back({line.to, line.colour});
    }
    if (lineProgram_ == 0) lineProgram_ = compile(shaders::kLineVertex, shaders::kLineFragment, "line");
    glUseProgram(lineProgram_);
    glUniformMatrix4fv(uniform(lineProgram_, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
    // The buffer gets new storage of the exact size on each call, as the number of lines can
    // change from frame to frame.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineVertices_.size() * sizeof(LineVertex)),
                 lineVertices_.data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lineVertices_.size()));
    ++stats.drawCalls;
}

// Draws the quads over whatever the window holds, so it has to run after drawScene. Positions stay
// in the list's own units and are scaled to pixels by the shader's uniforms; just the clip
// rectangles are scaled here.
void GlRenderer::drawUi(const UiDrawList& list, glm::vec2 pixelScale, glm::ivec2 drawable, RenderStats& stats) {
    if (list.quads.empty()) return;
    drawable = glm::max(drawable, glm::ivec2(1));
    uiVertices_.clear();
    for (const UiQuad& quad : list.quads) {
        const glm::vec2 a = quad.min, b = quad.max;
        const glm::vec2 ua = quad.uvMin, ub = quad.uvMax;
        const glm::vec4 c = quad.colour;
        // Window y points down, so a counter-clockwise turn on screen is a negative angle here.
        const float cosine = std::cos(quad.turn), sine = std::sin(quad.turn);
        auto at = [&](float x, float y) -> glm::vec2 {
            // Unturned quads keep their exact corners, free of the rounding that a trip around the
            // turn centre could bring.
            if (quad.turn == 0.0f) return {x, y};
            const glm::vec2 d = glm::vec2(x, y) - quad.turnCentre;
            // A quarter turn has cosine 0 and sine 1, so a corner at (1, 0) from the centre moves
            // to (0, -1). With y pointing down that is above the centre, a counter-clockwise turn.
            return quad.turnCentre + glm::vec2(d.x * cosine + d.y * sine, -d.x * sine + d.y * cosine);
        };
        const glm::vec2 p00 = at(a.x, a.y), p10 = at(b.x, a.y), p11 = at(b.x, b.y), p01 = at(a.x, b.y);
        // Clockwise on screen, like the scene's front faces (culling is off here anyway).
        uiVertices_.push_back({p00, {ua.x, ua.y}, c});
        uiVertices_.push_back({p10, {ub.x, ua.y}, c});
        uiVertices_.push_back({p11, {ub.x, ub.y}, c});
        uiVertices_.push_back({p00, {ua.x, ua.y}, c});
        uiVertices_.push_back({p11, {ub.x, ub.y}, c});
        uiVertices_.push_back({p01, {ua.x, ub.y}, c});
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawable.x, drawable.y);
    // Without a depth test, the order in the list decides which quad lies on top, so the runs
    // below never reorder quads.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram_);
    glUniform2f(uniform(uiProgram_, "uPixels"), static_cast<float>(drawable.x), static_cast<float>(drawable.y));
    glUniform2f(uniform(uiProgram_, "uScale"), pixelScale.x, pixelScale.y);
    glUniform1i(uniform(uiProgram_, "uTexture"), 0);
    const GLint alphaOnly = uniform(uiProgram_, "uAlphaOnly");
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices_.size() * sizeof(UiVertex)), uiVertices_.data(),
                 GL_STREAM_DRAW);

    // One draw per run of quads sharing an image and a clip rectangle.
    std::size_t runStart = 0;
    const std::size_t count = list.quads.size();
    // Goes one step past the last quad so that the final run is drawn too. For images A, A, B the
    // loop continues at i = 1, draws two quads at i = 2 and the last one at i = 3.
    for (std::size_t i = 1; i <= count; ++i) {
        const UiQuad& first = list.quads[runStart];
        if (i < count) {
            const UiQuad& next = list.quads[i];
            if (next.image == first.image && next.clipMin == first.clipMin && next.clipMax == first.clipMax) continue;
        }
        // A clip rectangle whose maximum lies below its minimum means no clipping. One of zero
        // size is still a clip, and hides the whole run.
        const bool clipped = first.clipMax.x >= first.clipMin.x && first.clipMax.y >= first.clipMin.y;
        if (clipped) {
            const glm::vec2 low = first.clipMin * pixelScale, high = first.clipMax * pixelScale;
            glEnable(GL_SCISSOR_TEST);
            // The scissor counts from the bottom of the window and the UI from the top. In a
            // window 720 high, a clip from y = 100 to 200 starts at 720 - 200 = 520 and is 100
            // high.
            glScissor(static_cast<GLint>(low.x), static_cast<GLint>(static_cast<float>(drawable.y) - high.y),
                      static_cast<GLsizei>(high.x - low.x), static_cast<GLsizei>(high.y - low.y));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, first.image != nullptr ? gpuUiImage(*first.image) : whiteTexture_);
        // One-channel images are uploaded as red only, and this flag tells the shader to treat
        // them differently from a full-colour image.
        glUniform1i(alphaOnly, first.image != nullptr && first.image->channels == 1 ? 1 : 0);
        // Counts in vertices, six to a quad: a run of quads 2 to 4 starts at vertex 12 and takes
        // 18.
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(runStart * 6), static_cast<GLsizei>((i - runStart) * 6));
        ++stats.drawCalls;
        runStart = i;
    }
    // Left on, the scissor would also cut the next frame's clears and blits, which both obey it.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

namespace {
// Reads the bound read framebuffer's colour. GL rows run from the bottom; files, tests and UI
// images read from the top. Alpha is opaque.
void readPixelsFromTop(glm::ivec2 size, RgbaImage& image) {
    image.width = size.x;
    image.height = size.y;
    const std::size_t rowBytes = static_cast<std::size_t>(size.x) * 4;
    image.pixels.resize(rowBytes * static_cast<std::size_t>(size.y));
    // Makes GL write rows without padding, as the row arithmetic below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // Swaps rows from the outside in. With 5 rows it swaps 0 with 4 and 1 with 3, and the middle
    // row stays where it is.
    for (int y = 0; y < size.y / 2; ++y) {
        std::uint8_t* top = image.pixels.data() + static_cast<std::size_t>(y) * rowBytes;
        std::uint8_t* bottom = image.pixels.data() + static_cast<std::size_t>(size.y - 1 - y) * rowBytes;
        std::swap_ranges(top, top + rowBytes, bottom);
    }
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
}
}  // namespace

// Has to be called before the window swaps its buffers, since the back buffer's content is
// undefined afterwards.
void GlRenderer::readBackBuffer(glm::ivec2 drawable, RgbaImage& image) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    readPixelsFromTop(drawable, image);
}

// Clears the bound framebuffer and draws every camera's view into it.
void GlRenderer::drawCamerasInto(glm::ivec2 size, const SceneInput& scene, RenderStats& stats) {
    // glClear ignores the viewport but obeys the scissor and the depth mask, so both are reset
    // first to reach the whole target.
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Both callers keep the size at 1 or more, so this never divides by zero.
    const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    for (const Camera* camera : scene.cameras) drawCamera(*camera, aspect, scene, stats);
}

// Draws the scene into a temporary framebuffer without samples and reads it into memory, leaving
// the window's picture alone. It does not advance the frame count, so the caches it touches are
// marked with the latest drawScene frame.
void GlRenderer::drawPicture(glm::ivec2 size, const SceneInput& scene, RenderStats& stats, RgbaImage& picture) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
    // Larger requests are cut to the driver's limit on each side separately, so the picture can
    // come back smaller and with other proportions than asked for.
    size = glm::clamp(size, glm::ivec2(1), glm::ivec2(std::max(largest, 1)));
    GLuint framebuffer = 0, renderbuffers[2] = {0, 0};
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(2, renderbuffers);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[1]);
    // The answer is kept so that the GL objects can be deleted on both paths before the exception
    // is thrown.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        drawCamerasInto(size, scene, stats);
        // A framebuffer object has no back buffer, so reading has to name its colour attachment.
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        readPixelsFromTop(size, picture);
    }
    // Callers get the window's framebuffer back, and the temporary one is no longer bound when it
    // is deleted.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(2, renderbuffers);
    if (!complete) throw std::runtime_error("the picture framebuffer is incomplete");
}

}  // namespace engine
