#include "game/closets/closet_counter.h"

#include <cstdio>

#include "game/closets/closet.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {
// "filled/total" for any two counts. Written into the label's own storage: up to fifteen
// characters fit there without a heap block.
constexpr size_t kLabelRoom = 24;
}  // namespace

void ClosetCounter::Reflect(Reflector& r) {
  r("closet", closet);
  r("label", label);
  r("ring", ring);
}

void ClosetCounter::CheckLevel(LevelCheck& check) const {
  if (!closet) check.Problem("closet", "the Closet whose fill it shows", "nothing");
  if (!label) check.Problem("label", "the Text that shows the fill", "nothing");
}

void ClosetCounter::OnStart() {
  collider_ = closet ? closet->Object().GetComponent<Collider>() : nullptr;
}

void ClosetCounter::OnUpdate() {
  if (!closet || !label) return;
  const int total = static_cast<int>(closet->dress.size());
  // A closet on its way to the troop has switched its collider off, whatever it holds.
  const bool leaving = collider_ && !collider_->IsEnabled();
  if (closet->released || leaving || (total > 0 && !closet->IsDressAvailable())) {
    Object().SetActive(false);
    return;
  }
  // Before the closet's set-up has made its garments there is nothing to count yet.
  if (total == 0) return;
  const int filled = closet->curDressInd;
  if (filled == shownFilled_ && total == shownTotal_) return;
  shownFilled_ = filled;
  shownTotal_ = total;
  char text[kLabelRoom];
  std::snprintf(text, sizeof text, "%d/%d", filled, total);
  label->text.assign(text);
  if (ring) ring->fillAmount = static_cast<float>(filled) / static_cast<float>(total);
}
