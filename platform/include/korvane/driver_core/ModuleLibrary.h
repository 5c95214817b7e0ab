// A module file loaded as the framework loads a driver module (dlopen, as LoadLibrary on the
// platform), held for the life of the object, with its exports looked up by name. Header-only:
// drvhost and the test kit both load modules with it, and neither links anything for it.
#pragma once
#include <dlfcn.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace korvane {

// A module that cannot be loaded, or lacks an entry point; what() names the file and the symbol.
struct ModuleError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ModuleLibrary {
public:
  // Loads path (RTLD_NOW | RTLD_LOCAL: every reference bound now, nothing shared with other
  // modules). When it cannot be loaded, IsLoaded() is false and Error() says why.
  explicit ModuleLibrary(std::string path) : path_(std::move(path)) {
    handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
      const char* why = dlerror();
      error_ = "cannot load " + path_ + ": " + (why ? why : "unknown error");
    }
  }
  // Loads path or throws ModuleError.
  static ModuleLibrary Load(std::string path) {
    ModuleLibrary module(std::move(path));
    if (!module.IsLoaded()) throw ModuleError(module.Error());
    return module;
  }
  ~ModuleLibrary() { Close(); }
  ModuleLibrary(ModuleLibrary&& other) noexcept
      : handle_(std::exchange(other.handle_, nullptr)), path_(std::move(other.path_)), error_(std::move(other.error_)) {}
  ModuleLibrary& operator=(ModuleLibrary&& other) noexcept {
    if (this != &other) {
      Close();
      handle_ = std::exchange(other.handle_, nullptr);
      path_ = std::move(other.path_);
      error_ = std::move(other.error_);
    }
    return *this;
  }
  ModuleLibrary(const ModuleLibrary&) = delete;
  ModuleLibrary& operator=(const ModuleLibrary&) = delete;

  bool IsLoaded() const { return handle_ != nullptr; }
  const std::string& Path() const { return path_; }
  // The loader's handle of the module (what the platform calls its instance handle).
  void* Handle() const { return handle_; }
  // Why the module did not load ("cannot load FILE: REASON").
  const std::string& Error() const { return error_; }
  // Unloads the module; its exports must not be called afterwards.
  void Close() {
    if (handle_ != nullptr) dlclose(handle_);
    handle_ = nullptr;
  }

  // The export of that name as a pointer to F, or nullptr (also when nothing is loaded).
  template <typename F>
  F* Get(const char* name) const {
    if (handle_ == nullptr) return nullptr;
    return reinterpret_cast<F*>(dlsym(handle_, name));
  }
  // The export of that name; ModuleError "FILE: the module has no entry point NAME" when absent.
  template <typename F>
  F* Require(const char* name) const {
    F* symbol = Get<F>(name);
    if (symbol == nullptr) throw ModuleError(path_ + ": the module has no entry point " + name);
    return symbol;
  }

private:
  void* handle_ = nullptr;
  std::string path_;
  std::string error_;
};

}  // namespace korvane
