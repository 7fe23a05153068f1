// The level documentation's table of field bounds is the one the components declare.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/game_types.h"
#include "platform/level/bounds_writer.h"

// The text between the markers must equal FieldBoundsTable() exactly, spaces and line ends
// included, so a changed bound fails here until the document follows.
TEST(FieldBoundsDoc, LevelsDocListsTheDeclaredBounds) {
  RegisterGameTypes();
  std::ifstream in(std::string(SOURCE_DIR) + "/docs/levels.md");
  ASSERT_TRUE(in);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string doc = ss.str();
  // The begin marker includes its line end, so the compared text starts at the table's first line.
  const std::string begin = "<!-- field bounds -->\n", end = "<!-- end of field bounds -->";
  const size_t b = doc.find(begin), e = doc.find(end);
  ASSERT_NE(b, std::string::npos);
  ASSERT_NE(e, std::string::npos);
  EXPECT_EQ(doc.substr(b + begin.size(), e - b - begin.size()), FieldBoundsTable())
      << "docs/levels.md's table between the markers should read:\n" << FieldBoundsTable();
}
