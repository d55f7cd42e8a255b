// Display names of the feature models and the model keys of curios.
#pragma once

#include <string>
#include <string_view>

namespace vorn::models {

// The display name of a "features" key ("2" is "stairs down"); empty for any other key.
std::string FeatureName(std::string_view key);

// The "curios" model key for a curio's exact display name ("Begging bowl" is "bowl"); names
// are compared exactly, and any other name is "trinket".
std::string CurioClass(std::string_view name);

}  // namespace vorn::models
