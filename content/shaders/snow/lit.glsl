// Course pieces under snow: the course look, with the faces that look up covered in snow, and
// the sun's highlight on everything, as snow glints whatever lies under it.
#define SNOW_COVER 1
#ifndef GLOSSY
#define GLOSSY 1
#endif
#include "course/lit.glsl"
