// Delivering a MOB job (one message document: name lookup, delete of the old message, next free
// number, download, select) through ProtocolInterface_MOB over loopback TCP to printer-emulator
// --family MOB, beside its floor: the same request/reply round trips, of the same sizes, on a
// plain blocking socket to the same emulator.
#include <string>
#include <vector>

#include "DeliveryKit.h"
#include "ProtocolInterface_MOB.h"

namespace {

using bench::Bytes;

// The sample job's message document, rendered once by drvhost print.
const Bytes& Unit() {
  static const Bytes unit = [] {
    std::vector<Bytes> units = bench::RenderUnits("examples/mob-message.json", "mob");
    return units.empty() ? Bytes{} : std::move(units.front());
  }();
  return unit;
}

struct RoundTrip {
  Bytes request;
  std::size_t replySize;
};

void Word(Bytes& b, unsigned v) {
  b.push_back(static_cast<std::uint8_t>(v >> 8));
  b.push_back(static_cast<std::uint8_t>(v));
}

// The packets the protocol object sends for a document whose old message is number 1, with the
// size of each reply: lookup, delete, next free number, download into 1, select 1.
std::vector<RoundTrip> Requests(const Bytes& doc, bool withDelete) {
  std::vector<RoundTrip> trips;
  Bytes find{7, 1, 0x01, 0x47};
  std::vector<unsigned> name;
  for (std::size_t at = 3; at + 1 < doc.size(); at += 2) {
    const unsigned unit = doc[at] | (doc[at + 1] << 8);
    if (unit == 0) break;
    name.push_back(unit);
  }
  Word(find, static_cast<unsigned>(name.size() + 1));
  for (unsigned u : name) Word(find, u);
  Word(find, 0);
  find.push_back(1);
  trips.push_back({find, 6});
  if (withDelete) trips.push_back({{7, 1, 0, 0x3F, 1, 0, 1}, 4});
  trips.push_back({{7, 1, 0, 0x3C, 1}, 6});
  Bytes download{7, 1, 0, 0x3B, 1, doc[2]};
  Word(download, static_cast<unsigned>(doc.size() >> 16));
  Word(download, static_cast<unsigned>(doc.size() & 0xFFFF));
  download.insert(download.end(), doc.begin(), doc.end());
  download[10] = static_cast<std::uint8_t>(doc[0] & 0x7F);
  download[11] = 1;
  trips.push_back({download, 6});
  trips.push_back({{7, 1, 0, 0x14, 1, 1, 0, 1}, 4});
  return trips;
}

void BM_DeliverModule(benchmark::State& state) {
  const Bytes& unit = Unit();
  if (unit.size() < 49) return state.SkipWithError("drvhost print did not give the message");
  bench::WithProtocol<ProtocolInterface_MOB>(state, "MOB", [&](ProtocolInterface_MOB& protocol) {
    std::uint32_t written = 0;
    // The first job stores the message; every timed job replaces it.
    if (!protocol.Send(unit.data(), static_cast<std::uint32_t>(unit.size()), &written))
      return state.SkipWithError("the message was not stored");
    for (auto _ : state) {
      protocol.OnStartJob();
      protocol.OnStartPage();
      const bool sent = protocol.Send(unit.data(), static_cast<std::uint32_t>(unit.size()), &written);
      protocol.OnEndPage();
      protocol.OnEndJob();
      if (!sent) return state.SkipWithError("the message was not stored");
    }
  });
}

bool Exchange(int fd, const RoundTrip& trip) {
  if (!bench::SendAll(fd, trip.request.data(), trip.request.size())) return false;
  std::uint8_t reply[16];
  if (bench::ReceiveExactly(fd, reply, trip.replySize) < trip.replySize) return false;
  return reply[0] == trip.request[0] + 1;
}

void BM_DeliverFloor(benchmark::State& state) {
  const Bytes& unit = Unit();
  if (unit.size() < 49) return state.SkipWithError("drvhost print did not give the message");
  bench::WithSocket(state, "MOB", "a request was not answered", [&](int fd) {
    bool ok = true;
    for (const RoundTrip& trip : Requests(unit, false)) ok = ok && Exchange(fd, trip);
    const std::vector<RoundTrip> trips = Requests(unit, true);
    for (auto _ : state)
      for (const RoundTrip& trip : trips) ok = ok && Exchange(fd, trip);
    return ok;
  });
}

BENCHMARK(BM_DeliverModule)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_DeliverFloor)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench::DeliveryMain(argc, argv, "deliver a MOB message"); }
