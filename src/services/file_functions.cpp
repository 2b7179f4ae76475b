/*
 * Hands files and addresses to the desktop, starts programs, builds the search address from an
 * option template, and copies files whole into the picture folders. Opening and launching go
 * through the context's shell and launcher, and each failure is shown in a message box;
 * LaunchProgramOrUrl and WebSearch both fall back to ShellOpenFile. The copy functions read the
 * source whole within a limit and write each target through WriteFileAtomic, and their failures
 * carry the file and the reason from the file-failure texts.
 */
#include "services/file_functions.h"

#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/paths.h"
#include "platform/services.h"
#include "platform/text_file.h"
#include "services/context.h"
#include "services/file_failure.h"
#include "services/name_check.h"
#include "services/options_store.h"

namespace tav {

void ShellOpenFile(const std::string& name) {
  std::string full = name;
  // A name with neither ':' nor a separator, such as "readme.txt", becomes the program folder plus
  // "readme.txt"; with no program folder it becomes "/readme.txt".
  if (name.find(':') == std::string::npos && LastSeparator(name) == std::string::npos) {
    const std::string& folder = ProgramFolder();
    full = (folder.empty() ? std::string("/") : folder) + name;
  }
  // Addresses containing "://" and mailto: links go to the shell unchanged; only paths are turned
  // into native form.
  if (full.find("://") == std::string::npos && full.rfind("mailto:", 0) != 0)
    full = NativePath(full);
  // Without a shell in the context the open counts as failed and the message is shown.
  const bool ok = ctx().shell && ctx().shell->Open(full);
  if (!ok) MessageBox(GetLangText(185) + full + GetLangText(186), "Fehler", MB_OK | MB_ICONERROR);
}

namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  const std::string disk = DiskPath(path);
  return stat(disk.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(disk.c_str(), X_OK) == 0;
}

bool NamesExe(const std::string& target) {
  std::string upper = target;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper.find(".EXE") != std::string::npos;
}

// Message 260 with the error number put where its first %d or %s stands; the text itself is
// never used as a format.
std::string InsertNumber(const std::string& text, int number) {
  const std::string num = std::to_string(number);
  // Only d, s, i and u count as the placeholder: "Error %d" with 5 gives "Error 5". Without a
  // placeholder the number is appended after a space, so "Error" also gives "Error 5".
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '%' &&
        (text[i + 1] == 'd' || text[i + 1] == 's' || text[i + 1] == 'i' || text[i + 1] == 'u'))
      return text.substr(0, i) + num + text.substr(i + 2);
  }
  return text + " " + num;
}

}  // namespace

int LaunchProgramOrUrl(const std::string& target, const std::string& arguments) {
  if (target.empty()) return 0;
  // A name containing ".exe" in any case is started even when it is not an executable file; any
  // other target must be a regular file with execute permission.
  if (NamesExe(target) || IsExecutableFile(target)) {
    // The tool's own folder is its working folder; a bare name (found on the search path)
    // keeps the program's.
    const size_t sep = LastSeparator(target);
    // For "/opt/tool/run" the working folder is "/opt/tool"; a bare name gives an empty one.
    const std::string workDir = sep == std::string::npos ? std::string() : target.substr(0, sep);
    int error = 0;
    if (!ctx().launcher || !ctx().launcher->Start(target, arguments, workDir, error)) {
      std::string text = InsertNumber(GetLangText(260), error);
      if (error != 0) text += std::string("\n") + std::strerror(error);
      MessageBox(text, "Fehler", MB_OK | MB_ICONERROR);
      return 0;
    }
    return 1;
  }
  ShellOpenFile(target);
  return 1;
}

std::string EscapeSearchTerm(const std::string& term) {
  std::string out;
  for (char c : term) {
    switch (static_cast<unsigned char>(c)) {
      case 0xE4:
        out += "%C3%A4";
        break;  // ä
      case 0xF6:
        out += "%C3%B6";
        break;  // ö
      case 0xFC:
        out += "%C3%BC";
        break;  // ü
      case 0xC4:
        out += "%C3%84";
        break;  // Ä
      case 0xD6:
        out += "%C3%96";
        break;  // Ö
      case 0xDC:
        out += "%C3%9C";
        break;  // Ü
      case 0xDF:
        out += "%C3%9F";
        break;  // ß
      default:
        out += c;
    }
  }
  return out;
}

void WebSearch(const std::string& term) {
  std::string templ;
  if (ctx().options) ctx().options->GetParaString(66, &templ);
  if (templ.empty()) {
    MessageBox(GetLangText(366), "Fehler", MB_OK | MB_ICONERROR);
    return;
  }
  const std::string escaped = EscapeSearchTerm(term);
  std::string url;
  // Every '#' in the template is replaced by the escaped term, so a template may hold the term
  // more than once.
  for (char c : templ) {
    if (c == '#')
      url += escaped;
    else
      url += c;
  }
  ShellOpenFile(url);
}

bool PathExists(const std::string& path) {
  const std::string native = NativePath(path);
  const size_t sep = native.rfind('/');
  // The folder keeps its trailing '/', so folder + name below forms a full path; the last
  // component is the pattern.
  const std::string folder = sep == std::string::npos ? std::string() : native.substr(0, sep + 1);
  const std::string pattern = sep == std::string::npos ? native : native.substr(sep + 1);
  if (pattern.empty()) return false;
  auto ordinary = [&](const std::string& name) {
    return name[0] != '.' && FileExists(folder + name);
  };
  // Names are compared without case, as every other look-up of a file does.
  if (pattern.find_first_of("*?") == std::string::npos)
    return pattern[0] != '.' && FileExists(FindFileNoCase(native));
  for (const std::string& name : ListFolder(folder))
    if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0 && ordinary(name)) return true;
  return false;
}

void SplitPath(const std::string& path, std::string& folder, std::string& name) {
  folder.clear();
  name.clear();
  const size_t sep = LastSeparator(path);
  // For "a/b" (3 characters) both stay empty even though a separator is present.
  if (path.size() <= 4 || sep == std::string::npos) return;
  name = path.substr(sep + 1);
  folder = path.substr(0, sep + 1);
}

FileResult CopyFileBytes(const std::string& source, const std::string& destination,
                         ReadLimit limit) {
  // The destination is replaced whole, and only by a complete copy.
  const WholeFile read = ReadWholeFile(source, limit, FileKind::kBinary, Expect::kNothing);
  if (!read.Bytes()) return ReadFailureOf(source, read);
  return WriteFileAtomic(destination, *read.Bytes());
}

namespace {

// Two paths name one folder (also through links or a different spelling).
bool SameFolder(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  return stat(DiskPath(a).c_str(), &sa) == 0 && stat(DiskPath(b).c_str(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

bool TakeFileIntoFolder(const std::string& source, const std::string& folder, std::string& name,
                        std::string_view separators, ReadLimit limit) {
  const size_t sep = LastSeparator(source);
  const std::string own = sep == std::string::npos ? source : source.substr(sep + 1);
  const std::string from = sep == std::string::npos ? std::string() : source.substr(0, sep + 1);
  if (own.empty() || !NameAccepted(own, EntryNameUse(separators))) return false;
  // Each failure of the copy is said with the file and the reason; the name stays.
  const auto fail = [&folder, &own](const FileResult& why) {
    ShowPictureCopyFailure(folder + own, why);
    return false;
  };
  const WholeFile read = ReadWholeFile(source, limit, FileKind::kBinary, Expect::kNothing);
  if (!read.Bytes()) return fail(ReadFailureOf(source, read));
  const std::string& bytes = *read.Bytes();
  // A file already in the target folder, even when reached through a link or another spelling, is
  // used as it stands and no copy is made; the read above still has to succeed.
  if (!from.empty() && SameFolder(from, folder)) {
    name = own;
    return true;
  }
  // Room for "-999" and the temporary name of the whole-file write ("name.$$$<pid>").
  NameUse copy = EntryNameUse(separators);
  copy.folder = folder;
  // 8 bytes for "-999.$$$" plus 7 for the process number, so the longest name tried still fits the
  // folder.
  copy.suffixBytes = sizeof("-999.$$$") - 1 + 7;
  if (!NameAccepted(own, copy)) return false;
  // The folder lasts with its name before a table names a file in it.
  if (FileResult made = MakeDirsDurably(folder); !made) return fail(made);
  const std::string ext = FileExtension(own);
  const std::string stem = own.substr(0, own.size() - ext.size());
  // For "cake.jpg" the tries run "cake.jpg", "cake-2.jpg" up to "cake-999.jpg". A taken name
  // holding the same bytes is reused, one with other bytes or that cannot be read is skipped, and
  // the first free name is written.
  for (int n = 1; n < 1000; ++n) {
    const std::string candidate = n == 1 ? own : stem + "-" + std::to_string(n) + ext;
    if (FileExists(folder + candidate)) {
      const WholeFile there =
          ReadWholeFile(folder + candidate, limit, FileKind::kBinary, Expect::kNothing);
      if (!there.Bytes() || *there.Bytes() != bytes) continue;
    } else if (FileResult written = WriteFileAtomic(folder + candidate, bytes); !written) {
      return fail(written);
    }
    name = candidate;
    return true;
  }
  // All 999 names being taken by other contents is reported as an existing file under the plain
  // name.
  return fail(FileResult::Failure(folder + own, EEXIST));
}

void ShowPictureCopyFailure(const std::string& target, const FileResult& failure) {
  MessageBox(WithFileFailure(GetLangText(402) + "\n" + target, failure), GetLangText(15), MB_OK);
}

std::string FileExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  const size_t sep = LastSeparator(name);
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return std::string();
  return name.substr(dot);
}

bool CopyToUniquePicture(std::string& name, ReadLimit limit) {
  if (name.size() <= 4) return false;
  const std::string ext = FileExtension(name);
  std::string root;
  if (ctx().options) ctx().options->GetParaString(90, &root);
  const std::string folder = root + "Pics/";
  static std::mt19937 rng{std::random_device{}()};
  std::uniform_int_distribution<int> letter(0, 25);
  std::string fresh;
  // 26^8 names: a few tries always find a free one; the bound only guards a broken folder.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    std::string candidate;
    for (int i = 0; i < 8; ++i) candidate += static_cast<char>('a' + letter(rng));
    candidate += ext;
    if (!EntryExists(folder + candidate)) {
      fresh = candidate;
      break;
    }
  }
  if (fresh.empty()) return false;
  // The source is also looked up in the picture folder; after a failed copy, `name` keeps its old
  // value.
  if (!CopyFileBytes(folder + name, folder + fresh, limit)) return false;
  name = fresh;
  return true;
}

}  // namespace tav
