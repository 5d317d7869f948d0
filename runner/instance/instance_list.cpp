// Intrusive instance lists and the cursors that walk them while scripts run.
#include "runner/instance/instance_list.h"

namespace {

// Stamps for list versions: one counter for every list, so no two changes anywhere get
// the same stamp.
uint64_t g_ListStamps = 0;

}  // namespace

// [SECTION] Lists

InstanceList::InstanceList(InstanceListKind kind) : kind_(kind), version_(++g_ListStamps) {}

InstanceList::~InstanceList() {
  Clear();
  for (InstanceListCursor* cursor = cursors_; cursor;) {
    InstanceListCursor* next = cursor->nextOnList_;
    cursor->list_ = nullptr;
    cursor->nextOnList_ = nullptr;
    cursor = next;
  }
  cursors_ = nullptr;
}

InstanceList& InstanceList::operator=(InstanceList&& other) {
  if (this == &other) return *this;
  Clear();
  while (CObjInstance* instance = other.head_) {
    other.Remove(instance);
    PushBack(instance);
  }
  return *this;
}

void InstanceList::Touch() { version_ = ++g_ListStamps; }

InstanceListNode* InstanceList::JoiningNode(CObjInstance* instance) {
  if (kind_ == InstanceListKind::Family) {
    // A node on no list; an ancestry deeper than the inline nodes takes a spilled one.
    if (InstanceListNode* free = instance->ListNode(kind_, nullptr)) return free;
    instance->links.moreFamily.emplace_back();
    return &instance->links.moreFamily.back();
  }
  InstanceListNode* node = instance->ListNode(kind_, this);
  if (node->list) node->list->Remove(instance);
  return node;
}

void InstanceList::PushBack(CObjInstance* instance) {
  if (!instance || NodeOf(instance)) return;
  InstanceListNode* node = JoiningNode(instance);
  node->list = this;
  node->next = nullptr;
  node->prev = tail_;
  if (tail_)
    tail_->ListNode(kind_, this)->next = instance;
  else
    head_ = instance;
  tail_ = instance;
  ++count_;
  Touch();
}

void InstanceList::PushFront(CObjInstance* instance) {
  if (!instance || NodeOf(instance)) return;
  InstanceListNode* node = JoiningNode(instance);
  node->list = this;
  node->prev = nullptr;
  node->next = head_;
  if (head_)
    head_->ListNode(kind_, this)->prev = instance;
  else
    tail_ = instance;
  head_ = instance;
  ++count_;
  Touch();
}

bool InstanceList::Remove(CObjInstance* instance) {
  InstanceListNode* node = NodeOf(instance);
  if (!node) return false;
  for (InstanceListCursor* cursor = cursors_; cursor; cursor = cursor->nextOnList_)
    if (cursor->current_ == instance) {
      cursor->current_ = node->next;
      cursor->moved_ = true;
    }
  Unlink(node);
  Touch();
  return true;
}

void InstanceList::Unlink(InstanceListNode* node) {
  if (node->prev)
    node->prev->ListNode(kind_, this)->next = node->next;
  else
    head_ = node->next;
  if (node->next)
    node->next->ListNode(kind_, this)->prev = node->prev;
  else
    tail_ = node->prev;
  *node = InstanceListNode{};
  --count_;
}

void InstanceList::Clear() {
  for (InstanceListCursor* cursor = cursors_; cursor; cursor = cursor->nextOnList_) {
    cursor->current_ = nullptr;
    cursor->moved_ = false;
  }
  while (head_) Unlink(NodeOf(head_));
  Touch();
}

std::vector<CObjInstance*> InstanceList::ToVector() const {
  std::vector<CObjInstance*> instances;
  instances.reserve(size());
  for (CObjInstance* instance : *this) instances.push_back(instance);
  return instances;
}

bool operator==(const InstanceList& list, const std::vector<CObjInstance*>& instances) {
  if (list.size() != instances.size()) return false;
  size_t i = 0;
  for (CObjInstance* instance : list)
    if (instance != instances[i++]) return false;
  return true;
}

// [SECTION] Cursors

InstanceListCursor::InstanceListCursor(const InstanceListCursor& other) {
  Attach(other.list_);
  current_ = other.current_;
  moved_ = other.moved_;
}

InstanceListCursor& InstanceListCursor::operator=(const InstanceListCursor& other) {
  if (this == &other) return *this;
  Attach(other.list_);
  current_ = other.current_;
  moved_ = other.moved_;
  return *this;
}

void InstanceListCursor::Reset(const InstanceList* list) { StandOn(list, list ? list->First() : nullptr); }

void InstanceListCursor::StandOn(const InstanceList* list, CObjInstance* instance) {
  Attach(list);
  current_ = list ? instance : nullptr;
  moved_ = false;
}

void InstanceListCursor::Advance() {
  if (moved_) {
    moved_ = false;
    return;
  }
  if (current_ && list_) current_ = list_->Next(current_);
}

CObjInstance* InstanceListCursor::Take() {
  CObjInstance* taken = current_;
  moved_ = false;
  if (taken && list_) current_ = list_->Next(taken);
  return taken;
}

void InstanceListCursor::Attach(const InstanceList* list) {
  if (list_ == list) return;
  Detach();
  list_ = list;
  if (!list) return;
  nextOnList_ = list->cursors_;
  list->cursors_ = this;
}

void InstanceListCursor::Detach() {
  if (!list_) return;
  for (InstanceListCursor** link = &list_->cursors_; *link; link = &(*link)->nextOnList_)
    if (*link == this) {
      *link = nextOnList_;
      break;
    }
  list_ = nullptr;
  nextOnList_ = nullptr;
}

// [SECTION] Leaving every list

void InstanceLinks_LeaveAll(CObjInstance* instance) {
  if (!instance) return;
  InstanceLinks& links = instance->links;
  for (InstanceListNode* node : {&instance->objectLink, &links.room, &links.pendingChange, &links.activationChange})
    if (node->list) node->list->Remove(instance);
  for (InstanceListNode& node : links.family)
    if (node.list) node.list->Remove(instance);
  // By index: a removal rewrites the node but never resizes the vector.
  for (size_t i = 0; i < links.moreFamily.size(); ++i)
    if (InstanceList* list = links.moreFamily[i].list) list->Remove(instance);
  links.moreFamily.clear();
}
