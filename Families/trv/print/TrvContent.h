// The label's content elements: what the printed elements show, named by content id. Static
// contents hold a value; transform contents apply a named printer function to other contents;
// non-queried contents are data sources the printer holds; the trigger content updates every
// label; persistent data keeps a counter's state. Also the transform parameters and their makers.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "TrvElement.h"

class extdev;

// The id a content has before one is given, and the value the id counter stops at.
constexpr std::uint32_t TRV_NO_CONTENT_ID = 0xFFFFFFFFu;

// "%08u" of an id.
OString TrvContentIdText(std::uint32_t id);

// ---- values --------------------------------------------------------------------------------

// The element "value"; the base of the value classes.
class TrvOValueBase : public TrvFieldContainer {
public:
  explicit TrvOValueBase(TrvElementContext context) : TrvFieldContainer(context, "value") {}
};

// value > bool
class TrvOValueBool : public TrvOValueBase {
public:
  TrvOValueBool(TrvElementContext context, bool value) : TrvOValueBase(context), boolValue(*this, "bool", value) {}
  TrvRequiredField<bool> boolValue;
};

// value > string
class TrvOValueString : public TrvOValueBase {
public:
  TrvOValueString(TrvElementContext context, const OString& text)
      : TrvOValueBase(context), stringValue(*this, "string", text) {}
  TrvRequiredField<OString> stringValue;
};

// value > binary > (formatId, fileName)
class TrvOValueBinary : public TrvOValueBase {
public:
  explicit TrvOValueBinary(TrvElementContext context) : TrvOValueBase(context) {}
  tinyxml2::XMLElement* Serialize(tinyxml2::XMLDocument* document) override;

  TrvRequiredField<OString> formatId{*this, "formatId", OString("eAUTO")};
  TrvRequiredField<OString> fileName{*this, "fileName"};
};

// ---- parameters ----------------------------------------------------------------------------

// A transform parameter: parameter > parameterName, value > (data type) > value text.
class TrvParameter {
public:
  TrvParameter(const OString& name, const OString& dataType, const OString& valueText)
      : name_(name), dataType_(dataType), valueText_(valueText) {}
  virtual ~TrvParameter() = default;
  virtual tinyxml2::XMLElement* Serialize(tinyxml2::XMLDocument* document);

  const OString& GetName() const { return name_; }
  const OString& GetDataType() const { return dataType_; }
  const OString& GetValueText() const { return valueText_; }

private:
  OString name_;
  OString dataType_;
  OString valueText_;
};

using TrvParameterHandle = std::shared_ptr<TrvParameter>;

// Generic makers by data type.
TrvParameterHandle MakeStringParameter(const OString& name, const OString& text);
TrvParameterHandle MakeBoolParameter(const OString& name, bool value);
TrvParameterHandle MakeIntegerParameter(const OString& name, int value);

// One maker per parameter name.
TrvParameterHandle MakeNameParameter(const OString& text);              // "Name"
TrvParameterHandle MakeUserFriendlyNameParameter(const OString& text);  // "User-friendly name"
TrvParameterHandle MakeLeadingZeroParameter(bool value);                // "LeadingZero"
TrvParameterHandle MakeIncrementParameter(int value);                   // "Increment"
TrvParameterHandle MakeAlphaControlStringParameter();                   // "AlphaControlString" "A-Z"
TrvParameterHandle MakeRepeatParameter(int value);                      // "Repeat"
TrvParameterHandle MakeLanguageParameter();                             // "Language" "English"
TrvParameterHandle MakeOperationParameter();                            // "operation" "or"
TrvParameterHandle MakeEnabledDataRouteParameter(const OString& text);  // "EnabledDataRoute"
TrvParameterHandle MakeSeparatorParameter();                            // "separator" ""
TrvParameterHandle MakeFormatStringParameter(const OString& text);      // "FormatString"
TrvParameterHandle MakeUseDSTParameter(bool value);                     // "UseDST"
TrvParameterHandle MakeDayNamesParameter(const OString& text);          // "DayNames"
TrvParameterHandle MakeMonthNamesParameter(const OString& text);        // "MonthNames"
TrvParameterHandle MakeTimeOffsetParameter(const OString& text);        // "TimeOffset" (duration)
TrvParameterHandle MakeCodeTypeParameter(int value);                    // "CodeType"
TrvParameterHandle MakeHRCEnabledParameter(bool value);                 // "HRCEnabled"
TrvParameterHandle MakeEnableEscSeqParameter(bool value);               // "EnableEscSeq"
TrvParameterHandle MakeCheckDigitMethodParameter(int value);            // "CheckDigitMethod"
TrvParameterHandle MakeRatioParameter(const OString& text);             // "Ratio"
TrvParameterHandle MakeECCLevelParameter(int value);                    // "ECCLevel"
TrvParameterHandle Make2DSizeParameter(int value);                      // "2DSize"
TrvParameterHandle MakeQuietZoneLeftParameter(int value);               // "QuietZoneLeft"
TrvParameterHandle MakeQuietZoneRightParameter(int value);              // "QuietZoneRight"
TrvParameterHandle MakeQuietZoneTopParameter(int value);                // "QuietZoneTop"
TrvParameterHandle MakeQuietZoneBottomParameter(int value);             // "QuietZoneBottom"

// ---- contents ------------------------------------------------------------------------------

// staticContent (id) > value
class TrvOStaticContent : public TrvFieldContainer {
public:
  explicit TrvOStaticContent(TrvElementContext context) : TrvFieldContainer(context, "staticContent") {}
  tinyxml2::XMLElement* Serialize(tinyxml2::XMLDocument* document) override;

  // Stores the id and sets the attribute "id" to its text.
  void SetContentId(std::uint32_t id);
  std::uint32_t GetContentId() const { return contentId_; }
  // Replaces the value; the previous one is released.
  void SetValue(std::shared_ptr<TrvOValueBase> value) { value_ = std::move(value); }
  std::shared_ptr<TrvOValueBase> GetValue() const { return value_; }

private:
  std::uint32_t contentId_ = TRV_NO_CONTENT_ID;
  std::shared_ptr<TrvOValueBase> value_;
};

// transformContent (id) > transformFunction, parameters, attached element, inputs
class TrvOTransformContent : public TrvElementBaseInterface {
public:
  TrvOTransformContent(TrvElementContext context, std::uint32_t contentId)
      : context_(context), contentId_(contentId) {}
  tinyxml2::XMLElement* Serialize(tinyxml2::XMLDocument* document) override;

  TrvElementContext GetContext() const { return context_; }
  std::uint32_t GetContentId() const { return contentId_; }
  std::uint32_t GetCounterNumber() const { return counterNumber_; }
  void SetCounterNumber(std::uint32_t number) { counterNumber_ = number; }
  const OString& GetFunctionName() const { return functionName_; }
  void SetFunctionName(const OString& name) { functionName_ = name; }
  const OString& GetElementTag() const { return elementTag_; }

  void AddParameter(TrvParameterHandle parameter) { parameters_.push_back(std::move(parameter)); }
  const std::vector<TrvParameterHandle>& GetParameters() const { return parameters_; }
  void AddInput(std::uint32_t contentId) { inputs_.push_back(contentId); }
  const std::vector<std::uint32_t>& GetInputs() const { return inputs_; }
  void SetAttachedElement(TrvElementHandle element) { attached_ = std::move(element); }
  const TrvElementHandle& GetAttachedElement() const { return attached_; }

private:
  TrvElementContext context_;
  std::uint32_t contentId_;
  std::uint32_t counterNumber_ = 0;
  OString functionName_;
  OString elementTag_ = "transformFunction";
  std::vector<TrvParameterHandle> parameters_;
  std::vector<std::uint32_t> inputs_;
  TrvElementHandle attached_;
};

// nonQueriedContent (id) > dataSource (name) > dataFormat > (data type) > value text,
// then updateTrigger when there is one.
class TrvONonQueriedContent : public TrvElementBaseInterface {
public:
  TrvONonQueriedContent(TrvElementContext context, std::uint32_t contentId, const OString& dataSource,
                        const OString& dataType, const OString& valueText)
      : context_(context), contentId_(contentId), dataSource_(dataSource), dataType_(dataType),
        valueText_(valueText) {}
  tinyxml2::XMLElement* Serialize(tinyxml2::XMLDocument* document) override;

  TrvElementContext GetContext() const { return context_; }
  std::uint32_t GetContentId() const { return contentId_; }
  const OString& GetDataSource() const { return dataSource_; }
  const OString& GetDataType() const { return dataType_; }
  const OString& GetValueText() const { return valueText_; }
  void SetValueText(const OString& text) { valueText_ = text; }
  // TRV_NO_CONTENT_ID: no update trigger.
  std::uint32_t GetUpdateTrigger() const { return updateTrigger_; }
  void SetUpdateTrigger(std::uint32_t contentId) { updateTrigger_ = contentId; }

private:
  TrvElementContext context_;
  std::uint32_t contentId_;
  OString dataSource_;
  OString dataType_;
  OString valueText_;
  std::uint32_t updateTrigger_ = TRV_NO_CONTENT_ID;
};

// triggerContent (id) > updateIdentifier
class TrvOTriggerContent : public TrvFieldContainer {
public:
  explicit TrvOTriggerContent(TrvElementContext context) : TrvFieldContainer(context, "triggerContent") {}
  void SetContentId(std::uint32_t id);
  std::uint32_t GetContentId() const { return contentId_; }

  TrvRequiredField<OString> updateIdentifier{*this, "updateIdentifier", OString("label")};

private:
  std::uint32_t contentId_ = TRV_NO_CONTENT_ID;
};

// persistentData: the state of a counter, attached to its transform.
class TrvOPersistentData : public TrvFieldContainer {
public:
  explicit TrvOPersistentData(TrvElementContext context) : TrvFieldContainer(context, "persistentData") {}

  TrvRequiredField<bool> isDataSourceLocal{*this, "isDataSourceLocal", true};
  TrvRequiredField<bool> isVolatile{*this, "volatile", true};
  TrvRequiredField<ContentIdNumber> reset{*this, "reset"};
  TrvRequiredField<OString> storageIdentifier{*this, "storageIdentifier"};
  TrvRequiredField<OString> whenToStore{*this, "whenToStore"};
};

// ---- makers on the device ------------------------------------------------------------------

// The device's context for new elements: the address of its driver-layer member.
TrvElementContext TrvContextOf(extdev& device);
// Takes the next content id of the job: the counter's value, raised by one while below
// TRV_NO_CONTENT_ID (at that value it stays).
std::uint32_t TakeContentId(extdev& device);

// Each content maker takes the next content id at the moment of making.
std::shared_ptr<TrvOStaticContent> MakeStaticContent(extdev& device);
// A static content whose value is the string text.
std::shared_ptr<TrvOStaticContent> MakeStaticStringContent(extdev& device, const OString& text);
std::shared_ptr<TrvOTransformContent> MakeTransformContent(extdev& device);
std::shared_ptr<TrvONonQueriedContent> MakeNonQueriedContent(extdev& device, const OString& dataSource,
                                                             const OString& dataType, const OString& valueText);
std::shared_ptr<TrvOPersistentData> MakePersistentData(extdev& device);
std::unique_ptr<TrvOValueString> MakeValueString(extdev& device, const OString& text);
std::unique_ptr<TrvOValueBinary> MakeValueBinary(extdev& device);
