/*
 * Reads and writes whole files in binary mode, so line endings pass through unchanged.
 */
#include "platform/editor/text_file.h"

#include <cstdio>
#include <fstream>
#include <sstream>

bool ReadText(const std::string& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  text = ss.str();
  return true;
}

bool WriteText(const std::string& file, const std::string& text) {
  const std::string temp = file + ".saving";
  {
    // This scope closes the stream before the rename, and a failed flush returns while the old
    // file is still in place.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    if (!out.flush()) return false;
  }
  return std::rename(temp.c_str(), file.c_str()) == 0;
}
