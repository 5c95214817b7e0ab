// The framework's named nodes and the owning list that holds them. A node carries its name and
// its links; a list owns the nodes added to it and deletes them when they are removed or when
// the list goes. ONamedList_T makes and hands out nodes of one derived class.
#pragma once
#include "korvane/driver_core/OString.h"

class OList;

class ONamedNode {
public:
  ONamedNode() = default;
  explicit ONamedNode(const OString& name) : name_(name) {}
  virtual ~ONamedNode();
  // A copy takes the name only; it belongs to no list.
  ONamedNode(const ONamedNode& other) : name_(other.name_) {}
  ONamedNode& operator=(const ONamedNode& other) {
    name_ = other.name_;
    return *this;
  }

  const OString& GetName() const { return name_; }
  void SetName(const OString& name) { name_ = name; }
  ONamedNode* GetNext() const { return next_; }
  ONamedNode* GetPrev() const { return prev_; }
  OList* GetList() const { return list_; }

private:
  friend class OList;
  OString name_;
  ONamedNode* next_ = nullptr;
  ONamedNode* prev_ = nullptr;
  OList* list_ = nullptr;
};

class OList {
public:
  OList() = default;
  OList(const OList&) = delete;
  OList& operator=(const OList&) = delete;
  virtual ~OList();

  // The node factory: a new node of the list's kind, not yet in the list.
  virtual ONamedNode* CreateNode();

  // Appends a node and takes it over; false (and nothing changes) for null or for a node that
  // already belongs to a list.
  bool AddTail(ONamedNode* node);
  // Takes a node of this list out and deletes it; false for a node of another list.
  bool Remove(ONamedNode* node);
  // Deletes every node.
  void RemoveAll();

  ONamedNode* GetHead() const { return head_; }
  ONamedNode* GetTail() const { return tail_; }
  int GetCount() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }
  // The first node of that name (exact comparison), or null.
  ONamedNode* Find(const OString& name) const;

private:
  ONamedNode* head_ = nullptr;
  ONamedNode* tail_ = nullptr;
  int count_ = 0;
};

template <class T>
class ONamedList_T : public OList {
public:
  ONamedNode* CreateNode() override { return new T(); }

  T* GetHead() const { return static_cast<T*>(OList::GetHead()); }
  T* GetTail() const { return static_cast<T*>(OList::GetTail()); }
  T* Find(const OString& name) const { return static_cast<T*>(OList::Find(name)); }
  static T* Next(const T* node) { return node ? static_cast<T*>(node->GetNext()) : nullptr; }

  class iterator {
  public:
    explicit iterator(T* node) : node_(node) {}
    T* operator*() const { return node_; }
    iterator& operator++() {
      node_ = static_cast<T*>(node_->GetNext());
      return *this;
    }
    bool operator==(const iterator& o) const { return node_ == o.node_; }
    bool operator!=(const iterator& o) const { return node_ != o.node_; }

  private:
    T* node_;
  };
  iterator begin() const { return iterator(GetHead()); }
  iterator end() const { return iterator(nullptr); }
};
