/*
 * Logs the start-up once per process; a flag turns later Start calls into no-ops.
 */
#include "game/publisher/publisher_sdk.h"

#include "platform/core/log.h"

namespace {
bool g_started = false;
}

void PublisherSdk::Start() {
  if (g_started) return;
  g_started = true;
  logging::Detail("publisher SDK started");
}

bool PublisherSdk::Started() { return g_started; }
