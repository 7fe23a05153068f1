#pragma once

// The publisher's service SDK, as far as this build has one: the start-up call that the game
// manager makes when it is created. It logs that the SDK started, the first time only (a
// reload creates a new game manager, but the SDK is per process). Nothing else: no network,
// nothing stored.
class PublisherSdk {
 public:
  static void Start();
  static bool Started();
};
