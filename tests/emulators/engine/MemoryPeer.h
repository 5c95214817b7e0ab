// Connects an engine of any family to an in-memory port: what the driver writes reaches the
// engine at the clock's time, and the engine's replies become readable at their due times.
#pragma once
#include "korvane/driver_core/Clock.h"

#include "EngineBase.h"

namespace emu {

template <typename Port>
void AttachToMemoryPort(EngineBase& engine, Port& port) {
  port.SetPeer([&engine](const std::uint8_t* data, std::size_t size) {
    engine.OnBytes(data, size, korvane::CurrentClock().NowMs());
  });
  engine.SetSink([&port](const Bytes& bytes, std::uint64_t dueMs, bool close) {
    if (!bytes.empty()) port.Deliver(bytes, dueMs);
    if (close) port.Close();
  });
}

}  // namespace emu
