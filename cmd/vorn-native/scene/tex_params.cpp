#include "scene/tex_params.h"

#include "codec/json.h"
#include "game/file_io.h"
#include "models/catalogue.h"

namespace vorn::native {

std::map<std::string, float> TexParams::uniforms() const {
  std::map<std::string, float> u;
  for (const texParamField& f : texParamFields) {
    std::string name = "tp";
    name += static_cast<char>(f.key[0] - 'a' + 'A');
    name += f.key.substr(1);
    u[name] = this->*f.field;
  }
  return u;
}

TexParams texParamsFromJSON(std::string_view text) {
  TexParams p = DefaultTexParams();
  codec::Result<codec::Json> v = codec::ParseJson(text);
  if (!v.Ok()) return p;
  for (const texParamField& f : texParamFields) {
    const codec::Json* m = v->Find(f.key);
    if (m != nullptr && m->IsNumber()) p.*f.field = static_cast<float>(m->Number());
  }
  return p;
}

TexParams loadTexParams() {
  codec::Result<std::string_view> bytes = models::TextureJSON();
  if (!bytes.Ok()) return DefaultTexParams();
  return texParamsFromJSON(*bytes);
}

std::string encodeTexParams(const TexParams& p) {
  codec::JsonObject o;
  for (const texParamField& f : texParamFields)
    o.push_back({std::string(f.key), codec::Json(p.*f.field)});
  codec::Result<std::string> text =
      codec::WriteJson(codec::Json(std::move(o)), codec::JsonPrettyNewline);
  return text.Ok() ? *text : std::string();
}

void TexParams::Save() const {
  std::string text = encodeTexParams(*this);
  // NaN or an infinity has no JSON form: nothing is written rather than a broken file. The
  // tuned values are the developer's work: the file is replaced whole or not at all.
  if (text.empty()) return;
  (void)game::writeFileAtomic(texParamsPath, text, 0644);
}

}  // namespace vorn::native
