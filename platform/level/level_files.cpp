/*
 * Serves file reads from a map keyed by the path as spelled, so the caller's limit must be checked
 * again on each kept result.
 */
#include "platform/level/level_files.h"

#include "platform/core/file_read.h"

bool LevelFiles::Read(const std::string& path, size_t maxBytes, std::string& out, std::string& found) {
  auto it = files_.find(path);
  // A refusal at 100 bytes stands for requests up to 100; one for 200 reads again, as the file may
  // now fit.
  if (it == files_.end() || (!it->second.ok && it->second.maxBytes < maxBytes)) {
    Entry e;
    e.maxBytes = maxBytes;
    e.ok = ReadRegularFile(path, maxBytes, e.bytes, e.found);
    // A retry replaces an entry whose path is already listed.
    if (it == files_.end()) order_.push_back(path);
    it = files_.insert_or_assign(path, std::move(e)).first;
  }
  const Entry& e = it->second;
  // The bytes may have been kept under a larger limit than this one.
  if (e.ok && e.bytes.size() > maxBytes) {
    found = "a file of more than " + DescribeBytes(maxBytes);
    return false;
  }
  if (!e.ok) {
    found = e.found;
    return false;
  }
  out = e.bytes;
  return true;
}

bool ReadLevelFile(LevelFiles* files, const std::string& path, size_t maxBytes, std::string& out, std::string& found) {
  return files ? files->Read(path, maxBytes, out, found) : ReadRegularFile(path, maxBytes, out, found);
}
