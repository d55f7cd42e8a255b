/*
 * Turns command-line arguments into flagValues and also produces the usage text and the run mode.
 * registeredFlags is the one table that findFlag, parseFlags and usageText all read, and boolField
 * maps each boolean name to its field. parseFlags accepts one or two dashes, name=value, or a
 * following argument for the integer flag. It reports failure as an outcome and message in
 * parsedFlags rather than stopping the program. chooseMode then reads the parsed values in a fixed
 * priority.
 */
#include "shell/flags.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace vorn::native {

namespace {

// Lowers ASCII letters only, whatever the locale; every other byte is returned unchanged.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// A value as the error messages quote it: in double quotes, with quotes, backslashes and
// control characters escaped.
std::string quoted(std::string_view s) {
  std::string out = "\"";
  // Bytes are read as unsigned so that bytes of 0x80 and above compare as large and pass through
  // unchanged instead of being escaped.
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        // Any other control byte becomes a hex escape, so byte 0x01 is written as \x01.
        if (c < 0x20 || c == 0x7f) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::optional<bool> parseBool(std::string_view s) {
  // Only these exact spellings are accepted; "yes" or "TRue" give nullopt, which parseFlags
  // reports as a parse error.
  if (s == "1" || s == "t" || s == "T" || s == "TRUE" || s == "true" || s == "True") return true;
  if (s == "0" || s == "f" || s == "F" || s == "FALSE" || s == "false" || s == "False")
    return false;
  return std::nullopt;
}

// Underscores may only stand between digits, or between a base prefix and a digit.
bool underscoresOK(std::string_view s) {
  // saw records the last thing seen: '^' for the start, '0' for a digit, '_' for an underscore and
  // '!' for anything else. An underscore needs a digit before it, and so "_1" fails. Anything that
  // is not a digit after an underscore fails, and so "1__0" fails at its second '_'. Text that
  // ends on '_' also fails.
  char saw = '^';
  size_t i = 0;
  bool hex = false;
  // Only the b, o and x prefixes are skipped here; a leading-zero octal number has no prefix, and
  // its '0' simply counts as a digit.
  if (s.size() >= 2 && s[0] == '0' &&
      (lower(s[1]) == 'b' || lower(s[1]) == 'o' || lower(s[1]) == 'x')) {
    i = 2;
    saw = '0';  // the prefix counts as a digit
    hex = lower(s[1]) == 'x';
  }
  for (; i < s.size(); i++) {
    const char c = lower(s[i]);
    if ((c >= '0' && c <= '9') || (hex && c >= 'a' && c <= 'f')) {
      saw = '0';
      continue;
    }
    if (c == '_') {
      if (saw != '0') return false;
      saw = '_';
      continue;
    }
    if (saw == '_') return false;
    saw = '!';
  }
  return saw != '_';
}

// intRange is kept apart from intSyntax so that the error text can say "value out of range"
// instead of "parse error".
enum intError { intOK, intSyntax, intRange };

// A signed 64-bit integer in the notation of source code: an optional sign, then decimal,
// "0x" hexadecimal, "0o" or a leading "0" octal, or "0b" binary, with "_" allowed between
// digits.
intError parseInt64(std::string_view s, int64_t& out) {
  // The empty text, and a sign with nothing after it, are both syntax errors.
  if (s.empty()) return intSyntax;
  bool neg = false;
  if (s[0] == '+' || s[0] == '-') {
    neg = s[0] == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return intSyntax;
  // The text keeps its prefix so that underscoresOK can treat the prefix as a digit.
  const std::string_view digitsWithPrefix = s;
  unsigned base = 10;
  if (s[0] == '0') {
    // A prefix counts only when a digit could follow it (size of 3 or more). A bare "0x" therefore
    // falls to the octal branch and fails on 'x'. A bare "0" becomes octal with no digits left and
    // parses as 0. "09" fails because 9 is not an octal digit.
    if (s.size() >= 3 && lower(s[1]) == 'b') {
      base = 2;
      s.remove_prefix(2);
    } else if (s.size() >= 3 && lower(s[1]) == 'o') {
      base = 8;
      s.remove_prefix(2);
    } else if (s.size() >= 3 && lower(s[1]) == 'x') {
      base = 16;
      s.remove_prefix(2);
    } else {
      base = 8;
      s.remove_prefix(1);
    }
  }
  bool underscores = false;
  uint64_t n = 0;
  for (char ch : s) {
    const char c = lower(ch);
    if (c == '_') {
      underscores = true;
      continue;
    }
    unsigned d;
    if (c >= '0' && c <= '9') {
      d = static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'z') {
      // Letters map to 10 through 35, so any letter that is too big for the base is refused by the
      // next check.
      d = static_cast<unsigned>(c - 'a' + 10);
    } else {
      return intSyntax;
    }
    if (d >= base) return intSyntax;
    // This checks for overflow before n*base+d can wrap around. It returns a range error at once,
    // even if characters later in the text are also bad.
    if (n > (UINT64_MAX - d) / base) return intRange;
    n = n * base + d;
  }
  // Where the underscores stand is checked only when at least one was seen.
  if (underscores && !underscoresOK(digitsWithPrefix)) return intSyntax;
  // Positive values must stay below 2^63, while negative ones may reach it. For
  // "-9223372036854775808", 0-n wraps to 2^63 as unsigned and casts to INT64_MIN.
  constexpr uint64_t limit = uint64_t{1} << 63;
  if (!neg && n >= limit) return intRange;
  if (neg && n > limit) return intRange;
  out = neg ? static_cast<int64_t>(0 - n) : static_cast<int64_t>(n);
  return intOK;
}

// Every flagKindBool name in registeredFlags needs an entry here, because parseFlags writes
// through the pointer without checking it.
bool* boolField(flagValues& v, std::string_view name) {
  if (name == "gallery") return &v.gallery;
  if (name == "shadowtest") return &v.shadowtest;
  if (name == "shadowscene") return &v.shadowscene;
  if (name == "retro") return &v.retro;
  if (name == "editor") return &v.editor;
  return nullptr;
}

// The match is exact and case-sensitive, so "-Gallery" is an unknown flag.
const flagDef* findFlag(std::string_view name) {
  for (const flagDef& f : registeredFlags())
    if (name == f.name) return &f;
  return nullptr;
}

bool isZeroDefault(const flagDef& f) {
  const std::string_view d = f.defaultText;
  return f.kind == flagKindBool ? d == "false" : d == "0";
}

}  // namespace

// The table is built once as a function-local static, and its order is declaration order;
// usageText sorts its own list of pointers to it.
const std::vector<flagDef>& registeredFlags() {
  static const std::vector<flagDef> flags = {
      {"gallery", flagKindBool, "false",
       "open the model inspection gallery (every model in internal/models)"},
      {"depth", flagKindInt64, "0",
       "debug: start a fresh run already descended to this depth (ignores any save)"},
      {"shadowtest", flagKindBool, "false",
       "open the controlled shadow-mapping test rig (one pillar, known light)"},
      {"shadowscene", flagKindBool, "false",
       "open the shadow validation scene (real walls + entities, textures off)"},
      {"retro", flagKindBool, "false",
       "retro low-res pixelated look (default is crisp full-resolution 3D)"},
      {"editor", flagKindBool, "false",
       "open the model editor (view/edit the internal/models parts data)"},
  };
  return flags;
}

parsedFlags parseFlags(const std::vector<std::string>& args) {
  parsedFlags r;
  // fail returns a copy of r, so the values parsed before the error come back with the message.
  auto fail = [&r](std::string message) {
    r.outcome = parseError;
    r.error = std::move(message);
    return r;
  };
  for (size_t i = 0; i < args.size();) {
    const std::string& arg = args[i];
    // A lone "-" or any argument not starting with '-' stops parsing, and the arguments after it
    // are not looked at.
    if (arg.size() < 2 || arg[0] != '-') break;  // the first non-flag ends the flags
    size_t dashes = 1;
    if (arg[1] == '-') {
      dashes = 2;
      if (arg.size() == 2) break;  // "--" ends the flags
    }
    std::string_view name = std::string_view(arg).substr(dashes);
    // After the dashes are stripped, a third dash or a leading '=' is refused, as in "---retro"
    // and "-=1".
    if (name.empty() || name[0] == '-' || name[0] == '=') return fail("bad flag syntax: " + arg);
    i++;

    bool hasValue = false;
    std::string_view value;
    if (size_t eq = name.find('=', 1); eq != std::string_view::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      hasValue = true;
    }

    const flagDef* def = findFlag(name);
    if (def == nullptr) {
      // help and h are checked only once a lookup has failed, so they are found in order: "-retro
      // -h -nope" returns help before reaching -nope. A value, as in "-help=1", is ignored.
      if (name == "help" || name == "h") {
        r.outcome = parseHelp;
        return r;
      }
      return fail("flag provided but not defined: -" + std::string(name));
    }

    // A boolean flag never takes the next argument, so "-retro false" leaves "false" as the first
    // non-flag.
    if (def->kind == flagKindBool) {
      bool on = true;
      if (hasValue) {
        std::optional<bool> b = parseBool(value);
        if (!b)
          return fail("invalid boolean value " + quoted(value) + " for -" + std::string(name) +
                      ": parse error");
        on = *b;
      }
      *boolField(r.values, name) = on;
      continue;
    }

    // Without '=', the next argument is the value even when it starts with '-', so "-depth -3"
    // gives -3.
    if (!hasValue && i < args.size()) {
      value = args[i];
      hasValue = true;
      i++;
    }
    if (!hasValue) return fail("flag needs an argument: -" + std::string(name));
    int64_t n = 0;
    switch (parseInt64(value, n)) {
      case intOK:
        // depth is the only integer flag in the table, so the value is written there; if the flag
        // is repeated, the last value wins.
        r.values.depth = n;
        break;
      case intSyntax:
        return fail("invalid value " + quoted(value) + " for flag -" + std::string(name) +
                    ": parse error");
      case intRange:
        return fail("invalid value " + quoted(value) + " for flag -" + std::string(name) +
                    ": value out of range");
    }
  }
  return r;
}

std::string usageText(const std::string& program) {
  std::vector<const flagDef*> sorted;
  for (const flagDef& f : registeredFlags()) sorted.push_back(&f);
  std::sort(sorted.begin(), sorted.end(),
            [](const flagDef* a, const flagDef* b) { return std::string_view(a->name) < b->name; });

  std::string out = "Usage of " + program + ":\n";
  for (const flagDef* f : sorted) {
    std::string line = "  -" + std::string(f->name);
    // The " int" suffix makes the line longer than four characters, so an integer flag always puts
    // its help on the next line.
    if (f->kind == flagKindInt64) line += " int";
    // A one-letter switch keeps its help on the same line.
    line += line.size() <= 4 ? "\t" : "\n    \t";
    line += f->help;
    // Defaults of "false" or "0" are left out of the usage text.
    if (!isZeroDefault(*f)) line += " (default " + std::string(f->defaultText) + ")";
    out += line + "\n";
  }
  return out;
}

runMode chooseMode(const flagValues& f) {
  // The developer modes are checked in this order, and the first one set wins; retro and depth
  // never choose a mode.
  if (f.gallery) return runModeGallery;
  if (f.editor) return runModeEditor;
  if (f.shadowtest) return runModeShadowTest;
  if (f.shadowscene) return runModeShadowScene;
  return runModeGame;
}

// This is read once, during static initialisation. envSwitchOn, as the tests show, treats only the
// exact text "1" as on.
const bool roamLiveArmed = envSwitchOn(std::getenv("VORN_ROAM"));

}  // namespace vorn::native
