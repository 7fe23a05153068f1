#pragma once
class SceneNode;

// What the runner needs of the station it slides onto and off (the ironing controller): where
// it stands, and word that the runner has arrived or left.
class PipingStation {
 public:
  virtual SceneNode& StationNode() const = 0;
  // The runner has arrived: the station starts moving.
  virtual void MoveStarted() = 0;
  // The runner has left the station.
  virtual void MoveEnded() = 0;

 protected:
  ~PipingStation() = default;
};
