// The emulated printer's messages: one installer per handler file, called in this order.
#include "TrvEngine.h"

namespace emu {

TrvEngine::TrvEngine() {
  InstallTrvJobHandlers(*this);
  InstallTrvStatusHandlers(*this);
}

}  // namespace emu
