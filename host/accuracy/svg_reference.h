// The exact offset at a distance of every circle, arc and ellipse of a
// drawing, dashed, for a picture that shows how far the command's offsets
// lie from it.
#pragma once

#include "host/svg_canvas.h"

class TJGdata;

void DrawReference(TSvgCanvas& c, const TJGdata& d, double distance);
