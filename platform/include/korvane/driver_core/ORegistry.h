// The framework's registry: a store of typed values (string, DWORD, bool, binary) under
// hierarchical keys, one store per printer. Key paths are split at "\"; key and value names
// compare without regard to ASCII letter case; subkeys enumerate sorted the same way.
//
// A store is the file "registry.json" in the printer's store folder (PrinterModel::GetRegistry;
// drvhost takes it from the model file's [Printer] Registry). Its format:
//   { "korvane-registry": 1,
//     "keys": { "KEY\\PATH": { "Value name": { "string": "text" },
//                              "Other": { "dword": 70 }, "Flag": { "bool": true },
//                              "Blob": { "binary": "00FF" } } } }
// A key exists when it or a key below it is listed. A DWORD is stored as a number from
// -2147483648 to 4294967295 and always reads as a signed 32-bit number. A store that does not
// parse, or is not of this shape, is damaged: every read gives the defaults and GetError names
// the file; writes refuse it.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "korvane/win32.h"
#include "korvane/driver_core/OString.h"

class ORegistryStore;

class ORegistry {
public:
  static constexpr const char* StoreFileName = "registry.json";
  // View 2 is the printerless store (SetPrinterlessStore).
  static constexpr int PrinterlessView = 2;

  // Without a folder there is no store until SetView(2): reads give the defaults.
  ORegistry();
  explicit ORegistry(const OString& storeFolder);
  ORegistry(const ORegistry& other);
  ORegistry& operator=(const ORegistry& other);
  virtual ~ORegistry();

  // View 2 switches the object to the printerless store; other views keep the store.
  void SetView(int view);
  int GetView() const { return view_; }
  // The store folder that view 2 selects (drvhost sets it from the model file); the previous
  // folder is returned. Empty: view 2 has no store.
  static OString SetPrinterlessStore(const OString& folder);

  // The key that value reads and writes address ("A\\B"; surrounding "\" are ignored).
  void SetCurrentKey(const OString& key);
  const OString& GetCurrentKey() const { return currentKey_; }

  // The names of the direct subkeys of key, sorted ignoring case; returns their count.
  int EnumKeys(const OString& key, OStringArray& names);
  bool KeyExists(const OString& key);

  // Values of the current key; a missing value, or one of another type, gives the default.
  OString GetString(const OString& name, const OString& defaultValue);
  bool GetBool(const OString& name, bool defaultValue);
  std::int32_t GetDWORD(const OString& name, std::int32_t defaultValue);
  // Copies up to size bytes of a binary value; returns the bytes copied (0 when missing).
  DWORD GetBinary(const OString& name, void* buffer, DWORD size);

  // Writes into the current key (made when missing). The store file is replaced as a whole
  // (temporary file, fsync, rename). False when there is no store or it is damaged, or the
  // file cannot be written.
  bool SetString(const OString& name, const OString& value);
  bool SetBool(const OString& name, bool value);
  bool SetDWORD(const OString& name, std::int32_t value);
  bool SetBinary(const OString& name, const void* data, DWORD size);
  // isKey true: deletes the subkey name of the current key with everything below it; false:
  // deletes the value name of the current key. True when it is gone (also when it was never
  // there); false when there is no store or it is damaged, or the file cannot be written.
  bool Delete(const OString& name, bool isKey);

  // Between BeginBatch and Commit, writes and deletes of this object change the store in memory
  // only (read afresh at BeginBatch); Commit replaces the store file once with all of them, so a
  // process killed in between leaves the store as it was. Commit answers whether the file was
  // written (true when nothing changed); an object destroyed without Commit drops the batch.
  void BeginBatch();
  bool Commit();

  // The folder of the store this object reads (empty: none).
  OString GetStoreFolder() const;
  // Empty while the store reads; otherwise one line naming the store file and what is wrong.
  std::string GetError();
  // Reads the store of a folder; false with the one-line reason when it is damaged. A folder
  // without a store file is fine (an empty store).
  static bool CheckStore(const OString& folder, std::string* error);

  // Reads the store again at the next access (another process may have written it).
  void Refresh();

private:
  ORegistryStore& Store();
  bool Write(const OString& name, int type, const std::string& text, std::int64_t number);
  bool batch_ = false;

  OString folder_;
  int view_ = 0;
  OString currentKey_;
  std::shared_ptr<ORegistryStore> store_;
};

// What OAutoLock holds: one per printer store in a process, recursive. The outermost Lock also
// takes an exclusive flock on the store folder itself (no file is made for it), so other
// processes are kept out too; it waits at most LockWaitMs on the process clock, after which Lock still holds the
// process's lock but LockFailed answers true (with a one-line reason) and writers give up.
class ORegistrySynchronizer {
public:
  static constexpr DWORD LockWaitMs = 10000;

  explicit ORegistrySynchronizer(std::string folder = std::string()) : folder_(std::move(folder)) {}
  ~ORegistrySynchronizer();
  void Lock();
  void Unlock();
  // While held: whether the other processes could not be kept out.
  bool LockFailed() const { return failed_; }
  const std::string& LockError() const { return error_; }

private:
  std::recursive_mutex mutex_;
  std::string folder_;
  int depth_ = 0;
  int fd_ = -1;
  bool failed_ = false;
  std::string error_;
};

// The registry of one printer, with the synchronizer that every reader and writer of the
// printer's stored settings holds.
class PrinterRegistry : public ORegistry {
public:
  explicit PrinterRegistry(const OString& storeFolder);
  ORegistrySynchronizer& GetSynchronizer() const { return *sync_; }

private:
  std::shared_ptr<ORegistrySynchronizer> sync_;
};

// Holds a synchronizer for its lifetime. initialState 0: taken at construction.
class OAutoLock {
public:
  OAutoLock(ORegistrySynchronizer& sync, int initialState);
  ~OAutoLock();
  OAutoLock(const OAutoLock&) = delete;
  OAutoLock& operator=(const OAutoLock&) = delete;
  // Held, and other processes kept out (see ORegistrySynchronizer::LockFailed).
  bool IsExclusive() const { return held_ && !sync_.LockFailed(); }
  const std::string& Error() const { return sync_.LockError(); }

private:
  ORegistrySynchronizer& sync_;
  bool held_ = false;
};
