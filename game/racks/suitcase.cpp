#include "game/racks/suitcase.h"

#include "game/outfits/dress.h"
#include "game/flow/game_manager.h"
#include "game/motion/core_tweens.h"
#include "game/racks/outfit_manager.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "game/closets/closet.h"
#include "game/sound/sound_board.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_objects.h"

void Suitcase::Reflect(Reflector& r) {
  r("shoes", shoes);
  r("towelObj", towelObj);
  r("towelLen", towelLen, FieldBounds{-100000, 1000});  // 0 or less: no towel
}

void Suitcase::CheckLevel(LevelCheck& check) const {
  if (towelLen > 0 && !towelObj) check.Problem("towelObj", "a towel garment", "nothing");
  for (const Dress* shoe : shoes)
    if (!shoe) check.Problem("shoes", "a garment in every entry", "an empty entry");
}

Dress* Suitcase::AddOwnGarment(const Dress& source) {
  // Cloned active, so its creation hook points its record at it; its set-up waits until a rack
  // activates it, and by then filled shows it.
  SceneObject* clone = Clone(GetWorld(), source.Object());
  Dress* dress = clone->GetComponent<Dress>();
  if (dress) {
    dress->filled = true;
    if (OutfitManager* inventory = OutfitManager::instance(*this)) inventory->collectedOutfits.push_back(&dress->outfitData);
  }
  clone->SetActive(false);
  return dress;
}

void Suitcase::OnStart() {
  orgScale_ = Node().LocalScale();
  const GameManager* gm = GameManager::instance(*this);
  const std::vector<Rgba>* palette = gm ? &gm->clothCols : nullptr;
  for (int i = 0; towelObj && i < towelLen; ++i) {
    Dress* towel = AddOwnGarment(*towelObj);
    if (!towel || !palette || palette->empty()) continue;
    // The renderer's own instance: the towel's set-up later takes this same instance.
    if (auto* ren = towel->Object().GetComponent<MeshRenderer>())
      ren->GetMaterial().color = (*palette)[static_cast<size_t>(i) % palette->size()];
  }
  for (const Dress* shoe : shoes)
    if (shoe) AddOwnGarment(*shoe);
}

void Suitcase::OnTriggerEnter(Collider& other) {
  Closet* closet = other.Object().GetComponent<Closet>();
  if (!closet) return;
  SoundBoard::Play(GetWorld(), SoundEvent::Suitcase);
  StartTask(ExtensionMethod::BlewUpScale(&Node(), orgScale_, 0.2f, 2));
  StartTask(ExtensionMethod::BlinKFlash(&Node(), 2, 0.9f));
  ++collected_;
  if (OutfitManager* inventory = OutfitManager::instance(*this))
    for (Dress* dress : closet->dress)
      if (dress) inventory->collectedOutfits.push_back(&dress->outfitData);
  // Its garments go inactive with it, still on their hangers, until a rack takes them.
  closet->Object().SetActive(false);
}
