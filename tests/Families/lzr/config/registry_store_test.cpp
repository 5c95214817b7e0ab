// The printer's registry store under the parameter-set writer: a save replaces the store file
// once, so a writer killed midway leaves the store as it was or as it became, and a reader in
// another process sees one or the other; a lock another process holds makes the save fail
// clearly after the wait; keys and values are deleted.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../shared/LzrModelKit.h"
#include "ParameterSet.h"
#include "korvane/driver_core/ORegistry.h"
#include "korvane/testkit/ManualClock.h"

namespace {

using lzrkit::Model;
using lzrkit::PrinterSection;
using lzrkit::ScratchStore;

constexpr int kSets = 60;

// Fills the list with kSets sets whose every number is value.
void Fill(ParameterSetList& list, const PrinterModel* model, std::int32_t value) {
  list.RemoveAll();
  for (int i = 0; i < kSets; ++i) {
    auto* s = new ParameterSet(model);
    s->SetParameterSetName(OString::Formatted("Set %02d", i));
    s->IsDefault = false;
    s->MarkSpeed = s->JumpSpeed = s->LaserPower = value;
    list.AddTail(s);
  }
}

// The stored sets as one state: every set with the same value, or -1 when the store mixes two.
int StoredState(const PrinterModel* model) {
  ParameterSetList list;
  list.SetModel(model);
  LoadParameterSets(list);
  if (list.GetCount() != kSets) return -2;
  int value = -3;
  for (const ParameterSet* s : list) {
    if (value == -3) value = s->MarkSpeed;
    if (s->MarkSpeed != value || s->JumpSpeed != value || s->LaserPower != value) return -1;
  }
  return value;
}

TEST(RegistryStore, AWriterKilledMidSaveLeavesTheOldOrTheNewStore) {
  ScratchStore store("killed");
  auto model = Model(PrinterSection(store.Folder()));
  {
    ParameterSetList list;
    list.SetModel(model.get());
    Fill(list, model.get(), 1000);
    ASSERT_TRUE(list.SaveParameterSets()) << list.SaveError;
  }
  for (int round = 0; round < 4; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Saves alternate states for ever.
      ParameterSetList list;
      list.SetModel(model.get());
      for (int k = 0;; ++k) {
        Fill(list, model.get(), 2000 + k % 2);
        list.SaveParameterSets();
      }
    }
    // Meanwhile this process reads: always one whole state.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(30 + 20 * round);
    while (std::chrono::steady_clock::now() < until) {
      const int state = StoredState(model.get());
      EXPECT_TRUE(state == 1000 || state == 2000 || state == 2001) << state;
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    const int state = StoredState(model.get());
    EXPECT_TRUE(state == 1000 || state == 2000 || state == 2001) << state;
    std::string error;
    EXPECT_TRUE(ORegistry::CheckStore(OString(store.Folder()), &error)) << error;
  }
}

TEST(RegistryStore, ALockHeldElsewhereFailsTheSaveAfterTheWait) {
  ScratchStore store("locked");
  auto model = Model(PrinterSection(store.Folder()));
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int fd = ::open(store.path.c_str(), O_RDONLY | O_DIRECTORY);
    ::flock(fd, LOCK_EX);
    if (::write(ready[1], "x", 1) != 1) _exit(1);
    ::pause();
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  {
    korvane::testkit::ManualClock clock;  // the 10 s wait passes on the manual clock
    ParameterSetList list;
    list.SetModel(model.get());
    Fill(list, model.get(), 1000);
    EXPECT_FALSE(list.SaveParameterSets());
    EXPECT_NE(list.SaveError.find("is locked by another process (waited 10 s)"), std::string::npos)
        << list.SaveError;
    EXPECT_GE(clock.SleptMs(), ORegistrySynchronizer::LockWaitMs);
    EXPECT_FALSE(std::filesystem::exists(store.path / ORegistry::StoreFileName));
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
}

TEST(RegistryStore, DeletesKeysWithEverythingBelowAndValues) {
  ScratchStore store("delete");
  store.Write(R"({"korvane-registry": 1, "keys": {
    "A\\B": {"x": {"dword": 1}, "y": {"string": "t"}}, "A\\B\\C": {"z": {"bool": true}}, "A\\BB": {}}})");
  ORegistry r{OString(store.Folder())};
  r.SetCurrentKey("A\\B");
  EXPECT_TRUE(r.Delete("x", false));
  EXPECT_EQ(r.GetDWORD("x", -1), -1);
  EXPECT_EQ(r.GetString("y", "").ToUtf8(), "t");
  r.SetCurrentKey("A");
  EXPECT_TRUE(r.Delete("b", true));  // names ignore letter case
  EXPECT_TRUE(r.Delete("missing", true));
  OStringArray names;
  r.EnumKeys("A", names);
  ASSERT_EQ(names.GetSize(), 1);
  EXPECT_EQ(names[0].ToUtf8(), "BB");
}

}  // namespace
