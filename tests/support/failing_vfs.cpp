/*
 * Registers a second SQLite VFS that wraps the default one. xOpen has the default layer open its
 * own file object behind the shim and then installs kMethods; from then on SQLite's calls on that
 * file arrive in the functions here and are passed to the inner file. Writes and truncations look
 * at gFail first, a process-wide switch that acts on files already open too. FailingVfs::name()
 * has to run before anything is opened through the layer, since it fills in gReal and gVfs.
 */
#include "support/failing_vfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace test_support {
namespace {

std::atomic<bool> gFail{false};
sqlite3_vfs gVfs;
sqlite3_vfs* gReal = nullptr;

// Our file is followed in memory by the default layer's own.
struct ShimFile {
  // Has to stay the first member: SQLite passes a sqlite3_file*, and shim() casts that same
  // address to ShimFile*.
  sqlite3_file base;
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
ShimFile* shim(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f); }
const sqlite3_io_methods* real(sqlite3_file* f) { return shim(f)->real()->pMethods; }

int xClose(sqlite3_file* f) { return real(f)->xClose(shim(f)->real()); }
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return real(f)->xRead(shim(f)->real(), b, n, o); }
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  if (gFail) return SQLITE_FULL;
  return real(f)->xWrite(shim(f)->real(), b, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
  if (gFail) return SQLITE_FULL;
  return real(f)->xTruncate(shim(f)->real(), size);
}
int xSync(sqlite3_file* f, int flags) { return real(f)->xSync(shim(f)->real(), flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->xFileSize(shim(f)->real(), size); }
int xLock(sqlite3_file* f, int l) { return real(f)->xLock(shim(f)->real(), l); }
int xUnlock(sqlite3_file* f, int l) { return real(f)->xUnlock(shim(f)->real(), l); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->xCheckReservedLock(shim(f)->real(), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->xFileControl(shim(f)->real(), op, arg); }
int xSectorSize(sqlite3_file* f) { return real(f)->xSectorSize(shim(f)->real()); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->xDeviceCharacteristics(shim(f)->real()); }
int xShmMap(sqlite3_file* f, int i, int sz, int extend, void volatile** p) {
  return real(f)->xShmMap(shim(f)->real(), i, sz, extend, p);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) { return real(f)->xShmLock(shim(f)->real(), offset, n, flags); }
void xShmBarrier(sqlite3_file* f) { real(f)->xShmBarrier(shim(f)->real()); }
int xShmUnmap(sqlite3_file* f, int del) { return real(f)->xShmUnmap(shim(f)->real(), del); }
int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return real(f)->xFetch(shim(f)->real(), o, n, p); }
int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->xUnfetch(shim(f)->real(), o, p); }

const sqlite3_io_methods kMethods = {3,          xClose,      xRead,         xWrite,        xTruncate,
                                     xSync,      xFileSize,   xLock,         xUnlock,       xCheckReservedLock,
                                     xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock,
                                     xShmBarrier, xShmUnmap,  xFetch,        xUnfetch};

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  ShimFile* s = shim(f);
  // SQLite calls xClose on a file whose pMethods is set, even after a failed open, so it stays
  // null until the inner open has succeeded.
  s->base.pMethods = nullptr;
  int rc = gReal->xOpen(gReal, name, s->real(), flags, outFlags);
  if (rc == SQLITE_OK && s->real()->pMethods) s->base.pMethods = &kMethods;
  return rc;
}

}  // namespace

const char* FailingVfs::name() {
  static const bool registered = [] {
    gReal = sqlite3_vfs_find(nullptr);
    // Copying the whole struct keeps the default layer's other entries, such as delete and path
    // handling.
    gVfs = *gReal;
    gVfs.zName = "failing";
    // SQLite allocates this many bytes per file, so real() has room behind the shim: a shim of 8
    // and an inner file of 120 give 128.
    gVfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + gReal->szOsFile;
    gVfs.xOpen = xOpen;
    gVfs.pNext = nullptr;
    // The 0 keeps the default layer the default; only connections that ask for this name use the
    // shim.
    return sqlite3_vfs_register(&gVfs, 0) == SQLITE_OK;
  }();
  return registered ? "failing" : "";
}

void FailingVfs::failWrites(bool on) { gFail = on; }

}  // namespace test_support
