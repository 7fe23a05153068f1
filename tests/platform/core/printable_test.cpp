// Text from outside made safe for a terminal: what passes and what is escaped.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/printable.h"

namespace {

TEST(Printable, KeepsTextAndLettersAndEscapesEverythingATerminalWouldAct) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"levels/default/level.json: ok", "levels/default/level.json: ok"},
      {"tab\tstays", "tab\tstays"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x91\x95", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x91\x95"},  // é, €, a shirt
      {"\x1b[2Jclear\x07", "\\x1b[2Jclear\\x07"},
      {"line\nbreak\rreturn", "line\\x0abreak\\x0dreturn"},
      {"del\x7f", "del\\x7f"},
      {"c1 \xc2\x9b" "31m", "c1 \\xc2\\x9b31m"},        // the one-byte CSI of some terminals, as UTF-8
      {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},       // a '/' in disguise
      {"cut \xe2\x82", "cut \\xe2\\x82"},                  // a sequence the text ends inside
      {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
  };
  for (const Case& c : cases) EXPECT_EQ(Printable(c.in), c.out) << c.in;
}

}  // namespace
