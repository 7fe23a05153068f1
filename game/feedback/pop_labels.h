#pragma once
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/level_instance.h"

class Text;

// Short texts that pop up where something happened ("+1" as a closet joins the troop, a gate's
// value as the runner passes it): a label rises by rise units over duration seconds, swelling
// at first and fading out at the end. The labels are the level's own, taken in turn, so a pop
// allocates nothing; the oldest is reused when all are out. One per level, reached through
// instance.
class PopLabels : public Behaviour, public LevelInstance<PopLabels> {
 public:
  COMPONENT_TYPE(PopLabels, Behaviour)
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;
  void OnCreate() override;

  // Pops text at a world position; nothing without a PopLabels in the level.
  static void Show(const World& world, std::string_view text, Vec3 position);

  std::vector<Text*> labels;  // scene labels (no canvas above), inactive until they pop
  float rise = 1.2f;
  float duration = 0.8f;

 private:
  // A label's own size and opacity, which every pop starts from (one cut short leaves them
  // changed).
  struct Rest {
    Vec3 scale{1, 1, 1};
    float alpha = 1;
  };
  FrameTask Pop(size_t index, Vec3 from);
  size_t next_ = 0;
  std::vector<TaskHandle> running_;  // one per label
  std::vector<Rest> rest_;
};
