/*
 * Shows the campaign as a grid of buttons cloned from a template, filled from the engine's kept
 * values. Opening shows the panel and builds the grid the first time only, so those values must be
 * in place before then. A pick leaves its number in the kept values and reloads scene 0, where
 * CampaignPlay::BeforeReload takes it up; Play reloads without leaving one.
 */
#include "game/campaign/level_select.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/scene/world_clock.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {
// The campaign's figures, as CampaignPlay leaves them in the engine before a load.
int Kept(const World& world, const std::string& key) { return EngineOf(world).kept.Get(key, 0); }

// How many %d a label's format holds; -1 when it holds anything else printf would read.
int CountOfNumbers(const std::string& format) {
  int n = 0;
  // Skips two characters past each match: "%d/%d" gives 2, while "%d%%" gives -1 at its second %.
  for (auto at = format.find('%'); at != std::string::npos; at = format.find('%', at + 2)) {
    if (format.compare(at, 2, "%d") != 0) return -1;
    ++n;
  }
  return n;
}
}  // namespace

void LevelSelect::Reflect(Reflector& r) {
  r("panel", panel);
  r("grid", grid);
  r("buttonObj", buttonObj);
  // The lower bound matters: Build uses columns as the upper limit of a clamp that starts at 1.
  r("columns", columns, FieldBounds{1, 12});
  r("cellSize", cellSize);
  r("starOn", starOn);
  r("starOff", starOff);
  r("openAtStart", openAtStart);
  r("starsLabel", starsLabel);
  r("starsFormat", starsFormat);
  r("lockedTextAlpha", lockedTextAlpha, FieldBounds{0, 1});
  r("playLabel", playLabel);
  r("playFormat", playFormat);
}

void LevelSelect::CheckLevel(LevelCheck& check) const {
  if (!panel) check.Problem("panel", "the level select's screen", "nothing");
  if (!grid) check.Problem("grid", "the parent of the level buttons", "nothing");
  if (!buttonObj) check.Problem("buttonObj", "a level button template", "nothing");
  else if (!buttonObj->GetComponent<Button>())
    check.Problem("buttonObj", "a template with a Button", "one without");
  // The counts asked for here must match the ints that Build hands to snprintf.
  if (starsLabel && CountOfNumbers(starsFormat) != 2)
    check.Problem("starsFormat", "a text with two %d (stars won, stars there are)", "\"" + starsFormat + "\"");
  if (playLabel && CountOfNumbers(playFormat) != 1)
    check.Problem("playFormat", "a text with one %d (the level PLAY plays)", "\"" + playFormat + "\"");
}

// Must name the same methods as Invoke.
bool LevelSelect::HasMethod(std::string_view method) const {
  return method == "Open" || method == "Close" || method == "Play";
}

bool LevelSelect::Invoke(std::string_view method) {
  if (method == "Open") Open();
  else if (method == "Close") Close();
  else if (method == "Play") Play();
  else return false;
  return true;
}

void LevelSelect::OnStart() {
  if (openAtStart) Open();
}

void LevelSelect::Open() {
  if (!panel || Kept(GetWorld(), "campaign/count") <= 0) return;
  panel->SetActive(true);
  Build();
}

void LevelSelect::Close() {
  if (panel) panel->SetActive(false);
}

bool LevelSelect::Pick(int number) {
  World& world = GetWorld();
  // Both limits are needed: with 10 levels listed and 12 reached, 11 is an endless level and
  // cannot be picked here.
  if (number < 1 || number > Kept(world, "campaign/highest") || number > Kept(world, "campaign/count")) return false;
  Engine& engine = EngineOf(world);
  // The choice must be stored before the load is asked for, since the reload reads it.
  engine.kept.Set("campaign/choice", number);
  engine.LoadScene(0);
  return true;
}

bool LevelSelect::Play() {
  World& world = GetWorld();
  if (Kept(world, "campaign/count") <= 0) return false;
  // No pick: the campaign goes on at its current level, an endless one too.
  EngineOf(world).LoadScene(0);
  return true;
}

void LevelSelect::Build() {
  // built_ is set only once grid and template are there; later calls then add no second set of
  // buttons.
  if (built_ || !grid || !buttonObj) return;
  built_ = true;
  World& world = GetWorld();
  const int count = Kept(world, "campaign/count");
  const int highest = Kept(world, "campaign/highest");
  // As many columns as the grid's width holds (a phone on its side has more room across than
  // down), never more than authored.
  int cols = columns;
  // A grid 700 wide with cells of 230 holds 3 columns; one narrower than a cell still gets 1.
  if (auto* area = grid->GetComponent<RectTransform>(); area && cellSize.x > 0) {
    Vec2 min, size;
    area->CanvasRect(min, size);
    if (size.x > 0) cols = std::clamp(static_cast<int>(size.x / cellSize.x), 1, columns);
  }
  // Rounds up: 10 levels in 4 columns take (10 + 3) / 4 = 3 rows.
  const int rows = (count + cols - 1) / cols;
  buttons_.reserve(static_cast<size_t>(count));
  int won = 0;
  for (int n = 1; n <= count; ++n) {
    SceneObject* b = world.Clone(*buttonObj, &grid->Node());
    // Places come from n, so a failed clone leaves a gap in the grid but none in buttons_.
    if (!b) continue;
    b->name = "Level" + std::to_string(n);
    // With 4 columns of 230, x runs -345, -115, 115, 345; with 3 rows of 250, y runs 250, 0, -250.
    const int col = (n - 1) % cols, row = (n - 1) / cols;
    if (auto* rect = b->GetComponent<RectTransform>()) {
      // Centred on the grid: the middle column and row stand at its centre.
      rect->SetAnchoredPosition({(col - (cols - 1) * 0.5f) * cellSize.x, ((rows - 1) * 0.5f - row) * cellSize.y});
    }
    const bool reached = n <= highest;
    const int stars = Kept(world, "campaign/" + std::to_string(n) + "/stars");
    won += stars;
    if (auto* label = b->GetComponentInChildren<Text>(true)) {
      label->text = std::to_string(n);
      if (!reached) label->color.a *= lockedTextAlpha;
    }
    std::vector<Image*> images;
    b->GetComponentsInChildren(images, true);
    int star = 0;
    // Only Images directly under "Stars" count, in the order found: with 2 stars won, the first
    // two get starOn and the rest starOff.
    for (Image* image : images) {
      const SceneNode* parent = image->Node().Parent();
      if (!parent || parent->Object().name != "Stars") continue;
      image->color = star++ < stars ? starOn : starOff;
      image->Object().SetActive(reached);
    }
    for (SceneNode* child : b->Node().Children())
      if (child->Object().name == "Lock") child->Object().SetActive(!reached);
    // The template must carry a Button; CheckLevel reports one that does not.
    auto* button = b->GetComponent<Button>();
    button->interactable = reached;
    // n is captured by value, so each button keeps its own number.
    button->AddListener([this, n] { Pick(n); });
    buttons_.push_back(button);
  }
  char text[96];
  if (starsLabel) {
    // The total allows three stars a level, so 10 levels show 30.
    std::snprintf(text, sizeof text, starsFormat.c_str(), won, 3 * count);
    starsLabel->text = text;
  }
  if (playLabel) {
    std::snprintf(text, sizeof text, playFormat.c_str(), Kept(world, "campaign/level"));
    playLabel->text = text;
  }
}
