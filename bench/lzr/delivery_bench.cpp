// Delivering the units of the sample LZR job (the image uploads, the project lines and the
// load-and-mark lines) through ProtocolInterface_LZR over loopback TCP to printer-emulator
// --family LZR, beside its floor: the same lines, each followed by reading its reply line, on a
// plain blocking socket to the same emulator.
#include <string>
#include <vector>

#include "DeliveryKit.h"
#include "ProtocolInterface_LZR.h"

namespace {

using bench::Bytes;

// The job's units with bytes, rendered once by drvhost print.
const std::vector<Bytes>& Units() {
  static const std::vector<Bytes> units = [] {
    std::vector<Bytes> out;
    for (Bytes& unit : bench::RenderUnits("examples/lzr-project.json", "lzr-units"))
      if (!unit.empty()) out.push_back(std::move(unit));
    return out;
  }();
  return units;
}

// The lines of the units, CR LF included.
std::vector<Bytes> Lines(const std::vector<Bytes>& units) {
  std::vector<Bytes> lines;
  for (const Bytes& u : units) {
    std::size_t start = 0;
    for (std::size_t i = 1; i < u.size(); ++i) {
      if (u[i] == '\n' && u[i - 1] == '\r') {
        lines.emplace_back(u.begin() + static_cast<std::ptrdiff_t>(start), u.begin() + static_cast<std::ptrdiff_t>(i + 1));
        start = i + 1;
      }
    }
  }
  return lines;
}

void BM_DeliverModule(benchmark::State& state) {
  const std::vector<Bytes>& units = Units();
  if (units.empty()) return state.SkipWithError("drvhost print gave no units with lines");
  bench::WithProtocol<ProtocolInterface_LZR>(state, "LZR", [&](ProtocolInterface_LZR& protocol) {
    bench::DeliverJobs(state, protocol, units, "a line was not acknowledged");
  });
}

void BM_DeliverFloor(benchmark::State& state) {
  const std::vector<Bytes>& units = Units();
  if (units.empty()) return state.SkipWithError("drvhost print gave no units with lines");
  const std::vector<Bytes> lines = Lines(units);
  bench::WithSocket(state, "LZR", "a line was not acknowledged", [&](int fd) {
    bool ok = true;
    std::string reply;
    for (auto _ : state) {
      for (const Bytes& line : lines) {
        bench::SendAll(fd, line.data(), line.size());
        // The reply line, read as it comes.
        reply.clear();
        char buffer[256];
        while (reply.size() < 2 || reply.compare(reply.size() - 2, 2, "\r\n") != 0) {
          const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
          if (n <= 0) break;
          reply.append(buffer, static_cast<std::size_t>(n));
        }
        ok = ok && reply.rfind("OK", 0) == 0;
      }
    }
    return ok;
  });
}

BENCHMARK(BM_DeliverModule)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_DeliverFloor)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench::DeliveryMain(argc, argv, "deliver the sample LZR job"); }
