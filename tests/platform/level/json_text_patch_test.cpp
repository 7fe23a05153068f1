#include "platform/level/json_text_patch.h"

#include <gtest/gtest.h>

namespace {

// A part file as designers write it: mixed one-line and multi-line objects, comments of layout
// (alignment, blank lines) that a rewrite through a JSON library would lose.
const char* const kPart = R"({
  "objects": [
    {"name": "Gate", "position": [0, 0, 40],
     "components": [
      {"type": "Multiplier", "rate": 1.5,   "range": 2},
      {"type": "BoxCollider",
       "size": [3, 2, 0.5]}
    ]}
  ]
}
)";

struct Case {
  const char* pointer;
  const char* value;
  const char* expected;  // the whole file after the edit
};

TEST(JsonTextPatchTest, ChangesOnlyTheEditedBytes) {
  const Case cases[] = {
      // A value in place: the alignment after it survives.
      {"/objects/0/components/0/rate", "2.25", R"({
  "objects": [
    {"name": "Gate", "position": [0, 0, 40],
     "components": [
      {"type": "Multiplier", "rate": 2.25,   "range": 2},
      {"type": "BoxCollider",
       "size": [3, 2, 0.5]}
    ]}
  ]
}
)"},
      // An element of an array.
      {"/objects/0/position/2", "55", R"({
  "objects": [
    {"name": "Gate", "position": [0, 0, 55],
     "components": [
      {"type": "Multiplier", "rate": 1.5,   "range": 2},
      {"type": "BoxCollider",
       "size": [3, 2, 0.5]}
    ]}
  ]
}
)"},
      // A field left at its default joins a one-line object on its line.
      {"/objects/0/components/0/twinned", "true", R"({
  "objects": [
    {"name": "Gate", "position": [0, 0, 40],
     "components": [
      {"type": "Multiplier", "rate": 1.5,   "range": 2, "twinned": true},
      {"type": "BoxCollider",
       "size": [3, 2, 0.5]}
    ]}
  ]
}
)"},
      // ... and a multi-line object on a line of its own, indented as its last member.
      {"/objects/0/components/1/isTrigger", "true", R"({
  "objects": [
    {"name": "Gate", "position": [0, 0, 40],
     "components": [
      {"type": "Multiplier", "rate": 1.5,   "range": 2},
      {"type": "BoxCollider",
       "size": [3, 2, 0.5],
       "isTrigger": true}
    ]}
  ]
}
)"},
      // A whole array replaced.
      {"/objects/0/components/1/size", "[4, 2, 1]", R"({
  "objects": [
    {"name": "Gate", "position": [0, 0, 40],
     "components": [
      {"type": "Multiplier", "rate": 1.5,   "range": 2},
      {"type": "BoxCollider",
       "size": [4, 2, 1]}
    ]}
  ]
}
)"},
  };
  for (const Case& c : cases) {
    JsonTextPatch patch(kPart);
    std::string error;
    ASSERT_TRUE(patch.Set(c.pointer, c.value, &error)) << c.pointer << ": " << error;
    EXPECT_EQ(patch.Text(), c.expected) << c.pointer;
  }
}

TEST(JsonTextPatchTest, RefusesWhatItCannotWriteAndLeavesTheTextAlone) {
  const Case cases[] = {
      {"/objects/3/name", "\"x\"", "no element 3"},
      {"/objects/0/missing/rate", "1", "no member 'missing'"},
      {"/objects/0/name/x", "1", "not an object or array"},
      {"/objects/0/name", "{oops", "not JSON"},
      {"objects", "1", "not a JSON pointer"},
  };
  for (const Case& c : cases) {
    JsonTextPatch patch(kPart);
    std::string error;
    EXPECT_FALSE(patch.Set(c.pointer, c.value, &error)) << c.pointer;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.pointer << ": " << error;
    EXPECT_EQ(patch.Text(), kPart);
  }
}

TEST(JsonTextPatchTest, KeysWithEscapesAndStringsWithBrackets) {
  JsonTextPatch patch(R"({"a/b": "]}", "c": {"d~e": [1, "[", 3]}})");
  std::string error;
  ASSERT_TRUE(patch.Set("/c/d~0e/2", "4", &error)) << error;
  ASSERT_TRUE(patch.Set("/a~1b", "\"ok\"", &error)) << error;
  EXPECT_EQ(patch.Text(), R"({"a/b": "ok", "c": {"d~e": [1, "[", 4]}})");
}

// Objects added and taken away as the level editor does: the new one laid out as its
// neighbours are, the rest of the file byte for byte, and a slice put back where it was.
TEST(JsonTextPatchTest, AppendsRemovesAndSlicesArrayElements) {
  const std::string lined = "{\n  \"objects\": [\n    {\"name\": \"A\"},\n    {\"name\": \"B\"}\n  ],\n  \"empty\": []\n}\n";
  struct Op {
    const char* what;
    std::string text;
    bool (*edit)(JsonTextPatch&);
    const char* expected;
  };
  const Op ops[] = {
      {"append on own lines", lined,
       [](JsonTextPatch& p) { return p.Append("/objects", "{\n  \"name\": \"C\"\n}", nullptr); },
       "{\n  \"objects\": [\n    {\"name\": \"A\"},\n    {\"name\": \"B\"},\n    {\n      \"name\": \"C\"\n    }\n  ],\n  \"empty\": []\n}\n"},
      {"append to an empty array", lined, [](JsonTextPatch& p) { return p.Append("/empty", "1", nullptr); },
       "{\n  \"objects\": [\n    {\"name\": \"A\"},\n    {\"name\": \"B\"}\n  ],\n  \"empty\": [\n    1\n  ]\n}\n"},
      {"append on one line", "{\"l\": [1, 2]}", [](JsonTextPatch& p) { return p.Append("/l", "3", nullptr); },
       "{\"l\": [1, 2, 3]}"},
      {"remove the first", lined, [](JsonTextPatch& p) { return p.Remove("/objects/0", nullptr); },
       "{\n  \"objects\": [\n    {\"name\": \"B\"}\n  ],\n  \"empty\": []\n}\n"},
      {"remove the last", lined, [](JsonTextPatch& p) { return p.Remove("/objects/1", nullptr); },
       "{\n  \"objects\": [\n    {\"name\": \"A\"}\n  ],\n  \"empty\": []\n}\n"},
      {"remove the only one", "{\"l\": [[1]]}", [](JsonTextPatch& p) { return p.Remove("/l/0", nullptr); },
       "{\"l\": []}"},
      {"a member is not an element", lined, [](JsonTextPatch& p) { return !p.Remove("/empty", nullptr); }, nullptr},
      {"no such element", lined, [](JsonTextPatch& p) { return !p.Remove("/objects/2", nullptr); }, nullptr},
  };
  for (const Op& op : ops) {
    SCOPED_TRACE(op.what);
    JsonTextPatch patch(op.text);
    ASSERT_TRUE(op.edit(patch));
    EXPECT_EQ(patch.Text(), op.expected ? op.expected : op.text);
  }
  // A slice comes out unindented and goes back in at the same depth.
  const std::string nested = "{\n  \"o\": [\n    {\n      \"a\": 1\n    }\n  ]\n}";
  JsonTextPatch patch(nested);
  const std::string slice = patch.Slice("/o/0");
  EXPECT_EQ(slice, "{\n  \"a\": 1\n}");
  ASSERT_TRUE(patch.Remove("/o/0", nullptr));
  ASSERT_TRUE(patch.Append("/o", slice, nullptr));
  EXPECT_EQ(patch.Text(), nested);
}

}  // namespace
