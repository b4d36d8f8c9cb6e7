// 3 x 3 kernels for FilterImage (image/filter.h) on 3-byte pixels: all four extents 1, one output
// pixel of 3 bytes per call, each byte computed from the same channel of the nine window pixels.
// w[i][j] below is that channel's byte of the window pixel in row i, column j (0 to 2).
//
//   SobelXKernel          2 (w[1][2] - w[1][0]) + w[0][2] + w[2][2] - w[0][0] - w[2][0], clamped
//   SobelYKernel          2 (w[0][1] - w[2][1]) + w[0][0] + w[0][2] - w[2][0] - w[2][2], clamped
//   SobelMagnitudeKernel  sqrt(y^2 + x^2) of the two sums above (unclamped), truncated, at most 255
//   LaplacianKernel       |w[0][1] + w[1][0] + w[1][2] + w[2][1] - 4 w[1][1]|, its low 8 bits
//   MedianKernel          the fifth smallest of the nine
//   GaussianKernel        (1 2 1 / 2 4 2 / 1 2 1 weighted sum) / 16
//   MeanKernel            (sum of the eight neighbours, centre excluded) / 8
//   SharpenKernel         2 w[1][1] - (sum of the eight neighbours) / 8, clamped
//
// "Clamped" limits to 0 to 255; divisions are integer divisions. Each returns 1 (the number of
// output pixels written); the user data is not used.
#pragma once

constexpr int KERNEL_PIXEL_BYTES = 3;  // the window and output pixel size of every kernel here

int SobelXKernel(unsigned char* out, const unsigned char* window, int userData);
int SobelYKernel(unsigned char* out, const unsigned char* window, int userData);
int SobelMagnitudeKernel(unsigned char* out, const unsigned char* window, int userData);
int LaplacianKernel(unsigned char* out, const unsigned char* window, int userData);
int MedianKernel(unsigned char* out, const unsigned char* window, int userData);
int GaussianKernel(unsigned char* out, const unsigned char* window, int userData);
int MeanKernel(unsigned char* out, const unsigned char* window, int userData);
int SharpenKernel(unsigned char* out, const unsigned char* window, int userData);
