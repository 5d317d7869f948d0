// Registration of the layer builtins, in one fixed order: the order of the Function_Add
// calls fixes their call indices.
#include "runner/room/layer_builtins.h"
#include "runner/value/builtin_table.h"

void LayerBuiltins_Register() {
  // Layers.

  // Background, sprite and particle system elements.

  // Sequence elements: not built yet; their registrations go here.

  // Instances, elements and tile drawing; tile maps.

  // Text elements: not built yet; their registrations go here.
}
