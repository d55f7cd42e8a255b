#include "models/model_file.h"

#include <cstring>
#include <optional>

#include "codec/file.h"

namespace vorn::models {

using codec::Json;
using codec::JsonArray;
using codec::JsonMember;
using codec::JsonObject;

namespace {

Json numbers(const std::vector<double>& v) {
  JsonArray a;
  a.reserve(v.size());
  for (double d : v) a.emplace_back(d);
  return a;
}

Json triple(const Vec3& v) { return JsonArray{Json(v[0]), Json(v[1]), Json(v[2])}; }

}  // namespace

codec::ReadStatus ReadJson(const Json& v, Part& p) {
  return codec::ObjectReader(v)
      .Field("shape", p.Shape)
      .Field("dims", p.Dims)
      .Field("color", p.Color)
      .Field("rough", p.Rough)
      .Field("metal", p.Metal)
      .Field("emissive", p.Emissive)
      .Field("emissiveInt", p.EmissiveInt)
      .Field("unlit", p.Unlit)
      .Field("wood", p.Wood)
      .Field("opacity", p.Opacity)
      .Field("double", p.Double)
      .Field("seg", p.Seg)
      .Field("sphereArc", p.SphereArc)
      .Field("pos", p.Pos)
      .Field("rot", p.Rot)
      .Field("scale", p.Scale)
      .Field("role", p.Role)
      .Field("child", p.Child)
      .Done();
}

codec::ReadStatus ReadJson(const Json& v, Model& m) {
  return codec::ObjectReader(v).Field("parts", m.Parts).Field("rot", m.Rot).Done();
}

codec::ReadStatus ReadJson(const Json& v, modelFileEntry& e) {
  return codec::ObjectReader(v).Field("key", e.Key).Field("model", e.Model).Done();
}

Json ToJson(const Part& p) {
  JsonObject o;
  o.push_back(JsonMember{"shape", p.Shape});
  o.push_back(JsonMember{"dims", p.Dims.empty() ? Json() : numbers(p.Dims)});
  o.push_back(JsonMember{"color", p.Color});
  if (p.Rough) o.push_back(JsonMember{"rough", *p.Rough});
  if (p.Metal) o.push_back(JsonMember{"metal", *p.Metal});
  if (!p.Emissive.empty()) o.push_back(JsonMember{"emissive", p.Emissive});
  if (p.EmissiveInt) o.push_back(JsonMember{"emissiveInt", *p.EmissiveInt});
  if (p.Unlit) o.push_back(JsonMember{"unlit", true});
  if (p.Wood) o.push_back(JsonMember{"wood", true});
  if (p.Opacity) o.push_back(JsonMember{"opacity", *p.Opacity});
  if (p.Double) o.push_back(JsonMember{"double", true});
  if (p.Seg != 0) o.push_back(JsonMember{"seg", p.Seg});
  if (!p.SphereArc.empty()) o.push_back(JsonMember{"sphereArc", numbers(p.SphereArc)});
  o.push_back(JsonMember{"pos", triple(p.Pos)});
  if (p.Rot) o.push_back(JsonMember{"rot", triple(*p.Rot)});
  if (p.Scale) o.push_back(JsonMember{"scale", triple(*p.Scale)});
  if (!p.Role.empty()) o.push_back(JsonMember{"role", p.Role});
  if (p.Child) o.push_back(JsonMember{"child", ToJson(*p.Child)});
  return o;
}

Json ToJson(const Model& m) {
  JsonObject o;
  if (m.Parts.empty()) {
    o.push_back(JsonMember{"parts", Json()});
  } else {
    JsonArray parts;
    parts.reserve(m.Parts.size());
    for (const Part& p : m.Parts) parts.push_back(ToJson(p));
    o.push_back(JsonMember{"parts", std::move(parts)});
  }
  if (m.Rot) o.push_back(JsonMember{"rot", triple(*m.Rot)});
  return o;
}

Json ToJson(const modelFileEntry& e) {
  return JsonObject{JsonMember{"key", e.Key}, JsonMember{"model", ToJson(e.Model)}};
}

codec::Result<modelFileEntry> DecodeModelFile(std::string_view text) {
  modelFileEntry e;
  codec::Status st = codec::DecodeJson(text, e);
  if (!st) return codec::Error{st.Message()};
  return e;
}

codec::Result<std::string> EncodeModelFile(const std::string& key, const Model& model) {
  return codec::WriteJson(ToJson(modelFileEntry{key, model}), codec::JsonPrettyNewline);
}

codec::Status WriteModelFile(const std::string& path, const std::string& key, const Model& model) {
  codec::Result<std::string> text = EncodeModelFile(key, model);
  if (!text) return text.AsStatus();

  const std::optional<codec::FileFault> fault =
      codec::WriteFileAtomically(path, *text, modelFileMode, codec::TempNameHidden);
  if (fault) return codec::Error{"write " + path + ": " + fault->Why()};
  return codec::Status();
}

}  // namespace vorn::models
