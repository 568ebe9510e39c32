#pragma once
// Shader-parameter changes that queued instances carry: linked around the draws that queue
// them, applied while their instances draw and undone when the draw leaves the material.
#include "engine/graphics/renderer/renderer.h"

namespace Ko {
// Fatal while another list is linked.
void LinkShaderParamChanges(const ShaderParamChanges *changes);
// Fatal unless changes is the linked list.
void UnlinkShaderParamChanges(const ShaderParamChanges *changes);
// Makes the instance's list the applied one (nothing when it already is).
void ApplyShaderParamChanges(const ShaderParamChanges *changes);
// Every saved value back, and no list applied.
void UndoShaderParamChanges();
// The list applied now.
const ShaderParamChanges *AppliedShaderParamChanges();
// The undo list's memory too, for the renderer's shut-down.
void FreeShaderParamChanges();
}  // namespace Ko

namespace Ko {
// Walks of the mesh drawing's lists (mesh_draw.h) in the renderer's stages.
void InitDrawLists();
void DrawSolidLists();
void DrawShadowLists();
void DrawAmbientLists();
void SortAmbientLists();
void SortBlendList();  // by depth, then owner, material and part, so the farthest draws first
void DrawBlendList();
void DrawEarlyZLists();
Bool HasEarlyZ();
void DrawOverlayObjects();
void DrawOutlineObjects();
void DrawBehindObjects();
void DrawPaletteObjects();
void DrawPalette1Objects();
// Saves the counts a shadow pass truncates back to.
void MarkDrawLists();
void ClearSolidLists();
void ClearAmbientLists();
void ClearBlendLists();
void ClearEarlyZLists();
void ClearObjectList(UInt renderBit);
void ClearDrawLists();
void FreeDrawLists();
// Fills the world's queue and stage hooks.
void DrawListsInstall();
}  // namespace Ko
