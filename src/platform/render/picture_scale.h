// Enlarging the 3D picture to the window on the CPU, for renderers that run on the CPU anyway.
//
// Mesa's llvmpipe shades a filtered full-window pass at about 9 ns a pixel (8 ms of a 1280 x 720
// frame), while it reads a picture back, takes one up and copies it to the window as plain memory
// copies. So the software device reads the small picture, enlarges it here and sends the result
// up, in the order the window keeps its rows.
#pragma once

#include <cstdint>
#include <vector>

namespace ws {

// Enlarges (or shrinks) `src`, `sw` x `sh` RGBA8 pixels with the bottom row first (as glReadPixels
// gives them), into `dst`, `dw` x `dh` BGRA8 pixels with the top row first. Each pixel is the
// bilinear mix of its four nearest source pixels, as a GL_LINEAR filter with clamped edges takes
// them (pixel centres at half steps), with 8-bit weights: within one step of the GPU's result.
void scalePicture(const uint8_t* src, int sw, int sh, uint8_t* dst, int dw, int dh);

}  // namespace ws
