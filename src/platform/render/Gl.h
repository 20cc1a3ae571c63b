#pragma once
// OpenGL ES 3.0, the one graphics API the renderer speaks (GLSL ES 3.00 shaders).

#include <GLES3/gl3.h>
