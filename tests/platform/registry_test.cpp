// The registry stand-in: its store file, typed values, key enumeration, damaged stores and the
// named lists the parameter sets live in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "korvane/driver_core/ONamedList.h"
#include "korvane/driver_core/ORegistry.h"

namespace {

// Scratch store folder for one test, removed before use and again at scope end. The name holds
// just the process id, so two Folder objects alive at once in a process share one path, and the
// first destroyed wipes the other's files.
struct Folder {
  Folder() {
    path = std::filesystem::temp_directory_path() / ("registry-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
  }
  ~Folder() { std::filesystem::remove_all(path); }
  OString Name() const { return OString::FromUtf8(path.string()); }
  // Creates the folder first because ofstream doesn't make missing directories. Binary mode keeps
  // the bytes exactly as given, which the later byte-for-byte comparison relies on.
  void Write(const std::string& text) const {
    std::filesystem::create_directories(path);
    std::ofstream(path / "registry.json", std::ios::binary) << text;
  }
  std::filesystem::path path;
};

TEST(Registry, TypedValuesRoundTripThroughTheStoreFile) {
  Folder f;
  ORegistry w(f.Name());
  w.SetCurrentKey("Base\\Set b");
  EXPECT_TRUE(w.SetString("Description", u"caf\u00E9 \"x\"\r\n"));
  EXPECT_TRUE(w.SetDWORD("Number", -5));
  EXPECT_TRUE(w.SetBool("Flag", true));
  // This path and the one set below differ in case and in leading or trailing backslashes, yet
  // must reach the same key. The later write of 2 therefore replaces 1.
  w.SetCurrentKey("base\\Set A\\");
  EXPECT_TRUE(w.SetDWORD("N", 1));
  w.SetCurrentKey("\\BASE\\set a");
  EXPECT_TRUE(w.SetDWORD("n", 2));  // a name that differs in case replaces the value

  // A second object on the same folder must see what w wrote, although w is still alive.
  ORegistry r(f.Name());
  OStringArray names;
  EXPECT_EQ(r.EnumKeys("BASE", names), 2);
  // "Set A" comes first although "Set b" was created earlier, so the order isn't that of creation.
  // The spelling reported is the first one used, not the later "set a".
  EXPECT_EQ(names[0].ToUtf8(), "Set A");
  EXPECT_EQ(names[1].ToUtf8(), "Set b");
  // An empty path lists the top level, where Base, base and BASE count as one key.
  EXPECT_EQ(r.EnumKeys("", names), 1);
  r.SetCurrentKey("Base\\Set b");
  EXPECT_EQ(r.GetString("description", ""), OString(u"caf\u00E9 \"x\"\r\n"));
  EXPECT_EQ(r.GetDWORD("Number", 0), -5);
  EXPECT_TRUE(r.GetBool("Flag", false));
  EXPECT_EQ(r.GetDWORD("Flag", 9), 9);        // another type reads as missing
  EXPECT_EQ(r.GetString("Number", "d"), "d");
  EXPECT_EQ(r.GetDWORD("Missing", 7), 7);
  r.SetCurrentKey("Base\\Set A");
  EXPECT_EQ(r.GetDWORD("N", 0), 2);
  EXPECT_TRUE(r.GetError().empty());
  EXPECT_FALSE(ORegistry().SetDWORD("x", 1));  // no store
}

TEST(Registry, DwordsAreSigned32BitNumbers) {
  Folder f;
  // The file may hold a dword in unsigned or signed form: 4294967295 is 2^32 - 1 and wraps to -1,
  // while -2147483648 is taken as it stands.
  f.Write(R"({"korvane-registry": 1, "keys": {"K": {"max": {"dword": 4294967295}, "min": {"dword": -2147483648}}}})");
  ORegistry r(f.Name());
  r.SetCurrentKey("K");
  EXPECT_EQ(r.GetDWORD("max", 0), -1);
  EXPECT_EQ(r.GetDWORD("min", 0), INT32_MIN);
}

TEST(Registry, DamagedStoresAreNamedAndNeverOverwritten) {
  // The entries fail at successively deeper levels: no JSON or a cut one, a root that isn't an
  // object, a missing or different format number, keys or a key of the wrong type, then single bad
  // values. "0G" isn't a hex byte, and 4294967296 is one past the largest dword accepted.
  const char* damaged[] = {"", "{", "[]", R"({"keys": {}})", R"({"korvane-registry": 2})",
                           R"({"korvane-registry": 1, "keys": []})", R"({"korvane-registry": 1, "keys": {"K": 1}})",
                           R"({"korvane-registry": 1, "keys": {"K": {"v": {"text": "x"}}}})",
                           R"({"korvane-registry": 1, "keys": {"K": {"v": {"binary": "0G"}}}})",
                           R"({"korvane-registry": 1, "keys": {"K": {"v": {"dword": 4294967296}}}})"};
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    Folder f;
    f.Write(text);
    std::string error;
    EXPECT_FALSE(ORegistry::CheckStore(f.Name(), &error));
    // The message must name the store file and stay on one line.
    EXPECT_NE(error.find((f.path / "registry.json").string()), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    ORegistry r(f.Name());
    r.SetCurrentKey("K");
    // With a damaged store a read falls back to the caller's default and a write is refused, so
    // the original bytes remain on disk.
    EXPECT_EQ(r.GetDWORD("v", 3), 3);
    EXPECT_FALSE(r.SetDWORD("v", 4));
    std::ifstream in(f.path / "registry.json", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), text);
  }
  Folder none;
  // A store that doesn't exist yet is valid, and the error pointer may be null.
  EXPECT_TRUE(ORegistry::CheckStore(none.Name(), nullptr));
}

TEST(Registry, PrinterRegistriesOfOneFolderShareASynchronizer) {
  Folder f;
  // The trailing slash must not make a second synchronizer, as two spellings of one folder would
  // then no longer exclude each other.
  PrinterRegistry a(f.Name()), b(f.Name() + "/");
  EXPECT_EQ(&a.GetSynchronizer(), &b.GetSynchronizer());
  OAutoLock outer(a.GetSynchronizer(), 0);
  OAutoLock inner(b.GetSynchronizer(), 0);  // recursive within a thread
}

struct Named : ONamedNode {
  Named() = default;
  explicit Named(const char* n) : ONamedNode(n) {}
  // Counts destructions, which is how the test observes that the list deletes its nodes.
  ~Named() override { ++deleted; }
  static int deleted;
};
int Named::deleted = 0;

TEST(NamedList, OwnsItsNodes) {
  Named::deleted = 0;
  {
    ONamedList_T<Named> list;
    auto* a = new Named("a");
    EXPECT_TRUE(list.AddTail(a));
    EXPECT_FALSE(list.AddTail(a));  // already in a list
    list.AddTail(new Named("b"));
    // A node made by the list itself has an empty name, which shows up below as the bare second
    // semicolon in "b;;".
    list.AddTail(static_cast<Named*>(list.CreateNode()));
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.Find("b")->GetName().ToUtf8(), "b");
    // Remove also deletes the node, so a dangles from here on.
    EXPECT_TRUE(list.Remove(a));
    EXPECT_EQ(Named::deleted, 1);
    std::string order;
    for (Named* n : list) order += n->GetName().ToUtf8() + ";";
    EXPECT_EQ(order, "b;;");
    ONamedList_T<Named> other;
    // A node held by a different list is refused and left alone. Deleting it here would leave list
    // with a dangling head.
    EXPECT_FALSE(other.Remove(list.GetHead()));
  }
  // One node went with Remove and the two remaining ones with the list's destructor.
  EXPECT_EQ(Named::deleted, 3);
}

}  // namespace
