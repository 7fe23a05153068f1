/*
 * Gives the scene tests a world whose behaviours log their hooks. SceneTest points the static log
 * of Recorder at its own vector while it lives, so tests should hold one fixture at a time.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/scene/world.h"

// A behaviour that writes each hook it gets into a shared log, as "<name>.<hook>".
class Recorder : public Behaviour {
 public:
  COMPONENT_TYPE(Recorder, Behaviour)
  void Reflect(Reflector& r) override {
    r("label", label);
    r("other", other);
    r("otherNode", otherNode);
    r("peer", peer);
  }
  void OnCreate() override { Log("create"); }
  void OnStart() override { Log("start"); }
  void OnUpdate() override {
    // Logged before the callback, so hooks the callback sets off come after this entry.
    Log("update");
    if (onUpdate) onUpdate(*this);
  }

  std::string label;
  SceneObject* other = nullptr;
  SceneNode* otherNode = nullptr;
  Recorder* peer = nullptr;
  std::function<void(Recorder&)> onUpdate;  // not reflected: a clone starts without it
  static std::vector<std::string>* log;

 private:
  void Log(const char* hook) {
    if (log) log->push_back(label + "." + hook);
  }
};

struct SceneTest {
  Engine engine;
  World world{engine};
  std::vector<std::string> log;
  SceneTest() { Recorder::log = &log; }
  // The log is declared after the world and so destroyed before it; clearing the pointer first
  // keeps a late hook from writing to a dead vector.
  ~SceneTest() { Recorder::log = nullptr; }

  Recorder* Make(const std::string& label, SceneNode* parent = nullptr) {
    SceneObject* o = world.CreateObject(label, parent);
    auto* r = world.AddComponent<Recorder>(*o);
    r->label = label;
    return r;
  }
};
