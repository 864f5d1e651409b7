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
// Only the output rows from `top` (counted from the top) for `rows` rows are made, into `dst` of
// that many rows, so a large picture can go out a band at a time; `rows` < 0 means all of them.
void scalePicture(const uint8_t* src, int sw, int sh, uint8_t* dst, int dw, int dh, int top = 0,
                  int rows = -1);

// Lays `layer` (w x h BGRA8, alpha-premultiplied, the bottom row first) over `picture` (w x h BGRA8,
// the top row first): each pixel becomes layer + picture x (1 - the layer's alpha), alpha too. A
// layer drawn with the overlay's blending onto a clear target is the overlay's draws in one
// picture, so this gives what drawing them onto the picture one by one would (within a step of
// 8-bit rounding).
void layOver(uint8_t* picture, const uint8_t* layer, int w, int h);

}  // namespace ws
