#include "recipes/recipe_picture.h"

#include <cerrno>
#include <cstdio>
#include <random>

#include "pictures/picture_size.h"
#include "platform/file_ops.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/text_file.h"
#include "services/context.h"
#include "services/file_failure.h"
#include "services/file_functions.h"
#include "services/options_store.h"

namespace tav {

namespace {

// Enough for any folder a user keeps; only a folder full of one name's variants runs out.
constexpr int kFreeNameTries = 1000;

std::string FreePictureTarget(const std::string& folder, const std::string& name) {
  std::string target = folder + name;
  if (!EntryExists(target)) return target;
  const std::string extension = FileExtension(name);
  const std::string base = name.substr(0, name.size() - extension.size());
  static std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<int> letter(0, 25);
  for (int attempt = 0; attempt < kFreeNameTries; ++attempt) {
    std::string suffix = "_";
    for (int i = 0; i < 3; ++i) suffix += static_cast<char>('a' + letter(random));
    target = folder + base + suffix + extension;
    if (!EntryExists(target)) return target;
  }
  return std::string();
}

}  // namespace

std::string RecipePictureFolder() {
  std::string root;
  if (ctx().options) ctx().options->GetParaString(90, &root);
  return root + "Pics/";
}

bool IsAbsolutePictureName(const std::string& name) {
  if (name.size() >= 3 && name[1] == ':' && IsSeparator(name[2])) return true;
  return !name.empty() && name[0] == '/';
}

std::string RecipePicturePath(const std::string& name) {
  return IsAbsolutePictureName(name) ? NativePath(name) : RecipePictureFolder() + name;
}

bool CopyRecipePicture(std::string& path) {
  const std::string source = NativePath(path);
  const size_t sep = LastSeparator(source);
  const std::string name = sep == std::string::npos ? source : source.substr(sep + 1);
  const std::string folder = RecipePictureFolder();
  // Every failure is said: the recipe is stored without the new picture.
  const auto fail = [&path](const std::string& target, const FileResult& why) {
    path.clear();
    ShowPictureCopyFailure(target, why);
    return false;
  };
  const WholeFile read =
      ReadWholeFile(source, kLargestPictureFile, FileKind::kBinary, Expect::kNothing);
  if (read.Verdict() == ReadVerdict::kMissing) {
    ShowPictureCopyFailure(folder + name, ReadFailureOf(source, read));
    return false;
  }
  if (name.empty() || !read.Bytes()) return fail(folder + name, ReadFailureOf(source, read));
  const std::string& bytes = *read.Bytes();
  // A folder made here lasts with its name before the recipe names a picture in it.
  if (FileResult made = MakeDirsDurably(folder); !made) return fail(folder + name, made);
  // The copy gets its name whole or not at all, never over a file of that name (one taken
  // meanwhile makes another free name be tried); a kill leaves only a temporary file, which
  // the next start clears away.
  for (int attempt = 0; attempt < kFreeNameTries; ++attempt) {
    const std::string target = FreePictureTarget(folder, name);
    if (target.empty()) return fail(folder + name, FileResult::Failure(folder + name, EEXIST));
    const FileResult written = WriteNewFile(target, bytes);
    if (written) {
      path = target.substr(folder.size());
      return true;
    }
    if (written.Error() != EEXIST) return fail(target, written);
  }
  return fail(folder + name, FileResult::Failure(folder + name, EEXIST));
}

void DeleteRecipePicture(const REZBLOCK& recipe) {
  if (recipe.pictures.empty() || recipe.pictures[0].kind != 'F') return;
  if (!ctx().options || !ctx().options->Flag(50)) return;
  const std::string& name = recipe.pictures[0].name;
  // Only a plain file of the pictures folder: a stored name never reaches outside it.
  if (name.empty() || LastSeparator(name) != std::string::npos) return;
  (void)RemoveFile(RecipePictureFolder() + name);  // nothing is said: the file is only unused
}

bool FitPictureBox(int frameW, int frameH, int picW, int picH, PictureBox& box) {
  if (frameH <= 0 || picH <= 0) return false;
  const double pictureRatio = static_cast<double>(picW) / picH;
  const double frameRatio = static_cast<double>(frameW) / frameH;
  box = PictureBox();
  if (pictureRatio > frameRatio) {
    box.width = frameW;
    box.height = static_cast<int>(box.width / pictureRatio);
    box.top = frameH / 2 - box.height / 2;
  } else {
    box.height = frameH;
    box.width = static_cast<int>(box.height * pictureRatio);
    box.left = frameW / 2 - box.width / 2;
  }
  return true;
}

}  // namespace tav
