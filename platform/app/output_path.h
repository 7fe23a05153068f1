#pragma once
#include <string>

// The files and folders a run writes (a dump, a recording, frames, a contact sheet), checked
// before the run starts, so that an hour's run never ends in "cannot write".
class OutputPath {
 public:
  // Why a file cannot be written at `path`, or "" when it can. Nothing is left behind: a file
  // that did not exist is made and removed again, one that did is not changed.
  static std::string FileProblem(const std::string& path);
  // Makes the folder (and its parents) when missing; why files cannot be written into it, or "".
  static std::string FolderProblem(const std::string& path);
  // The path as a message shows it: absolute, and escaped for the terminal.
  static std::string Shown(const std::string& path);
};
