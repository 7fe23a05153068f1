/*
 * Loads the list into a campaign, moves it with the store into a play, and starts that; a list
 * that fails to load returns null before any play exists.
 */
#include "campaign_start.h"

#include <cstdio>
#include <vector>

#include "game/levelgen/level_generator.h"
#include "platform/core/printable.h"

std::unique_ptr<CampaignPlay> StartCampaign(const std::string& list, std::unique_ptr<ProgressStore> store,
                                            void (*warn)(const std::string& line)) {
  Campaign campaign;
  std::vector<std::string> problems;
  if (!campaign.Load(list, problems)) {
    for (const std::string& p : problems) std::fprintf(stderr, "%s\n", Printable(p).c_str());
    return nullptr;
  }
  auto play = std::make_unique<CampaignPlay>(std::move(campaign), std::move(store));
  // Captures nothing and takes the campaign as an argument: the local one was moved into the play
  // above.
  play->MakeEndlessWith([](int number, const Campaign& c, std::string* why) {
    return LevelGenerator::WriteEndless(c.Folder(), number, c.EndlessDifficulty(), c.EndlessLength(), why);
  });
  std::string warning;
  play->Start(&warning);
  if (!warning.empty()) warn("warning: " + Printable(warning));
  return play;
}
