#include "game/progress/progress_slot.h"

namespace {
// The record in `text`, or nothing with why.
std::optional<Progress> Read(const std::string& text, std::string* why) {
  if (text.size() > ProgressSlot::kMaxBytes) {
    *why = "larger than " + std::to_string(ProgressSlot::kMaxBytes) + " bytes";
    return std::nullopt;
  }
  return Progress::FromJson(text, why);
}
}  // namespace

Progress ProgressSlot::Load(std::string* warning) {
  const std::optional<std::string> text = storage_.Get(key_);
  if (!text) return {};
  std::string why;
  if (auto progress = Read(*text, &why)) return *progress;
  // Kept for whoever wants to look at it, under the first free key.
  std::string aside = key_ + ".bad";
  for (int n = 2; storage_.Get(aside) && n < 1000; ++n) aside = key_ + ".bad." + std::to_string(n);
  std::string ignored;
  const bool moved = storage_.Set(aside, *text, &ignored);
  storage_.Remove(key_);
  if (warning) {
    *warning = "kept progress " + key_ + " cannot be read (" + why + "); " +
               (moved ? "moved aside to " + aside : "removed (the storage kept no copy)") + "; starting fresh";
  }
  return {};
}

bool ProgressSlot::Save(const Progress& progress, std::string* why) {
  // What another tab saved since this one loaded is kept; a bad value is not merged.
  Progress merged = progress;
  if (const std::optional<std::string> text = storage_.Get(key_)) {
    std::string ignored;
    if (auto stored = Read(*text, &ignored)) merged.MergeFrom(*stored);
  }
  std::string reason;
  if (storage_.Set(key_, merged.ToJson(), &reason)) return true;
  if (why) *why = "cannot keep progress " + key_ + ": " + reason;
  return false;
}

bool ProgressSlot::Reset(std::string*) {
  storage_.Remove(key_);
  return true;
}
