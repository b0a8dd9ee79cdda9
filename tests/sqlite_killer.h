/*
 * Forks a child whose SQLite work goes through a wrapping VFS and ends it with SIGKILL at a chosen
 * file operation, so the parent can inspect the files left behind. install must run before the
 * database is opened, since only files opened through the wrapper are counted; armed, count and
 * kill_at then decide when step fires. These are plain process globals, so after the fork the
 * child's counting does not change the parent's copy. What the child learned comes back only
 * through a pipe.
 */
#pragma once
// A killed process, for tests of what a crash leaves on disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lb {

// Passes every file operation to the real VFS, counting writes, truncates and
// syncs once armed, and kills the process just before the chosen one.
namespace killer {
inline sqlite3_vfs* real_vfs = nullptr;
inline sqlite3_vfs vfs;
inline sqlite3_io_methods methods;
inline bool armed = false;
inline long count = 0;
// Counted from 1: with 3, two operations reach the real VFS and the third does not. At 0 no
// operation matches, so the work runs through and count gives its total.
inline long kill_at = 0;

struct File {
  // Must stay first: SQLite hands over a pointer to this base, which real() casts back to File.
  sqlite3_file base;
  sqlite3_file* real;
};
inline sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
inline void step() {
  if (armed && ++count == kill_at) raise(SIGKILL);
}

// Call once per process: afterwards the default VFS is this one, and a second call would make it
// forward to itself.
inline void install() {
  real_vfs = sqlite3_vfs_find(nullptr);
  methods = {};
  // Version 3 tells SQLite that the shared-memory and fetch methods below are present.
  methods.iVersion = 3;
  methods.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
  methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    return real(f)->pMethods->xRead(real(f), b, n, o);
  };
  methods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    step();
    return real(f)->pMethods->xWrite(real(f), b, n, o);
  };
  methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) {
    step();
    return real(f)->pMethods->xTruncate(real(f), n);
  };
  methods.xSync = [](sqlite3_file* f, int flags) {
    step();
    return real(f)->pMethods->xSync(real(f), flags);
  };
  methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) {
    return real(f)->pMethods->xFileSize(real(f), n);
  };
  methods.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
  methods.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
  methods.xCheckReservedLock = [](sqlite3_file* f, int* r) {
    return real(f)->pMethods->xCheckReservedLock(real(f), r);
  };
  methods.xFileControl = [](sqlite3_file* f, int op, void* a) {
    return real(f)->pMethods->xFileControl(real(f), op, a);
  };
  methods.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
  methods.xDeviceCharacteristics = [](sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
  };
  methods.xShmMap = [](sqlite3_file* f, int pg, int sz, int ext, void volatile** p) {
    return real(f)->pMethods->xShmMap(real(f), pg, sz, ext, p);
  };
  methods.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
    return real(f)->pMethods->xShmLock(real(f), o, n, fl);
  };
  methods.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
  methods.xShmUnmap = [](sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); };
  methods.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
    return real(f)->pMethods->xFetch(real(f), o, n, p);
  };
  methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
    return real(f)->pMethods->xUnfetch(real(f), o, p);
  };

  // Copied first, so that entries not replaced below keep the real VFS's functions.
  vfs = *real_vfs;
  vfs.zName = "lb_killer";
  // SQLite allocates this many bytes per file: File in front, the real VFS's own file object right
  // behind it.
  vfs.szOsFile = static_cast<int>(sizeof(File)) + real_vfs->szOsFile;
  vfs.xOpen = [](sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    int rc = real_vfs->xOpen(real_vfs, name, file->real, flags, out);
    // SQLite calls xClose only when pMethods is set, so a failed open that left it null must leave
    // it null here too.
    file->base.pMethods = file->real->pMethods ? &methods : nullptr;
    return rc;
  };
  // Deletes count as steps too, so a kill can land just before a journal is removed.
  vfs.xDelete = [](sqlite3_vfs*, const char* n, int sync) {
    step();
    return real_vfs->xDelete(real_vfs, n, sync);
  };
  vfs.xAccess = [](sqlite3_vfs*, const char* n, int fl, int* r) {
    return real_vfs->xAccess(real_vfs, n, fl, r);
  };
  vfs.xFullPathname = [](sqlite3_vfs*, const char* n, int sz, char* out) {
    return real_vfs->xFullPathname(real_vfs, n, sz, out);
  };
  sqlite3_vfs_register(&vfs, 1);
}

// Runs child(report_fd) in a forked process, which must end by SIGKILL, and returns what
// it wrote to report_fd (the file operations of a commit that finished), or -1.
template <class F>
long run_in_killed_child(F&& child) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    child(fds[1]);
    _exit(6);  // the child is expected to die by SIGKILL before this
  }
  // Without closing this copy of the write end, the read below would never see end of file when
  // the child dies without reporting.
  close(fds[1]);
  long reported = -1;
  const bool finished = read(fds[0], &reported, sizeof reported) == sizeof reported;
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "child left with " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  return finished ? reported : -1;
}

}  // namespace killer

}  // namespace lb
