// The sequence asset and instance stores.
#include "runner/sequence/sequence_manager.h"

#include <map>
#include <memory>

#include "runner/sequence/sequence_names.h"

namespace {

struct SequenceStores {
  std::map<int32_t, std::unique_ptr<SequenceAsset>> assets;
  std::map<int32_t, std::unique_ptr<SequenceInstance>> instances;
  int32_t nextInstanceId = 0;
};

SequenceStores& Stores() {
  static SequenceStores stores;
  return stores;
}

}  // namespace

SequenceEvalNode* SequenceNodeTree::Add(int32_t trackType) {
  SequenceEvalNode& node = nodes.emplace_back();
  node.trackType = trackType;
  Matrix_Identity(node.matrix);
  return &node;
}

namespace SequenceManager {

SequenceAsset* AddSequence(const char* name) {
  const int32_t index = Sequence_AddNamed(name);
  if (index < 0) return nullptr;
  auto asset = std::make_unique<SequenceAsset>();
  asset->index = index;
  SequenceAsset* made = asset.get();
  Stores().assets[index] = std::move(asset);
  return made;
}

SequenceAsset* GetSequence(int32_t index) {
  // The name table decides whether the index is a sequence at all: a freed name frees
  // its asset for every lookup.
  if (!Sequence_Exists(index)) return nullptr;
  auto found = Stores().assets.find(index);
  return found == Stores().assets.end() ? nullptr : found->second.get();
}

SequenceInstance* CreateInstance(int32_t sequenceIndex, int32_t elementId) {
  if (!GetSequence(sequenceIndex)) return nullptr;
  SequenceStores& stores = Stores();
  auto instance = std::make_unique<SequenceInstance>();
  instance->id = stores.nextInstanceId++;
  instance->sequenceIndex = sequenceIndex;
  instance->elementId = elementId;
  SequenceInstance* made = instance.get();
  stores.instances[made->id] = std::move(instance);
  return made;
}

SequenceInstance* GetInstance(int32_t id) {
  auto found = Stores().instances.find(id);
  return found == Stores().instances.end() ? nullptr : found->second.get();
}

bool DestroyInstance(int32_t id) { return Stores().instances.erase(id) != 0; }

bool UpdateElement(int32_t instanceId, bool evaluate) {
  SequenceInstance* instance = GetInstance(instanceId);
  const SequenceAsset* sequence = instance ? GetSequence(instance->sequenceIndex) : nullptr;
  if (!sequence) return false;
  if (evaluate && (instance->nodesDirty || instance->evaluatedHead != instance->headPosition)) {
    Sequence_EvaluateNodes(*sequence, instance->headPosition, instance->nodes);
    KeepNodes(*instance);
  }
  return true;
}

void KeepNodes(SequenceInstance& instance) {
  instance.evaluatedHead = instance.headPosition;
  instance.nodesDirty = false;
}

void FreeAll() {
  Stores().instances.clear();
  Stores().assets.clear();
}

}  // namespace SequenceManager
