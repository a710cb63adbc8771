// The frame command's own helpers, in a header named as one of Varulo's.
#pragma once

// The room between the selection and its frame: a twentieth of the larger
// side, at least 1 mm.
double FrameMargin(double width, double height);
