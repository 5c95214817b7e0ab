/*
 * Doubly linked list that owns its nodes and deletes them on removal or destruction. The list_
 * pointer in a node records its owner, so a node can be in one list at a time.
 */
#include "korvane/driver_core/ONamedList.h"

ONamedNode::~ONamedNode() = default;

OList::~OList() { RemoveAll(); }

ONamedNode* OList::CreateNode() { return new ONamedNode(); }

// On false the list has not taken the node, and the caller still owns it.
bool OList::AddTail(ONamedNode* node) {
  if (!node || node->list_) return false;
  node->list_ = this;
  node->prev_ = tail_;
  node->next_ = nullptr;
  if (tail_) tail_->next_ = node;
  else head_ = node;
  tail_ = node;
  ++count_;
  return true;
}

bool OList::Remove(ONamedNode* node) {
  if (!node || node->list_ != this) return false;
  if (node->prev_) node->prev_->next_ = node->next_;
  else head_ = node->next_;
  if (node->next_) node->next_->prev_ = node->prev_;
  else tail_ = node->prev_;
  --count_;
  node->list_ = nullptr;
  node->next_ = node->prev_ = nullptr;
  delete node;
  return true;
}

void OList::RemoveAll() {
  ONamedNode* node = head_;
  head_ = tail_ = nullptr;
  count_ = 0;
  while (node) {
    // The link must be read before the node is deleted.
    ONamedNode* next = node->next_;
    node->list_ = nullptr;
    delete node;
    node = next;
  }
}

ONamedNode* OList::Find(const OString& name) const {
  for (ONamedNode* n = head_; n; n = n->next_)
    if (n->name_ == name) return n;
  return nullptr;
}
