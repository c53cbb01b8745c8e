#include "engine/render/RenderList.h"

#include <cmath>
#include <cstring>

#include "engine/render/NameTable.h"
#include "engine/render/TextureVersions.h"

namespace qs {

Rgba8 Rgba8::From(Color c) {
  // std::lround without the library call: below 2^23 a float's fraction
  // comes out exactly, so this rounds halves up just as lround does. Every
  // drawable converts its colour every frame.
  auto q = [](float v) {
    const float x = Clamp01(v) * 255.0f;
    if (!(x >= 0)) return uint8_t(0);  // not a number, as lround's result turns out
    const int i = int(x);
    return uint8_t(i + (x - float(i) >= 0.5f ? 1 : 0));
  };
  return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

void RenderList::Clear(Vec2 screen) {
  screenSize = screen;
  vertices.clear();
  indices.clear();
  texts.clear();
  text.clear();
  commands.clear();
}

void RenderList::AddClear(Color c) {
  RenderCommand cmd;
  cmd.kind = RenderCommand::Kind::Clear;
  cmd.clearColor = Rgba8::From(c);
  commands.push_back(cmd);
}

RenderCommand& RenderList::PushTriangles(uint32_t texture) {
  RenderCommand cmd;
  cmd.kind = RenderCommand::Kind::Triangles;
  cmd.texture = texture;
  cmd.textureVersion = texture ? TextureVersion(texture) : 0;
  cmd.firstVertex = uint32_t(vertices.size());
  cmd.firstIndex = uint32_t(indices.size());
  commands.push_back(cmd);
  return commands.back();
}

RenderCommand* RenderList::OpenTriangles(uint32_t texture) {
  if (!commands.empty()) {
    RenderCommand& last = commands.back();
    if (last.kind == RenderCommand::Kind::Triangles && last.texture == texture) return &last;
  }
  return &PushTriangles(texture);
}

RenderVertex* RenderList::BeginMesh(uint32_t texture, uint32_t vertexCount, uint32_t& base) {
  RenderCommand* cmd = OpenTriangles(texture);
  base = cmd->vertexCount;
  cmd->vertexCount += vertexCount;
  const size_t start = vertices.size();
  vertices.resize(start + vertexCount);
  return vertices.data() + start;
}

void RenderList::AddTriangle(uint32_t base, int a, int b, int c) {
  const int o = int(base);
  indices.push_back(o + a);
  indices.push_back(o + b);
  indices.push_back(o + c);
  commands.back().indexCount += 3;
}

TextRun TextRunFor(const TextStyle& style, Rgba8 color) {
  return TextRunFor(style, FontNames().Intern(style.font), color);
}

TextRun TextRunFor(const TextStyle& style, uint32_t font, Rgba8 color) {
  TextRun run;
  run.font = font;
  run.bold = style.bold;
  run.hAlign = style.hAlign;
  run.vAlign = style.vAlign;
  run.lineSpacing = style.lineSpacing;
  run.color = color;
  return run;
}

void RenderList::AddTriangles(uint32_t base, std::span<const int> relative) {
  const size_t n = relative.size() - relative.size() % 3;
  if (n == 0) return;
  const int o = int(base);
  const size_t start = indices.size();
  indices.resize(start + n);
  for (size_t i = 0; i < n; ++i) indices[start + i] = o + relative[i];
  commands.back().indexCount += uint32_t(n);
}

int* RenderList::AddIndices(uint32_t count) {
  const size_t start = indices.size();
  indices.resize(start + count);
  commands.back().indexCount += count;
  return indices.data() + start;
}

void RenderList::StartMesh(uint32_t texture) {
  if (!commands.empty()) {
    const RenderCommand& last = commands.back();
    if (last.kind == RenderCommand::Kind::Triangles && last.texture == texture && last.vertexCount == 0)
      return;
  }
  PushTriangles(texture);
}

void RenderList::AppendKeptMesh(std::span<const RenderVertex> v, std::span<const int> relative) {
  RenderCommand& cmd = commands.back();
  vertices.Append(v);
  indices.insert(indices.end(), relative.begin(), relative.end() - std::ptrdiff_t(relative.size() % 3));
  cmd.vertexCount += uint32_t(v.size());
  cmd.indexCount += uint32_t(relative.size() - relative.size() % 3);
}

void RenderList::AddText(const TextRun& run, std::string_view characters) {
  if (characters.empty()) return;
  TextRun r = run;
  r.textOffset = uint32_t(text.size());
  r.textLength = uint32_t(characters.size());
  text.append(characters);
  RenderCommand cmd;
  cmd.kind = RenderCommand::Kind::Text;
  cmd.textRun = uint32_t(texts.size());
  texts.push_back(r);
  commands.push_back(cmd);
}

bool RenderList::SameAs(const RenderList& o) const {
  // Vertices have no padding, so raw memory compares them exactly (a -0 that
  // turned into +0 only costs one redraw).
  auto same = [](const auto& a, const auto& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
  };
  return screenSize == o.screenSize && text == o.text && commands == o.commands && same(indices, o.indices) &&
         same(vertices, o.vertices) && texts == o.texts;
}

}  // namespace qs
