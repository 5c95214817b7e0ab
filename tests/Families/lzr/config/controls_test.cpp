// The LZR print-ticket controls: what RegisterPropertyControls makes, each control's field of the
// record (other bits kept), the parameter-set drop lists, the pages AddPages adds and the stock
// check.
#include <gtest/gtest.h>

#include "LzrUiKit.h"

namespace {

using lzrui::LzrUiTest;

TEST_F(LzrUiTest, RegistersTheSixControlsOnlyWithALaserMarker) {
  Open();
  ExtPropertyControls& c = Controls();
  EXPECT_TRUE(c.m_printOption && c.m_printDayOfWeekAsCode && c.m_textParameterSets && c.m_barcode1DParameterSets &&
              c.m_barcode2DParameterSets && c.m_drawingParameterSets);
  EXPECT_EQ(c.m_unused, nullptr);
  PrintPropertyControlFactory& factory = *ui_->GetControlFactory();
  for (const char* key : {"DownloadOption", "PrintDayOfWeekAsCode", "TextParameterSets", "Barcode1DParameterSets",
                          "Barcode2DParameterSets", "DrawingParameterSets"})
    EXPECT_NE(factory.GetProperty(OString(key)), nullptr) << key;

  Open("[Features]\n");
  EXPECT_TRUE(Controls().m_printOption && Controls().m_printDayOfWeekAsCode);
  EXPECT_FALSE(Controls().m_textParameterSets || Controls().m_drawingParameterSets);
}

TEST_F(LzrUiTest, ControlsRoundTripTheirFields) {
  Open();
  PrintPropertyControlFactory& factory = *ui_->GetControlFactory();
  Config().OptionFlags = 0x2;  // bit 1 is not the control's
  ASSERT_TRUE(factory.ApplyPrintTicketValue("PrintDayOfWeekAsCode", "1"));
  EXPECT_EQ(Config().OptionFlags, 0x3u);
  ASSERT_TRUE(factory.ApplyPrintTicketValue("PrintDayOfWeekAsCode", "0"));
  EXPECT_EQ(Config().OptionFlags, 0x2u);
  ASSERT_TRUE(factory.ApplyPrintTicketValue("DownloadOption", "1"));
  EXPECT_EQ(Config().DownloadOption, 1);
  EXPECT_FALSE(factory.ApplyPrintTicketValue("DownloadOption", "2"));

  // The drop lists: the model-default entry, then the stored sets; ids above 2^31 survive.
  auto* text = Controls().m_textParameterSets;
  text->Initialize();
  const PrintPropertyOptionList& options = text->GetOptionList();
  ASSERT_EQ(options.GetCount(), 3);
  EXPECT_EQ(options.GetAt(0).text.ToUtf8(), "S10455");
  EXPECT_EQ(static_cast<std::uint32_t>(options.GetAt(0).value), ParameterSetId("Default Parameter Set"));
  EXPECT_EQ(options.GetAt(1).text.ToUtf8(), "Coarse");
  EXPECT_EQ(options.GetAt(2).text.ToUtf8(), "Fine");
  const std::uint32_t fine = ParameterSetId("Fine");
  ASSERT_TRUE(factory.ApplyPrintTicketValue("TextParameterSets", OString::Formatted("%d", static_cast<int>(fine))));
  EXPECT_EQ(Config().TextParameterSets, fine);
  EXPECT_EQ(Config().Barcode1DParameterSets, EmptyNameParameterSetId());
  // "Coarse" has an id above 2^31: a negative option value, the same 32 bits in the record.
  const std::uint32_t coarse = ParameterSetId("Coarse");
  ASSERT_GT(coarse, 0x80000000u);
  ASSERT_TRUE(factory.ApplyPrintTicketValue("Barcode2DParameterSets", OString::Formatted("%d", static_cast<int>(coarse))));
  EXPECT_EQ(Config().Barcode2DParameterSets, coarse);
  Controls().m_barcode2DParameterSets->Initialize();
  EXPECT_EQ(static_cast<std::uint32_t>(Controls().m_barcode2DParameterSets->GetSelectedOption()), coarse);

  // A stored id that names no set shows, and commits, the model-default entry.
  Config().DrawingParameterSets = ParameterSetId("Gone");
  auto* drawing = Controls().m_drawingParameterSets;
  drawing->Initialize();
  EXPECT_EQ(static_cast<std::uint32_t>(drawing->GetSelectedOption()), ParameterSetId("Default Parameter Set"));
  drawing->Commit();
  EXPECT_EQ(Config().DrawingParameterSets, ParameterSetId("Default Parameter Set"));
}

TEST_F(LzrUiTest, PagesStocksAndFonts) {
  extui& ui = Open();
  const long base = ui.prtui::AddPages(0);
  EXPECT_EQ(ui.AddPages(0), base);
  const std::size_t before = ui.GetPages().size();
  EXPECT_EQ(ui.AddPages(2), ui.prtui::AddPages(2) + 2);
  ASSERT_GE(ui.GetPages().size(), before + 2);
  const auto& pages = ui.GetPages();
  EXPECT_EQ(pages[pages.size() - 2].key.ToUtf8(), "PAGE_OPTIONS");
  EXPECT_EQ(pages.back().key.ToUtf8(), "LASER_MARKER_OPTIONS");

  Korvane::PrintTicketLib::PropertyBag bag;
  bag.SetInt(OString("stockID"), 256);
  EXPECT_TRUE(ui.IsPrintTicketStockAllowed(bag));  // not a continuous-inkjet "CIJ-V" model
  extui& cij = Open(std::string("CIJ=1\nSpecialStockSetupUI=CIJ-V\n") + lzrui::kFeatures);
  EXPECT_FALSE(cij.IsPrintTicketStockAllowed(bag));
  bag.SetInt(OString("stockID"), 255);
  EXPECT_TRUE(cij.IsPrintTicketStockAllowed(bag));
}

}  // namespace
