#pragma once
#include <memory>
#include <string>

#include "game/campaign/campaign_play.h"

// The campaign of the list `list` (a campaign.json), with progress kept in `store` (none: this
// session only) and endless levels made by the level generator into the campaign's folder;
// started at the level reached. Nothing, with one line per problem on standard error, when the
// list is bad; a bad kept value is moved aside with one warning line through `warn`.
std::unique_ptr<CampaignPlay> StartCampaign(const std::string& list, std::unique_ptr<ProgressStore> store,
                                            void (*warn)(const std::string& line));
