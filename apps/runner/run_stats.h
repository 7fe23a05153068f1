#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

class Closet;
class IroningDress;
class Multiplier;
class PlayerMovement;
class Texture;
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
  int pressedPixels = 0;  // over every garment's ironing texture: the pressed coverage
  uint64_t digest = 1469598103934665603ull;  // FNV-1a offset basis

 private:
  static constexpr int kScanFrames = 10;
  void Mix(const void* data, size_t size);
  void Scan(World& world, const PlayerMovement& player);
  // Picks up the objects made since the last look: the world only ever appends to its list.
  void Track(const World& world);
  // The garment's pressed pixels.
  int Pressed(size_t garment);
  int frames_ = 0;
  const World* world_ = nullptr;
  size_t seen_ = 0;
  std::vector<const Closet*> closets_;  // not yet seen released
  std::vector<const Multiplier*> gates_;  // not yet seen passed
  // A garment's pressed look is read again only when its texture was rewritten.
  struct Garment {
    const IroningDress* dress;
    const Texture* tex = nullptr;
    uint64_t version = 0;
    int pressed = 0;  // pixels
  };
  std::vector<Garment> garments_;
  int lastState_ = -1;
  std::unordered_set<const void*> filledClosets_;
  std::unordered_set<const void*> passedGates_;
};
