#pragma once

#include "drawing/bitmap32.h"

#include <memory>

// Comparing cover pictures: a small comparison picture per candidate and a score between 0 and
// 1. A comparison picture of size N is 2N x 2N: the picture resized to N x N (Mitchell) at the
// top left, its colour-class map at the top right, its black-and-white map (grey, levels
// normalised, thresholded at lightness 0.5) at the bottom left; the bottom right stays empty.
// Any thread, on bitmaps it owns.

// The comparison picture (carrying the source's picture information), or null when the resize
// fails (logged as "Exception in CreateForSimilarity:" on an exception). The source keeps its
// pixels.
std::unique_ptr<TBitmap32> CreateForSimilarity(TBitmap32& Source, int N);

// The score of two comparison pictures (made here of size N from A or B unless marked
// prepared): 1 minus the mean channel difference of the resized pictures, with Quick the whole
// answer; otherwise lowered when the colour classes or the light and dark areas disagree.
double PictureSimilarity(TBitmap32& A, TBitmap32& B, bool Quick, int N, bool BPrepared, bool APrepared);

// Rectangles are X, Y, width, height, clipped to the bitmaps. "First channel" is the lowest
// byte of the pixel (blue).
int CountColorPixels(const TBitmap32& Bitmap, TColor32 Color, int X, int Y, int Width, int Height);
// With FirstChannelOnly and Exact the number of pixels whose first channel differs; otherwise
// the sum of max(0, |a - b| - 1) of the first channel, or of all three divided by 3. 0 for
// bitmaps of different sizes.
qint64 PixelDifferenceSum(const TBitmap32& A, const TBitmap32& B, bool FirstChannelOnly, bool Exact, int X,
                          int Y, int Width, int Height);
// Pairs equal in all 32 bits; Counted receives the pairs looked at (pairs opaque black in both
// skipped with SkipBlack). 0 for bitmaps of different sizes.
int EqualPixelCount(const TBitmap32& A, const TBitmap32& B, int& Counted, bool SkipBlack, int X, int Y,
                    int Width, int Height);
// Each channel stretched to 0..255 between its minimum and maximum over the picture; alpha 255.
void NormalizeLevels32(TBitmap32& Dst, const TBitmap32& Src);
// Each pixel becomes white, black, yellow, magenta, cyan, red, green or blue by its class.
void ColorClassMap32(TBitmap32& Dst, const TBitmap32& Src);
// White where the HSL lightness is 0.5 or more, else black.
void ThresholdByLightness32(TBitmap32& Dst, const TBitmap32& Src);
