#pragma once
// The link between destructible meshes and the mesh library: copies, files, cuts, welding,
// adjacency, face moves, hulls and the finishing of pieces, filled at start-up.
namespace Ko {
void MeshPiecesInstall();
}  // namespace Ko
