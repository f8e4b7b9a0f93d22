// Course pieces in the rain: the course look with the sun's highlight on everything, however dull
// the material, as wet surfaces shine.
#ifndef GLOSSY
#define GLOSSY 1
#endif
#include "course/lit.glsl"
