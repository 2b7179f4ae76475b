#pragma once
// A lost machine, simulated: while a PowerLossDisk lives it keeps a journal of every file change
// the program makes below one or more folders (the data root and the settings folder, say), their
// subfolders included (platform/file_change.h), and a model of those trees: what each file holds
// now and what of it a sync has made durable, which names each folder holds now and which its
// last sync made durable (a folder's own name is durable once the folder above it is synced).
// From it come the trees a power loss could leave at every step, all followed folders together:
// - the durable state alone: everything written since the file's (or the folder's) last
//   successful sync is thrown away;
// - one file's unsynced writes kept: all of them (the system wrote its pages back on its own),
//   each one alone (a subset, written back out of order), and all with the last one torn (the
//   whole sectors of its first half: a disk writes a sector whole or not at all);
// - one folder's unsynced name changes (files made, renamed, removed) kept: all of them (the
//   system wrote the folder back), each one alone, each first few of them in order, and all
//   but one of them (a rename is one change, whatever it replaces).
// The first is the model of the issue; the others catch writes that need a barrier between them
// and have none.
//
// A tree is a map of paths relative to its folder: a file's bytes, or "" for a folder, whose
// path ends with '/'.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/file_change.h"

namespace tav::test {

class PowerLossDisk {
 public:
  using Files = std::map<std::string, std::string>;  // relative path -> bytes ("x/": a folder)

  // What a loss could leave of the followed folders.
  struct LossState {
    Files files;                // the first folder's tree
    std::vector<Files> others;  // the trees of the others, in their order
    int step = 0;               // the number of changes made before the loss
    std::string kind;           // how it came about (for messages)
  };

  // Takes the trees as they are as durable and starts the journal. Without `tornWrites` no
  // state holds a torn write (for the books, whose index cut inside its last entry is damage by
  // design: said, with the rebuild offered). The folders lie apart (none inside another).
  explicit PowerLossDisk(const std::string& folder, bool tornWrites = true);
  PowerLossDisk(const std::vector<std::string>& folders, bool tornWrites);
  ~PowerLossDisk();
  PowerLossDisk(const PowerLossDisk&) = delete;
  PowerLossDisk& operator=(const PowerLossDisk&) = delete;

  // Every distinct state a loss could leave so far, in the order they arose; the durable state
  // the journal began with comes first.
  const std::vector<LossState>& LossStates() const { return states_; }
  // What a loss now would leave (the durable state alone).
  Files AfterLossNow() const;
  // Every state a loss now could leave (also those seen before).
  std::vector<LossState> FinalStates() const;
  // A folder's tree as the journal saw it change: equal to the tree on disk when every change
  // was told (`tree`: the folder's place in the list given).
  Files Now(size_t tree = 0) const;
  // Changes and successful syncs seen.
  int Steps() const { return steps_; }
  int Syncs() const { return syncs_; }
  // Changes the model could not follow (a file renamed in from outside the tree); empty when
  // the journal is whole.
  const std::vector<std::string>& Unfollowed() const { return unfollowed_; }

  // The ordinary files and folders of a tree, read now.
  static Files Read(const std::string& folder);
  // Makes the tree hold exactly these files and folders (its other files and folders go).
  static void Put(const std::string& folder, const Files& files);

 public:
  struct Write {
    long long offset;  // -1: a cut to `size`
    std::string bytes;
    long long size = 0;
  };

 private:
  // One change of a folder's names: each name to the inode it now names, or -1 when gone.
  using NameChange = std::vector<std::pair<std::string, int>>;
  struct Inode {
    bool folder = false;
    std::string now, durable;          // a file's bytes
    std::vector<Write> pending;        // a file's changes since its last sync, in order
    std::map<std::string, int> names;  // a folder's entries now
    std::map<std::string, int> durableNames;
    std::vector<NameChange> nameChanges;  // a folder's changes since its last sync, in order
  };
  // How a state is built: the durable trees with one inode taken further.
  struct Variant {
    int inode = -1;
    enum Kind {
      kNone,
      kAllWrites,
      kOneWrite,
      kTornLast,
      kFolderNames,  // every name change
      kOneName,      // name change `write` alone
      kFirstNames,   // the first `write` name changes
      kAllNamesBut,  // every name change but change `write`
    } kind = kNone;
    size_t write = 0;
  };
  struct Root {
    std::string folder;  // as the system names it, without the final '/'
    int inode = 0;
    unsigned long long device = 0;
  };
  using Trees = std::vector<Files>;
  void On(const FileEvent& e);
  // The followed folder a disk path lies in (or is), -1 for none.
  int RootOf(std::string_view path) const;
  // The inode a path names now, and its folder and name; -1 when outside the trees or unknown.
  int Find(std::string_view path) const;
  bool Split(std::string_view path, int& parent, std::string& name) const;
  int NewInode(bool folder);
  void ChangeName(int folder, const std::string& name, int inode);
  void SyncAll(std::string_view path);
  std::map<std::string, int> NamesOf(int folder, const Variant& v) const;
  void Build(int inode, const std::string& prefix, const Variant& v, Files& out) const;
  Trees Build(const Variant& v) const;
  LossState State(const Variant& v, const std::string& kind) const;
  std::vector<LossState> Candidates(const std::string& kind) const;
  void Record(const std::string& kind);

  std::vector<Root> roots_;
  bool tornWrites_ = true;
  std::vector<Inode> inodes_;  // the roots' folders first
  std::vector<LossState> states_;
  std::set<Trees> seen_;
  std::vector<std::string> unfollowed_;
  std::string lastWrite_;  // the file the last change wrote to, while writes follow each other
  int steps_ = 0, syncs_ = 0;
};

}  // namespace tav::test
