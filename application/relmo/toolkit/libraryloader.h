// zuk::Dynlib: loads one shared library at run time from the first existing of several candidate
// paths and resolves the functions its owner declared, by name, caching every address found.
// Candidate paths may hold the placeholders "$HOME", "$CWD", "$BUNDLE" and "$APPIMAGE", expanded when
// the path is added. Loading never changes the process's working directory, so objects on different
// threads may load at the same time (the dynamic loader serialises dlopen and dlclose itself).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zuk {

class Dynlib {
 public:
  Dynlib();
  Dynlib(const Dynlib&) = delete;
  Dynlib& operator=(const Dynlib&) = delete;
  virtual ~Dynlib();

  void addLibPath(const std::string& path);
  void addFunc(const std::string& name);
  // Loads the first candidate that exists (later candidates are never tried, even when that load fails).
  void open();
  void close();

  bool libLoaded() const { return handle_ != nullptr; }
  std::string pathToLib() const { return handle_ ? libraryPath_ : std::string(); }
  std::vector<std::string> searchPaths() const { return candidates_; }
  std::vector<std::string> funcList() const { return functions_; }
  // Address of a declared function of the loaded library, or null.
  void* getFuncPtr(const std::string& name);

 private:
  void* handle_ = nullptr;
  std::string libraryPath_;
  std::vector<std::string> functions_;
  std::vector<std::string> candidates_;
  std::map<std::string, uint64_t> symbols_;
  std::string homeDir_;
  std::string bundleDir_;
  std::string workingDir_;
  std::string appImageDir_;
};

// Replaces every occurrence of `from` in `text` by `to`, resuming after each inserted copy; returns text.
std::string& replace_str(std::string& text, const std::string& from, const std::string& to);
// True when stat() of the path succeeds.
bool fileExists(const std::string& path);

}  // namespace zuk
