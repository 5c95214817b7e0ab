/*
 * Turns plain data descriptors into text, barcode, line and box fields. Each constructor hands the
 * collection to the prtfield base, through which the field later finds its device, and fills the
 * members from the descriptor. One class serves both kinds of barcode: the chosen constructor sets
 * m_Is2D and gives the members of the other kind neutral values. Line and box positions are
 * narrowed to 16 bits, while text and barcode positions are taken over without a cast.
 */
#include "korvane/print_base/prtfield_barcode.h"
#include "korvane/print_base/prtfield_box.h"
#include "korvane/print_base/prtfield_image.h"
#include "korvane/print_base/prtfield_line.h"
#include "korvane/print_base/prtfield_text.h"

// No value is scaled or checked here: whatever size, rotation or font the descriptor holds, zero
// included, is what the field starts with.
prtfield_text::prtfield_text(const TextData& d, FieldCollection* collection)
    : prtfield(collection),
      m_X(d.x),
      m_Y(d.y),
      m_Width(d.width),
      m_Height(d.height),
      m_Rotation(d.rotation),
      m_FontSize(d.fontSize),
      m_WidthFactor(d.widthFactor),
      m_FontHeight(d.fontHeight),
      m_FontWidth(d.fontWidth),
      m_CharWidth(d.charWidth),
      m_Italic(d.italic),
      m_Inverse(d.inverse),
      m_FixedPitch(d.fixedPitch),
      m_Serialized(d.serialized),
      m_Bold(d.bold),
      m_Underline(d.underline),
      m_Strikeout(d.strikeout),
      m_SerialStep(d.serialStep),
      m_Text(d.text),
      m_FaceName(d.faceName),
      m_FontSelect(d.fontSelect),
      m_FileID(d.fileId),
      m_FieldDataDescription(d.fieldData) {}

prtfield_text::~prtfield_text() = default;

prtfield_image::~prtfield_image() = default;

// The descriptor's type picks the overload, and m_Is2D records the choice because both kinds end
// up in the same class. Position and rotation come from the nested barcode record, but width and
// height from the outer descriptor. The 2D record is value-initialised and the Data Matrix and
// composite members are zero, so code that reads them on a 1D field meets defaults.
prtfield_barcode::prtfield_barcode(const BarcodeData1D& d, FieldCollection* collection)
    : prtfield(collection),
      m_Is2D(false),
      m_Barcode1D(d.barcode),
      m_Barcode2D(),
      m_X(d.barcode.x),
      m_Y(d.barcode.y),
      m_Width(d.width),
      m_Height(d.height),
      m_Rotation(d.barcode.rotation),
      m_NarrowBar(d.narrowBar),
      m_WideBar(d.wideBar),
      m_NarrowSpace(d.narrowSpace),
      m_WideSpace(d.wideSpace),
      m_HRVisible(d.hrVisible),
      m_HRAbove(d.hrAbove),
      m_Code128Mode(d.code128Mode),
      m_Code128UccEan(d.code128UccEan),
      m_DataMatrixRows(0),
      m_DataMatrixColumns(0),
      m_DataMatrixEcc(0),
      m_CompositeType(0),
      m_CompositePrimaryLen(0),
      m_CompositeSecondaryLen(0),
      m_Text(d.text),
      m_FieldDataDescription(d.fieldData) {}

// A 2D symbol has square modules: its bars and spaces are all one module wide.
prtfield_barcode::prtfield_barcode(const BarcodeData2D& d, FieldCollection* collection)
    : prtfield(collection),
      m_Is2D(true),
      m_Barcode1D(),
      m_Barcode2D(d.barcode),
      m_X(d.barcode.x),
      m_Y(d.barcode.y),
      m_Width(d.width),
      m_Height(d.height),
      m_Rotation(d.barcode.rotation),
      m_NarrowBar(d.moduleSize),
      m_WideBar(d.moduleSize),
      m_NarrowSpace(d.moduleSize),
      m_WideSpace(d.moduleSize),
      m_HRVisible(d.hrVisible),
      m_HRAbove(d.hrAbove),
      m_Code128Mode(0),
      m_Code128UccEan(false),
      m_DataMatrixRows(d.dataMatrixRows),
      m_DataMatrixColumns(d.dataMatrixColumns),
      m_DataMatrixEcc(d.dataMatrixEcc),
      m_CompositeType(d.compositeType),
      m_CompositePrimaryLen(d.compositePrimaryLen),
      m_CompositeSecondaryLen(d.compositeSecondaryLen),
      m_Text(d.text),
      m_FieldDataDescription(d.fieldData) {}

prtfield_barcode::~prtfield_barcode() = default;

// The empty bodies make these calls do nothing on a barcode field.
void prtfield_barcode::reserved02() {}
void prtfield_barcode::reserved03() {}
void prtfield_barcode::reserved04() {}
void prtfield_barcode::reserved05() {}
void prtfield_barcode::reserved06() {}
void prtfield_barcode::reserved07() {}
void prtfield_barcode::reserved08() {}
// Answers m_Y, which both constructors fill, so a caller need not know whether m_Barcode1D or
// m_Barcode2D describes the symbol.
LONG prtfield_barcode::GetY() const { return m_Y; }
LONG prtfield_barcode::GetHeight() const { return m_Height; }

// Positions outside 16 bits keep their low 16 bits, as the framework's 16-bit members do.
prtfield_line::prtfield_line(const UTLineData& d, FieldCollection* collection)
    : prtfield(collection),
      m_X(static_cast<std::int16_t>(d.x)),
      m_Y(static_cast<std::int16_t>(d.y)),
      m_Length(d.length),
      m_Thickness(d.thickness),
      m_Vertical(d.vertical),
      m_Diagonal(d.diagonal),
      m_X2(d.x2),
      m_Y2(d.y2) {}

prtfield_line::~prtfield_line() = default;

// As with a line, the position goes through a 16-bit cast: an x of 70000 becomes 70000 - 65536 =
// 4464. Width, height and line width are passed on without one.
prtfield_box::prtfield_box(const UTBoxData& d, FieldCollection* collection)
    : prtfield(collection),
      m_X(static_cast<std::int16_t>(d.x)),
      m_Y(static_cast<std::int16_t>(d.y)),
      m_Width(d.width),
      m_Height(d.height),
      m_LineWidth(d.lineWidth),
      m_Fill(d.fill),
      m_Shape(d.shape) {}

prtfield_box::~prtfield_box() = default;
