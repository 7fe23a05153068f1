/*
 * Empty archive operations: arguments are ignored, no file is read or written, and no error is
 * reported.
 */
#include "game/tools/zip_util.h"

void ZipUtil::Unzip(const std::string& /*zipFilePath*/, const std::string& /*location*/) {}

void ZipUtil::Zip(const std::string& /*zipFileName*/, const std::vector<std::string>& /*files*/) {}

std::optional<std::vector<std::string>> ZipUtil::ZipDirectoryContents(
    const std::string& /*zipFileName*/, const std::string& /*directoryPath*/) {
  return std::nullopt;
}
