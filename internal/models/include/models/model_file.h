// The model file format: one JSON object per file holding "key" and "model".
//
// Reading takes members in any order and any letter case (the last of repeated members
// wins), ignores unknown members, treats null as absent, takes the first three numbers of
// "pos", "rot" and "scale" (missing ones are 0), and fails on a value of the wrong type or a
// "seg" that is not a whole number.
//
// Writing puts members in a fixed order ("key", "model"; "parts", "rot"; and in a part
// "shape", "dims", "color", "rough", "metal", "emissive", "emissiveInt", "unlit", "wood",
// "opacity", "double", "seg", "sphereArc", "pos", "rot", "scale", "role", "child"), always
// writes "key", "model", "parts" (null when empty), "shape", "dims" (null when empty), "color"
// and "pos", and leaves out every other member that carries nothing (absent, false, 0 for
// "seg", the empty text or the empty list); a present 0 is written. Two-space indent, one
// member or element per line, a final newline; numbers in their shortest exact form; "&", "<"
// and ">" escaped as \u0026, \u003c and \u003e.
#pragma once

#include <string>
#include <string_view>

#include "codec/json.h"
#include "codec/json_read.h"
#include "codec/result.h"
#include "models/model.h"

namespace vorn::models {

// The file mode of a written model file.
inline constexpr unsigned modelFileMode = 0644;

// The records of the file, each member with its key, in file order; MemberOmitEmpty marks
// what is left out when it carries nothing.
template <class A, codec::RecordOf<Part> P>
void Describe(A& a, P& p) {
  using codec::MemberNullWhenEmpty, codec::MemberOmitEmpty;
  a("shape", p.Shape);
  a("dims", p.Dims, MemberNullWhenEmpty);
  a("color", p.Color);
  a("rough", p.Rough, MemberOmitEmpty);
  a("metal", p.Metal, MemberOmitEmpty);
  a("emissive", p.Emissive, MemberOmitEmpty);
  a("emissiveInt", p.EmissiveInt, MemberOmitEmpty);
  a("unlit", p.Unlit, MemberOmitEmpty);
  a("wood", p.Wood, MemberOmitEmpty);
  a("opacity", p.Opacity, MemberOmitEmpty);
  a("double", p.Double, MemberOmitEmpty);
  a("seg", p.Seg, MemberOmitEmpty);
  a("sphereArc", p.SphereArc, MemberOmitEmpty);
  a("pos", p.Pos);
  a("rot", p.Rot, MemberOmitEmpty);
  a("scale", p.Scale, MemberOmitEmpty);
  a("role", p.Role, MemberOmitEmpty);
  a("child", p.Child, MemberOmitEmpty);
}

template <class A, codec::RecordOf<Model> P>
void Describe(A& a, P& m) {
  a("parts", m.Parts, codec::MemberNullWhenEmpty);
  a("rot", m.Rot, codec::MemberOmitEmpty);
}

template <class A, codec::RecordOf<modelFileEntry> P>
void Describe(A& a, P& e) {
  a("key", e.Key);
  a("model", e.Model);
}

// Reads the text of one model file. Errors name the member ("model.parts[2].seg: expected an
// integer, found 7.5") or the place of a JSON syntax error.
codec::Result<modelFileEntry> DecodeModelFile(std::string_view text);

// The text of a model file for `key` and `model`. Fails only for a number that JSON cannot
// hold (NaN or an infinity).
codec::Result<std::string> EncodeModelFile(const std::string& key, const Model& model);

// Encodes the model and writes it to `path` (mode 0644). The text goes first to a hidden
// temporary file beside it, which then replaces the old file, so a crash never leaves half a
// model behind; the hidden name also keeps a stray temporary file out of the embedded store.
// Errors read "write PATH: reason" (a missing directory included) or name the encoding fault.
codec::Status WriteModelFile(const std::string& path, const std::string& key, const Model& model);

}  // namespace vorn::models
