/*
 * Declares the feedback registration; a forward declaration suffices for the reference.
 */
#pragma once

class TypeRegistry;

void RegisterFeedbackTypes(TypeRegistry& registry);
