#pragma once
#include "platform/scene/clone_remap.h"
#include <vector>

#include "platform/scene/reflector.h"

// Copies the reflected fields of one component (or record) onto another of the same type:
// Record() walks the source and keeps a tape of field addresses and array sizes, Apply() walks
// the destination in the same order. References found in the remap table are replaced.
class FieldCopier {
 public:
  void Record(Component& source);
  void Apply(Component& dest, const CloneRemap& remap);

 private:
  // A field's address, an array's size, or a reference's value (references reach the
  // visitor through temporaries, so their address would not outlive the walk).
  struct Entry {
    void* field;
    size_t count;
    void* ref;
  };
  class Recorder;
  class Applier;
  std::vector<Entry> tape_;
};
