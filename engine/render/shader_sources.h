// The GLSL sources of the renderer's programs, written once for both OpenGL 3.3 core and
// OpenGL ES 3.0: the version line (and the ES precision line) is put in front at run time.
#pragma once

#include <string>
#include <string_view>

namespace engine::shaders {

// "#version 330 core" or "#version 300 es" plus default precisions, the defines, then the body.
std::string withVersion(const char* body, bool openGles, std::string_view defines = {});

// The parts of the mesh fragment shader a surface may need, one bit each; a mesh program is
// compiled for each combination drawn. Point lights are only lit surfaces', fog only where
// the environment's density is above 0.
namespace meshFeature {
inline constexpr unsigned kTextured = 1;
inline constexpr unsigned kLit = 2;
inline constexpr unsigned kPointLights = 4;
inline constexpr unsigned kFogged = 8;
inline constexpr unsigned kCombinations = 16;
}  // namespace meshFeature

// The defines that switch those parts on in kMeshFragment.
std::string meshFeatureDefines(unsigned features);

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kLineVertex;
extern const char* const kLineFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::shaders
