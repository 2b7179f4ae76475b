#include "support/power_loss_disk.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/paths.h"
#include "support/test_env.h"
#include "support/test_seams.h"

namespace tav::test {

namespace {

// The entries of a folder (as the system names it), without "." and "..", with whether each is
// a folder; links and other kinds are left out.
std::vector<std::pair<std::string, bool>> EntriesIn(const std::string& base) {
  std::vector<std::pair<std::string, bool>> entries;
  DIR* dir = opendir(base.c_str());
  if (!dir) return entries;
  while (dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    if (lstat((base + name).c_str(), &st) != 0) continue;
    if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) entries.emplace_back(name, S_ISDIR(st.st_mode));
  }
  closedir(dir);
  return entries;
}

std::string ReadBytes(const std::string& path) {
  std::string bytes;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  char chunk[1 << 16];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
  std::fclose(f);
  return bytes;
}

void ReadTree(const std::string& base, const std::string& prefix, PowerLossDisk::Files& files) {
  for (const auto& [name, folder] : EntriesIn(base)) {
    if (folder) {
      files[prefix + name + "/"];
      ReadTree(base + name + "/", prefix + name + "/", files);
    } else {
      files[prefix + name] = ReadBytes(base + name);
    }
  }
}

void RemoveTree(const std::string& base) {
  for (const auto& [name, folder] : EntriesIn(base)) {
    if (folder) {
      RemoveTree(base + name + "/");
      rmdir((base + name).c_str());
    } else {
      unlink((base + name).c_str());
    }
  }
}

}  // namespace

PowerLossDisk::PowerLossDisk(const std::string& folder, bool tornWrites)
    : PowerLossDisk(std::vector<std::string>{folder}, tornWrites) {}

PowerLossDisk::PowerLossDisk(const std::vector<std::string>& folders, bool tornWrites)
    : tornWrites_(tornWrites) {
  for (const std::string& folder : folders) {
    Root root;
    root.folder = DiskPath(folder);
    while (root.folder.size() > 1 && root.folder.back() == '/') root.folder.pop_back();
    struct stat st {};
    if (stat(root.folder.c_str(), &st) == 0)
      root.device = static_cast<unsigned long long>(st.st_dev);
    root.inode = NewInode(true);
    roots_.push_back(root);
  }
  for (const Root& root : roots_) {
    // (RootOf names the first followed folder a path lies in: one inside another would be
    // followed twice.)
    if (RootOf(root.folder) != &root - roots_.data())
      unfollowed_.push_back("inside another followed folder: " + root.folder);
    // The tree as it is, durable: each folder's inode made before its entries.
    std::vector<std::pair<int, std::string>> todo{{root.inode, root.folder + "/"}};
    while (!todo.empty()) {
      const auto [id, base] = todo.back();
      todo.pop_back();
      for (const auto& [name, isFolder] : EntriesIn(base)) {
        const int child = NewInode(isFolder);
        if (isFolder)
          todo.emplace_back(child, base + name + "/");
        else
          inodes_[static_cast<size_t>(child)].now = inodes_[static_cast<size_t>(child)].durable =
              ReadBytes(base + name);
        inodes_[static_cast<size_t>(id)].names[name] = child;
      }
      inodes_[static_cast<size_t>(id)].durableNames = inodes_[static_cast<size_t>(id)].names;
    }
  }
  Record("start");
  test::SetFileJournal([this](const FileEvent& e) { On(e); });
}

PowerLossDisk::~PowerLossDisk() {
  test::SetFileJournal({});
}

int PowerLossDisk::NewInode(bool folder) {
  inodes_.emplace_back();
  inodes_.back().folder = folder;
  return static_cast<int>(inodes_.size()) - 1;
}

int PowerLossDisk::RootOf(std::string_view path) const {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  for (size_t r = 0; r < roots_.size(); ++r) {
    const std::string& folder = roots_[r].folder;
    if (path == folder) return static_cast<int>(r);
    const std::string base = folder == "/" ? folder : folder + "/";
    if (path.substr(0, base.size()) == base) return static_cast<int>(r);
  }
  return -1;
}

int PowerLossDisk::Find(std::string_view path) const {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  const int r = RootOf(path);
  if (r < 0) return -1;
  const Root& root = roots_[static_cast<size_t>(r)];
  if (path == root.folder) return root.inode;
  path.remove_prefix(root.folder == "/" ? 1 : root.folder.size() + 1);
  int id = root.inode;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string name(path.substr(0, slash));
    path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
    const Inode& folder = inodes_[static_cast<size_t>(id)];
    const auto at = folder.names.find(name);
    if (!folder.folder || at == folder.names.end()) return -1;
    id = at->second;
  }
  return id;
}

bool PowerLossDisk::Split(std::string_view path, int& parent, std::string& name) const {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  parent = Find(FolderOf(path));
  const size_t slash = path.rfind('/');
  name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
  return parent >= 0 && inodes_[static_cast<size_t>(parent)].folder && !name.empty();
}

void PowerLossDisk::ChangeName(int folder, const std::string& name, int inode) {
  Inode& f = inodes_[static_cast<size_t>(folder)];
  if (inode < 0)
    f.names.erase(name);
  else
    f.names[name] = inode;
  f.nameChanges.push_back({{name, inode}});
}

void PowerLossDisk::SyncAll(std::string_view path) {
  // syncfs: everything of the file system that holds the path, in every followed folder on it.
  struct stat st {};
  const bool known = stat(std::string(path).c_str(), &st) == 0;
  std::vector<int> todo;
  for (const Root& root : roots_)
    if (!known || root.device == static_cast<unsigned long long>(st.st_dev))
      todo.push_back(root.inode);
  while (!todo.empty()) {
    Inode& inode = inodes_[static_cast<size_t>(todo.back())];
    todo.pop_back();
    inode.durable = inode.now;
    inode.pending.clear();
    inode.durableNames = inode.names;
    inode.nameChanges.clear();
    for (const auto& [name, child] : inode.names) todo.push_back(child);
  }
}

void PowerLossDisk::On(const FileEvent& e) {
  if (e.kind == FileEvent::kSyncAll) {
    ++steps_;
    ++syncs_;
    lastWrite_.clear();
    SyncAll(e.path);
    Record("file system synced");
    return;
  }
  if (e.kind == FileEvent::kSyncFolder) {
    const int id = Find(e.path);
    if (id < 0 || !inodes_[static_cast<size_t>(id)].folder) return;
    ++steps_;
    ++syncs_;
    lastWrite_.clear();
    Inode& folder = inodes_[static_cast<size_t>(id)];
    folder.durableNames = folder.names;
    folder.nameChanges.clear();
    Record("folder synced: " + std::string(e.path));
    return;
  }
  int parent = -1;
  std::string name;
  const bool inside = Split(e.path, parent, name);
  if (e.kind == FileEvent::kRename) {
    int toParent = -1;
    std::string toName;
    const bool toInside = Split(e.newPath, toParent, toName);
    if (!inside && !toInside) {
      // A change outside the trees, unless it lands in a part of one the journal does not know.
      if (Find(FolderOf(e.newPath)) < 0 && Find(e.newPath) < 0 && RootOf(e.newPath) >= 0)
        unfollowed_.push_back("renamed into an unknown folder: " + std::string(e.newPath));
      return;
    }
    ++steps_;
    lastWrite_.clear();
    if (!inside) {
      unfollowed_.push_back("renamed in from elsewhere: " + std::string(e.newPath));
      return;
    }
    const auto& names = inodes_[static_cast<size_t>(parent)].names;
    const auto at = names.find(name);
    if (at == names.end()) {
      unfollowed_.push_back("renamed, not known: " + std::string(e.path));
      return;
    }
    const int id = at->second;
    if (toInside && toParent == parent) {
      // Within one folder a rename is one change: the new name and the old one's end together.
      Inode& folder = inodes_[static_cast<size_t>(parent)];
      folder.names.erase(name);
      folder.names[toName] = id;
      folder.nameChanges.push_back({{name, -1}, {toName, id}});
    } else {
      ChangeName(parent, name, -1);
      if (toInside) ChangeName(toParent, toName, id);
    }
    Record("renamed " + std::string(e.path) + " to " + std::string(e.newPath));
    return;
  }
  if (!inside) {
    if (RootOf(e.path) >= 0 && e.kind != FileEvent::kSync)
      unfollowed_.push_back("changed in an unknown folder: " + std::string(e.path));
    return;
  }
  ++steps_;
  if (e.kind != FileEvent::kWrite) lastWrite_.clear();
  const auto& names = inodes_[static_cast<size_t>(parent)].names;
  const auto at = names.find(name);
  int id = at == names.end() ? -1 : at->second;
  const auto unknown = [&](const char* what) {
    unfollowed_.push_back(std::string(what) + ", not known: " + std::string(e.path));
  };
  switch (e.kind) {
    case FileEvent::kMakeFolder:
      // (NewInode may move the inodes, and with them `names`: it is looked up again.)
      if (id < 0) ChangeName(parent, name, NewInode(true));
      Record("made folder " + std::string(e.path));
      return;
    case FileEvent::kCreate:
      if (id >= 0) {
        Inode& file = inodes_[static_cast<size_t>(id)];
        file.now.clear();
        file.pending.push_back({-1, {}, 0});
      } else {
        ChangeName(parent, name, NewInode(false));
      }
      Record("made " + std::string(e.path));
      return;
    case FileEvent::kWrite: {
      if (id < 0 && e.offset >= 0) return unknown("written");
      if (id < 0) {
        id = NewInode(false);
        ChangeName(parent, name, id);
      }
      Inode& file = inodes_[static_cast<size_t>(id)];
      const long long pos = e.offset < 0 ? static_cast<long long>(file.now.size()) : e.offset;
      const size_t end = static_cast<size_t>(pos) + e.bytes.size();
      if (file.now.size() < end) file.now.resize(end, '\0');
      file.now.replace(static_cast<size_t>(pos), e.bytes.size(), e.bytes);
      file.pending.push_back({pos, std::string(e.bytes), 0});
      // Of a run of writes to one file (a record made live after the other), the first stands
      // for the rest: the next change of another kind records where the run ended.
      if (lastWrite_ != e.path) Record("wrote " + std::string(e.path));
      lastWrite_ = std::string(e.path);
      return;
    }
    case FileEvent::kTruncate: {
      if (id < 0) return unknown("cut");
      Inode& file = inodes_[static_cast<size_t>(id)];
      file.now.resize(static_cast<size_t>(e.offset), '\0');
      file.pending.push_back({-1, {}, e.offset});
      Record("cut " + std::string(e.path));
      return;
    }
    case FileEvent::kRemove:
      if (id >= 0) ChangeName(parent, name, -1);
      Record("removed " + std::string(e.path));
      return;
    case FileEvent::kSync: {
      if (id < 0) return unknown("synced");
      ++syncs_;
      Inode& file = inodes_[static_cast<size_t>(id)];
      file.durable = file.now;
      file.pending.clear();
      Record("synced " + std::string(e.path));
      return;
    }
    default:
      return;
  }
}

namespace {
// A disk writes whole sectors: a write torn by a lost machine keeps the sectors of its first
// half, and a write within one sector is never torn (0).
constexpr long long kSector = 512;
size_t TornLength(const PowerLossDisk::Write& w) {
  if (w.offset < 0) return 0;
  const long long end = (w.offset + static_cast<long long>(w.bytes.size()) / 2) / kSector * kSector;
  return end > w.offset ? static_cast<size_t>(end - w.offset) : 0;
}

void Apply(const std::string_view bytes, long long offset, long long size, std::string& file) {
  if (offset < 0) {
    file.resize(static_cast<size_t>(size), '\0');
    return;
  }
  const size_t end = static_cast<size_t>(offset) + bytes.size();
  if (file.size() < end) file.resize(end, '\0');
  file.replace(static_cast<size_t>(offset), bytes.size(), bytes);
}
}  // namespace

std::map<std::string, int> PowerLossDisk::NamesOf(int id, const Variant& v) const {
  const Inode& folder = inodes_[static_cast<size_t>(id)];
  if (v.inode != id) return folder.durableNames;
  if (v.kind == Variant::kFolderNames) return folder.names;
  std::map<std::string, int> names = folder.durableNames;
  const auto apply = [&names](const NameChange& change) {
    for (const auto& [name, inode] : change) {
      if (inode < 0)
        names.erase(name);
      else
        names[name] = inode;
    }
  };
  if (v.kind == Variant::kOneName) apply(folder.nameChanges[v.write]);
  if (v.kind == Variant::kFirstNames)
    for (size_t i = 0; i < v.write; ++i) apply(folder.nameChanges[i]);
  if (v.kind == Variant::kAllNamesBut)
    for (size_t i = 0; i < folder.nameChanges.size(); ++i)
      if (i != v.write) apply(folder.nameChanges[i]);
  return names;
}

void PowerLossDisk::Build(int id, const std::string& prefix, const Variant& v, Files& out) const {
  for (const auto& [name, child] : NamesOf(id, v)) {
    const Inode& inode = inodes_[static_cast<size_t>(child)];
    if (inode.folder) {
      out[prefix + name + "/"];
      Build(child, prefix + name + "/", v, out);
      continue;
    }
    std::string bytes = inode.durable;
    if (child == v.inode) {
      if (v.kind == Variant::kAllWrites) {
        bytes = inode.now;
      } else if (v.kind == Variant::kOneWrite) {
        const Write& w = inode.pending[v.write];
        Apply(w.bytes, w.offset, w.size, bytes);
      } else if (v.kind == Variant::kTornLast) {
        for (size_t i = 0; i < inode.pending.size(); ++i) {
          const Write& w = inode.pending[i];
          const bool last = i + 1 == inode.pending.size();
          Apply(last ? std::string_view(w.bytes).substr(0, TornLength(w)) : w.bytes, w.offset,
                w.size, bytes);
        }
      }
    }
    out[prefix + name] = std::move(bytes);
  }
}

PowerLossDisk::Trees PowerLossDisk::Build(const Variant& v) const {
  Trees trees(roots_.size());
  for (size_t r = 0; r < roots_.size(); ++r) Build(roots_[r].inode, std::string(), v, trees[r]);
  return trees;
}

PowerLossDisk::LossState PowerLossDisk::State(const Variant& v, const std::string& kind) const {
  Trees trees = Build(v);
  LossState state;
  state.files = std::move(trees.front());
  state.others.assign(std::make_move_iterator(trees.begin() + 1),
                      std::make_move_iterator(trees.end()));
  state.step = steps_;
  state.kind = kind;
  return state;
}

std::vector<PowerLossDisk::LossState> PowerLossDisk::Candidates(const std::string& kind) const {
  // Each inode's path now, for the messages.
  std::map<int, std::string> pathOf;
  std::vector<std::pair<int, std::string>> todo;
  for (size_t r = 0; r < roots_.size(); ++r) {
    const std::string tree = roots_.size() > 1 ? "[" + std::to_string(r) + "]" : std::string();
    pathOf[roots_[r].inode] = tree + ".";
    todo.emplace_back(roots_[r].inode, tree);
  }
  while (!todo.empty()) {
    const auto [id, prefix] = todo.back();
    todo.pop_back();
    for (const auto& [name, child] : inodes_[static_cast<size_t>(id)].names) {
      pathOf[child] = prefix + name;
      if (inodes_[static_cast<size_t>(child)].folder) todo.emplace_back(child, prefix + name + "/");
    }
  }
  const auto named = [&pathOf](int id) {
    const auto at = pathOf.find(id);
    return at == pathOf.end() ? std::string("a removed file") : at->second;
  };
  // Of a long run of changes only some are taken apart, so that a run stays fast: of a file's
  // writes the first and the last alone; of a folder's name changes the first two, the middle
  // one and the last two, each alone and with those before it.
  constexpr size_t kWholeRun = 8;
  const auto taken = [](size_t i, size_t n) {
    return n <= kWholeRun || i == 0 || i + 1 == n || i == 1 || i == n / 2 || i + 2 == n;
  };
  std::vector<LossState> out;
  out.push_back(State(Variant{}, "durable state after " + kind));
  for (size_t i = 0; i < inodes_.size(); ++i) {
    const Inode& inode = inodes_[i];
    const int id = static_cast<int>(i);
    if (inode.folder) {
      const size_t n = inode.nameChanges.size();
      if (n == 0) continue;
      // A folder written back by the system on its own: all its new names, or some of them.
      out.push_back(State({id, Variant::kFolderNames, 0},
                          named(id) + ": its names written back after " + kind));
      if (n == 1) continue;
      for (size_t c = 0; c < n; ++c) {
        if (!taken(c, n)) continue;
        out.push_back(State({id, Variant::kOneName, c}, named(id) + ": its name change " +
                                                            std::to_string(c) +
                                                            " alone written back after " + kind));
        if (c > 0)
          out.push_back(
              State({id, Variant::kFirstNames, c}, named(id) + ": its first " + std::to_string(c) +
                                                       " name changes written back after " + kind));
        // Written back out of order, one change left behind (of two: the other one alone).
        if (n > 2)
          out.push_back(State({id, Variant::kAllNamesBut, c},
                              named(id) + ": its name changes but change " + std::to_string(c) +
                                  " written back after " + kind));
      }
      continue;
    }
    if (inode.pending.empty()) continue;
    // Any file with writes not yet synced may have reached the disk on its own: whole, in part
    // (each write alone), or with its last write torn.
    out.push_back(
        State({id, Variant::kAllWrites, 0}, named(id) + ": its writes written back after " + kind));
    const size_t n = inode.pending.size();
    if (n > 1) {
      for (size_t w = 0; w < n; ++w) {
        if (n > kWholeRun && w != 0 && w != n - 1) continue;  // long runs: their ends
        out.push_back(State(
            {id, Variant::kOneWrite, w},
            named(id) + ": its write " + std::to_string(w) + " alone written back after " + kind));
      }
    }
    if (tornWrites_ && TornLength(inode.pending.back()) > 0)
      out.push_back(
          State({id, Variant::kTornLast, 0}, named(id) + ": its last write torn after " + kind));
  }
  return out;
}

void PowerLossDisk::Record(const std::string& kind) {
  for (LossState& s : Candidates(kind)) {
    Trees trees{s.files};
    trees.insert(trees.end(), s.others.begin(), s.others.end());
    if (seen_.insert(std::move(trees)).second) states_.push_back(std::move(s));
  }
}

std::vector<PowerLossDisk::LossState> PowerLossDisk::FinalStates() const {
  return Candidates("the end");
}

PowerLossDisk::Files PowerLossDisk::AfterLossNow() const {
  return Build(Variant{}).front();
}

PowerLossDisk::Files PowerLossDisk::Now(size_t tree) const {
  Files files;
  if (tree >= roots_.size()) return files;
  std::vector<std::pair<int, std::string>> todo{{roots_[tree].inode, std::string()}};
  while (!todo.empty()) {
    const auto [id, prefix] = todo.back();
    todo.pop_back();
    for (const auto& [name, child] : inodes_[static_cast<size_t>(id)].names) {
      const Inode& inode = inodes_[static_cast<size_t>(child)];
      if (inode.folder) {
        files[prefix + name + "/"];
        todo.emplace_back(child, prefix + name + "/");
      } else {
        files[prefix + name] = inode.now;
      }
    }
  }
  return files;
}

PowerLossDisk::Files PowerLossDisk::Read(const std::string& folder) {
  Files files;
  ReadTree(WithSeparator(DiskPath(folder)), std::string(), files);
  return files;
}

void PowerLossDisk::Put(const std::string& folder, const Files& files) {
  const std::string base = WithSeparator(DiskPath(folder));
  RemoveTree(base);
  for (const auto& [path, bytes] : files) {
    if (!path.empty() && path.back() == '/') {
      ASSERT_TRUE(MakeDirs(base + path));
    } else {
      WriteAll(base + path, bytes);
    }
  }
}

}  // namespace tav::test
