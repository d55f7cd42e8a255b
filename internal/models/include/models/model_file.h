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

codec::ReadStatus ReadJson(const codec::Json& v, Part& p);
codec::ReadStatus ReadJson(const codec::Json& v, Model& m);
codec::ReadStatus ReadJson(const codec::Json& v, modelFileEntry& e);

codec::Json ToJson(const Part& p);
codec::Json ToJson(const Model& m);
codec::Json ToJson(const modelFileEntry& e);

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
