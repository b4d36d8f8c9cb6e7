// The demo's texture files: where the program looks for them (the working directory, its own
// directory, the installed data) through the platform layer's file calls, and the one stderr
// line for a texture that could not be loaded. The shell owns this because it knows where the
// program runs from; the scene is given the handles.
#pragma once

#include <string>
#include <vector>

class Renderer;

// Where a texture named like "..\Textures\floor4.dds" is looked for, in this order: as given,
// relative to the working directory; then the same relative to the program's own directory,
// unless that is the working directory; then in the installed data beside the program's folder
// (P/bin/waterroom looks in P/share/waterroom/Textures/). An absolute name is the only one.
std::vector<std::string> TexturePathCandidates(const char* path);

// The first candidate that exists; else the first one (the load then fails and is reported).
std::string ResolveTexturePath(const char* path);

// The one stderr line for a texture that could not be loaded: the file found but unreadable, or
// every path looked at when there was none.
std::string TextureLoadFailure(const char* path);

// Adds a texture from a file named like "..\Textures\x.dds", found by ResolveTexturePath; a
// file that cannot be loaded is named on stderr and gives -1.
int AddTextureFile(Renderer& renderer, const char* path);
// The same for a height map, turned into a GL_RGB5 normal map.
int AddNormalMapFile(Renderer& renderer, const char* path);

