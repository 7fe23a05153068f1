/*
 * Copies reflected fields by walking Reflect twice: the Recorder appends one tape entry per value,
 * and the Applier reads them back by position. Names are ignored, so both walks must visit the
 * same fields in the same order. Most entries hold addresses into the source, which must stay
 * alive and unmoved until the last Apply.
 */
#include "platform/scene/field_copier.h"

#include <cstring>
#include <string>

#include "platform/scene/component.h"

class FieldCopier::Recorder : public Reflector {
 public:
  explicit Recorder(std::vector<Entry>& tape) : tape_(tape) {}
  void Bool(const char*, bool& v) override { Push(&v); }
  void Int(const char*, int& v, const FieldBounds&) override { Push(&v); }
  void Float(const char*, float& v, const FieldBounds&) override { Push(&v); }
  void String(const char*, std::string& v) override { Push(&v); }
  void Floats(const char*, float* v, int, const FieldBounds&) override { Push(v); }
  // Enumerations also reach the visitor through a temporary: keep the value.
  void Enum(const char*, int& v, std::span<const char* const>) override {
    // The value travels in count, passing through uint32_t so that a negative survives: -1 is
    // stored as 4294967295 and comes back as -1.
    tape_.push_back({nullptr, static_cast<size_t>(static_cast<uint32_t>(v)), nullptr});
  }
  void Mask(const char*, uint32_t& v) override { Push(&v); }
  void ObjectRef(const char*, SceneObject*& v) override { PushRef(v); }
  void NodeRef(const char*, SceneNode*& v) override { PushRef(v); }
  void ComponentRef(const char*, Component*& v, const TypeInfo&) override { PushRef(v); }
  void AssetRef(const char*, Asset*& v, const char*, bool (*)(const Asset*)) override { PushRef(v); }
  bool BeginArray(const char*, size_t& count) override {
    tape_.push_back({nullptr, count, nullptr});
    return true;
  }
  void EndArray() override {}
  bool BeginRecord(const char*) override { return true; }
  void EndRecord() override {}

 private:
  void Push(void* p) { tape_.push_back({p, 0, nullptr}); }
  void PushRef(void* value) { tape_.push_back({nullptr, 0, value}); }
  std::vector<Entry>& tape_;
};

class FieldCopier::Applier : public Reflector {
 public:
  Applier(const std::vector<Entry>& tape, const CloneRemap& remap)
      : tape_(tape), remap_(remap) {}
  void Bool(const char*, bool& v) override { v = *static_cast<bool*>(Next()); }
  void Int(const char*, int& v, const FieldBounds&) override { v = *static_cast<int*>(Next()); }
  void Float(const char*, float& v, const FieldBounds&) override { v = *static_cast<float*>(Next()); }
  void String(const char*, std::string& v) override { v = *static_cast<std::string*>(Next()); }
  void Floats(const char*, float* v, int n, const FieldBounds&) override {
    // The tape holds only the address of the first float; the length comes from the destination's
    // walk, so n = 3 copies 12 bytes.
    std::memcpy(v, Next(), sizeof(float) * static_cast<size_t>(n));
  }
  void Enum(const char*, int& v, std::span<const char* const>) override {
    v = static_cast<int>(static_cast<uint32_t>(tape_[pos_++].count));
  }
  void Mask(const char*, uint32_t& v) override { v = *static_cast<uint32_t*>(Next()); }
  void ObjectRef(const char*, SceneObject*& v) override { v = Remap(static_cast<SceneObject*>(NextRef())); }
  void NodeRef(const char*, SceneNode*& v) override { v = Remap(static_cast<SceneNode*>(NextRef())); }
  void ComponentRef(const char*, Component*& v, const TypeInfo&) override {
    v = Remap(static_cast<Component*>(NextRef()));
  }
  void AssetRef(const char*, Asset*& v, const char*, bool (*)(const Asset*)) override {
    // Assets are shared by the level, so the pointer is copied without a remap lookup.
    v = static_cast<Asset*>(NextRef());
  }
  bool BeginArray(const char*, size_t& count) override {
    // Hands the source's size to the destination's Reflect before its elements are visited, which
    // keeps both walks in step.
    count = tape_[pos_++].count;
    return true;
  }
  void EndArray() override {}
  bool BeginRecord(const char*) override { return true; }
  void EndRecord() override {}

 private:
  void* Next() { return tape_[pos_++].field; }
  void* NextRef() { return tape_[pos_++].ref; }
  template <class T>
  T* Remap(T* p) const {
    // A null or a target outside the cloned subtree finds no entry and stays as it was. Table
    // values must have been stored as exactly T*, since the cast back from void* adjusts nothing.
    void* to = remap_.Find(p);
    return to ? static_cast<T*>(to) : p;
  }
  const std::vector<Entry>& tape_;
  const CloneRemap& remap_;
  size_t pos_ = 0;
};

void FieldCopier::Record(Component& source) {
  tape_.clear();
  Recorder r(tape_);
  source.Reflect(r);
}

void FieldCopier::Apply(Component& dest, const CloneRemap& remap) {
  // The read position lives in the Applier, so one Record can serve several Apply calls.
  Applier a(tape_, remap);
  dest.Reflect(a);
}
