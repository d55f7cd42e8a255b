// The editor's part operations, history and saving. History timing runs on the platform
// layer's virtual clock, so those tests open a window; saves go to a temporary tree.
#include "editor_ops.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "editor_field_edit.h"
#include "editor_fields.h"
#include "editor_state.h"
#include "editor_testing.h"
#include "models/catalogue.h"
#include "models/model_file.h"

namespace vorn::native {
namespace {

using testing::box;
using testing::boxes;
using testing::editorOver;
using testing::entry;
using testing::modelWith;
using testing::TempTree;

// The history and guard tests run under the window fixture, so that gfxtest::advance moves the
// clock that editorNow reads.
class EditorHistory : public testing::EditorGlTest {};

TEST_F(EditorHistory, RapidNudgesOfOneFieldUndoAsOneStep) {
  editorState e = editorOver(boxes(2));
  e.fieldIdx = 0;
  for (int i = 0; i < 10; i++) {
    // Each step of field 0 renews the coalescing time, and ten steps 0.5 s apart keep one
    // snapshot.
    nudge(e, +1);
    gfxtest::advance(0.5);  // each step within 0.6 s of the one before
  }
  EXPECT_EQ(e.undoStack.size(), 1u);
  gfxtest::advance(0.25);  // now 0.75 s since the last step
  nudge(e, +1);
  // The tag is the same, but 0.75 s exceeds the 0.6 s window.
  EXPECT_EQ(e.undoStack.size(), 2u) << "a pause of 0.6 s or more starts a new step";
  e.fieldIdx = 1;
  nudge(e, +1);
  EXPECT_EQ(e.undoStack.size(), 3u) << "another field starts a new step";

  undo(e);
  undo(e);
  // Three snapshots exist: before field 1's step, before the eleventh step of field 0, and before
  // the first step. Undoing two of them leaves the burst of ten, at x = 0.1.
  EXPECT_NEAR(e.working.Parts[0].Pos[0], 0.1, 1e-12);
  undo(e);
  EXPECT_EQ(e.working.Parts[0].Pos[0], 0);
  EXPECT_EQ(e.status, "undo");
  undo(e);
  EXPECT_EQ(e.status, "nothing to undo");
}

TEST_F(EditorHistory, TwoHundredSnapshotsAtMost) {
  editorState e = editorOver(boxes(1));
  for (int i = 0; i < 205; i++) addPart(e);
  // Each addPart snapshots with an empty tag, so 205 adds push 205 times and the trim keeps 200.
  EXPECT_EQ(e.undoStack.size(), 200u);
  for (int i = 0; i < 200; i++) undo(e);
  EXPECT_EQ(e.status, "undo");
  // 200 undos reach the state after the first five adds: 1 + 5 = 6 parts.
  EXPECT_EQ(e.working.Parts.size(), 6u) << "the five oldest snapshots were dropped";
  undo(e);
  EXPECT_EQ(e.status, "nothing to undo");
}

TEST_F(EditorHistory, RedoAndItsEnd) {
  editorState e = editorOver(boxes(3));
  addPart(e);
  addPart(e);
  undo(e);
  undo(e);
  redo(e);
  // One of the two added parts is back: 3 + 1 = 4.
  EXPECT_EQ(e.working.Parts.size(), 4u);
  EXPECT_EQ(e.status, "redo");
  // The delete snapshots, and that clears the redo stack.
  deleteSelected(e);  // a new edit
  redo(e);
  EXPECT_EQ(e.status, "nothing to redo");
}

TEST_F(EditorHistory, JumpsFixSelectionAndMarkTheModelEdited) {
  editorState e = editorOver(boxes(3));
  addPart(e);  // part 3 current
  e.hidden = {0};
  e.fieldIdx = 20;
  // Undo returns to three parts. partIdx 3 clamps to 2, and fieldIdx 20 survives its clamp because
  // a box part has more than 20 fields.
  undo(e);
  EXPECT_TRUE(e.dirty) << "back at the saved state still counts as edited";
  EXPECT_EQ(e.partIdx, 2);
  EXPECT_EQ(e.selected, (std::set<int64_t>{2}));
  EXPECT_TRUE(e.hidden.empty());
  EXPECT_EQ(e.fieldIdx, 20);
  EXPECT_EQ(e.coalesceTag, "");

  // No current part: the first one becomes current.
  toggleSelect(e, 2);
  // Part 2 was the only selected part, so deselecting it leaves none current.
  ASSERT_EQ(e.partIdx, -1);
  redo(e);
  // afterHistoryJump turns the -1 into 0.
  EXPECT_EQ(e.partIdx, 0);
  EXPECT_EQ(e.selected, (std::set<int64_t>{0}));

  // A model emptied by history has nothing current.
  editorState z = editorOver(models::Model{});
  // The model starts with no parts; adding one and undoing returns to zero parts.
  addPart(z);
  undo(z);
  EXPECT_EQ(z.partIdx, -1);
  EXPECT_EQ(z.fieldIdx, -1);
  EXPECT_TRUE(z.selected.empty());
}

TEST_F(EditorHistory, GuardAsksOnceWithinThreeSeconds) {
  // The clock is moved off 0 first, because an armed time of 0 reads as not armed.
  gfxtest::advance(1);  // at time 0 a refusal could not be told from "not armed"
  editorState e = editorOver(boxes(2));
  EXPECT_TRUE(guardDiscard(e)) << "nothing unsaved";
  e.dirty = true;
  EXPECT_FALSE(guardDiscard(e));
  EXPECT_EQ(e.status, "unsaved edits -- Ctrl+S to save, or repeat to discard");
  gfxtest::advance(2.9);
  // 2.9 s is within the 3 s window, so the action goes ahead and the guard disarms.
  EXPECT_TRUE(guardDiscard(e));
  EXPECT_EQ(e.discardArmed, 0);

  // This refusal re-arms the guard. The next call is 3.25 s later, too late, so it is refused and
  // re-arms again; the one 0.1 s after that passes.
  EXPECT_FALSE(guardDiscard(e));
  gfxtest::advance(3.25);
  EXPECT_FALSE(guardDiscard(e)) << "too late: the message again";
  gfxtest::advance(0.1);
  EXPECT_TRUE(guardDiscard(e));
}

TEST(EditorOps, CopyPasteDuplicate) {
  editorState e = editorOver(boxes(6));
  copyParts(e);
  e.selected.clear();
  e.clip.clear();
  e.status.clear();
  copyParts(e);
  EXPECT_TRUE(e.clip.empty());
  EXPECT_EQ(e.status, "") << "an empty selection copies nothing and says nothing";

  // setPart selects only part 4, and toggleSelect adds part 1 and makes it current.
  setPart(e, 4);
  toggleSelect(e, 1);
  copyParts(e);
  EXPECT_EQ(e.status, "copied 2 part(s)");
  ASSERT_EQ(e.clip.size(), 2u);
  // Part 1 sits at x = 0.1, so the set's ascending order put it first.
  EXPECT_EQ(e.clip[0].Pos[0], 0.1) << "in index order";

  e.fieldIdx = 10;
  pasteParts(e);
  ASSERT_EQ(e.working.Parts.size(), 8u);
  EXPECT_EQ(e.selected, (std::set<int64_t>{6, 7}));
  // Paste appends at index 6, selects {6, 7} and makes the last pasted part current.
  EXPECT_EQ(e.partIdx, 7);
  EXPECT_EQ(e.fieldIdx, 10);
  EXPECT_EQ(e.status, "pasted 2 part(s)");
  EXPECT_TRUE(e.dirty);
  // x = 0.1 + 0.05 and y = 0 + 0.05, while z is not offset.
  EXPECT_NEAR(e.working.Parts[6].Pos[0], 0.15, 1e-12);
  EXPECT_NEAR(e.working.Parts[6].Pos[1], 0.05, 1e-12);
  EXPECT_EQ(e.working.Parts[6].Pos[2], 0);

  pasteParts(e);
  EXPECT_NEAR(e.working.Parts[8].Pos[0], 0.15, 1e-12) << "the clipboard keeps its positions";

  // Duplicate: the selection (parts 8 and 9) is copied and pasted once more.
  copyParts(e);
  // Parts 8 and 9 sit at y = 0.05, so their copies land at y = 0.1.
  pasteParts(e);
  EXPECT_EQ(e.working.Parts.size(), 12u);
  EXPECT_NEAR(e.working.Parts[10].Pos[1], 0.1, 1e-12);

  e.clip.clear();
  const size_t undos = e.undoStack.size();
  // An empty clipboard returns before pushUndo.
  pasteParts(e);
  EXPECT_EQ(e.undoStack.size(), undos) << "nothing to paste, nothing recorded";
}

TEST(EditorOps, AddAndDelete) {
  editorState e = editorOver(boxes(5));
  addPart(e);
  ASSERT_EQ(e.working.Parts.size(), 6u);
  const models::Part& p = e.working.Parts[5];
  EXPECT_EQ(p.Shape, "box");
  EXPECT_EQ(p.Dims, (std::vector<double>{0.1, 0.1, 0.1}));
  EXPECT_EQ(p.Color, "#888888");
  EXPECT_EQ(p.Pos, (models::Vec3{0, 0.5, 0}));
  // None of a new part's optional properties are set.
  EXPECT_FALSE(p.Rot || p.Scale || p.Metal || p.Rough || p.Opacity || p.EmissiveInt);
  EXPECT_EQ(e.partIdx, 5);
  EXPECT_EQ(e.status, "added part");

  struct Case {
    std::set<int64_t> sel;
    size_t left;
    int64_t current;
  } cases[] = {{{0, 2, 4}, 2, 0}, {{1, 3, 4}, 2, 1}, {{3, 4}, 3, 2}, {{0}, 4, 0}};
  for (const Case& c : cases) {
    editorState d = editorOver(boxes(5));
    d.selected = c.sel;
    // The current part is put in the selection, because deleteSelected does nothing without a
    // current part.
    d.partIdx = *c.sel.rbegin();
    d.hidden = {0};
    deleteSelected(d);
    EXPECT_EQ(d.working.Parts.size(), c.left);
    EXPECT_EQ(d.partIdx, c.current);
    EXPECT_EQ(d.selected, (std::set<int64_t>{c.current}));
    EXPECT_TRUE(d.hidden.empty());
    EXPECT_EQ(d.status, "deleted " + std::to_string(c.sel.size()) + " part(s)");
  }

  // Every part selected: refused, and the history is untouched.
  editorState all = editorOver(boxes(3));
  addPart(all);
  // The undo leaves one step on the redo stack for the refused delete to leave alone.
  undo(all);
  selectAll(all);
  deleteSelected(all);
  EXPECT_EQ(all.status, "can't delete the last part");
  EXPECT_EQ(all.working.Parts.size(), 3u);
  redo(all);
  EXPECT_EQ(all.working.Parts.size(), 4u) << "redo still redoes what it could before";

  // No current part: nothing.
  editorState none = editorOver(boxes(3));
  // Deselecting the only selected part leaves no current part.
  toggleSelect(none, 0);
  deleteSelected(none);
  EXPECT_EQ(none.working.Parts.size(), 3u);
}

TEST(EditorOps, ShinyOrMatteByTheCurrentPart) {
  struct Case {
    std::optional<double> metal;
    bool shiny;
  } cases[] = {{std::nullopt, true}, {0.4, true}, {0.5, false}, {0.9, false}};
  for (const Case& c : cases) {
    editorState e = editorOver(boxes(3));
    e.working.Parts[0].Metal = c.metal;
    // Part 1's own metalness is ignored; the whole selection follows part 0.
    e.working.Parts[1].Metal = 0.7;
    e.working.Parts[1].Rough = 0.3;
    e.selected = {0, 1};
    toggleShiny(e);
    for (int i : {0, 1}) {
      EXPECT_EQ(e.working.Parts[size_t(i)].Metal,
                c.shiny ? std::optional<double>(0.9) : std::nullopt);
      EXPECT_EQ(e.working.Parts[size_t(i)].Rough,
                c.shiny ? std::optional<double>(0.2) : std::nullopt);
    }
    EXPECT_FALSE(e.working.Parts[2].Metal) << "not selected";
    EXPECT_EQ(e.status, c.shiny ? "shiny" : "matte");
    EXPECT_TRUE(e.dirty);
  }
}

TEST(EditorSave, WritesTheCatalogueLayout) {
  TempTree tree({"monsters"});
  ASSERT_TRUE(tree.ok());
  models::Model m = modelWith({box({0.1, 0.2, 0.3})});
  m.Parts[0].Metal = 0;
  editorState e =
      editorOver({entry("monsters", "&", m, "internal/models/data/monsters/glob.json")});
  nudge(e, +1);
  ASSERT_TRUE(e.dirty);
  save(e);
  EXPECT_EQ(e.status,
            "saved internal/models/data/monsters/glob.json  (rebuild to bake into the binary)");
  EXPECT_FALSE(e.dirty);
  EXPECT_EQ(e.catalog[0].Model, e.working);
  EXPECT_EQ(e.undoStack.size(), 1u) << "the history stays";

  const std::string written = tree.read("internal/models/data/monsters/glob.json");
  codec::Result<std::string> want = models::EncodeModelFile("&", e.working);
  ASSERT_TRUE(want.Ok());
  EXPECT_EQ(written, *want);
  EXPECT_NE(written.find("\"key\": \"\\u0026\""), std::string::npos);
  EXPECT_NE(written.find("\"metal\": 0"), std::string::npos);
  EXPECT_EQ(written.back(), '\n');
  EXPECT_EQ(std::filesystem::status(tree.root() + "/internal/models/data/monsters/glob.json")
                    .permissions() &
                std::filesystem::perms::all,
            std::filesystem::perms(0644));

  // A clean model is written again.
  std::filesystem::remove(tree.root() + "/internal/models/data/monsters/glob.json");
  // save does not check dirty, so a clean model is written as well.
  save(e);
  EXPECT_TRUE(tree.exists("internal/models/data/monsters/glob.json"));
}

TEST(EditorSave, ShippedModelRoundTrips) {
  TempTree tree({});
  ASSERT_TRUE(tree.ok());
  std::vector<models::Entry> list = models::List();
  ASSERT_FALSE(list.empty());
  // The temporary tree starts empty, so the first shipped model's directory is created before
  // saving it.
  std::filesystem::create_directories(std::filesystem::path(list[0].Path).parent_path());
  editorState e = editorOver(list);
  save(e);
  codec::Result<models::modelFileEntry> back = models::DecodeModelFile(tree.read(list[0].Path));
  ASSERT_TRUE(back.Ok()) << back.Message();
  EXPECT_EQ(back->Key, list[0].Key);
  // Decoding the written file gives back the same key and model.
  EXPECT_EQ(back->Model, list[0].Model);
}

TEST(EditorSave, RefusalsAndFailures) {
  TempTree tree({"monsters"});
  ASSERT_TRUE(tree.ok());

  editorState pv = editorOver({entry("preview", "player+ring", boxes(2), "")});
  pv.dirty = true;
  save(pv);
  EXPECT_EQ(pv.status, "this is a read-only preview -- edit the source model files");
  EXPECT_TRUE(pv.dirty);

  // The tree has no weapons directory, so the write itself fails and the status carries a message
  // after the prefix.
  editorState missing =
      editorOver({entry("weapons", "axe", boxes(1), "internal/models/data/weapons/axe.json")});
  missing.dirty = true;
  save(missing);
  EXPECT_EQ(missing.status.rfind("save failed: ", 0), 0u) << missing.status;
  EXPECT_GT(missing.status.size(), std::string("save failed: ").size());
  EXPECT_TRUE(missing.dirty);

  // Only model files under the data directory are ever written.
  for (const char* path : {"CMakeLists.txt", "internal/models/data/../model.cpp", "/tmp/axe.json",
                           "internal/models/data/"}) {
    editorState out = editorOver({entry("weapons", "axe", boxes(1), path)});
    save(out);
    EXPECT_EQ(out.status.rfind("save failed: ", 0), 0u) << path;
  }
  EXPECT_FALSE(tree.exists("CMakeLists.txt"));
  EXPECT_FALSE(tree.exists("internal/models/model.cpp"));

  // An unencodable number fails without writing anything.
  editorState nan =
      editorOver({entry("monsters", "rat", boxes(1), "internal/models/data/monsters/rat.json")});
  // A NaN position cannot be encoded, so the save fails before any file exists.
  nan.working.Parts[0].Pos[0] = std::nan("");
  save(nan);
  EXPECT_EQ(nan.status.rfind("save failed: ", 0), 0u);
  EXPECT_FALSE(tree.exists("internal/models/data/monsters/rat.json"));

  // A FIFO in place of the model file is not replaced.
  const std::string fifo = "internal/models/data/monsters/bat.json";
  // mkfifo puts a named pipe where the model file would go.
  ASSERT_EQ(::mkfifo((tree.root() + "/" + fifo).c_str(), 0600), 0);
  editorState special = editorOver({entry("monsters", "bat", boxes(1), fifo)});
  special.dirty = true;
  save(special);
  EXPECT_EQ(special.status, "save failed: write " + fifo + ": not a regular file");
  EXPECT_TRUE(special.dirty);
  // symlink_status reports the path itself, so the check sees that the pipe is still there.
  EXPECT_EQ(std::filesystem::symlink_status(tree.root() + "/" + fifo).type(),
            std::filesystem::file_type::fifo);
}

// While it lives, no file can grow past `bytes` (a disk that fills up mid-write): a write
// beyond it fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    // Ignoring SIGXFSZ turns an oversized write into an EFBIG error instead of ending the process.
    oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim = old_;
    // Only the soft limit is lowered; the hard limit keeps its old value.
    lim.rlim_cur = bytes;
    // ok() reports whether the limit took effect, and the test asserts it before saving.
    ok_ = ::setrlimit(RLIMIT_FSIZE, &lim) == 0;
  }
  // The old limit and signal handler come back when the object leaves scope.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldSignal_);
  }
  // Copying is deleted, so the old settings are restored only once.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool ok() const { return ok_; }

 private:
  rlimit old_{};
  void (*oldSignal_)(int) = SIG_DFL;
  bool ok_ = false;
};

// A save whose write fails part-way leaves the model file on disk exactly as it was, and the
// editor still holds the unsaved edits.
TEST(EditorSave, AFailedWriteKeepsTheOldFile) {
  TempTree tree({"monsters"});
  ASSERT_TRUE(tree.ok());
  const std::string path = "internal/models/data/monsters/glob.json";
  codec::Result<std::string> old = models::EncodeModelFile("&", boxes(1));
  ASSERT_TRUE(old.Ok());
  { std::ofstream(tree.root() + "/" + path, std::ios::binary) << *old; }

  editorState e = editorOver({entry("monsters", "&", boxes(1), path)});
  addPart(e);
  addPart(e);
  ASSERT_TRUE(e.dirty);
  {
    // A 64-byte cap, expected to stop the new file partway through.
    FileSizeLimit limit(64);
    ASSERT_TRUE(limit.ok());
    save(e);
  }
  EXPECT_EQ(e.status.rfind("save failed: ", 0), 0u) << e.status;
  EXPECT_TRUE(e.dirty);
  EXPECT_EQ(e.catalog[0].Model, boxes(1)) << "the catalogue keeps the saved model";
  EXPECT_EQ(tree.read(path), *old);
  // No leftover temporary file may remain beside the model.
  for (const auto& f :
       std::filesystem::directory_iterator(tree.root() + "/internal/models/data/monsters")) {
    EXPECT_EQ(f.path().filename(), "glob.json") << "nothing else is left behind";
  }

  // The limit was restored at the end of the block above.
  save(e);  // with room again the same save goes through
  EXPECT_FALSE(e.dirty);
  EXPECT_EQ(tree.read(path), *models::EncodeModelFile("&", e.working));
}

}  // namespace
}  // namespace vorn::native
