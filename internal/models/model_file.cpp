/*
 * Connects the model file format to the codec library: decoding and encoding go through the
 * Describe records, and saving encodes first, then replaces the file in one step. An encoding
 * failure therefore returns before any file is touched.
 */
#include "models/model_file.h"

#include <cstring>
#include <optional>

#include "codec/file.h"

namespace vorn::models {

codec::Result<modelFileEntry> DecodeModelFile(std::string_view text) {
  modelFileEntry e;
  codec::Status st = codec::DecodeJson(text, e);
  // The decoder's message, with its member path or syntax position, is passed on as it stands.
  if (!st) return codec::Error{st.Message()};
  return e;
}

codec::Result<std::string> EncodeModelFile(const std::string& key, const Model& model) {
  return codec::EncodeJson(modelFileEntry{key, model}, codec::JsonPrettyNewline);
}

codec::Status WriteModelFile(const std::string& path, const std::string& key, const Model& model) {
  codec::Result<std::string> text = EncodeModelFile(key, model);
  if (!text) return text.AsStatus();

  const std::optional<codec::FileFault> fault =
      codec::WriteFileAtomically(path, *text, modelFileMode, codec::TempNameHidden);
  // Every write failure reads "write PATH: reason", e.g. "... : No such file or directory".
  if (fault) return codec::Error{"write " + path + ": " + fault->Why()};
  return codec::Status();
}

}  // namespace vorn::models
