// Instance lists as arrays of slots, and the cursors that walk them while scripts run.
#include "runner/instance/instance_list.h"

namespace {

// Stamps for list versions: one counter for every list, so no two changes anywhere get
// the same stamp.
uint64_t g_ListStamps = 0;

// Emptied slots are left in place until there are more of them than instances (and more
// than a handful): squeezing them out costs a pass over the list, paid once per as many
// removals.
constexpr int32_t kEmptiedSlotsKept = 16;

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
  for (CObjInstance* instance : other.ToVector()) {
    other.Remove(instance);
    PushBack(instance);
  }
  return *this;
}

void InstanceList::Touch() { version_ = ++g_ListStamps; }

CObjInstance* InstanceList::Last() const {
  for (size_t slot = slots_.size(); slot > 0; --slot)
    if (slots_[slot - 1]) return slots_[slot - 1];
  return nullptr;
}

InstanceListNode* InstanceList::JoiningNode(CObjInstance* instance) {
  if (kind_ == InstanceListKind::Family) {
    // A node on no list; an ancestry deeper than the inline nodes takes a spilled one.
    if (InstanceListNode* free = instance->ListNode(kind_, nullptr)) return free;
    std::unique_ptr<std::vector<InstanceListNode>>& more = instance->links.moreFamily;
    if (!more) more = std::make_unique<std::vector<InstanceListNode>>();
    more->emplace_back();
    return &more->back();
  }
  InstanceListNode* node = instance->ListNode(kind_, this);
  if (node->list) node->list->Remove(instance);
  return node;
}

void InstanceList::PushBack(CObjInstance* instance) {
  if (!instance || NodeOf(instance)) return;
  InstanceListNode* node = JoiningNode(instance);
  node->list = this;
  node->slot = SlotCount();
  slots_.push_back(instance);
  ++count_;
  Touch();
}

void InstanceList::PushFront(CObjInstance* instance) {
  if (!instance || NodeOf(instance)) return;
  InstanceListNode* node = JoiningNode(instance);
  node->list = this;
  slots_.insert(slots_.begin(), instance);
  for (int32_t slot = 0; slot < SlotCount(); ++slot)
    if (CObjInstance* moved = slots_[static_cast<size_t>(slot)]) NodeOf(moved)->slot = slot;
  // Every cursor keeps standing on the instance it stood on.
  for (InstanceListCursor* cursor = cursors_; cursor; cursor = cursor->nextOnList_) ++cursor->slot_;
  ++count_;
  Touch();
}

bool InstanceList::Remove(CObjInstance* instance) {
  InstanceListNode* node = NodeOf(instance);
  if (!node) return false;
  slots_[static_cast<size_t>(node->slot)] = nullptr;
  *node = InstanceListNode{};
  --count_;
  ++emptied_;
  // Emptied slots at the tail go at once: the next instance to join takes their place.
  while (!slots_.empty() && !slots_.back()) {
    slots_.pop_back();
    --emptied_;
  }
  CompactIfSparse();
  Touch();
  return true;
}

void InstanceList::Clear() {
  for (CObjInstance* instance : slots_)
    if (instance) *NodeOf(instance) = InstanceListNode{};
  slots_.clear();
  count_ = 0;
  emptied_ = 0;
  for (InstanceListCursor* cursor = cursors_; cursor; cursor = cursor->nextOnList_) {
    cursor->ended_ = true;
    cursor->current_ = nullptr;
  }
  Touch();
}

void InstanceList::CompactIfSparse() const {
  if (cursors_ || emptied_ <= kEmptiedSlotsKept || emptied_ < count_) return;
  int32_t kept = 0;
  for (CObjInstance* instance : slots_) {
    if (!instance) continue;
    slots_[static_cast<size_t>(kept)] = instance;
    NodeOf(instance)->slot = kept++;
  }
  slots_.resize(static_cast<size_t>(kept));
  emptied_ = 0;
}

std::vector<CObjInstance*> InstanceList::ToVector() const {
  std::vector<CObjInstance*> instances;
  instances.reserve(size());
  for (CObjInstance* instance : slots_)
    if (instance) instances.push_back(instance);
  return instances;
}

bool operator==(const InstanceList& list, const std::vector<CObjInstance*>& instances) {
  return list.ToVector() == instances;
}

// [SECTION] Cursors

InstanceListCursor::InstanceListCursor(const InstanceListCursor& other) { *this = other; }

InstanceListCursor& InstanceListCursor::operator=(const InstanceListCursor& other) {
  if (this == &other) return *this;
  Attach(other.list_);
  slot_ = other.slot_;
  current_ = other.current_;
  ended_ = other.ended_;
  return *this;
}

void InstanceListCursor::Reset(const InstanceList* list) {
  Attach(list);
  slot_ = 0;
  current_ = nullptr;
  ended_ = list == nullptr;
}

CObjInstance* InstanceListCursor::Take() {
  CObjInstance* taken = Current();
  if (!taken) return nullptr;
  ++slot_;
  current_ = nullptr;
  if (!Current()) ended_ = true;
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
  // The last walk over the list is over: slots emptied meanwhile may go now.
  list_->CompactIfSparse();
  list_ = nullptr;
  nextOnList_ = nullptr;
}

// [SECTION] Leaving every list

void InstanceLinks_LeaveAll(CObjInstance* instance) {
  if (!instance) return;
  InstanceLinks& links = instance->links;
  for (InstanceListNode* node : {&links.object, &links.room, &links.pendingChange, &links.activationChange})
    if (node->list) node->list->Remove(instance);
  for (InstanceListNode& node : links.family)
    if (node.list) node.list->Remove(instance);
  // By index: a removal rewrites the node but never resizes the vector.
  if (links.moreFamily) {
    for (size_t i = 0; i < links.moreFamily->size(); ++i)
      if (InstanceList* list = (*links.moreFamily)[i].list) list->Remove(instance);
    links.moreFamily.reset();
  }
}
