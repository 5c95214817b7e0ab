// The base of every field object a device makes from a drawing call, and the device's
// collection that owns the fields. A field is constructed on the device's field collection,
// handed to the device with prtdev::AddField, visited by prtdev::Phase in the order of adding,
// and deleted (virtually) by prtdev::ClearFields.
#pragma once
#include <cstddef>
#include <vector>

class prtdev;
class prtfield;
class prtstream;
class PrinterModel;

// The fields of one device, in the order they were added; it deletes the fields it holds.
class FieldCollection {
public:
  explicit FieldCollection(prtdev* engine) : engine_(engine) {}
  FieldCollection(const FieldCollection&) = delete;
  FieldCollection& operator=(const FieldCollection&) = delete;
  ~FieldCollection();

  prtdev* GetEngine() const { return engine_; }
  void Add(prtfield* field);
  // Deletes every field through its virtual destructor and empties the list.
  void Clear();
  int GetCount() const { return static_cast<int>(fields_.size()); }
  prtfield* GetAt(int index) const;
  auto begin() const { return fields_.begin(); }
  auto end() const { return fields_.end(); }

private:
  prtdev* engine_;
  std::vector<prtfield*> fields_;
};

class prtfield {
public:
  explicit prtfield(FieldCollection* collection) : collection_(collection) {}
  prtfield(const prtfield&) = delete;
  prtfield& operator=(const prtfield&) = delete;

  virtual ~prtfield();            // 0
  virtual void Phase(int phase);  // 1: the base does nothing in any phase

  // The device, its stream and its printer model (null when the field has no collection).
  prtdev* GetEngine() const;
  prtstream* GetStream() const;
  PrinterModel* GetModel() const;
  FieldCollection* GetFieldCollection() const { return collection_; }

private:
  FieldCollection* collection_;
};
