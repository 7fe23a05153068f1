#pragma once
class World;

// The world whose screen window.gameUi() reports: the one loaded last (set at every load, before
// its first frame).
void SetUiProbeWorld(World* world);
