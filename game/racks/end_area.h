#pragma once
#include "platform/scene/behaviour.h"
#include "platform/scene/level_instance.h"

class ParticleEmitter;
class SpawnController;

// The finish of the run. While the run is on it keeps itself a fixed distance beyond the track
// spawner's latest placement; when the runner passes it, it ends the run and hands over to the
// rack sequence one frame later; at the very end it shows the end camera and the confetti.
// One per level, reached through instance.
class EndArea : public Behaviour, public LevelInstance<EndArea> {
 public:
  COMPONENT_TYPE(EndArea, Behaviour)
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

  // The closing cameras and confetti, once the racks are all done.
  void GameCompleted();

  float EndPlayerPos() const { return endPlayerPos_; }
  // The z the runner must pass once the whole track is laid, where the end zone comes to rest.
  float FinalEndPlayerPos() const;
  bool EndStarted() const { return endStarted_; }

  // Authored. Without a spawner the end zone stays where it is authored.
  SpawnController* platformSpawner = nullptr;
  float platformOffsetZ = 0;
  ParticleEmitter* confettiFX = nullptr;
  float playerOffset = 0;
  SceneObject* fillCam = nullptr;
  SceneObject* endCam = nullptr;

 private:
  FrameTask FillFinalCloset();
  float SpawnerZ() const;

  SceneNode* player_ = nullptr;
  float endPlayerPos_ = 0;
  float endCheckPos_ = 0;
  bool endStarted_ = false;
};
