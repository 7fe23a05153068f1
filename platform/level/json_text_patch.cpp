/*
 * Edits JSON text by byte offsets instead of parsing and writing it back, which is how the bytes
 * around an edit survive. Each edit first has nlohmann::json accept the whole text, because the
 * scanning helpers index into it without checks of their own and rely on it being well formed. A
 * pointer is split into tokens, and each token narrows a begin and end pair from the document to a
 * member or element, after which the text is spliced at those offsets. Offsets are stale once the
 * text changes, so an edit makes one splice and returns.
 */
#include "platform/level/json_text_patch.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace {

constexpr size_t kNone = std::string::npos;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Finds where values end in well-formed JSON text; the caller checks the whole text first.
class Scanner {
 public:
  explicit Scanner(const std::string& t) : t_(t) {}

  size_t SkipSpace(size_t i) const {
    while (i < t_.size() && IsSpace(t_[i])) ++i;
    return i;
  }

  // i is at the opening quote; returns the index after the closing one.
  size_t StringEnd(size_t i) const {
    for (++i; i < t_.size(); ++i) {
      if (t_[i] == '\\') ++i;
      else if (t_[i] == '"') return i + 1;
    }
    return kNone;
  }

  // Returns the index just past the value starting at i, or kNone when the text ends first. One
  // depth counter serves both kinds of bracket, which is enough because the text was accepted
  // beforehand and its brackets are known to pair up.
  size_t ValueEnd(size_t i) const {
    if (i >= t_.size()) return kNone;
    if (t_[i] == '"') return StringEnd(i);
    if (t_[i] == '{' || t_[i] == '[') {
      int depth = 0;
      for (; i < t_.size(); ++i) {
        const char c = t_[i];
        if (c == '"') {
          // Strings are jumped whole so that brackets inside them are not counted.
          i = StringEnd(i);
          if (i == kNone) return kNone;
          // StringEnd gives the index after the closing quote and the loop adds one more, so this
          // steps back to avoid missing the character right after the string.
          --i;
        } else if (c == '{' || c == '[') {
          ++depth;
        } else if (c == '}' || c == ']') {
          if (--depth == 0) return i + 1;
        }
      }
      return kNone;
    }
    while (i < t_.size() && !IsSpace(t_[i]) && t_[i] != ',' && t_[i] != ']' && t_[i] != '}') ++i;
    return i;
  }

  // The decoded text of the string at i (the keys of level files are plain names).
  std::string Decode(size_t begin, size_t end) const {
    // The range includes both quotes, so the parser sees a complete JSON string and resolves its
    // escapes; keys are therefore compared by meaning, not by spelling.
    return nlohmann::json::parse(t_.begin() + static_cast<long>(begin),
                                 t_.begin() + static_cast<long>(end))
        .get<std::string>();
  }

 private:
  const std::string& t_;
};

// Where a member or element was looked for inside a container.
struct Lookup {
  size_t valueBegin = kNone, valueEnd = kNone;  // the value found
  size_t lastEnd = kNone;                       // end of the last member's value, if any
  size_t lastKey = kNone;                       // start of the last member's key
  bool ownLines = false;                        // the last member starts on a line of its own
};

// Walks the members from the brace at open until the key matches, so the first of two equal keys
// is the one found. On a miss, out still describes the last member, which Set uses to place a new
// one; an empty object leaves lastEnd at kNone.
bool FindInObject(const std::string& t, const Scanner& s, size_t open, const std::string& key,
                  Lookup& out) {
  size_t i = s.SkipSpace(open + 1);
  if (t[i] == '}') return false;
  size_t before = open;  // where the text before this member's key starts
  while (true) {
    const size_t keyEnd = s.StringEnd(i);
    const std::string name = s.Decode(i, keyEnd);
    const size_t vb = s.SkipSpace(s.SkipSpace(keyEnd) + 1);  // past the colon
    const size_t ve = s.ValueEnd(vb);
    out.lastKey = i;
    out.lastEnd = ve;
    // before is the opening brace or the comma ahead of this key, so a newline between it and the
    // key means the member starts its own line. When there is no newline, find gives npos, which
    // is never below i.
    out.ownLines = t.find('\n', before) < i;
    if (name == key) {
      out.valueBegin = vb;
      out.valueEnd = ve;
      return true;
    }
    i = s.SkipSpace(ve);
    if (t[i] != ',') return false;
    before = i;
    i = s.SkipSpace(i + 1);
  }
}

// Counts elements from the bracket at open. Only valueBegin and valueEnd are filled, and an index
// past the end returns false.
bool FindInArray(const std::string& t, const Scanner& s, size_t open, size_t index,
                 Lookup& out) {
  size_t i = s.SkipSpace(open + 1);
  if (t[i] == ']') return false;
  for (size_t n = 0;; ++n) {
    const size_t ve = s.ValueEnd(i);
    if (n == index) {
      out.valueBegin = i;
      out.valueEnd = ve;
      return true;
    }
    i = s.SkipSpace(ve);
    if (t[i] != ',') return false;
    i = s.SkipSpace(i + 1);
  }
}

// Splits a JSON pointer and undoes its escapes: "/objects/0/a~1b" gives "objects", "0" and "a/b".
// An empty pointer gives no tokens and so means the whole document, while "/" gives one empty
// token.
bool SplitPointer(std::string_view pointer, std::vector<std::string>& tokens) {
  if (pointer.empty()) return true;
  if (pointer[0] != '/') return false;
  std::string token;
  // Runs one step past the end so that the last token is pushed by the same branch as the others.
  for (size_t i = 1; i <= pointer.size(); ++i) {
    if (i == pointer.size() || pointer[i] == '/') {
      tokens.push_back(token);
      token.clear();
    } else if (pointer[i] == '~') {
      if (i + 1 >= pointer.size() || (pointer[i + 1] != '0' && pointer[i + 1] != '1')) return false;
      token += pointer[++i] == '0' ? '~' : '/';
    } else {
      token += pointer[i];
    }
  }
  return true;
}

bool ParseIndex(const std::string& token, size_t& index) {
  // Nine digits at most keeps the value below 1000000000, so the sum cannot overflow even a 32-bit
  // size_t.
  if (token.empty() || token.size() > 9) return false;
  index = 0;
  for (const char c : token) {
    if (c < '0' || c > '9') return false;
    index = index * 10 + static_cast<size_t>(c - '0');
  }
  return true;
}

// The indentation of the line that holds position i.
std::string IndentOf(const std::string& t, size_t i) {
  const size_t lineStart = t.rfind('\n', i) + 1;  // npos + 1 == 0
  size_t end = lineStart;
  while (end < i && (t[end] == ' ' || t[end] == '\t')) ++end;
  return t.substr(lineStart, end - lineStart);
}

}  // namespace

bool JsonTextPatch::Set(std::string_view pointer, std::string_view valueText,
                        std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = std::string(pointer) + ": " + why;
    return false;
  };
  // Both checks come before any change: valueText is spliced in as it stands, so it has to be JSON
  // by itself for the result to stay valid.
  if (!nlohmann::json::accept(valueText)) return fail("the new value is not JSON");
  if (!nlohmann::json::accept(text_)) return fail("the file is not valid JSON");
  std::vector<std::string> tokens;
  if (!SplitPointer(pointer, tokens)) return fail("not a JSON pointer");

  const Scanner s(text_);
  size_t begin = s.SkipSpace(0), end = s.ValueEnd(begin);
  // An empty pointer skips this loop, and the replace at the end swaps the whole top-level value,
  // keeping the whitespace around it.
  for (size_t k = 0; k < tokens.size(); ++k) {
    const bool last = k + 1 == tokens.size();
    Lookup found;
    if (text_[begin] == '{') {
      if (FindInObject(text_, s, begin, tokens[k], found)) {
        begin = found.valueBegin;
        end = found.valueEnd;
        continue;
      }
      // Only the last token may name a missing member; parents are not created on the way.
      if (!last) return fail("no member '" + tokens[k] + "'");
      // dump puts the key in quotes and escapes it where needed.
      std::string member = nlohmann::json(tokens[k]).dump() + ": " + std::string(valueText);
      if (found.lastEnd == kNone) {
        text_.insert(begin + 1, member);
      } else if (found.ownLines) {
        // The comma goes directly after the last value, and the new line copies the indentation of
        // the last key's line. Setting b in an object whose line is "a": 1 indented by two spaces
        // adds a comma there and a second line, also indented by two.
        text_.insert(found.lastEnd, ",\n" + IndentOf(text_, found.lastKey) + member);
      } else {
        text_.insert(found.lastEnd, ", " + member);
      }
      return true;
    }
    size_t index = 0;
    if (text_[begin] != '[') return fail("'" + tokens[k] + "' is inside a value that is not an object or array");
    if (!ParseIndex(tokens[k], index) || !FindInArray(text_, s, begin, index, found))
      return fail("no element " + tokens[k]);
    begin = found.valueBegin;
    end = found.valueEnd;
  }
  text_.replace(begin, end - begin, valueText);
  return true;
}

// begin and end may already have moved when this fails, so callers use them only after true. why
// is written without a null check and must point to a string; prevEnd and nextBegin may be null.
bool JsonTextPatch::Locate(std::string_view pointer, size_t& begin, size_t& end, size_t* prevEnd,
                           size_t* nextBegin, std::string* why) const {
  std::vector<std::string> tokens;
  if (!nlohmann::json::accept(text_)) return *why = "the file is not valid JSON", false;
  if (!SplitPointer(pointer, tokens)) return *why = "not a JSON pointer", false;
  const Scanner s(text_);
  begin = s.SkipSpace(0);
  end = s.ValueEnd(begin);
  if (prevEnd) *prevEnd = kNone;
  if (nextBegin) *nextBegin = kNone;
  for (size_t k = 0; k < tokens.size(); ++k) {
    Lookup found;
    if (text_[begin] == '{') {
      if (!FindInObject(text_, s, begin, tokens[k], found)) return *why = "no member '" + tokens[k] + "'", false;
      begin = found.valueBegin;
      end = found.valueEnd;
      continue;
    }
    size_t index = 0;
    if (text_[begin] != '[' || !ParseIndex(tokens[k], index)) return *why = "no element " + tokens[k], false;
    // Walks the elements, keeping the neighbours of the one wanted.
    size_t i = s.SkipSpace(begin + 1), prev = kNone;
    if (text_[i] == ']') return *why = "no element " + tokens[k], false;
    for (size_t n = 0;; ++n) {
      const size_t ve = s.ValueEnd(i);
      if (n == index) {
        begin = i;
        end = ve;
        const size_t after = s.SkipSpace(ve);
        // Neighbours are reported for the final token only. An outer array passed on the way to a
        // deeper value must not leave its own neighbours behind.
        if (k + 1 == tokens.size()) {
          if (prevEnd) *prevEnd = prev;
          if (nextBegin && text_[after] == ',') *nextBegin = s.SkipSpace(after + 1);
        }
        break;
      }
      i = s.SkipSpace(ve);
      if (text_[i] != ',') return *why = "no element " + tokens[k], false;
      prev = ve;
      i = s.SkipSpace(i + 1);
    }
  }
  return true;
}

bool JsonTextPatch::Append(std::string_view pointer, std::string_view valueText, std::string* error) {
  std::string why;
  auto fail = [&](const std::string& w) {
    if (error) *error = std::string(pointer) + ": " + w;
    return false;
  };
  if (!nlohmann::json::accept(valueText)) return fail("the new value is not JSON");
  size_t begin = 0, end = 0;
  if (!Locate(pointer, begin, end, nullptr, nullptr, &why)) return fail(why);
  if (text_[begin] != '[') return fail("not an array");
  const Scanner s(text_);
  // Adds the indent after every newline of the value. Valid JSON has no raw newline inside a
  // string, so only layout changes, not string contents.
  auto indented = [](std::string_view v, const std::string& indent) {
    std::string out;
    for (const char c : v) {
      out += c;
      if (c == '\n') out += indent;
    }
    return out;
  };
  size_t i = s.SkipSpace(begin + 1);
  if (text_[i] == ']') {
    const std::string outer = IndentOf(text_, begin);
    const std::string inner = outer + "  ";
    // The whole bracket pair is replaced, along with any whitespace it held. The value goes two
    // spaces deeper than the line with the opening bracket, and the closing bracket lines up with
    // that line.
    text_.replace(begin, end - begin, "[\n" + inner + indented(valueText, inner) + "\n" + outer + "]");
    return true;
  }
  // Walks to the last element, keeping in before the comma ahead of it, or the opening bracket
  // when there is just one element. A newline between before and the element decides the layout
  // below.
  size_t lastBegin = i, lastEnd = s.ValueEnd(i), before = begin;
  while (true) {
    const size_t after = s.SkipSpace(lastEnd);
    if (text_[after] != ',') break;
    before = after;
    lastBegin = s.SkipSpace(after + 1);
    lastEnd = s.ValueEnd(lastBegin);
  }
  if (text_.find('\n', before) < lastBegin) {
    const std::string indent = IndentOf(text_, lastBegin);
    text_.insert(lastEnd, ",\n" + indent + indented(valueText, indent));
  } else {
    text_.insert(lastEnd, ", " + indented(valueText, IndentOf(text_, lastBegin)));
  }
  return true;
}

bool JsonTextPatch::Remove(std::string_view pointer, std::string* error) {
  std::string why;
  size_t begin = 0, end = 0, prevEnd = kNone, nextBegin = kNone;
  if (pointer.empty() || !Locate(pointer, begin, end, &prevEnd, &nextBegin, &why) ||
      pointer.substr(pointer.rfind('/') + 1).find_first_not_of("0123456789") != std::string_view::npos) {
    if (error) *error = std::string(pointer) + ": " + (why.empty() ? "not an array element" : why);
    return false;
  }
  // One separator has to go with the element. With a following element the text up to its start is
  // erased, so removing index 0 of [1, 2, 3] leaves [2, 3]; for the last element the cut starts at
  // the previous one's end, so removing index 1 of [1, 2] leaves [1].
  if (nextBegin != kNone) {
    text_.erase(begin, nextBegin - begin);
  } else if (prevEnd != kNone) {
    text_.erase(prevEnd, end - prevEnd);
  } else {
    // The only element: the array becomes [].
    const size_t open = text_.rfind('[', begin - 1);
    const size_t close = text_.find(']', end);
    text_.erase(open + 1, close - open - 1);
  }
  return true;
}

std::string JsonTextPatch::Slice(std::string_view pointer) const {
  std::string why;
  size_t begin = 0, end = 0;
  if (!Locate(pointer, begin, end, nullptr, nullptr, &why)) return "";
  const std::string indent = IndentOf(text_, begin);
  std::string out;
  for (size_t i = begin; i < end; ++i) {
    out += text_[i];
    // Drops the indentation only where the line begins with exactly that text; a line indented
    // less is copied unchanged.
    if (text_[i] == '\n' && text_.compare(i + 1, indent.size(), indent) == 0) i += indent.size();
  }
  return out;
}
