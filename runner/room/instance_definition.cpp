// What a room's instance definition sets on the instance placed from it.
#include "runner/instance/instance.h"
#include "runner/room/room.h"

void InstanceDefinition_Apply(const InstanceDefinition& definition, CObjInstance* instance) {
  instance->state.creationCode = definition.creationCode;
  instance->state.preCreationCode = definition.preCreationCode;
  instance->SetImageXScale(definition.xScale);
  instance->SetImageYScale(definition.yScale);
  instance->SetImageAngle(definition.angle);
  instance->state.imageSpeed = definition.imageSpeed;
  instance->state.imageIndex = static_cast<float>(definition.imageIndex);
  const auto colour = static_cast<uint32_t>(definition.colour);
  instance->state.imageBlend = colour & 0xFFFFFF;
  instance->state.imageAlpha = static_cast<float>(colour >> 24) / 255.0f;
}
