#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <unordered_set>

class PlayerMovement;
class World;

// What a run did, watched from outside the game once a frame: the summary's figures and a
// digest over the game state of every frame, so that a replay can be checked against its
// recording.
class RunStats {
 public:
  void Reset();
  void Observe(World& world);

  // "success", "failure" or "" while neither panel is up.
  std::string Result(World& world) const;
  int closetsFilled() const { return static_cast<int>(filledClosets_.size()); }
  int troop = 0;
  int gatesPassed() const { return static_cast<int>(passedGates_.size()); }
  int outfitsGathered = 0;
  int outfitsHung = 0;
  std::array<int, 6> hungByType{};
  int garmentsIroned = 0;
  uint64_t digest = 1469598103934665603ull;  // FNV-1a offset basis

 private:
  static constexpr int kScanFrames = 10;
  void Mix(const void* data, size_t size);
  void Scan(World& world, const PlayerMovement& player);
  int frames_ = 0;
  int lastState_ = -1;
  std::unordered_set<const void*> filledClosets_;
  std::unordered_set<const void*> passedGates_;
};
