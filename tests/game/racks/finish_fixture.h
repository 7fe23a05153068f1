/*
 * Builds a small world for tests of the finish, with no level file, and steps it at a fixed frame
 * time. The constructor opens loading and makes the game manager and inventory; a test then calls
 * Gather, MakeRack and MakeSequence, and Load closes loading and hands over the gathered records.
 * After that Tick and TickUntil drive frames with the shared input state. The public pointers are
 * null until the matching Make function has run.
 */
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "game/outfits/dress.h"
#include "game/flow/game_manager.h"
#include "game/flow/ui_manager.h"
#include "game/racks/end_area.h"
#include "game/racks/outfit_ledger.h"
#include "game/racks/outfit_manager.h"
#include "game/racks/outfit_ui.h"
#include "game/racks/rack_handler.h"
#include "game/racks/racks_manager.h"
#include "platform/camera_rig/camera_brain.h"
#include "platform/camera_rig/third_person_follow.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/particles/particle_emitter.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

// A finish built in code: the game manager, the inventory, the tray, the racks under a rack
// manager, the cameras and the end area. Tests add what they need between the constructor and
// Load(), which runs the creation hooks as a level load does.
class FinishTest : public ::testing::Test {
 protected:
  // Thirty frames make one second, so a wait of 2 s is about 60 calls of Tick.
  static constexpr float kDt = 1.0f / 30;

  // Loading stays open when the constructor returns, so that objects added by the test are created
  // together with these when Load closes it.
  FinishTest() {
    world.BeginLoading();
    gm = Add<GameManager>("GameManager");
    gm->clothCols = {Rgba{1, 0, 0, 1}, Rgba{0, 1, 0, 1}, Rgba{0, 0, 1, 1}};
    inventory = Add<OutfitManager>("Inventory");
    hangerTemplate = world.CreateObject("Hanger");
    world.AddComponent<MeshRenderer>(*hangerTemplate);
    world.MarkTemplate(*hangerTemplate);
  }

  template <class T>
  T* Add(const std::string& name, SceneNode* parent = nullptr) {
    return world.AddComponent<T>(*world.CreateObject(name, parent));
  }

  // A garment with its record, as a suitcase or a closet would hand it over.
  OutfitData* Gather(OutfitType type) {
    // The record lives inside the Dress component, so the returned pointer refers to the same data
    // that Load later puts in the inventory. Call this before Load, which is the one place that
    // reads the gathered list.
    auto* dress = Add<Dress>("Garment" + std::to_string(inventory->collectedOutfits.size()));
    world.AddComponent<MeshRenderer>(dress->Object());
    dress->outfitData.outfitType = type;
    dress->wardrobeScale = Vec3(0.5f);
    gathered.push_back(dress);
    return &dress->outfitData;
  }

  RackHandler* MakeRack(const std::string& name, int spaces, std::initializer_list<OutfitType> types,
                        SceneNode* parent = nullptr) {
    // Without a parent the rack goes under the rack manager's node, and asking for that node
    // creates the manager if need be.
    auto* rack = Add<RackHandler>(name, parent ? parent : racksNode());
    rack->totalSpaces = spaces;
    rack->hangerObj = hangerTemplate;
    rack->preferredOutfitTypes = types;
    return rack;
  }

  // The tray: panel > holder > container, and a button template with its picture and count.
  void MakeTray() {
    ui = Add<UIManager>("UI");
    SceneObject* panel = world.CreateObject("Tray");
    // The panel starts hidden. Tests reach it from the container by going up two parents, so the
    // depth of panel, holder and container matters.
    panel->SetActive(false);
    SceneObject* holder = world.CreateObject("Holder", &panel->Node());
    ui->outfitContainer = &world.CreateObject("Container", &holder->Node())->Node();
    SceneObject* button = world.CreateObject("OutfitButton");
    auto* outfitUI = world.AddComponent<OutfitUI>(*button);
    world.AddComponent<Button>(*button);
    world.AddComponent<Image>(*button)->color = Rgba{0.5f, 0.5f, 0.5f, 1};
    outfitUI->selCol = Rgba{1, 0.8f, 0, 1};
    outfitUI->outfitImg = Add<Image>("Picture", &button->Node());
    outfitUI->outfitCounts = Add<Text>("Count", &button->Node());
    world.MarkTemplate(*button);
    ui->outfitUIObj = button;
    for (int i = 0; i < kOutfitTypeCount; ++i)
      ui->outfitSprs.push_back(world.MakeAsset<Sprite>("sprites/outfit" + std::to_string(i)));
    ui->successGroup = Add<CanvasGroup>("Success");
    // Hidden at the start, so that a test can time the moment the success panel becomes active.
    ui->successGroup->Object().SetActive(false);
    ui->failGroup = Add<CanvasGroup>("Fail");
  }

  // The rack manager with its cameras, and the end area with its camera objects and confetti.
  void MakeSequence() {
    // A test may have built the tray itself; a second one would replace the ui pointer.
    if (!ui) MakeTray();
    auto* brainObj = world.CreateObject("MainCamera");
    world.AddComponent<Camera>(*brainObj);
    racks()->cmBrain = world.AddComponent<CameraBrain>(*brainObj);
    racks()->cmBrain->defaultBlend = 0.5f;
    auto* fillObj = world.CreateObject("FillCam");
    fillObj->SetActive(false);
    racks()->fillCam = world.AddComponent<VirtualCamera>(*fillObj);
    world.AddComponent<ThirdPersonFollow>(*fillObj);
    racks()->rackCen = &world.CreateObject("RackCen")->Node();
    racks()->cMFollowData = CMFollowData{Vec3(0, 1, 0), 8};
    end = Add<EndArea>("EndArea");
    end->fillCam = fillObj;
    end->endCam = world.CreateObject("EndCam");
    end->endCam->SetActive(false);
    end->confettiFX = Add<ParticleEmitter>("Confetti");
    // The confetti must not start by itself, or seeing it play would not prove that the end was
    // reached.
    end->confettiFX->playOnAwake = false;
    gm->normalCam = world.CreateObject("NormalCam");
    gm->fillCamDis = 2;
  }

  // Created on first use, so MakeRack and MakeSequence share one manager in whichever order they
  // are called.
  RacksManager* racks() {
    if (!racks_) racks_ = Add<RacksManager>("Racks");
    return racks_;
  }
  SceneNode* racksNode() { return &racks()->Object().Node(); }

  // The records are added after FinishLoading, so the inventory's list is filled once loading has
  // closed and before the first Tick. Call it once, because a second call would add the same
  // records again.
  void Load() {
    world.FinishLoading();
    for (Dress* d : gathered) inventory->collectedOutfits.push_back(&d->outfitData);
  }

  // The input state is kept between frames: pointerDown set to true acts as a held press until the
  // test clears it.
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      engine.input.BeginFrame(input, kDt);
      world.Tick(kDt);
    }
  }

  // Frames until the predicate holds (at most limit); -1 if it never does.
  template <class F>
  int TickUntil(F done, int limit = 600) {
    // A frame runs before the first check, so a predicate that already holds gives 1 and not 0.
    // The default limit of 600 frames is 20 s.
    for (int i = 1; i <= limit; ++i) {
      Tick();
      if (done()) return i;
    }
    return -1;
  }

  void ExpectLedgerSound() {
    EXPECT_EQ(ValidateOutfitLedger(*inventory, racks()->rackHandlers), "");
  }

  OutfitUI* TrayButton(int i) {
    SceneNode* b = ui->outfitContainer->GetChild(i);
    return b ? b->Object().GetComponent<OutfitUI>() : nullptr;
  }

  Engine engine;
  // The world is built on the engine, which has to be declared first so that it is constructed
  // before the world and destroyed after it.
  World world{engine};
  InputState input;
  GameManager* gm = nullptr;
  OutfitManager* inventory = nullptr;
  UIManager* ui = nullptr;
  EndArea* end = nullptr;
  SceneObject* hangerTemplate = nullptr;
  std::vector<Dress*> gathered;

 private:
  RacksManager* racks_ = nullptr;
};
