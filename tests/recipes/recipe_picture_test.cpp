// The recipe picture of the editor: copying a chosen file into the pictures folder under a free
// name, deleting a replaced one, and fitting a picture into its frame.
#include "recipes/recipe_picture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/paths.h"
#include "services/options_store.h"
#include "services/text_tools.h"
#include "support/test_env.h"

namespace tav {
namespace {

using test::ReadAll;
using test::WriteAll;

// Each test starts from the German texts and the options, because the expected messages are built
// from GetLangText; Pics() is the pictures folder and Source() writes a file into Import and
// returns its full path.
class RecipePicture : public ::testing::Test {
 protected:
  void SetUp() override {
    env.LoadLanguage("DE");
    env.Options();
  }
  std::string Pics() const { return env.Root() + "Pics/"; }
  std::string Source(const std::string& name, const std::string& bytes = "JPEG") {
    WriteAll(env.Root() + "Import/" + name, bytes);
    return env.Root() + "Import/" + name;
  }
  test::TestEnv env;
};

TEST_F(RecipePicture, AFreeNameKeepsTheFileName) {
  std::string path = Source("kuchen.jpg", "bytes of a cake");
  // CopyRecipePicture takes the path by reference: on success it holds only the name inside the
  // pictures folder.
  ASSERT_TRUE(CopyRecipePicture(path));
  EXPECT_EQ(path, "kuchen.jpg");
  EXPECT_EQ(ReadAll(Pics() + "kuchen.jpg"), "bytes of a cake");
}

// The extension is everything from the last dot, so "foto.alt.bmp" must become "foto.alt_" plus
// three lowercase letters plus ".bmp", 16 characters; "bild" has no dot and gets no extension.
TEST_F(RecipePicture, ATakenNameGetsThreeRandomLettersBeforeTheWholeExtension) {
  struct Case {
    const char* name;
    const char* base;
    const char* extension;
  };
  for (const Case c : {Case{"kuchen.jpeg", "kuchen", ".jpeg"}, Case{"a.jpg", "a", ".jpg"},
                       Case{"bild", "bild", ""}, Case{"foto.alt.bmp", "foto.alt", ".bmp"}}) {
    // An older file of the same name makes the name taken, so the copy must pick another name.
    WriteAll(Pics() + c.name, "older picture");
    std::string path = Source(c.name, "new picture");
    ASSERT_TRUE(CopyRecipePicture(path)) << c.name;
    const std::string base = c.base, ext = c.extension;
    ASSERT_EQ(path.size(), base.size() + 4 + ext.size()) << path;
    EXPECT_EQ(path.substr(0, base.size() + 1), base + "_") << path;
    for (size_t i = base.size() + 1; i < base.size() + 4; ++i)
      EXPECT_TRUE(path[i] >= 'a' && path[i] <= 'z') << path;
    EXPECT_EQ(path.substr(base.size() + 4), ext) << path;
    EXPECT_EQ(ReadAll(Pics() + path), "new picture");
    EXPECT_EQ(ReadAll(Pics() + c.name), "older picture") << "never overwritten";
  }
}

// Every failure is said: message 402 with the target, then the file and the system's reason.
TEST_F(RecipePicture, FailuresAreSaidAndLeaveNoPictureBehind) {
  // Builds the expected text: message 402, the target, a blank line, then message 1170 filled with
  // the file and the reason's text.
  const auto said = [this](const std::string& target, const std::string& file, int reason) {
    return GetLangText(402) + "\n" + target + "\n\n" +
           FormatLangText(GetLangText(1170), {file, GetLangText(reason)});
  };
  std::string missing = env.Root() + "Import/fehlt.jpg";
  EXPECT_FALSE(CopyRecipePicture(missing));
  // A source that does not exist fails with reason 1226 and leaves the path as it was given.
  EXPECT_EQ(missing, env.Root() + "Import/fehlt.jpg") << "unchanged for a missing source";
  ASSERT_EQ(env.messages.shown.size(), 1u);
  EXPECT_EQ(env.messages.shown[0].text, said(Pics() + "fehlt.jpg", missing, 1226));

  // The pictures folder cannot be made: no name.
  env.messages.shown.clear();
  std::filesystem::remove_all(Pics());
  // A plain file named "Pics" stands where the folder belongs, so the folder cannot be made.
  WriteAll(env.Root() + "Pics", "a file where the folder belongs");
  std::string path = Source("kuchen.jpg");
  EXPECT_FALSE(CopyRecipePicture(path));
  EXPECT_TRUE(path.empty());
  ASSERT_EQ(env.messages.shown.size(), 1u);
  // Here the file named in the message is the folder itself, the reason is 1228, and the path is
  // cleared.
  EXPECT_EQ(env.messages.shown[0].text, said(Pics() + "kuchen.jpg", Pics(), 1228));
  EXPECT_EQ(env.messages.shown[0].title, GetLangText(15));
  EXPECT_EQ(ReadAll(env.Root() + "Pics"), "a file where the folder belongs");
}

TEST_F(RecipePicture, OnlyACopiedFileOfThePicturesFolderIsDeleted) {
  struct Case {
    bool copyOption;
    char kind;
    const char* name;
    bool deleted;
  };
  // Only the first case deletes: option 50 on, kind 'F' and a name that stays inside the folder;
  // "../weg.jpg" would reach the file in the root.
  for (const Case c : {Case{true, 'F', "weg.jpg", true}, Case{false, 'F', "weg.jpg", false},
                       Case{true, 'U', "weg.jpg", false}, Case{true, 'F', "../weg.jpg", false}}) {
    env.Options().SetParaBool(50, c.copyOption);
    // Both files are written again in every round, so each case starts with them present.
    WriteAll(Pics() + "weg.jpg", "x");
    WriteAll(env.Root() + "weg.jpg", "x");
    REZBLOCK r;
    r.pictures.push_back({c.kind, c.name});
    DeleteRecipePicture(r);
    EXPECT_EQ(!FileExists(Pics() + "weg.jpg"), c.deleted) << c.kind << c.name << c.copyOption;
    EXPECT_TRUE(FileExists(env.Root() + "weg.jpg")) << "nothing outside the folder";
  }
}

TEST(RecipePicturePath, NamesWithAFolderAreTakenAsTheyAre) {
  test::TestEnv env;
  env.Options();
  // Both a drive-letter path and a slash path count as absolute; RecipePicturePath puts the
  // pictures folder only before a plain name.
  EXPECT_TRUE(IsAbsolutePictureName("C:\\Bilder\\k.jpg"));
  EXPECT_TRUE(IsAbsolutePictureName("/home/anna/k.jpg"));
  EXPECT_FALSE(IsAbsolutePictureName("k.jpg"));
  EXPECT_EQ(RecipePicturePath("k.jpg"), env.Root() + "Pics/k.jpg");
  EXPECT_EQ(RecipePicturePath("/home/anna/k.jpg"), "/home/anna/k.jpg");
}

TEST(FitPictureBox, KeepsTheProportionsAndCentres) {
  PictureBox box;
  // A tall picture in a wide frame: full height, centred across.
  ASSERT_TRUE(FitPictureBox(153, 105, 100, 200, box));
  EXPECT_EQ(box.height, 105);
  EXPECT_EQ(box.width, 52);
  EXPECT_EQ(box.left, 76 - 26);
  EXPECT_EQ(box.top, 0);
  // A wide picture: full width, centred from top to bottom.
  ASSERT_TRUE(FitPictureBox(153, 105, 400, 100, box));
  EXPECT_EQ(box.width, 153);
  EXPECT_EQ(box.height, 38);
  EXPECT_EQ(box.top, 52 - 19);
  EXPECT_EQ(box.left, 0);
  PictureBox untouched;
  untouched.width = 9;
  // A frame height of zero or a picture height of zero fails and leaves the box as it was.
  EXPECT_FALSE(FitPictureBox(153, 0, 400, 100, untouched));
  EXPECT_FALSE(FitPictureBox(153, 105, 400, 0, untouched));
  EXPECT_EQ(untouched.width, 9);
}

}  // namespace
}  // namespace tav
