#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

// A linked GL program from one vertex and one fragment source (with the version header put
// in front), attribute slots bound by name before linking.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // False, with the compiler's log in error, when it does not build.
  bool Build(const std::string& header, const char* vertex, const char* fragment,
             std::initializer_list<std::pair<uint32_t, const char*>> attributes, std::string& error);
  uint32_t Id() const { return id_; }
  int Uniform(const char* name) const;

 private:
  uint32_t id_ = 0;
};
