/*
 * Keeps ready-made objects in one list per origin: Add stores a copy, Take moves one out to the
 * caller, and total_ follows both.
 */
#include "platform/scene/spare_copies.h"

#include "platform/scene/scene_object.h"

SpareCopies::SpareCopies() = default;
SpareCopies::~SpareCopies() = default;

void SpareCopies::Add(const SceneObject& origin, std::unique_ptr<SceneObject> copy) {
  byOrigin_[&origin].copies.push_back(std::move(copy));
  ++total_;
}

std::unique_ptr<SceneObject> SpareCopies::Take(const SceneObject& origin, const SceneObject& source,
                                               bool& firstMiss) {
  firstMiss = false;
  auto it = byOrigin_.find(&origin);
  if (it == byOrigin_.end()) return nullptr;
  if (it->second.copies.empty()) {
    // An origin that never had a copy added has returned above, without a report.
    firstMiss = !it->second.missReported;
    it->second.missReported = true;
    return nullptr;
  }
  std::vector<std::unique_ptr<SceneObject>>& list = it->second.copies;
  const auto& want = source.Components();
  // Only the last copy is compared, type by type in order; on a mismatch it stays in the list and
  // the counts are unchanged.
  const auto& have = list.back()->Components();
  if (want.size() != have.size()) return nullptr;
  for (size_t i = 0; i < want.size(); ++i)
    if (&want[i]->Type() != &have[i]->Type()) return nullptr;
  std::unique_ptr<SceneObject> copy = std::move(list.back());
  list.pop_back();
  --total_;
  return copy;
}

size_t SpareCopies::Count(const SceneObject& origin) const {
  auto it = byOrigin_.find(&origin);
  return it == byOrigin_.end() ? 0 : it->second.copies.size();
}
