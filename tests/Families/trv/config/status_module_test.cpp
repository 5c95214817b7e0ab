// The TRV status parser as the framework gets it from the loaded module: the communication
// interface made by its factory key, with the fault map the module builds when it is loaded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "korvane/config_base/CommunicationLayer.h"
#include "korvane/config_base/QueryCommand.h"
#include "korvane/config_base/QueryResponse.h"
#include "korvane/config_base/StatusResponse.h"
#include "korvane/driver_core/DriverFactory.h"
#include "korvane/driver_core/PrinterInfo.h"
#include "korvane/testkit/LoadedModule.h"
#include "korvane/driver_core/ByteOrder.h"

using namespace CommunicationLayer;

namespace {
const std::string kModulePath = std::string(KORVANE_LIB_DIR) + "/Korvane_ConfigModule_TRV.so";
constexpr const char* kKey = "CONFIG_TRV:CommunicationInterface";
}  // namespace

TEST(TrvStatusModule, TheLoadedModuleBuildsTheQueryAndMapsFaults) {
  korvane::testkit::LoadedModule module(kModulePath);
  if (!module.IsLoaded()) GTEST_SKIP() << "the TRV configuration module is not built: " << module.Error();
  {
    std::unique_ptr<CommunicationInterface> status(static_cast<CommunicationInterface*>(DriverFactory::Create(kKey)));
    ASSERT_NE(status, nullptr);
    QueryCommand query;
    status->BuildStatusQuery(query);
    EXPECT_EQ(query.GetLength(), 0u);  // nothing before Initialize
    PrinterInfo info;
    info.Family = "TRV";
    ASSERT_TRUE(status->Initialize(info));
    status->BuildStatusQuery(query);
    EXPECT_EQ(query.Bytes(), (std::vector<BYTE>{0x04, 0x00, 0x0F, 0xAA, 0x04, 0x00, 0x0F, 0xA0, 0x04, 0x00, 0x04,
                                                0x04, 0x00, 0x04, 0x00, 0x03, 0xF7, 0x00}));

    // A state, then a fault list with a mapped fault and an unknown one.
    std::vector<BYTE> reply = {0x05, 0x00, 0x0F, 0xAA, 0x00, 0x00, 0x00, 0x03, 0x05, 0x01, 0x0F, 0xA0, 0x02};
    for (std::uint16_t fault : {41, 42}) {
      std::vector<BYTE> record(17, 0);
      korvane::StoreBE16(record.data(), fault);
      reply.insert(reply.end(), record.begin(), record.end());
    }
    StatusResponse response;
    EXPECT_EQ(status->ParseStatusReply(query, QueryResponse(reply.data(), reply.size()), response), reply.size());
    EXPECT_EQ(response.GetStatusCodes(), (std::vector<DWORD>{1, 0x2000F, 0xA100002A}));
    EXPECT_EQ(status->ParseStatusReply(query, QueryResponse(), response), 0u);
  }
  module.Close();
  EXPECT_FALSE(DriverFactory::IsRegistered(kKey));
}
