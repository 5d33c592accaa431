// The GLSL sources of the renderer's programs, written once for both OpenGL 3.3 core and
// OpenGL ES 3.0: the version line (and the ES precision line) is put in front at run time.
#pragma once

#include <string>

namespace engine::shaders {

// "#version 330 core" or "#version 300 es" plus default precisions, then the body.
std::string withVersion(const char* body, bool openGles);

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
