/*
 * Declares the hook that registers the sound subsystem's behaviour types.
 */
#pragma once

class TypeRegistry;

void RegisterSoundTypes(TypeRegistry& registry);
