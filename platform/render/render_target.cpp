/*
 * Forwards a read-back to the function installed in g_readBack, failing when there is none.
 */
#include "platform/render/render_target.h"

#include "platform/render/texture_readback.h"

namespace render_detail {
bool (*g_readBack)(RenderTarget&) = nullptr;
}

bool RenderTarget::ReadBack() {
  if (!render_detail::g_readBack) return false;
  return render_detail::g_readBack(*this);
}
