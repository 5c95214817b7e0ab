/*
 * Keeps a registry-like tree of keys and typed values in one JSON file per store folder. ORegistry
 * works relative to its current key and passes requests to an ORegistryStore, made on first use,
 * which holds the file in memory by case-folded path. A change rewrites the whole file at once, or
 * at Commit when a batch is open. Locking is separate: PrinterRegistry objects for the same folder
 * share an ORegistrySynchronizer, which OAutoLock holds for a scope. The getters and setters do
 * not take that lock themselves.
 */
#include "korvane/driver_core/ORegistry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// These numbers exist in memory only; the file names each type by a word such as "dword".
enum ValueType { TypeString = 0, TypeDword = 1, TypeBool = 2, TypeBinary = 3 };

// Strings and binary data use text, while dwords and bools use number.
struct StoredValue {
  std::string name;  // as written
  int type = TypeString;
  std::string text;  // string: UTF-8; binary: the bytes
  std::int64_t number = 0;
};

struct StoredKey {
  std::string path;  // as written
  std::vector<StoredValue> values;
};

// Folds ASCII letters only, so UTF-8 bytes pass through and the length stays the same. SubKeys
// depends on that when it applies offsets from a folded path to the path as written.
std::string Fold(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// "\A\B\" -> "A\B".
std::string NormalKey(const OString& key) {
  // Only outer backslashes are dropped, and a key made of nothing else becomes the empty root
  // path.
  std::string k = key.ToUtf8();
  std::size_t b = 0, e = k.size();
  while (b < e && k[b] == '\\') ++b;
  while (e > b && k[e - 1] == '\\') --e;
  return k.substr(b, e - b);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Guards the shared folder below, which SetPrinterlessStore changes and SetView copies.
std::mutex& PrinterlessMutex() {
  static std::mutex m;
  return m;
}
OString& PrinterlessFolder() {
  static OString folder;
  return folder;
}

}  // namespace

// In-memory copy of one store file. Reads load it when loaded_ is false, and changes outside a
// batch load it afresh first. While error_ is set, Update, Remove and Commit fail, so a store that
// could not be read is not overwritten.
class ORegistryStore {
public:
  explicit ORegistryStore(std::string folder) : folder_(std::move(folder)) {}

  const std::string& Folder() const { return folder_; }
  std::string FilePath() const { return (std::filesystem::path(folder_) / ORegistry::StoreFileName).string(); }

  void Ensure() {
    if (!loaded_) Load();
  }
  void Invalidate() { loaded_ = false; }
  const std::string& Error() {
    Ensure();
    return error_;
  }

  // The pointer leads into keys_, so it must not be kept across a reload or a removal.
  const StoredKey* FindKey(const std::string& path) {
    Ensure();
    auto it = keys_.find(Fold(path));
    return it == keys_.end() ? nullptr : &it->second;
  }

  const StoredValue* FindValue(const std::string& path, const std::string& name) {
    const StoredKey* key = FindKey(path);
    if (!key) return nullptr;
    const std::string folded = Fold(name);
    for (const StoredValue& v : key->values)
      if (Fold(v.name) == folded) return &v;
    return nullptr;
  }

  // Lists direct children, including those that exist only as part of a longer path. With "A\B\C"
  // stored, asking for "A" uses the prefix "a\" and cuts at the next backslash, giving "B".
  // Children that differ only in case are reported once.
  std::vector<std::string> SubKeys(const std::string& path) {
    Ensure();
    const std::string prefix = path.empty() ? std::string() : Fold(path) + "\\";
    std::map<std::string, std::string> found;  // folded -> as written
    for (const auto& [folded, key] : keys_) {
      if (folded.size() <= prefix.size() || folded.compare(0, prefix.size(), prefix) != 0) continue;
      const std::size_t end = folded.find('\\', prefix.size());
      const std::size_t len = (end == std::string::npos ? folded.size() : end) - prefix.size();
      if (len == 0) continue;
      const std::string child = Fold(key.path.substr(prefix.size(), len));
      found.emplace(child, key.path.substr(prefix.size(), len));
    }
    std::vector<std::string> names;
    for (auto& [folded, name] : found) names.push_back(name);
    return names;
  }

  // A key also exists when it is merely implied: with only "A\B\C" stored, "A\B" is found among
  // the children of "A".
  bool KeyExists(const std::string& path) {
    if (FindKey(path)) return true;
    const std::size_t cut = path.rfind('\\');
    const std::string parent = cut == std::string::npos ? std::string() : path.substr(0, cut);
    const std::string leaf = Fold(cut == std::string::npos ? path : path.substr(cut + 1));
    for (const std::string& n : SubKeys(parent))
      if (Fold(n) == leaf) return true;
    return false;
  }

  // In a batch, changes stay in memory until Commit.
  void BeginBatch() {
    // Starts from the file as it is now and drops unsaved changes of an earlier batch.
    Load();
    batch_ = true;
    dirty_ = false;
  }
  bool Commit() {
    const bool wasBatch = batch_;
    batch_ = false;
    // Without a batch or without changes nothing is written, and the result only tells whether the
    // store loaded without error.
    if (!wasBatch || !dirty_) return error_.empty();
    dirty_ = false;
    if (!error_.empty()) return false;
    if (Save()) return true;
    // Memory now holds changes the file lacks, so the next read must load again.
    loaded_ = false;
    return false;
  }
  void DropBatch() {
    // Forcing a reload is what discards the batch's changes, since they were made directly in
    // keys_.
    if (batch_) loaded_ = false;
    batch_ = false;
    dirty_ = false;
  }

  // Deletes a key with everything below it, or a value of a key.
  bool Remove(const std::string& path, const std::string& value, bool isKey) {
    // Reading again outside a batch keeps changes another process has saved since the last load.
    if (!batch_) Load();
    if (!error_.empty()) return false;
    bool changed = false;
    if (isKey) {
      const std::string folded = Fold(path);
      for (auto it = keys_.begin(); it != keys_.end();) {
        // The backslash test protects siblings: removing "A\B" also removes "A\B\C" but leaves
        // "A\BC".
        const bool below = it->first.size() > folded.size() && it->first.compare(0, folded.size(), folded) == 0 &&
                           it->first[folded.size()] == '\\';
        if (it->first == folded || below) {
          it = keys_.erase(it);
          changed = true;
        } else {
          ++it;
        }
      }
    } else {
      auto key = keys_.find(Fold(path));
      if (key != keys_.end()) {
        const std::string folded = Fold(value);
        auto& values = key->second.values;
        const auto before = values.size();
        values.erase(std::remove_if(values.begin(), values.end(), [&](const StoredValue& v) { return Fold(v.name) == folded; }),
                     values.end());
        changed = values.size() != before;
      }
    }
    // Removing something that is not there succeeds without a write.
    return Store(changed);
  }

  // Reads the file again (outside a batch), applies the change and writes the store back.
  bool Update(const std::string& path, const StoredValue& value) {
    if (!batch_) Load();
    if (!error_.empty()) return false;
    // Creates the key if it is new; an existing key keeps the spelling it was first given.
    StoredKey& key = keys_[Fold(path)];
    if (key.path.empty()) key.path = path;
    const std::string folded = Fold(value.name);
    auto it = std::find_if(key.values.begin(), key.values.end(), [&](const StoredValue& v) { return Fold(v.name) == folded; });
    if (it != key.values.end()) {
      // Value and type are replaced, but the name keeps its stored spelling.
      const std::string keptName = it->name;
      *it = value;
      it->name = keptName;
    } else {
      key.values.push_back(value);
    }
    return Store(true);
  }

private:
  // After a change: saved now, or kept for the batch's Commit.
  bool Store(bool changed) {
    if (!changed) return true;
    if (batch_) {
      dirty_ = true;
      return true;
    }
    if (Save()) return true;
    loaded_ = false;
    return false;
  }

  void Load() {
    // Set before reading, so a bad file is not parsed again on each access; its error stays until
    // a reload.
    loaded_ = true;
    error_.clear();
    keys_.clear();
    const std::string path = FilePath();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::error_code ec;
      // A missing file is simply an empty store, but one that exists and cannot be opened is an
      // error.
      if (std::filesystem::exists(path, ec)) error_ = "registry store " + path + " cannot be read";
      return;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string what;
    if (!Parse(text, what)) {
      // Drops the keys parsed before the fault, so readers never see half a store.
      keys_.clear();
      error_ = "registry store " + path + " is damaged: " + what;
    }
  }

  bool Parse(const std::string& text, std::string& what) {
    // The last argument turns off exceptions, so malformed text comes back as a discarded value.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) { what = "not JSON"; return false; }
    if (!doc.is_object()) { what = "not a JSON object"; return false; }
    auto format = doc.find("korvane-registry");
    if (format == doc.end() || !format->is_number_integer() || format->get<std::int64_t>() != 1) {
      what = "\"korvane-registry\" is not 1";
      return false;
    }
    auto keys = doc.find("keys");
    if (keys == doc.end()) return true;
    if (!keys->is_object()) { what = "\"keys\" is not an object"; return false; }
    for (auto k = keys->begin(); k != keys->end(); ++k) {
      if (!k->is_object()) { what = "key \"" + k.key() + "\" is not an object"; return false; }
      const std::string path = NormalKey(OString::FromUtf8(k.key()));
      // File keys that differ only in case or outer backslashes merge into one entry under the
      // first spelling met.
      StoredKey& key = keys_[Fold(path)];
      if (key.path.empty()) key.path = path;
      for (auto v = k->begin(); v != k->end(); ++v) {
        StoredValue value;
        value.name = v.key();
        if (!ParseValue(*v, value)) {
          what = "value \"" + v.key() + "\" of key \"" + k.key() + "\" is not {\"string\"|\"dword\"|\"bool\"|\"binary\": ...}";
          return false;
        }
        key.values.push_back(std::move(value));
      }
    }
    return true;
  }

  static bool ParseValue(const nlohmann::json& v, StoredValue& out) {
    // Each value is an object with exactly one member, its name giving the type, as in {"dword":
    // 5}.
    if (!v.is_object() || v.size() != 1) return false;
    const auto it = v.begin();
    if (it.key() == "string" && it->is_string()) {
      out.type = TypeString;
      out.text = it->get<std::string>();
    } else if (it.key() == "dword" && it->is_number_integer()) {
      out.type = TypeDword;
      // The accepted range runs from -2147483648 to 4294967295, so both signed and unsigned
      // spellings of a 32-bit value load. The unsigned case is checked first because a huge value
      // would not fit in int64_t.
      if (it->is_number_unsigned()) {
        const std::uint64_t u = it->get<std::uint64_t>();
        if (u > 0xFFFFFFFFull) return false;
        out.number = static_cast<std::int64_t>(u);
      } else {
        out.number = it->get<std::int64_t>();
        if (out.number < INT32_MIN || out.number > 0xFFFFFFFFll) return false;
      }
    } else if (it.key() == "bool" && it->is_boolean()) {
      out.type = TypeBool;
      out.number = it->get<bool>() ? 1 : 0;
    } else if (it.key() == "binary" && it->is_string()) {
      out.type = TypeBinary;
      const std::string hex = it->get<std::string>();
      if (hex.size() % 2 != 0) return false;
      for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        // Two digits make a byte: "1F" gives 1 * 16 + 15 = 31.
        out.text.push_back(static_cast<char>(hi * 16 + lo));
      }
    } else {
      return false;
    }
    return true;
  }

  // Writes the full text to a temporary file in the store folder and renames it over the old one,
  // so a reader finds either the old store or the new one, never a partial file.
  bool Save() {
    nlohmann::json keys = nlohmann::json::object();
    for (const auto& [folded, key] : keys_) {
      nlohmann::json values = nlohmann::json::object();
      for (const StoredValue& v : key.values) {
        switch (v.type) {
          case TypeString: values[v.name] = {{"string", v.text}}; break;
          case TypeDword: values[v.name] = {{"dword", v.number}}; break;
          case TypeBool: values[v.name] = {{"bool", v.number != 0}}; break;
          default: {
            static const char* digits = "0123456789ABCDEF";
            std::string hex;
            for (unsigned char c : v.text) { hex.push_back(digits[c >> 4]); hex.push_back(digits[c & 15]); }
            values[v.name] = {{"binary", hex}};
          }
        }
      }
      keys[key.path] = values;
    }
    const nlohmann::json doc = {{"korvane-registry", 1}, {"keys", keys}};
    const std::string text = doc.dump(2) + "\n";

    std::error_code ec;
    // A failure here needs no check of its own, because opening the temporary file then fails too.
    std::filesystem::create_directories(folder_, ec);
    std::random_device rd;
    const std::string final = FilePath();
    const std::string temp = final + ".tmp-" + std::to_string(rd());
    // O_EXCL refuses an existing name, so two writers cannot share a temporary file.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    bool ok = true;
    while (done < text.size()) {
      // One call may take only part of the text, so done tracks how far it got; an interrupted
      // call is repeated.
      const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) { ok = false; break; }
      done += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(temp.c_str(), final.c_str()) != 0) ok = false;
    if (!ok) {
      ::unlink(temp.c_str());
      return false;
    }
    // Syncing the folder makes the rename itself durable. Failure is ignored because the new file
    // is already in place.
    const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
    return true;
  }

  std::string folder_;
  bool loaded_ = false;
  bool batch_ = false;
  // Set when the open batch holds changes that Commit has to write.
  bool dirty_ = false;
  std::string error_;
  std::map<std::string, StoredKey> keys_;  // by folded path
};

ORegistry::ORegistry() = default;

ORegistry::ORegistry(const OString& storeFolder) : folder_(storeFolder) {}

// The copy gets no store_, so it loads its own and an open batch stays with the original.
ORegistry::ORegistry(const ORegistry& other)
    : folder_(other.folder_), view_(other.view_), currentKey_(other.currentKey_) {}

ORegistry& ORegistry::operator=(const ORegistry& other) {
  if (this != &other) {
    folder_ = other.folder_;
    view_ = other.view_;
    currentKey_ = other.currentKey_;
    // The old store may belong to another folder. Unsaved batch changes go with it.
    store_.reset();
  }
  return *this;
}

ORegistry::~ORegistry() {
  // A batch that was not committed is discarded, not saved.
  if (store_) store_->DropBatch();
}

void ORegistry::SetView(int view) {
  view_ = view;
  // This view takes over the shared folder as it is at this moment; a later SetPrinterlessStore
  // has no effect here until SetView is called again. Other views only record the number.
  if (view == PrinterlessView) {
    std::lock_guard<std::mutex> lock(PrinterlessMutex());
    folder_ = PrinterlessFolder();
    store_.reset();
  }
}

// Returns the former folder so that the caller can restore it.
OString ORegistry::SetPrinterlessStore(const OString& folder) {
  std::lock_guard<std::mutex> lock(PrinterlessMutex());
  OString previous = PrinterlessFolder();
  PrinterlessFolder() = folder;
  return previous;
}

void ORegistry::SetCurrentKey(const OString& key) { currentKey_ = key; }

// Callers check for an empty folder_ first, so a store is not created without a folder.
ORegistryStore& ORegistry::Store() {
  if (!store_) store_ = std::make_shared<ORegistryStore>(folder_.ToUtf8());
  return *store_;
}

int ORegistry::EnumKeys(const OString& key, OStringArray& names) {
  names.RemoveAll();
  if (folder_.IsEmpty()) return 0;
  std::vector<std::string> found = Store().SubKeys(NormalKey(key));
  std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) { return Fold(a) < Fold(b); });
  for (const std::string& n : found) names.Add(OString::FromUtf8(n));
  return names.GetSize();
}

bool ORegistry::KeyExists(const OString& key) {
  if (folder_.IsEmpty()) return false;
  return Store().KeyExists(NormalKey(key));
}

OString ORegistry::GetString(const OString& name, const OString& defaultValue) {
  if (folder_.IsEmpty()) return defaultValue;
  const StoredValue* v = Store().FindValue(NormalKey(currentKey_), name.ToUtf8());
  // A value of another type counts as missing; nothing is converted.
  return v && v->type == TypeString ? OString::FromUtf8(v->text) : defaultValue;
}

bool ORegistry::GetBool(const OString& name, bool defaultValue) {
  if (folder_.IsEmpty()) return defaultValue;
  const StoredValue* v = Store().FindValue(NormalKey(currentKey_), name.ToUtf8());
  return v && v->type == TypeBool ? v->number != 0 : defaultValue;
}

std::int32_t ORegistry::GetDWORD(const OString& name, std::int32_t defaultValue) {
  if (folder_.IsEmpty()) return defaultValue;
  const StoredValue* v = Store().FindValue(NormalKey(currentKey_), name.ToUtf8());
  if (!v || v->type != TypeDword) return defaultValue;
  // Keeps the low 32 bits and reads them as signed, so a stored 4294967295 returns -1.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(v->number & 0xFFFFFFFFll));
}

DWORD ORegistry::GetBinary(const OString& name, void* buffer, DWORD size) {
  if (folder_.IsEmpty() || !buffer) return 0;
  const StoredValue* v = Store().FindValue(NormalKey(currentKey_), name.ToUtf8());
  if (!v || v->type != TypeBinary) return 0;
  // Copies no more than the buffer holds: a 10-byte value with size 4 copies 4 bytes and returns
  // 4.
  const DWORD n = static_cast<DWORD>(std::min<std::size_t>(size, v->text.size()));
  std::memcpy(buffer, v->text.data(), n);
  return n;
}

bool ORegistry::Write(const OString& name, int type, const std::string& text, std::int64_t number) {
  if (folder_.IsEmpty()) return false;
  StoredValue v;
  v.name = name.ToUtf8();
  v.type = type;
  v.text = text;
  v.number = number;
  return Store().Update(NormalKey(currentKey_), v);
}

bool ORegistry::SetString(const OString& name, const OString& value) { return Write(name, TypeString, value.ToUtf8(), 0); }

bool ORegistry::SetBool(const OString& name, bool value) { return Write(name, TypeBool, std::string(), value ? 1 : 0); }

bool ORegistry::SetDWORD(const OString& name, std::int32_t value) { return Write(name, TypeDword, std::string(), value); }

bool ORegistry::SetBinary(const OString& name, const void* data, DWORD size) {
  // A null data pointer stores an empty value, whatever size says.
  return Write(name, TypeBinary, std::string(static_cast<const char*>(data), data ? size : 0), 0);
}

bool ORegistry::Delete(const OString& name, bool isKey) {
  if (folder_.IsEmpty()) return false;
  const std::string key = NormalKey(currentKey_);
  if (isKey) {
    const std::string sub = NormalKey(name);
    // The name is relative to the current key: "B\C" under "A" removes "A\B\C" and all below it.
    return Store().Remove(key.empty() ? sub : key + "\\" + sub, std::string(), true);
  }
  return Store().Remove(key, name.ToUtf8(), false);
}

void ORegistry::BeginBatch() {
  if (!folder_.IsEmpty()) Store().BeginBatch();
}

bool ORegistry::Commit() { return folder_.IsEmpty() ? false : Store().Commit(); }

OString ORegistry::GetStoreFolder() const { return folder_; }

std::string ORegistry::GetError() { return folder_.IsEmpty() ? std::string() : Store().Error(); }

bool ORegistry::CheckStore(const OString& folder, std::string* error) {
  // Uses a store of its own, so nothing cached elsewhere affects the check. A missing file passes.
  ORegistryStore store(folder.ToUtf8());
  const std::string e = store.Error();
  if (error) *error = e;
  return e.empty();
}

void ORegistry::Refresh() {
  if (store_) store_->Invalidate();
}

namespace {

// Hands out one synchronizer per folder while someone holds it; the weak pointers let it go after
// the last user.
std::shared_ptr<ORegistrySynchronizer> SynchronizerFor(const OString& folder) {
  static std::mutex mutex;
  static std::map<std::string, std::weak_ptr<ORegistrySynchronizer>> table;
  std::lock_guard<std::mutex> lock(mutex);
  std::error_code ec;
  std::string key = folder.ToUtf8();
  if (!key.empty()) {
    // Different spellings of one path must reach the same entry. This also works for a folder not
    // yet created, and on failure the text as given is the key.
    const std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::path(key), ec);
    if (!ec) key = p.string();
    while (key.size() > 1 && key.back() == '/') key.pop_back();
  }
  std::shared_ptr<ORegistrySynchronizer> sync = table[key].lock();
  if (!sync) {
    sync = std::make_shared<ORegistrySynchronizer>(folder.ToUtf8());
    table[key] = sync;
  }
  return sync;
}

}  // namespace

ORegistrySynchronizer::~ORegistrySynchronizer() {
  if (fd_ >= 0) ::close(fd_);
}

void ORegistrySynchronizer::Lock() {
  mutex_.lock();
  // Only the outermost Lock opens and locks the folder; nested calls just raise depth_, which
  // mutex_ guards.
  if (depth_++ > 0) return;
  failed_ = false;
  error_.clear();
  if (folder_.empty()) return;
  fd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // No store folder yet: there is no store another process could be writing.
  if (fd_ < 0 && errno == ENOENT) return;
  if (fd_ < 0) {
    // The mutex stays held after a failure too, so Unlock must still follow.
    failed_ = true;
    error_ = "registry store folder " + folder_ + " cannot be opened";
    return;
  }
  const ULONGLONG start = GetTickCount64();
  // Tries without blocking, so that the wait for another process can end after LockWaitMs.
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    if (GetTickCount64() - start >= LockWaitMs) break;
    ::Sleep(50);
  }
  // Locking again through the same descriptor succeeds at once if the loop got the lock, so this
  // one test tells success from giving up.
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd_);
    fd_ = -1;
    failed_ = true;
    error_ = "registry store " + folder_ + " is locked by another process (waited " +
             std::to_string(LockWaitMs / 1000) + " s)";
  }
}

void ORegistrySynchronizer::Unlock() {
  // Matches the outermost Lock; fd_ is negative when no file lock was taken.
  if (--depth_ == 0 && fd_ >= 0) {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
  }
  mutex_.unlock();
}

PrinterRegistry::PrinterRegistry(const OString& storeFolder) : ORegistry(storeFolder), sync_(SynchronizerFor(storeFolder)) {}

OAutoLock::OAutoLock(ORegistrySynchronizer& sync, int initialState) : sync_(sync) {
  // Only 0 locks here; with another value the destructor has nothing to release.
  if (initialState == 0) {
    sync_.Lock();
    held_ = true;
  }
}

OAutoLock::~OAutoLock() {
  if (held_) sync_.Unlock();
}
