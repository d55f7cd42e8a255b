/*
 * Tests the model file format from both ends. Fixture files must decode to the expected records
 * and write back byte for byte, and a part with every member set must survive a round trip. Table
 * tests pin the reading rules and the member paths named in errors. Writing tests pin which
 * members are left out, the layout, escapes and number forms, and that NaN and infinities fail.
 * Saving tests check the file mode, that no temporary file is left behind and that failures keep
 * the old file.
 */
#include "models/model_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "embed/modelsRoundTrip_store.h"
#include "record_round_trip.h"
#include "tempdir.h"

namespace vorn::models {
namespace {

// Decodes a file holding one part given as JSON text.
codec::Result<modelFileEntry> decodePart(const std::string& partJson) {
  // Wraps the part JSON in a minimal file with key "k", so the error paths read
  // "model.parts[0]...".
  return DecodeModelFile(R"({"key": "k", "model": {"parts": [)" + partJson + "]}}");
}

Part onePart(const std::string& partJson) {
  codec::Result<modelFileEntry> e = decodePart(partJson);
  EXPECT_TRUE(e.Ok()) << e.Message() << " in " << partJson;
  // On failure or a part count other than 1 it returns a default Part, after recording the
  // failure, so the caller's checks still run.
  if (!e || e->Model.Parts.size() != 1) return Part{};
  return e->Model.Parts[0];
}

// The JSON text of one part as the writer lays it out at the top level.
std::string encodePart(const Part& p) {
  // Compact output puts the part on one line for direct string comparison.
  codec::Result<std::string> text = codec::WriteJson(codec::ToJson(p), codec::JsonCompact);
  EXPECT_TRUE(text.Ok());
  return text.ValueOr("");
}

// A part whose every member holds something, with a bare part as its child.
Part partWithEveryMember() {
  // Every member holds something that is written, so none is left out: Seg is -1 (non-zero) and
  // Metal is 1.
  Part full;
  full.Shape = "sphere";
  full.Dims = {0.25};
  full.Color = "#abcdef";
  full.Rough = 0.5;
  full.Metal = 1;
  full.Emissive = "#ff0000";
  full.EmissiveInt = 2.5;
  full.Unlit = full.Wood = full.Double = true;
  full.Opacity = 0.5;
  full.Seg = -1;
  full.SphereArc = {0, 1, 2, 3};
  full.Pos = {0.1, 0.2, 0.3};
  full.Rot = Vec3{1, 2, 3};
  full.Scale = Vec3{1, 1, 2};
  full.Role = "glow";
  // The child holds one default Part and its own Rot, so nested records and Model.Rot are both
  // exercised.
  full.Child = Model{{Part{}}, Vec3{0, 1, 0}};
  return full;
}

std::string readFile(const std::string& path) {
  // Binary mode keeps the bytes exactly as written for comparison.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ModelFileRoundTrip, WritesBackEveryFixtureByteForByte) {
  const embed::Store& fs = embed::ModelsRoundTripStore();
  codec::Result<std::vector<embed::DirEntry>> files = fs.ReadDir(".");
  ASSERT_TRUE(files.Ok()) << files.Message();
  // At least four files, so an empty fixture store cannot pass the loop without checking anything.
  ASSERT_GE(files->size(), 4u);
  for (const embed::DirEntry& f : *files) {
    SCOPED_TRACE(f.Name);
    std::string text(*fs.ReadFile(f.Name));
    codec::Result<modelFileEntry> e = DecodeModelFile(text);
    ASSERT_TRUE(e.Ok()) << e.Message();
    codec::Result<std::string> again = EncodeModelFile(e->Key, e->Model);
    ASSERT_TRUE(again.Ok()) << again.Message();
    // Byte equality means each fixture must already be in the writer's exact layout, indent and
    // final newline included.
    EXPECT_EQ(*again, text);
  }
}

TEST(ModelFileRoundTrip, FixturesReadAsTheirRecords) {
  const embed::Store& fs = embed::ModelsRoundTripStore();

  codec::Result<modelFileEntry> glob = DecodeModelFile(*fs.ReadFile("slime_glob.json"));
  ASSERT_TRUE(glob.Ok()) << glob.Message();
  EXPECT_EQ(glob->Key, "&");
  ASSERT_EQ(glob->Model.Parts.size(), 1u);
  const Part& g = glob->Model.Parts[0];
  // "metal": 0 in the file is a present zero, not absent.
  EXPECT_EQ(g.Metal, 0.0);  // present and zero
  EXPECT_EQ(g.Rough, 0.2);
  EXPECT_EQ(g.EmissiveInt, 1.0);
  EXPECT_EQ(g.Opacity, 0.55);
  EXPECT_TRUE(g.Unlit && g.Wood && g.Double);
  EXPECT_EQ(g.Seg, 24);
  EXPECT_EQ(g.SphereArc.size(), 4u);
  // A value this small survives because numbers are written in their shortest exact form.
  EXPECT_EQ(g.Pos, (Vec3{0, 0.12, 1.734723475976807e-18}));
  EXPECT_EQ(g.Role, "glow <bright>");
  // Compared exactly against M_PI, so the file's digits must decode to that double.
  EXPECT_EQ(glob->Model.Rot, (Vec3{0, M_PI, 0}));

  codec::Result<modelFileEntry> door = DecodeModelFile(*fs.ReadFile("door.json"));
  ASSERT_TRUE(door.Ok()) << door.Message();
  ASSERT_EQ(door->Model.Parts.size(), 2u);
  const Part& post = door->Model.Parts[0];
  // The post has none of the optional members, and each stays absent rather than becoming zero.
  EXPECT_FALSE(post.Metal.has_value());
  EXPECT_FALSE(post.Rough.has_value());
  EXPECT_FALSE(post.Rot.has_value());
  EXPECT_FALSE(post.Scale.has_value());
  EXPECT_FALSE(post.Opacity.has_value());
  EXPECT_FALSE(post.EmissiveInt.has_value());
  EXPECT_FALSE(post.Child.has_value());
  const Part& hinge = door->Model.Parts[1];
  EXPECT_EQ(hinge.Shape, "group");
  EXPECT_TRUE(hinge.Dims.empty());
  EXPECT_EQ(hinge.Color, "");
  // A written [0, 0, 0] is a present rotation.
  EXPECT_EQ(hinge.Rot, (Vec3{0, 0, 0}));  // a present zero rotation
  EXPECT_EQ(hinge.Role, "hinge");
  ASSERT_TRUE(hinge.Child.has_value());
  ASSERT_EQ(hinge.Child->Parts.size(), 2u);
  EXPECT_EQ(hinge.Child->Rot, (Vec3{0, 0.25, 0}));
  EXPECT_EQ(hinge.Child->Parts[0].Metal, 0.0);
  EXPECT_EQ(hinge.Child->Parts[0].Dims.size(), 7u);
  EXPECT_EQ(hinge.Child->Parts[1].Seg, 200);  // kept as written; the renderer caps it

  codec::Result<modelFileEntry> empty = DecodeModelFile(*fs.ReadFile("empty.json"));
  ASSERT_TRUE(empty.Ok()) << empty.Message();
  // A model with no parts decodes to an empty list and no Rot.
  EXPECT_TRUE(empty->Model.Parts.empty());
  EXPECT_FALSE(empty->Model.Rot.has_value());
}

// Every member of the file's records, holding something, is written and read back.
TEST(ModelFileRoundTrip, EveryMemberComesBack) {
  const Part full = partWithEveryMember();
  Part inner;
  inner.Shape = "box";
  const Model model{{full, inner}, Vec3{0, 0.5, 0}};
  {
    SCOPED_TRACE("Part");
    // Part, Model and modelFileEntry are checked one at a time, so a failure names the record
    // type.
    codec::testing::expectRoundTrip(full);
  }
  {
    SCOPED_TRACE("Model");
    codec::testing::expectRoundTrip(model);
  }
  {
    SCOPED_TRACE("modelFileEntry");
    codec::testing::expectRoundTrip(modelFileEntry{"&", model});
  }
}

TEST(ModelFileReading, FollowsTheReadingRules) {
  struct tc {
    const char* name;
    const char* part;
    void (*check)(const Part&);
  };
  // Each case decodes one part and runs its own checks on it.
  const tc cases[] = {
      {"members in any letter case", R"({"SHAPE": "box", "Dims": [1], "CoLoR": "#010203", "Metal": 0.5, "EMISSIVEINT": 2, "Seg": 5, "SPHEREARC": [1, 2, 3, 4], "POS": [1, 2, 3], "Role": "liquid"})",
       [](const Part& p) {
         EXPECT_EQ(p.Shape, "box");
         EXPECT_EQ(p.Dims, std::vector<double>{1});
         EXPECT_EQ(p.Color, "#010203");
         EXPECT_EQ(p.Metal, 0.5);
         EXPECT_EQ(p.EmissiveInt, 2.0);
         EXPECT_EQ(p.Seg, 5);
         EXPECT_EQ(p.SphereArc.size(), 4u);
         EXPECT_EQ(p.Pos, (Vec3{1, 2, 3}));
         EXPECT_EQ(p.Role, "liquid");
       }},
      {"members in any order", R"({"pos": [0, 1, 0], "color": "#ffffff", "shape": "cone", "dims": [0.1, 0.2]})",
       [](const Part& p) {
         EXPECT_EQ(p.Shape, "cone");
         EXPECT_EQ(p.Pos, (Vec3{0, 1, 0}));
       }},
      {"the last of repeated members wins, in any case", R"({"shape": "box", "Shape": "sphere", "metal": 0.3, "METAL": 0.7})",
       [](const Part& p) {
         // A later member wins even when its name differs from the earlier one only in case.
         EXPECT_EQ(p.Shape, "sphere");
         EXPECT_EQ(p.Metal, 0.7);
       }},
      {"unknown members are ignored", R"({"shape": "torus", "sparkle": {"x": [1, "two"]}, "notes": null})",
       [](const Part& p) { EXPECT_EQ(p.Shape, "torus"); }},
      {"null means absent", R"({"rough": null, "metal": null, "rot": null, "scale": null, "child": null, "dims": null, "opacity": null, "color": null, "seg": null, "pos": null})",
       [](const Part& p) { EXPECT_EQ(p, Part{}); }},
      {"missing members take their absent values", R"({})", [](const Part& p) { EXPECT_EQ(p, Part{}); }},
      {"a short pos is padded with zeros", R"({"pos": [1]})",
       [](const Part& p) { EXPECT_EQ(p.Pos, (Vec3{1, 0, 0})); }},
      {"a long pos keeps its first three", R"({"pos": [1, 2, 3, 4, 5]})",
       [](const Part& p) { EXPECT_EQ(p.Pos, (Vec3{1, 2, 3})); }},
      {"short rot and scale are present and padded", R"({"rot": [0.5], "scale": []})",
       [](const Part& p) {
         // An empty "scale" array is present and padded to (0, 0, 0), not absent.
         EXPECT_EQ(p.Rot, (Vec3{0.5, 0, 0}));
         EXPECT_EQ(p.Scale, (Vec3{0, 0, 0}));
       }},
      {"a whole seg written with a fraction is whole", R"({"seg": 12.0})",
       [](const Part& p) { EXPECT_EQ(p.Seg, 12); }},
      {"zeros are present, not absent", R"({"rough": 0, "metal": 0, "emissiveInt": 0, "opacity": 0})",
       [](const Part& p) {
         // A written 0 is present, so the renderer's default does not apply.
         EXPECT_EQ(p.Rough, 0.0);
         EXPECT_EQ(p.Metal, 0.0);
         EXPECT_EQ(p.EmissiveInt, 0.0);
         EXPECT_EQ(p.Opacity, 0.0);
       }},
      {"a nested child reads by the same rules", R"({"shape": "group", "child": {"PARTS": [{"shape": "box", "pos": [0, 1]}], "rot": [0, 2]}})",
       [](const Part& p) {
         ASSERT_TRUE(p.Child.has_value());
         ASSERT_EQ(p.Child->Parts.size(), 1u);
         // The child's short pos is padded by the same rule as a top-level part's.
         EXPECT_EQ(p.Child->Parts[0].Pos, (Vec3{0, 1, 0}));
         EXPECT_EQ(p.Child->Rot, (Vec3{0, 2, 0}));
       }},
  };
  for (const tc& c : cases) {
    SCOPED_TRACE(c.name);
    // SCOPED_TRACE labels any failure with the case name.
    c.check(onePart(c.part));
  }
}

TEST(ModelFileReading, ToleratesTheLooserShippedLayout) {
  // No final newline, members out of order, names in other cases, unknown members.
  codec::Result<modelFileEntry> e = DecodeModelFile(
      R"({"model": {"rot": [0, 1, 0], "Parts": [{"shape": "box"}]}, "extra": true, "KEY": "rat"})");
  // Out-of-order members, upper-case names and an unknown member are all accepted.
  ASSERT_TRUE(e.Ok()) << e.Message();
  EXPECT_EQ(e->Key, "rat");
  EXPECT_EQ(e->Model.Parts.size(), 1u);
  EXPECT_EQ(e->Model.Rot, (Vec3{0, 1, 0}));

  codec::Result<modelFileEntry> escaped = DecodeModelFile(R"({"key": "\u0026", "model": {"parts": null}})");
  ASSERT_TRUE(escaped.Ok());
  EXPECT_EQ(escaped->Key, "&");
}

TEST(ModelFileReading, WrongTypesAndBrokenTextAreErrors) {
  struct tc {
    const char* file;
    const char* wantInMessage;
  };
  const tc cases[] = {
      {R"({"key": "k", "model": {"parts": [{"seg": 7.5}]}})", "model.parts[0].seg"},
      {R"({"key": "k", "model": {"parts": [{"seg": "7"}]}})", "model.parts[0].seg"},
      {R"({"key": "k", "model": {"parts": [{"shape": 3}]}})", "model.parts[0].shape"},
      {R"({"key": "k", "model": {"parts": [{"dims": "0.5"}]}})", "model.parts[0].dims"},
      {R"({"key": "k", "model": {"parts": [{"dims": [0.5, "1"]}]}})", "model.parts[0].dims[1]"},
      {R"({"key": "k", "model": {"parts": [{"unlit": "true"}]}})", "model.parts[0].unlit"},
      {R"({"key": "k", "model": {"parts": [{"metal": false}]}})", "model.parts[0].metal"},
      {R"({"key": "k", "model": {"parts": [{"rot": {"x": 1}}]}})", "model.parts[0].rot"},
      {R"({"key": "k", "model": {"parts": [{"pos": [0, "1", 0]}]}})", "model.parts[0].pos[1]"},
      {R"({"key": "k", "model": {"parts": [{"color": 0}]}})", "model.parts[0].color"},
      {R"({"key": "k", "model": {"parts": [{"child": [1]}]}})", "model.parts[0].child"},
      {R"({"key": "k", "model": {"parts": [{"child": {"parts": [{"seg": 1.5}]}}]}})", "model.parts[0].child.parts[0].seg"},
      {R"({"key": "k", "model": {"parts": {"shape": "box"}}})", "model.parts"},
      {R"({"key": "k", "model": {"parts": [], "rot": 1}})", "model.rot"},
      {R"({"key": "k", "model": {"parts": ["box"]}})", "model.parts[0]"},
      {R"({"key": 2, "model": {"parts": []}})", "key"},
      {R"({"key": "k", "model": [1]})", "model"},
      {R"([{"key": "k"}])", "expected an object"},
      {R"({"key": "k", "model": {"parts": []})", "line 1"},
      {"", "line"},
  };
  for (const tc& c : cases) {
    codec::Result<modelFileEntry> e = DecodeModelFile(c.file);
    ASSERT_FALSE(e.Ok()) << c.file;
    // A substring test, so the message may carry more than the path.
    EXPECT_NE(e.Message().find(c.wantInMessage), std::string::npos)
        << c.file << " gave \"" << e.Message() << "\"";
  }
}

TEST(ModelFileWriting, LeavesOutOnlyWhatCarriesNothing) {
  Part bare;
  // A bare part still writes shape, dims (as null), color and pos, the members that are always
  // written.
  EXPECT_EQ(encodePart(bare), R"({"shape":"","dims":null,"color":"","pos":[0,0,0]})");

  Part zeros;
  zeros.Rough = 0;
  zeros.Metal = 0;
  zeros.EmissiveInt = 0;
  zeros.Opacity = 0;
  zeros.Rot = Vec3{0, 0, 0};
  zeros.Scale = Vec3{0, 0, 0};
  zeros.Child = Model{};
  // Present zeros and an empty child are written; the child's empty parts come out as null.
  EXPECT_EQ(encodePart(zeros),
            R"({"shape":"","dims":null,"color":"","rough":0,"metal":0,"emissiveInt":0,"opacity":0,)"
            R"("pos":[0,0,0],"rot":[0,0,0],"scale":[0,0,0],"child":{"parts":null}})");

  // A part with every member set comes out in the fixed member order whatever it holds.
  EXPECT_EQ(encodePart(partWithEveryMember()),
            R"({"shape":"sphere","dims":[0.25],"color":"#abcdef","rough":0.5,"metal":1,)"
            R"("emissive":"#ff0000","emissiveInt":2.5,"unlit":true,"wood":true,"opacity":0.5,)"
            R"("double":true,"seg":-1,"sphereArc":[0,1,2,3],"pos":[0.1,0.2,0.3],"rot":[1,2,3],)"
            R"("scale":[1,1,2],"role":"glow","child":{"parts":[{"shape":"","dims":null,"color":"",)"
            R"("pos":[0,0,0]}],"rot":[0,1,0]}})");
}

TEST(ModelFileWriting, FileLayoutEscapesAndNumbers) {
  Part p;
  p.Shape = "box";
  // 1e21 is written in exponent form as "1e+21", 1e-7 as "1e-7", and 0.000001 in plain form.
  p.Dims = {1e21, 1e-7, 0.000001};
  // -0.0 is written "-0", and 1/3 with the 16 digits that read back as the same double.
  p.Pos = {-0.0, 100, 1.0 / 3};
  Model m{{p}, std::nullopt};
  codec::Result<std::string> text = EncodeModelFile("<a&b>", m);
  ASSERT_TRUE(text.Ok()) << text.Message();
  EXPECT_EQ(*text,
            "{\n"
            "  \"key\": \"\\u003ca\\u0026b\\u003e\",\n"
            "  \"model\": {\n"
            "    \"parts\": [\n"
            "      {\n"
            "        \"shape\": \"box\",\n"
            "        \"dims\": [\n"
            "          1e+21,\n"
            "          1e-7,\n"
            "          0.000001\n"
            "        ],\n"
            "        \"color\": \"\",\n"
            "        \"pos\": [\n"
            "          -0,\n"
            "          100,\n"
            "          0.3333333333333333\n"
            "        ]\n"
            "      }\n"
            "    ]\n"
            "  }\n"
            "}\n");

  codec::Result<modelFileEntry> back = DecodeModelFile(*text);
  ASSERT_TRUE(back.Ok()) << back.Message();
  EXPECT_EQ(back->Key, "<a&b>");
  EXPECT_EQ(back->Model, m);

  // An empty model writes "parts": null and no "rot".
  EXPECT_EQ(*EncodeModelFile("k", Model{}), "{\n  \"key\": \"k\",\n  \"model\": {\n    \"parts\": null\n  }\n}\n");
}

TEST(ModelFileWriting, NumbersWithoutAJsonFormFail) {
  Part p;
  // NaN has no JSON form, so encoding fails; the infinity below fails the same way.
  p.Pos = {std::numeric_limits<double>::quiet_NaN(), 0, 0};
  EXPECT_FALSE(EncodeModelFile("k", Model{{p}, std::nullopt}).Ok());
  p.Pos = {0, 0, 0};
  p.Opacity = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(EncodeModelFile("k", Model{{p}, std::nullopt}).Ok());
}

TEST(ModelFileSaving, WritesTheEncodedFileInPlaceOfTheOld) {
  tempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string path = dir.file("rat.json");
  { std::ofstream(path) << "old and much longer content than the new file will have, surely\n"; }

  Part p;
  p.Shape = "box";
  p.Color = "#808080";
  const Model m{{p}, Vec3{0, 1, 0}};
  // Setting umask to 022 for the call makes the expected 0644 independent of the umask the test
  // runs under.
  const mode_t old = ::umask(022);
  codec::Status st = WriteModelFile(path, "rat", m);
  ::umask(old);
  ASSERT_TRUE(st.Ok()) << st.Message();

  EXPECT_EQ(readFile(path), *EncodeModelFile("rat", m));
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // Only the permission bits are compared.
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  // Nothing but the model file is left in the directory.
  int files = 0;
  // Checks that no temporary file is left beside the model file.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_EQ(entry.path().filename(), "rat.json");
    files++;
  }
  EXPECT_EQ(files, 1);
}

TEST(ModelFileSaving, FailuresNameThePathAndLeaveNothingBehind) {
  tempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string missing = dir.file("no-such-dir/rat.json");
  codec::Status st = WriteModelFile(missing, "rat", Model{});
  ASSERT_FALSE(st.Ok());
  // The reason is the system's text for the missing directory.
  EXPECT_EQ(st.Message(), "write " + missing + ": No such file or directory");

  // An encoding failure writes nothing and keeps the old file.
  const std::string path = dir.file("keep.json");
  { std::ofstream(path) << "old"; }
  Part nan;
  nan.Rough = std::nan("");
  // The NaN in Rough fails during encoding, before the file is opened, so "old" stays.
  EXPECT_FALSE(WriteModelFile(path, "k", Model{{nan}, std::nullopt}).Ok());
  EXPECT_EQ(readFile(path), "old");

  // A directory where the file should be is not replaced: nothing is written beside it.
  const std::string blocked = dir.file("blocked.json");
  std::filesystem::create_directory(blocked);
  std::filesystem::create_directory(blocked + "/inside");
  codec::Status refused = WriteModelFile(blocked, "k", Model{});
  ASSERT_FALSE(refused.Ok());
  // A directory at the target path is refused as "not a regular file".
  EXPECT_EQ(refused.Message(), "write " + blocked + ": not a regular file");
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  // Only the two earlier entries remain, so the refused write left no temporary file.
  EXPECT_EQ(left, (std::vector<std::string>{"blocked.json", "keep.json"}));
  EXPECT_TRUE(std::filesystem::is_directory(blocked + "/inside"));
}

}  // namespace
}  // namespace vorn::models
