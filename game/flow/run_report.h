#pragma once
#include <string_view>

#include "platform/scene/level_instance.h"

class World;

// The moments the score counts.
enum class ScoreEvent { ClosetFilled, GatePassed, OutfitHung, GarmentIroned };

// Where the run's behaviours report what the score counts and what ended the run, without the
// score's header: the level's ScoreKeeper listens. Without one the reports go nowhere.
class RunReport : public LevelInstance<RunReport> {
 public:
  // what: for a garment ironed, the garment, so that pressing it again counts nothing.
  static void Count(const World& world, ScoreEvent event, const void* what = nullptr) {
    if (RunReport* listener = instance(world)) listener->Counted(event, what);
  }
  // What ended the run, in the player's words ("Hit by spikes"); the first report stands.
  static void EndedBy(const World& world, std::string_view cause) {
    if (RunReport* listener = instance(world)) listener->Ended(cause);
  }

 protected:
  ~RunReport() = default;
  virtual void Counted(ScoreEvent event, const void* what) = 0;
  virtual void Ended(std::string_view cause) = 0;
};
