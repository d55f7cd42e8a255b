// Times the model catalogue: the one-time load of the embedded models (paid at the first
// lookup), the editor's listing (decoded afresh at start and on every reload) and writing every
// model back in the file format (what the editor's save does for one). Prints the counts and
// the median and worst microseconds of each.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "models/catalogue.h"
#include "models/model_file.h"

using namespace vorn;

namespace {

using clock_type = std::chrono::steady_clock;

double microsSince(clock_type::time_point t0) {
  return std::chrono::duration<double, std::micro>(clock_type::now() - t0).count();
}

std::size_t countParts(const models::Model& m) {
  std::size_t n = 0;
  for (const models::Part& p : m.Parts) n += 1 + (p.Child ? countParts(*p.Child) : 0);
  return n;
}

void report(const char* what, std::vector<double>& micros) {
  std::sort(micros.begin(), micros.end());
  std::printf("%s: median %.1f us, worst %.1f us (%zu runs)\n", what, micros[micros.size() / 2],
              micros.back(), micros.size());
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;

  const auto t0 = clock_type::now();
  (void)models::Features();
  std::printf("first lookup (one-time load): %.1f us\n", microsSince(t0));

  std::vector<double> listMicros;
  std::vector<models::Entry> rows;
  for (int i = 0; i < runs; i++) {
    const auto t = clock_type::now();
    rows = models::List();
    listMicros.push_back(microsSince(t));
  }
  std::size_t parts = 0;
  for (const models::Entry& e : rows) parts += countParts(e.Model);
  std::printf("model files: %zu, parts (nested included): %zu\n", rows.size(), parts);
  report("List", listMicros);

  std::vector<double> encodeMicros;
  std::size_t bytes = 0;
  for (int i = 0; i < runs; i++) {
    const auto t = clock_type::now();
    bytes = 0;
    for (const models::Entry& e : rows) bytes += models::EncodeModelFile(e.Key, e.Model).ValueOr("").size();
    encodeMicros.push_back(microsSince(t));
  }
  std::printf("encoded bytes, all models: %zu\n", bytes);
  report("encode all models", encodeMicros);
  return 0;
}
