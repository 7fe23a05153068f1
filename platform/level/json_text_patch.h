#pragma once
#include <string>
#include <string_view>

// Edits the text of a JSON document in place: the value at a JSON pointer is replaced, or a
// member is added to an existing object, and every other byte stays as it was. A level
// designer's file keeps its order, layout and untouched values when the level editor saves into it.
class JsonTextPatch {
 public:
  explicit JsonTextPatch(std::string text) : text_(std::move(text)) {}

  // Sets the value at pointer ("/objects/0/components/1/horSpeed") to valueText, which must be
  // JSON text. The parent must exist; a missing last member of an object is added after the
  // object's last member, on a line of its own when the members are on lines of their own.
  // On failure the text is unchanged and error says why.
  bool Set(std::string_view pointer, std::string_view valueText, std::string* error);

  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};
