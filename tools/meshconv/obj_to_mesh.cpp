#include "tools/meshconv/obj_to_mesh.h"

#include <cstdlib>
#include <map>
#include <sstream>
#include <tuple>
#include <vector>

#include "core/render/mesh_file.h"

namespace {

// A face corner: numbers into the position, texture and normal lists (-1 when absent).
using TCorner = std::tuple<int, int, int>;

// A 1-based (or negative, from the end) OBJ number as an index into a list of `size`.
bool ListIndex(const std::string& text, size_t size, int& index) {
  if (text.empty()) return (index = -1), true;
  char* end = nullptr;
  const long number = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || number == 0) return false;
  const long at = number > 0 ? number - 1 : static_cast<long>(size) + number;
  if (at < 0 || at >= static_cast<long>(size)) return false;
  index = static_cast<int>(at);
  return true;
}

}  // namespace

bool ObjToMesh(const std::string& obj, std::string& mesh, std::string& error) {
  std::vector<TVec3> positions, normals;
  std::vector<TVec2> uvs;
  std::vector<TMeshVertex> vertices;
  std::vector<uint16_t> indices;
  std::map<TCorner, uint16_t> vertexOf;

  std::istringstream lines(obj);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    const std::string where = "line " + std::to_string(number) + ": ";
    if (kind == "v" || kind == "vn") {
      TVec3 v;
      if (!(words >> v.x >> v.y >> v.z)) return (error = where + "three numbers expected"), false;
      (kind == "v" ? positions : normals).push_back(v);
    } else if (kind == "vt") {
      TVec2 t;
      if (!(words >> t.x >> t.y)) return (error = where + "two numbers expected"), false;
      uvs.push_back(t);
    } else if (kind == "f") {
      std::vector<uint16_t> face;
      std::string word;
      while (words >> word) {
        std::string parts[3];
        std::istringstream fields(word);
        for (std::string& part : parts) std::getline(fields, part, '/');
        TCorner corner;
        auto& [p, t, n] = corner;
        if (parts[0].empty() || !ListIndex(parts[0], positions.size(), p) || !ListIndex(parts[1], uvs.size(), t) ||
            !ListIndex(parts[2], normals.size(), n))
          return (error = where + "corner \"" + word + "\" names nothing"), false;
        auto found = vertexOf.find(corner);
        if (found == vertexOf.end()) {
          if (vertices.size() == 65535) return (error = where + "more than 65535 vertices"), false;
          TMeshVertex vertex;
          vertex.position = positions[p];
          if (t >= 0) vertex.uv = uvs[t];
          if (n >= 0) vertex.normal = normals[n];
          found = vertexOf.emplace(corner, static_cast<uint16_t>(vertices.size())).first;
          vertices.push_back(vertex);
        }
        face.push_back(found->second);
      }
      if (face.size() < 3) return (error = where + "a face needs three corners"), false;
      for (size_t i = 2; i < face.size(); ++i) indices.insert(indices.end(), {face[0], face[i - 1], face[i]});
      if (indices.size() / 3 > 65535) return (error = where + "more than 65535 triangles"), false;
    }
  }
  mesh = EncodeMesh(vertices, indices);
  return true;
}
