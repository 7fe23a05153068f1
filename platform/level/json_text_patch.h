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

  // Appends valueText to the array at pointer, after its last element and laid out as the
  // others are (on a line of its own when they are); the lines of a multi-line value are
  // indented to the element's place. An empty array gets the value on a line of its own.
  bool Append(std::string_view pointer, std::string_view valueText, std::string* error);
  // Removes the array element at pointer with its separating comma.
  bool Remove(std::string_view pointer, std::string* error);
  // The text of the value at pointer, its lines after the first unindented by the indentation
  // of the line it starts on (the form Append takes). Empty when there is no such value.
  std::string Slice(std::string_view pointer) const;

  const std::string& Text() const { return text_; }

 private:
  // Finds the value at pointer: [begin, end) and, for an array element, the element before it
  // and after it (npos when none).
  bool Locate(std::string_view pointer, size_t& begin, size_t& end, size_t* prevEnd, size_t* nextBegin,
              std::string* why) const;

  std::string text_;
};
