#pragma once
#include <string>

#include "game/progress/progress.h"

// Where a player's progress is kept between sessions: a file on the desktop, a slot of the
// browser's storage on the page. Every store keeps the same rules: a value that cannot be read
// as progress is moved aside with a one-line warning and play starts fresh, and a save merges
// with what is stored, so whichever writes last never takes back what another reached.
class ProgressStore {
 public:
  virtual ~ProgressStore() = default;

  // Where it is kept, for messages.
  virtual const std::string& Path() const = 0;

  // The kept progress; fresh progress when none is kept. A bad value is moved aside and
  // `warning` says so in one line.
  virtual Progress Load(std::string* warning) = 0;

  // Stores `progress` merged with what is kept now. False, with the reason, when it cannot be
  // stored; what was kept then stays as it was.
  virtual bool Save(const Progress& progress, std::string* why) = 0;

  // Forgets the kept progress.
  virtual bool Reset(std::string* why) = 0;
};
