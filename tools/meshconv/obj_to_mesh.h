#pragma once
// Turns a Wavefront OBJ text into ".mesh" bytes (core/render/mesh_file.h).
//
// Read: "v x y z", "vn x y z", "vt u v" and "f" with corners "p", "p/t", "p//n" or
// "p/t/n" (1-based, negative counts from the end); a face of more than three corners
// becomes a fan. Every distinct corner becomes one vertex. Other lines are ignored.

#include <string>

// False with `error` set when the text is broken or the mesh exceeds the format's limits
// (65,535 vertices, 65,535 triangles).
bool ObjToMesh(const std::string& obj, std::string& mesh, std::string& error);
