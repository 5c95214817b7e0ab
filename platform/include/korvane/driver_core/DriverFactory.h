// The process-wide factory registry. Modules register their creators at load and remove them at
// unload; the framework side creates objects by key.
#pragma once
#include <string>
#include <vector>

class DriverFactory {
public:
  using Creator = void* (*)();
  static bool Register(const char* key, Creator creator);
  static void Unregister(const char* key);
  // The stand-in framework's side: make an object by key, or null when no creator is known.
  static void* Create(const char* key);
  static bool IsRegistered(const char* key);
  static std::vector<std::string> Keys();  // in order of registration
};
