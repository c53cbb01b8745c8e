#pragma once
// One frame's drawing as flat data: what every camera and the screen
// interface show, already sorted, in pixels of the drawable area with the
// origin at the bottom-left (the same orientation as Input and the cameras).
//
// Commands run in order. Triangles carry their own vertices and indices;
// consecutive triangles of the same texture are merged into one command as
// they are added, so a backend draws each command with one call. Text stays
// a run of characters: the backend owns the glyphs and lays them out (shapes
// and text of one glyph page still end up in one draw call there).
//
// Everything here is plain data with no pointers into the scene, so a list
// can be kept after the frame (the null backend keeps the last one for tests)
// and two lists compare cheaply (an unchanged frame need not be redrawn).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/TextStyle.h"

namespace qs {

struct Rgba8 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Rgba8&) const = default;
  // Clamps to [0, 1] and rounds.
  static Rgba8 From(Color c);
  Color ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
};

// Laid out like SDL_Vertex (position, colour, texture coordinate).
struct RenderVertex {
  Vec2 pos;
  Rgba8 color;
  Vec2 uv;  // 0..1 across the texture, v = 0 at the image's top row; unused without a texture
};
static_assert(sizeof(RenderVertex) == 20);
static_assert(std::is_trivially_copyable_v<RenderVertex>);

// The render list's vertices. RenderVertex has default member values, which
// makes std::vector copy it into new elements one by one; most of a frame's
// vertices are kept meshes copied in whole, so here the elements up to the
// capacity stay constructed from frame to frame and an append is one block
// copy. Grown elements are default vertices, as with a vector.
class VertexBuffer {
 public:
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  RenderVertex* data() { return store_.data(); }
  const RenderVertex* data() const { return store_.data(); }
  RenderVertex* begin() { return data(); }
  RenderVertex* end() { return data() + size_; }
  const RenderVertex* begin() const { return data(); }
  const RenderVertex* end() const { return data() + size_; }
  RenderVertex& operator[](size_t i) { return store_[i]; }
  const RenderVertex& operator[](size_t i) const { return store_[i]; }
  RenderVertex& back() { return store_[size_ - 1]; }
  const RenderVertex& back() const { return store_[size_ - 1]; }

  void clear() { size_ = 0; }  // keeps the memory
  void resize(size_t n) {
    if (n > size_) {
      Room(n - size_);
      std::fill(store_.begin() + std::ptrdiff_t(size_), store_.begin() + std::ptrdiff_t(n), RenderVertex{});
    }
    size_ = n;
  }
  void push_back(const RenderVertex& v) {
    Room(1);
    store_[size_++] = v;
  }
  void Append(std::span<const RenderVertex> v) {
    if (v.empty()) return;
    Room(v.size());
    std::memcpy(store_.data() + size_, v.data(), v.size_bytes());
    size_ += v.size();
  }

 private:
  void Room(size_t more) {
    if (store_.size() - size_ < more) store_.resize(std::max(size_ + more, 2 * store_.size()));
  }
  std::vector<RenderVertex> store_;  // every element constructed; the first size_ are the list's
  size_t size_ = 0;
};

struct TextRun {
  uint32_t font = 0;  // FontNames() id
  bool bold = false;
  HAlign hAlign = HAlign::Center;
  VAlign vAlign = VAlign::Middle;
  Rgba8 color;
  float lineSpacing = 1;
  // The label's anchor in pixels and the pixel vectors of one em along the
  // text's x and y (up) axes: rotation and scale of the label in one place.
  Vec2 origin, axisX, axisY;
  uint32_t textOffset = 0, textLength = 0;  // into RenderList::text
  // The em size in pixels (length of axisY): the size the glyphs are drawn at.
  float PixelSize() const { return axisY.Length(); }
  bool operator==(const TextRun&) const = default;
};

// A run's font, style and colour from a text style; the caller places it.
TextRun TextRunFor(const TextStyle& style, Rgba8 color);
// The same with the font's id already known (FontNames()).
TextRun TextRunFor(const TextStyle& style, uint32_t font, Rgba8 color);

struct RenderCommand {
  enum class Kind : uint8_t { Clear, Triangles, Text };
  Kind kind = Kind::Triangles;
  uint32_t texture = 0;  // Triangles: TextureNames() id, 0 for untextured shapes
  // Triangles: the texture's picture when the list was built (TextureVersion),
  // so a list over a video frame that moved on is not the same list.
  uint64_t textureVersion = 0;
  uint32_t firstVertex = 0, vertexCount = 0;
  uint32_t firstIndex = 0, indexCount = 0;  // indices are relative to firstVertex
  uint32_t textRun = 0;                     // Text: index into RenderList::texts
  Rgba8 clearColor;                         // Clear
  bool operator==(const RenderCommand&) const = default;
};

class RenderList {
 public:
  Vec2 screenSize;
  VertexBuffer vertices;
  std::vector<int> indices;
  std::vector<TextRun> texts;
  std::string text;  // the characters of every text run
  // Keeps room for at least `characters` of text (never shrinks).
  void ReserveText(size_t characters) {
    if (text.capacity() < characters) text.reserve(characters + characters / 4);
  }
  std::vector<RenderCommand> commands;

  // Empties the list, keeping its memory for the next frame.
  void Clear(Vec2 screen);

  void AddClear(Color c);
  // Opens room for a mesh of `vertexCount` vertices using `texture`: the
  // vertices come back to be filled; indices are added with AddIndex
  // relative to the returned base.
  RenderVertex* BeginMesh(uint32_t texture, uint32_t vertexCount, uint32_t& base);
  void AddTriangle(uint32_t base, int a, int b, int c);
  // Many triangles at once: every three indices, relative to base, make one.
  void AddTriangles(uint32_t base, std::span<const int> relative);
  // Room for `count` more indices of the last command, to be filled in
  // (already based, like AddTriangle's): one resize instead of one
  // push_back per index for meshes that know their size.
  int* AddIndices(uint32_t count);
  void AddText(const TextRun& run, std::string_view characters);
  // Starts a triangles command of its own at the current end of the vertex
  // array (unless the last command is one of that texture still empty), so a
  // mesh kept from an earlier frame can be appended as it is: its indices,
  // relative to its first vertex, need no re-basing.
  void StartMesh(uint32_t texture);
  // Appends a kept mesh into the command StartMesh opened: vertices and
  // indices copied as they are. Only right after StartMesh.
  void AppendKeptMesh(std::span<const RenderVertex> v, std::span<const int> relative);

  std::string_view TextOf(const TextRun& run) const {
    return std::string_view(text).substr(run.textOffset, run.textLength);
  }
  size_t TriangleCount() const { return indices.size() / 3; }

  bool SameAs(const RenderList& o) const;

 private:
  RenderCommand& PushTriangles(uint32_t texture);  // always a new command
  RenderCommand* OpenTriangles(uint32_t texture);
};

}  // namespace qs
