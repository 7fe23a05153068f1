#pragma once
class RenderTarget;

// Set by the GPU device while it lives, so that RenderTarget::ReadBack reaches the GPU without
// the texture knowing the device. Null without a GL context.
namespace render_detail {
extern bool (*g_readBack)(RenderTarget&);
}
