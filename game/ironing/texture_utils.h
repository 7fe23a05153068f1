#pragma once
#include <memory>

#include "platform/core/math.h"

class RenderTarget;
class Texture;

// Texture read-back and resampling: GPU contents into CPU-side textures that can be read,
// resampled and bound to materials. They stall on the GPU read-back and touch every pixel on
// the CPU, so they are for one-off conversions, never per frame.
//
// Textures here are all 8-bit RGBA; a "format" of the callers' vocabulary changes nothing.
// Without a GPU the read-back leaves a render target's CPU pixels as they were, so the
// resampling still works on whatever they hold.
namespace ExtensionMethod {

// The render target these operations last made active (nullptr before any did).
const RenderTarget* ActiveRenderTarget();

// renTex read back and resampled to targetWidth x targetHeight: one bilinear sample per
// destination pixel at its lower-left corner (u = x / width, v = y / height), so a same-size
// copy is shifted by half a pixel and a smaller one skips source pixels. renTex stays active.
std::unique_ptr<Texture> ScaleTexture(RenderTarget* renTex, int targetWidth, int targetHeight);
// The same into an existing texture (resized), for a caller that reads back repeatedly and
// keeps one texture per owner instead of a new one each time. A read-back at the sizes of the
// last one rewrites only the rows whose source rows or own pixels changed since. False (dest
// untouched) when renTex is null.
bool ScaleTexture(RenderTarget* renTex, int targetWidth, int targetHeight, Texture& dest);
// Room for ScaleTexture's working lists at these sizes, so that a read-back in play allocates
// nothing.
void ReserveScaleTexture(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight);

// texture stretched to sizeX x sizeY with point filtering (each destination pixel takes the
// source pixel under its centre). A scratch render target of that size becomes active.
std::unique_ptr<Texture> TexResize(Texture* texture, int sizeX, int sizeY);

// The colour of the pixel nearest to texCoord: each coordinate times the size, rounded half to
// even. Coordinates outside the texture follow its wrap setting.
Rgba GetPixelFromUV(Vec2 texCoord, const Texture& tex);

// A same-size CPU copy of mainTex, without mip chain; the active render target is kept.
std::unique_ptr<Texture> toTexture2D(Texture* mainTex);

}  // namespace ExtensionMethod
