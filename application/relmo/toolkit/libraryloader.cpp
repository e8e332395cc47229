#include "libraryloader.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace zuk {

namespace {

std::string envOrEmpty(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

}  // namespace

std::string& replace_str(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  std::string::size_type pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    pos += to.size();
  }
  return text;
}

bool fileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

Dynlib::Dynlib() : homeDir_(envOrEmpty("HOME")), appImageDir_(envOrEmpty("APPIMAGE_PATH")) {
  char buf[4096] = {};
  workingDir_ = ::getcwd(buf, sizeof(buf)) ? std::string(buf) : std::string(".");
}

Dynlib::~Dynlib() { close(); }

void Dynlib::addLibPath(const std::string& path) {
  std::string p = path;
  const std::pair<const char*, const std::string*> placeholders[] = {
      {"$HOME", &homeDir_}, {"$CWD", &workingDir_}, {"$BUNDLE", &bundleDir_}, {"$APPIMAGE", &appImageDir_}};
  for (const auto& ph : placeholders)
    if (!ph.second->empty() && p.find(ph.first) != std::string::npos) replace_str(p, ph.first, *ph.second);
  candidates_.push_back(p);
}

void Dynlib::addFunc(const std::string& name) { functions_.push_back(name); }

void Dynlib::open() {
  for (const std::string& candidate : candidates_) {
    if (!fileExists(candidate)) continue;
    libraryPath_ = candidate;
    // An absolute candidate is opened by its path, so the library's own dependencies resolve through
    // the dynamic loader's usual search; the process's working directory is never changed (it is shared
    // by every thread, whose relative paths would move under them while a library loads). Libraries
    // stay mapped after their last close (RTLD_NODELETE): state they registered with the process
    // (exit handlers, threads, allocations held by their globals) never points into unmapped code.
    handle_ = ::dlopen(candidate.c_str(), RTLD_LAZY | RTLD_NODELETE);
    return;
  }
}

void Dynlib::close() {
  if (!handle_) return;
  ::dlclose(handle_);
  handle_ = nullptr;
  symbols_.clear();
}

void* Dynlib::getFuncPtr(const std::string& name) {
  if (!handle_) return nullptr;
  const auto it = symbols_.find(name);
  if (it != symbols_.end()) return reinterpret_cast<void*>(static_cast<uintptr_t>(it->second));
  bool declared = false;
  for (const std::string& f : functions_)
    if (f == name) {
      declared = true;
      break;
    }
  if (!declared) return nullptr;
  void* address = ::dlsym(handle_, name.c_str());
  if (!address) return nullptr;
  symbols_[name] = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(address));
  return address;
}

}  // namespace zuk
