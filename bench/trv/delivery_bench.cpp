// Delivering the five units of a TRV job (two image files, the label file, the pre-select and
// the select command) through ProtocolInterface_TRV over loopback TCP to printer-emulator, beside
// its floor: the same request/reply round trips, of the same sizes, on a plain blocking socket to
// the same emulator.
#include <string>
#include <vector>

#include "DeliveryKit.h"
#include "IntercommFileHeader.h"
#include "ProtocolInterface_TRV.h"

namespace {

using bench::Bytes;

// The job's units, rendered once by drvhost print.
const std::vector<Bytes>& Units() {
  static const std::vector<Bytes> units = bench::RenderUnits("bench/trv/jobs/delivery.json", "units");
  return units;
}

// The packets the protocol object sends for the units: file units become file transfers,
// commands go as they are.
std::vector<Bytes> Requests(const std::vector<Bytes>& units) {
  std::vector<Bytes> packets;
  auto be32 = [](Bytes& b, std::size_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
  };
  for (const Bytes& u : units) {
    if (u[0] == 7 && ((u[2] == 3 && u[3] == 0xF1) || (u[2] == 4 && u[3] == 5))) {
      packets.push_back(u);
      continue;
    }
    const std::size_t n = u[0] | (u[1] << 8) | (u[2] << 16) | (std::size_t{u[3]} << 24);
    IntercommFileHeader header;
    header.ReadFromXml(reinterpret_cast<const char*>(u.data() + 4), static_cast<DWORD>(n));
    const std::string store = header.StorageLocation.ToUtf8(), name = header.FileName.ToUtf8();
    Bytes p{7, 0, 0x03, 0xFF};
    be32(p, store.size());
    p.insert(p.end(), store.begin(), store.end());
    be32(p, name.size());
    p.insert(p.end(), name.begin(), name.end());
    be32(p, u.size() - 4 - n);
    p.insert(p.end(), u.begin() + 4 + static_cast<std::ptrdiff_t>(n), u.end());
    p.push_back(header.ContentType);
    packets.push_back(std::move(p));
  }
  return packets;
}

void BM_DeliverModule(benchmark::State& state) {
  const std::vector<Bytes>& units = Units();
  if (units.size() != 5) return state.SkipWithError("drvhost print did not give the five units");
  bench::WithProtocol<ProtocolInterface_TRV>(state, nullptr, [&](ProtocolInterface_TRV& protocol) {
    bench::DeliverJobs(state, protocol, units, "a unit was not confirmed");
  });
}

void BM_DeliverFloor(benchmark::State& state) {
  const std::vector<Bytes>& units = Units();
  if (units.size() != 5) return state.SkipWithError("drvhost print did not give the five units");
  const std::vector<Bytes> requests = Requests(units);
  bench::WithSocket(state, nullptr, "a request was not confirmed", [&](int fd) {
    bool ok = true;
    for (auto _ : state) {
      for (const Bytes& r : requests) {
        bench::SendAll(fd, r.data(), r.size());
        // Every reply here is a confirmation: 4 header bytes and one payload byte.
        std::uint8_t reply[5];
        const std::size_t got = bench::ReceiveExactly(fd, reply, sizeof reply);
        ok = ok && got == sizeof reply && reply[4] == 0;
      }
    }
    return ok;
  });
}

BENCHMARK(BM_DeliverModule)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_DeliverFloor)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench::DeliveryMain(argc, argv, "deliver a 5-unit job"); }
