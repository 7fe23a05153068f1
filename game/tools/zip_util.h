#pragma once
#include <optional>
#include <string>
#include <vector>

// An archive interface whose operations do nothing: nothing in the game calls them yet.
class ZipUtil {
 public:
  static void Unzip(const std::string& zipFilePath, const std::string& location);
  static void Zip(const std::string& zipFileName, const std::vector<std::string>& files);
  // Always no list (std::nullopt), whatever the arguments.
  static std::optional<std::vector<std::string>> ZipDirectoryContents(const std::string& zipFileName,
                                                                      const std::string& directoryPath);
};
