// Course pieces under snow: the course look, with the faces that look up covered in snow.
#define SNOW_COVER 1
#include "course/lit.glsl"
