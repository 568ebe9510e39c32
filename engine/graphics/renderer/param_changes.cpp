// Linked shader-parameter changes and their undo list.
#include <cstring>

#include "engine/core/exit.h"
#include "engine/graphics/renderer/draw_lists.h"
#include "engine/math/graphics_link.h"

namespace Ko {
namespace {
// Sixteen bytes match the most that setUpTo16 writes, so a saved value covers whatever a change
// can overwrite.
struct Saved {
  ShaderParam *param;
  Byte value[16];
};
Memc<Saved> Undo;
const ShaderParamChanges *Applied = nullptr;
}  // namespace

// Only one list can be linked at a time; a second link without an unlink ends the program.
void LinkShaderParamChanges(const ShaderParamChanges *changes) {
  if (Renderer.linkedChanges)
    Exit(u"Trying to 'LinkShaderParamChanges' while there are other changes that weren't unlinked.");
  Renderer.linkedChanges = changes;
  Renderer.paramLink = changes;
}

void UnlinkShaderParamChanges(const ShaderParamChanges *changes) {
  if (Renderer.linkedChanges != changes) Exit(u"Trying to 'UnlinkShaderParamChanges' that weren't linked.");
  Renderer.linkedChanges = nullptr;
  Renderer.paramLink = nullptr;
}

void UndoShaderParamChanges() {
  // Goes backwards so that a parameter changed twice ends at its first saved value: 1 changed to 7
  // and then 5 saved 1 and 7, and gets back 7, then 1.
  for (Int i = Undo.count() - 1; i >= 0; --i) Undo[i].param->setUpTo16(Undo[i].value);
  Undo.clear();
  Applied = nullptr;
}

void ApplyShaderParamChanges(const ShaderParamChanges *changes) {
  // Compares pointers only, so edits to a list that is already applied are not noticed.
  if (changes == Applied) return;
  UndoShaderParamChanges();
  Applied = changes;
  if (!changes) return;
  for (Int i = changes->count() - 1; i >= 0; --i) {
    const ShaderParamChange &c = (*changes)[i];
    if (!c.param || !c.param->data) continue;
    Saved &s = Undo.New();
    s.param = c.param;
    std::memset(s.value, 0, sizeof(s.value));
    std::memcpy(s.value, c.param->data, c.param->size < 16 ? c.param->size : 16);
    c.param->setUpTo16(&c.value);
  }
}

const ShaderParamChanges *AppliedShaderParamChanges() { return Applied; }

void FreeShaderParamChanges() {
  UndoShaderParamChanges();
  Undo.freeAll();
}
}  // namespace Ko
