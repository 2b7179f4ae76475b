// Every file the program reads or writes goes through src/platform, which keeps the promises of
// README.md (reads that never take an error for an end, writes synced before they are reported).
// This scans the code outside src/platform for file calls of stdio, iostreams, std::filesystem,
// POSIX and Qt, and fails naming the file and line of each. A whole file is read through one
// function, ReadWholeFile (and ReadTextLines on it), which hands out its bytes only with a
// verdict: the readers in pieces (LineReader, ReadStream, RawFile) are allowed only where the
// list below names the place and why, and inside src/platform only the named functions read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Calls Qt makes itself and nothing the program could do better, each with its reason. A use
// of the same call elsewhere, or of another call in these files, still fails.
struct Exception {
  const char* file;  // relative to src/
  const char* call;
  const char* reason;
};
constexpr Exception kExceptions[] = {
    {"kitchen/ui/freezer_dialog.cpp", "QImage",
     "the freezer's drawings of the data folder, loaded by Qt; one that cannot be read shows "
     "nothing and nothing is written"},
    {"kitchen/ui/freezer_dialog.cpp", "QPixmap",
     "the icons of the food types, loaded by Qt; a missing one leaves the tree without icons"},
    {"kitchen/ui/menu_planner_window.cpp", "load",
     "the planner's button pictures of the data folder, loaded by Qt"},
    {"app/ui/about_dialog.cpp", "QImage", "the logo of the about box, loaded by Qt"},
    {"exchange/base64.cpp", "fwrite",
     "EncodeFileToStream writes to a stream its caller opened; the program itself appends to a "
     "string and writes through the layer"},
    {"exchange/ui/html_view_window.cpp", "setSource",
     "the HTML view shows the preview page the export wrote; its text browser reads the page and "
     "its pictures itself"},
};

// The readers that give a file in pieces rather than whole with its verdict: each use outside
// src/platform is named here with why the file is not read through ReadWholeFile.
struct PieceReader {
  const char* file;  // relative to src/
  const char* reader;
  const char* reason;
};
constexpr PieceReader kPieceReaders[] = {
    {"services/store_file.h", "LineReader",
     "the guard takes the verdict of the lexicon's reader (declared only)"},
    {"services/store_file.cpp", "LineReader", "the guard takes a LineReader's verdict"},
    {"kitchen/lexicon/lexicon_files.cpp", "LineReader",
     "Lexika.ldt: its index keeps the byte position of every entry, and the texts are read "
     "from there"},
    {"kitchen/lexicon/lexicon_files.cpp", "RawFile",
     "Lexika.ldt: an entry's status byte is marked in place"},
    {"nutrients/bls_files.h", "LineReader",
     "BlsLineFile: the food database's Names.bls and Data.bls, read from the offsets of "
     "Index.bls, at most kFoodFileLimit"},
    {"pictures/jpeg_stream.h", "ReadStream", "a JPEG decoded in pieces by libjpeg"},
    {"pictures/picture_size.cpp", "ReadStream", "a picture's header, never the whole file"},
    {"exchange/xml_parser.cpp", "ReadStream",
     "XML documents of any size (CookML imports) parsed in pieces; a read error ends the "
     "parse as a failure"},
    {"exchange/import_source.h", "ReadStream",
     "import files of any size read in pieces; a read error ends the scan with 1130"},
    {"exchange/import_source.cpp", "ReadStream", "as in import_source.h"},
    {"exchange/import_driver.cpp", "ReadStream",
     "the first bytes of an import file, to tell its format"},
    {"recipedb/recipe_store.h", "RawFile", "a book's record file and index, by position"},
    {"recipedb/recipe_store.cpp", "RawFile", "a book's record file and index, by position"},
    {"recipedb/recipe_store.h", "RecordWindow",
     "a book's record file, in windows of 256 KB, each record read as by position"},
    {"recipedb/recipe_store.cpp", "RecordWindow", "as in recipe_store.h"},
    {"recipedb/recipe_rewrite.h", "RawFile", "a book's record file, by position"},
    {"recipedb/book_recovery.cpp", "RawFile", "a book's record file, by position"},
    {"recipedb/book_appender.h", "RawFile", "a book's record file and index, by position"},
    {"recipedb/book_appender.cpp", "RawFile", "a book's record file and index, by position"},
    {"recipedb/import_marker.cpp", "RawFile", "a book's record file, by position"},
    {"recipedb/index_file.cpp", "RawFile",
     "a book's index and record file by position; a whole index only below IndexTooLarge"},
    {"recipedb/picture_use.cpp", "RawFile", "a book's record file, by position"},
    {"recipedb/book_compression.cpp", "RawFile",
     "a book's record file and index, by position; the index below IndexTooLarge"},
    {"recipedb/index_rebuild.cpp", "RawFile", "a book's record file, by position"},
    {"recipedb/cookbook_list.cpp", "RawFile", "a book's record file, by position"},
    {"recipes/record_scan.h", "RawFile", "a book's record file, block by block"},
    {"recipes/record_scan.cpp", "RawFile", "a book's record file, block by block"},
    {"recipes/duplicate_search.cpp", "RecordWindow",
     "the books' record files, front to back through windows and then by position"},
    {"exchange/export_run.cpp", "RawFile", "the exported books' record files, by position"},
    {"maintenance/data_takeover.cpp", "RawFile",
     "the record files of an older installation, their header rewritten in place"},
};
constexpr const char* kPieceReaderTypes[] = {"LineReader", "ReadStream", "RawFile", "RecordWindow"};

// Inside src/platform, the calls that read bytes from a file, and the files that may make them.
struct PlatformRead {
  const char* file;  // relative to src/platform/
  const char* call;
  const char* reason;
};
constexpr PlatformRead kPlatformReads[] = {
    {"whole_file.cpp", "read", "ReadWholeFile: the one read of a whole file"},
    {"text_file.cpp", "fread", "LineReader::Fill: a file read in pieces, with the same verdict"},
    {"text_file.cpp", "fgetc",
     "AppendTextLines: the last byte, to end a last line left without its line end"},
    {"file_ops.cpp", "read", "ReadStream::Read and the copy loop of CopyToTemporary"},
    {"file_ops.cpp", "pread", "the copy loop: whether the file grew since its size was taken"},
    {"raw_file.cpp", "pread", "RawFile::ReadAt: the book files by position"},
    {"process_mark.cpp", "read", "small files of /proc: a process's start time, the boot's id"},
    {"file_change.cpp", "read",
     "TellFileWrittenWhole: a copied file's bytes for the tests' journal, only while one runs"},
};
constexpr const char* kReadCalls[] = {"read", "fread", "pread", "preadv", "fgetc", "fgets", "getc"};

// Code with comments, string and character literals blanked out; lines stay where they are.
std::string CodeOnly(const std::string& text) {
  std::string out = text;
  size_t i = 0;
  const auto blank = [&](size_t from, size_t to) {
    for (size_t k = from; k < to && k < out.size(); ++k)
      if (out[k] != '\n') out[k] = ' ';
  };
  while (i < out.size()) {
    const char c = text[i];
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      const size_t end = text.find('\n', i);
      blank(i, end == std::string::npos ? text.size() : end);
      i = end == std::string::npos ? text.size() : end;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const size_t end = text.find("*/", i + 2);
      const size_t stop = end == std::string::npos ? text.size() : end + 2;
      blank(i, stop);
      i = stop;
    } else if (c == 'R' && i + 1 < text.size() && text[i + 1] == '"' &&
               (i == 0 ||
                !(std::isalnum(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == '_'))) {
      const size_t open = text.find('(', i + 2);
      const std::string close = ")" + text.substr(i + 2, open - i - 2) + "\"";
      const size_t end = text.find(close, open);
      const size_t stop = end == std::string::npos ? text.size() : end + close.size();
      blank(i, stop);
      i = stop;
    } else if (c == '"' || c == '\'') {
      size_t k = i + 1;
      while (k < text.size() && text[k] != c && text[k] != '\n') k += text[k] == '\\' ? 2 : 1;
      // An include's name stays readable: <...> is no literal, "..." names a header of ours.
      blank(i, std::min(k + 1, text.size()));
      i = k + 1;
    } else {
      ++i;
    }
  }
  return out;
}

bool IsWordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

size_t SkipSpaces(std::string_view code, size_t at) {
  while (at < code.size() && std::isspace(static_cast<unsigned char>(code[at]))) ++at;
  return at;
}

// The arguments of the call whose '(' is at `open`, split at commas outside brackets.
std::vector<std::string> ArgumentsAt(std::string_view code, size_t open) {
  std::vector<std::string> args(1);
  int depth = 0;
  for (size_t k = open; k < code.size(); ++k) {
    const char c = code[k];
    if (c == '(' || c == '[' || c == '{') {
      if (depth++ > 0) args.back() += c;
    } else if (c == ')' || c == ']' || c == '}') {
      if (--depth == 0) break;
      args.back() += c;
    } else if (c == ',' && depth == 1) {
      args.emplace_back();
    } else if (depth > 0) {
      args.back() += c;
    }
  }
  for (std::string& a : args) {
    const size_t b = a.find_first_not_of(" \t\n");
    a = b == std::string::npos ? std::string() : a.substr(b, a.find_last_not_of(" \t\n") - b + 1);
  }
  if (args.size() == 1 && args[0].empty()) args.clear();
  return args;
}

// Calls of the C library and the system that open, change or remove a file, by how many
// arguments make them that call (0: any count). Members (after '.' or '->') are not meant.
struct FreeCall {
  const char* name;
  int args;
};
constexpr FreeCall kFreeCalls[] = {
    {"fopen", 0},     {"freopen", 0},   {"fdopen", 0},  {"tmpfile", 0},
    {"open", -1},     {"openat", 0},    {"creat", 0},   {"rename", 2},
    {"renameat", 0},  {"renameat2", 0}, {"unlink", 1},  {"unlinkat", 0},
    {"remove", 1},    {"mkdir", 2},     {"mkdirat", 0}, {"rmdir", 1},
    {"opendir", 0},   {"fdopendir", 0}, {"scandir", 0}, {"truncate", 2},
    {"ftruncate", 2}, {"link", 2},      {"symlink", 2}, {"fsync", 1},
    {"fdatasync", 1}, {"fread", 4},     {"fwrite", 4},  {"pread", 4},
    {"pwrite", 4},    {"read", 3},      {"write", 3},   {"copy_file_range", 0},
    {"sendfile", 0},  {"mkstemp", 0},
};

// Types and namespaces whose every use is a file operation.
constexpr const char* kFileTypes[] = {
    "filesystem", "ifstream",  "ofstream",       "fstream",   "filebuf",
    "QFile",      "QSaveFile", "QTemporaryFile", "QLockFile", "QDirIterator",
};

// One hit: the call and its line.
struct Hit {
  std::string call;
  int line;
};

// The file calls in one source text.
std::vector<Hit> FileCallsIn(const std::string& text) {
  const std::string code = CodeOnly(text);
  std::vector<Hit> hits;
  const auto lineAt = [&](size_t at) {
    return 1 + static_cast<int>(std::count(code.begin(), code.begin() + at, '\n'));
  };
  size_t i = 0;
  while (i < code.size()) {
    if (!IsWordChar(code[i]) || (i > 0 && IsWordChar(code[i - 1]))) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < code.size() && IsWordChar(code[end])) ++end;
    const std::string word = code.substr(i, end - i);
    // What stands before: a member access is no free call.
    size_t before = i;
    while (before > 0 && std::isspace(static_cast<unsigned char>(code[before - 1]))) --before;
    const bool member = (before >= 1 && code[before - 1] == '.') ||
                        (before >= 2 && code[before - 2] == '-' && code[before - 1] == '>');
    // A qualifier other than std:: or the global one names another function.
    bool otherScope = false;
    if (before >= 2 && code[before - 1] == ':' && code[before - 2] == ':') {
      size_t q = before - 2;
      while (q > 0 && IsWordChar(code[q - 1])) --q;
      const std::string scope = code.substr(q, before - 2 - q);
      otherScope = !scope.empty() && scope != "std";
    }
    const size_t next = SkipSpaces(code, end);
    const bool call = next < code.size() && code[next] == '(';
    const auto add = [&] { hits.push_back({word, lineAt(i)}); };

    for (const char* type : kFileTypes)
      if (word == type) add();
    if (word == "QDir") {
      // Asking for the home folder is no file operation.
      const bool home = code.compare(next, 10, "::homePath") == 0;
      const bool include = code.rfind("#include", i) != std::string::npos &&
                           code.find('\n', code.rfind("#include", i)) > i;
      if (!home && !include) add();
    }
    const bool global = before >= 2 && code[before - 1] == ':' && !otherScope &&
                        (before < 3 || !IsWordChar(code[before - 3]));
    if (call && !member && !otherScope) {
      for (const FreeCall& f : kFreeCalls) {
        if (word != f.name) continue;
        // read and write are common names of our own: the system's are called as ::read.
        if ((word == "read" || word == "write") && !global) continue;
        const size_t n = ArgumentsAt(code, next).size();
        if (f.args == 0 || (f.args == -1 && n > 0) || (f.args > 0 && n == size_t(f.args))) add();
      }
    }
    // Qt reading or writing a picture file by its name.
    if (call && (word == "QImage" || word == "QPixmap" || word == "QIcon")) {
      const std::vector<std::string> args = ArgumentsAt(code, next);
      if (args.size() == 1 && args[0].starts_with("toQ(")) add();
    }
    if (!call && (word == "QImage" || word == "QPixmap")) {
      // A variable made from a file: QImage image(path);
      size_t name = next;
      while (name < code.size() && IsWordChar(code[name])) ++name;
      const size_t paren = SkipSpaces(code, name);
      if (name > next && paren < code.size() && code[paren] == '(') {
        const std::vector<std::string> args = ArgumentsAt(code, paren);
        // One name or toQ(...): a declaration has a type before its parameter's name.
        const bool oneName = args.size() == 1 && !args[0].empty() &&
                             std::isalpha(static_cast<unsigned char>(args[0][0])) &&
                             std::all_of(args[0].begin(), args[0].end(), IsWordChar);
        const bool path = args.size() == 1 && args[0].starts_with("toQ(");
        if ((oneName && args[0].find("ize") == std::string::npos) || path) add();
      }
    }
    if (call && member && (word == "load" || word == "save" || word == "setSource")) {
      const std::vector<std::string> args = ArgumentsAt(code, next);
      if (!args.empty() && (args[0].starts_with("toQ(") || args[0].starts_with("url") ||
                            args[0].starts_with("QUrl") || args[0].starts_with("QString")))
        add();
    }
    i = end;
  }
  return hits;
}

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The uses of a type in code (comments and literals blanked), as whole words.
std::vector<Hit> WordsIn(const std::string& text, const char* const* words, size_t count) {
  const std::string code = CodeOnly(text);
  std::vector<Hit> hits;
  for (size_t i = 0; i < code.size(); ++i) {
    if (!IsWordChar(code[i]) || (i > 0 && IsWordChar(code[i - 1]))) continue;
    size_t end = i;
    while (end < code.size() && IsWordChar(code[end])) ++end;
    for (size_t w = 0; w < count; ++w)
      if (code.compare(i, end - i, words[w]) == 0 && std::strlen(words[w]) == end - i)
        hits.push_back(
            {words[w], 1 + static_cast<int>(std::count(code.begin(), code.begin() + i, '\n'))});
    i = end;
  }
  return hits;
}

// The calls of the system's and the C library's reading functions (not members).
std::vector<Hit> ReadCallsIn(const std::string& text) {
  const std::string code = CodeOnly(text);
  std::vector<Hit> hits;
  for (const Hit& h : WordsIn(text, kReadCalls, std::size(kReadCalls))) {
    // The position of the word on its line: a call has '(' after it and no '.' or "->" before.
    size_t lineStart = 0;
    for (int l = 1; l < h.line; ++l) lineStart = code.find('\n', lineStart) + 1;
    const size_t lineEnd = code.find('\n', lineStart);
    const std::string line = code.substr(lineStart, lineEnd - lineStart);
    for (size_t at = line.find(h.call); at != std::string::npos; at = line.find(h.call, at + 1)) {
      const size_t after = at + h.call.size();
      if ((at > 0 && IsWordChar(line[at - 1])) || (after < line.size() && IsWordChar(line[after])))
        continue;
      const size_t open = SkipSpaces(line, after);
      if (open >= line.size() || line[open] != '(') continue;
      size_t before = at;
      while (before > 0 && line[before - 1] == ' ') --before;
      const bool member = (before >= 1 && line[before - 1] == '.') ||
                          (before >= 2 && line.compare(before - 2, 2, "->") == 0);
      if (!member) {
        hits.push_back(h);
        break;
      }
    }
  }
  return hits;
}

TEST(FileLayer, RecognisesTheFileCalls) {
  struct Case {
    const char* code;
    const char* call;  // "" when nothing is a file call
  };
  const Case cases[] = {
      {"std::FILE* f = std::fopen(DiskPath(p).c_str(), \"rb\");", "fopen"},
      {"FILE* f = fopen(name, \"wb\");", "fopen"},
      {"const int fd = ::open(disk.c_str(), O_RDWR);", "open"},
      {"auto pic = open();", ""},
      {"buffer.open(QIODevice::WriteOnly);", ""},
      {"std::remove(DiskPath(temp).c_str());", "remove"},
      {"v.erase(std::remove(v.begin(), v.end(), x), v.end());", ""},
      {"std::rename(a.c_str(), b.c_str());", "rename"},
      {"list.rename(a, b);", ""},
      {"::unlink(path.c_str());", "unlink"},
      {"if (::mkdir(p.c_str(), 0755) != 0) return;", "mkdir"},
      {"::rmdir(p.c_str());", "rmdir"},
      {"fsync(fileno(file_));", "fsync"},
      {"::pwrite(fd, \"X\", 1, 0);", "pwrite"},
      {"write(Replaced(line, at, kTitle));", ""},
      {"if (!read(z.entry.book, z.entry.number, recipe)) return;", ""},
      {"const ssize_t n = ::read(fd, buf, sizeof buf);", "read"},
      {"std::filesystem::create_directory(p, ec);", "filesystem"},
      {"#include <fstream>", "fstream"},
      {"std::ifstream in(path);", "ifstream"},
      {"QFile file(toQ(path));", "QFile"},
      {"return fromQ(QDir::homePath());", ""},
      {"QDir().mkpath(toQ(p));", "QDir"},
      {"QPixmap pm(16, 16);", ""},
      {"QPixmap DiaryPixmap(DiaryPicture which);", ""},
      {"QImage image(size, QImage::Format_RGB32);", ""},
      {"QImage img(path);", "QImage"},
      {"const QIcon icon = QIcon(QPixmap(toQ(FindFileNoCase(p))));", "QPixmap"},
      {"pixmap.load(toQ(name));", "load"},
      {"image.save(toQ(path), \"JPG\");", "save"},
      {"p.save();", ""},
      {"// std::fopen(name) in a comment", ""},
      {"Log(\"fopen(x) failed\");", ""},
      {"RemoveFile(path); RenameFile(a, b); MakeFolder(c);", ""},
      {"stream.Read(buffer, n); self->Write(x);", ""},
  };
  for (const Case& c : cases) {
    const std::vector<Hit> hits = FileCallsIn(c.code);
    if (*c.call == '\0') {
      EXPECT_TRUE(hits.empty()) << c.code << " -> " << (hits.empty() ? "" : hits[0].call);
    } else {
      ASSERT_EQ(hits.size(), 1u) << c.code;
      EXPECT_EQ(hits[0].call, c.call) << c.code;
    }
  }
  // The line is the one the call stands on.
  const std::vector<Hit> hits = FileCallsIn("int a;\n/* fopen(x)\n*/\n  fopen(y, \"r\");\n");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].line, 4);
}

TEST(FileLayer, NothingOutsideThePlatformBypassesIt) {
  const fs::path src = fs::path(TAVOLIN_SOURCE_DIR) / "src";
  std::set<std::pair<std::string, std::string>> used;
  std::string report;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    const std::string rel = fs::relative(entry.path(), src).generic_string();
    if (rel.starts_with("platform/")) continue;
    ++files;
    for (const Hit& hit : FileCallsIn(ReadWhole(entry.path()))) {
      bool excepted = false;
      for (const Exception& e : kExceptions)
        if (rel == e.file && hit.call == e.call) {
          excepted = true;
          used.insert({e.file, e.call});
        }
      if (!excepted)
        report += "\n  src/" + rel + ":" + std::to_string(hit.line) + ": " + hit.call +
                  " (use the platform file layer)";
    }
  }
  ASSERT_GT(files, 100) << "src/ not found below " << TAVOLIN_SOURCE_DIR;
  EXPECT_TRUE(report.empty()) << "file calls outside src/platform:" << report;
  // An exception whose call is gone is struck from the list, so it cannot cover a new one.
  for (const Exception& e : kExceptions)
    EXPECT_TRUE(used.count({e.file, e.call})) << "stale exception: " << e.file << " " << e.call;
}

TEST(FileLayer, RecognisesThePieceReadersAndTheReadCalls) {
  struct Case {
    const char* code;
    std::vector<std::string> readers;  // kPieceReaderTypes found
    std::vector<std::string> reads;    // kReadCalls found
  };
  const Case cases[] = {
      {"LineReader in(path, MegaBytes(1));", {"LineReader"}, {}},
      {"auto f = std::make_unique<ReadStream>(path);", {"ReadStream"}, {}},
      {"RawFile f; f.Open(p, RawFile::kRead);", {"RawFile", "RawFile"}, {}},
      {"const TextLines read = ReadTextLines(path, kLimit);", {}, {}},
      {"// LineReader in a comment, \"ReadStream\" in a text", {}, {}},
      {"MyLineReaderFake x;", {}, {}},
      {"const ssize_t got = ::read(fd, buf, n);", {}, {"read"}},
      {"n = std::fread(buf, 1, n, f);", {}, {"fread"}},
      {"const int c = fgetc(f);", {}, {"fgetc"}},
      {"stream.read(buf, n); reader->read(x);", {}, {}},
      {"bool read = true; int fread_count = 0;", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    std::vector<std::string> readers, reads;
    for (const Hit& h : WordsIn(c.code, kPieceReaderTypes, std::size(kPieceReaderTypes)))
      readers.push_back(h.call);
    for (const Hit& h : ReadCallsIn(c.code)) reads.push_back(h.call);
    EXPECT_EQ(readers, c.readers);
    EXPECT_EQ(reads, c.reads);
  }
}

// Outside the platform a file is read whole only through ReadWholeFile (or ReadTextLines on it);
// a reader in pieces stands only where kPieceReaders names the place. Inside the platform only
// the named functions read bytes.
TEST(FileLayer, AWholeFileIsReadOnlyThroughTheOneRead) {
  const fs::path src = fs::path(TAVOLIN_SOURCE_DIR) / "src";
  std::set<std::pair<std::string, std::string>> used;
  std::string report;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    const std::string rel = fs::relative(entry.path(), src).generic_string();
    const std::string text = ReadWhole(entry.path());
    if (rel.starts_with("platform/")) {
      const std::string own = rel.substr(std::strlen("platform/"));
      for (const Hit& hit : ReadCallsIn(text)) {
        bool named = false;
        for (const PlatformRead& r : kPlatformReads)
          if (own == r.file && hit.call == r.call) {
            named = true;
            used.insert({std::string("platform/") + r.file, r.call});
          }
        if (!named)
          report += "\n  src/" + rel + ":" + std::to_string(hit.line) + ": " + hit.call +
                    " (read a whole file with ReadWholeFile)";
      }
      continue;
    }
    for (const Hit& hit : WordsIn(text, kPieceReaderTypes, std::size(kPieceReaderTypes))) {
      bool named = false;
      for (const PieceReader& r : kPieceReaders)
        if (rel == r.file && hit.call == r.reader) {
          named = true;
          used.insert({r.file, r.reader});
        }
      if (!named)
        report += "\n  src/" + rel + ":" + std::to_string(hit.line) + ": " + hit.call +
                  " (read the file whole with ReadWholeFile or ReadTextLines and its verdict)";
    }
  }
  EXPECT_TRUE(report.empty()) << "files read past the one whole-file read:" << report;
  // A place whose reader is gone is struck from the lists, so it cannot cover a new one.
  for (const PieceReader& r : kPieceReaders)
    EXPECT_TRUE(used.count({r.file, r.reader})) << "stale entry: " << r.file << " " << r.reader;
  for (const PlatformRead& r : kPlatformReads)
    EXPECT_TRUE(used.count({std::string("platform/") + r.file, r.call}))
        << "stale entry: platform/" << r.file << " " << r.call;
}

}  // namespace
