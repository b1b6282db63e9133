/*
 * Turns the separate lists that scripts and saved data use into the engine's Geometry and back.
 * Positions, colours and both texture coordinates are fields of each Vertex, so their getters
 * build a new list, while normals and indices are lists of their own. Setters check lengths and
 * ranges against what the geometry holds at that moment, then raise verticesChanged or
 * indicesChanged. The vertex count therefore has to be set first, and triangles before the parts
 * that divide them.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

#include "engine/meta/TypeBuilder.h"

namespace Engine {
namespace {

/// A list that belongs to the corners must be empty or have one entry for each.
void CheckLength(size_t length, const Geometry& geometry, std::string_view what) {
    if (length != 0 && length != geometry.vertices.size())
        throw Error("a mesh with {} vertices cannot take {} {}", geometry.vertices.size(), length, what);
}

template <class Value, class Read>
std::vector<Value> EachVertex(const Geometry& geometry, Read read) {
    std::vector<Value> values;
    values.reserve(geometry.vertices.size());
    for (const Vertex& vertex : geometry.vertices) values.push_back(read(vertex));
    return values;
}

// The length is checked before the first write, so a list that does not fit throws with the
// vertices untouched. An empty list passes the check and leaves the present values as they are.
template <class Value, class Write>
void SetEachVertex(Geometry& geometry, const std::vector<Value>& values, std::string_view what, Write write) {
    CheckLength(values.size(), geometry, what);
    for (size_t index = 0; index < values.size(); ++index) write(geometry.vertices[index], values[index]);
    geometry.verticesChanged = true;
}

}  // namespace

void Mesh::Part::Describe(TypeBuilder<Part>& type) {
    type.Saved("firstIndex", &Part::firstIndex).Saved("indexCount", &Part::indexCount).Record();
}

void Mesh::Describe(TypeBuilder<Mesh>& type) {
    type.Constructor<>()
        .Static("Box", &Mesh::Box)
        .Saved("vertices", &Mesh::vertices, &Mesh::SetVertices)
        .Saved("normals", &Mesh::normals, &Mesh::SetNormals)
        .Saved("uv", &Mesh::uv, &Mesh::SetUV)
        .Saved("uv2", &Mesh::uv2, &Mesh::SetUV2)
        .Saved("colors", &Mesh::colors, &Mesh::SetColors)
        .Saved("triangles", &Mesh::triangles, &Mesh::SetTriangles)
        .Saved(
            "parts", [](const Mesh& self) { return self.parts; }, &Mesh::SetParts)
        .Property("vertexCount", [](const Mesh& self) { return static_cast<int>(self.geometry.vertices.size()); });
}

Ref<Mesh> Mesh::Box(Vector3 size) {
    const Ref<Mesh> box = New<Mesh>();
    box->SetName("Box");
    const Vector3 half = size / 2.0f;
    // Each face by its outward normal and two edges along it, chosen so that its corners run clockwise from outside.
    const struct Face {
        Vector3 normal, right, up;
    } faces[] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                 {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                 {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
    Geometry& geometry = box->geometry;
    for (const Face& face : faces) {
        const auto first = static_cast<uint32_t>(geometry.vertices.size());
        // The corner is also the texture coordinate, and doubling it less one turns 0 and 1 into
        // -1 and 1. For the first face and a size of (2, 4, 6), half is (1, 2, 3) and corner (0,
        // 1) gives signs (-1, 1), so the position is (-1, 1, -1) * half = (-1, 2, -3).
        for (const Vector2& corner : {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}) {
            const Vector2 signs = corner * 2.0f - 1.0f;
            const Vector3 position = (face.normal + face.right * signs.x + face.up * signs.y) * half;
            geometry.vertices.push_back({.position = position, .uv = corner});
            geometry.normals.push_back(face.normal);
        }
        // Two triangles share the diagonal from corner 0 to corner 2. On the second face first is
        // 4, which gives 4, 5, 6 and 6, 7, 4; the whole box has 24 vertices and 36 indices.
        for (const uint32_t index : {0u, 1u, 2u, 2u, 3u, 0u}) geometry.indices.push_back(first + index);
    }
    return box;
}

std::vector<Vector3> Mesh::vertices() const {
    return EachVertex<Vector3>(geometry, [](const Vertex& vertex) { return vertex.position; });
}

void Mesh::SetVertices(const std::vector<Vector3>& positions) {
    if (positions.size() != geometry.vertices.size()) {
        geometry.vertices.resize(positions.size());
        // Normals lie outside the vertices, so they must be resized along with them to keep one
        // for each. An empty list stays empty, as that means the mesh has none.
        if (!geometry.normals.empty()) geometry.normals.resize(positions.size());
    }
    for (size_t index = 0; index < positions.size(); ++index) geometry.vertices[index].position = positions[index];
    geometry.verticesChanged = true;
    const auto fits = [&](uint32_t index) { return index < positions.size(); };
    // Shrinking can leave indices that point past the end. One such index drops all triangles, and
    // the parts with them, since those are ranges of the indices: going from 24 vertices to 8 does
    // so if any index is 8 or more. Growing keeps them all.
    if (!std::ranges::all_of(geometry.indices, fits)) {
        geometry.indices.clear();
        parts.clear();
        geometry.indicesChanged = true;
    }
}

void Mesh::SetNormals(const std::vector<Vector3>& normals) {
    CheckLength(normals.size(), geometry, "normals");
    geometry.normals = normals;
    geometry.verticesChanged = true;
}

std::vector<Vector2> Mesh::uv() const {
    return EachVertex<Vector2>(geometry, [](const Vertex& vertex) { return vertex.uv; });
}

void Mesh::SetUV(const std::vector<Vector2>& uv) {
    SetEachVertex(geometry, uv, "texture coordinates", [](Vertex& vertex, Vector2 value) { vertex.uv = value; });
}

std::vector<Vector2> Mesh::uv2() const {
    return EachVertex<Vector2>(geometry, [](const Vertex& vertex) { return vertex.uv2; });
}

void Mesh::SetUV2(const std::vector<Vector2>& uv) {
    SetEachVertex(geometry, uv, "second texture coordinates",
                  [](Vertex& vertex, Vector2 value) { vertex.uv2 = value; });
}

std::vector<Color> Mesh::colors() const {
    return EachVertex<Color>(geometry, [](const Vertex& vertex) { return vertex.color.ToColor(); });
}

void Mesh::SetColors(const std::vector<Color>& colors) {
    SetEachVertex(geometry, colors, "colours",
                  [](Vertex& vertex, Color value) { vertex.color = Color32::From(value); });
}

std::vector<int> Mesh::triangles() const { return {geometry.indices.begin(), geometry.indices.end()}; }

void Mesh::SetTriangles(const std::vector<int>& triangles) {
    if (triangles.size() % 3 != 0) throw Error("{} indices are not whole triangles", triangles.size());
    // The sign is tested before the cast, because a negative int would turn into a huge size_t.
    const auto fits = [&](int index) { return index >= 0 && static_cast<size_t>(index) < geometry.vertices.size(); };
    if (const auto wrong = std::ranges::find_if_not(triangles, fits); wrong != triangles.end())
        throw Error("the index {} names no vertex of {}", *wrong, geometry.vertices.size());
    geometry.indices.assign(triangles.begin(), triangles.end());
    geometry.indicesChanged = true;
    // The present parts go through the check again, as the new list may be shorter: a part of 12
    // indices from 12 on fits 36 indices but throws with 12.
    SetParts(std::move(parts));
}

void Mesh::SetParts(std::vector<Part> parts) {
    // The first test keeps the subtraction in the second from wrapping below zero, and subtracting
    // avoids a sum of the two 32-bit fields that could overflow. With 36 indices, a part from 30
    // may have 6 but not 7, and an empty part at 36 is allowed.
    const auto inside = [&](const Part& part) {
        return part.firstIndex <= geometry.indices.size() &&
               part.indexCount <= geometry.indices.size() - part.firstIndex;
    };
    if (!std::ranges::all_of(parts, inside))
        throw Error("a part of the mesh lies beyond its {} indices", geometry.indices.size());
    this->parts = std::move(parts);
}

}  // namespace Engine
