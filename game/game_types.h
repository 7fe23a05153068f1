#pragma once
// Registers every component type the game's level files may name: the engine's and the game's.
void RegisterGameTypes();
