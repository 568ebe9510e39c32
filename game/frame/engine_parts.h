#pragma once
// The engine's parts the game runs on, installed before the application starts.

// Input devices, the display with image files, cursors and meshes, the world's mesh pieces, the
// GUI with its classes, sound and video.
void InstallEngineParts();
