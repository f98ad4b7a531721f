#include "app/batch_run.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "macro/macro_batch.h"
#include "macro/macro_manager.h"
#include "numlib/bridge.h"

namespace {

// The identity of a file: a writer that replaces it makes a new inode or
// a new modification time.
struct FileStamp {
  bool exists = false;
  ino_t inode = 0;
  struct timespec modified {};
};

FileStamp stamp(const std::string& path) {
  struct stat st {};
  FileStamp s;
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    s.exists = true;
    s.inode = st.st_ino;
    s.modified = st.st_mtim;
  }
  return s;
}

bool rewritten(const FileStamp& before, const FileStamp& after) {
  if (!after.exists) return false;
  if (!before.exists) return true;
  return after.inode != before.inode || after.modified.tv_sec != before.modified.tv_sec ||
         after.modified.tv_nsec != before.modified.tv_nsec;
}

// The manager skips names of 3 characters or fewer ("-" omits an output).
bool names_a_file(const std::string& name) { return name.size() > 3; }

}  // namespace

int run_batch_call(CTovMacroManager& manager, const CTovBatchCall& call, const bool& picture_failed) {
  // A bad picture specification fails the run before anything is written.
  bool bad_picture = false;
  for (const std::string& picture : call.pictures) {
    if (!names_a_file(picture)) continue;
    const CTovPictureSpec spec = ParsePictureSpec(picture);
    if (spec.Ok()) continue;
    msg_error(spec.Error.c_str());
    bad_picture = true;
  }
  if (bad_picture) return kBatchBadPicture;
  CTovMacroBatchCall batch;
  batch.Arguments = call.params;
  batch.OutputFiles = call.outputs;
  batch.Pictures = call.pictures;
  std::vector<FileStamp> before;
  for (const std::string& out : call.outputs) before.push_back(stamp(out));

  int status = manager.RunBatch(call.function, batch);
  if (status < 0) return status;
  for (size_t i = 0; i < call.outputs.size(); ++i) {
    if (!names_a_file(call.outputs[i]) || rewritten(before[i], stamp(call.outputs[i]))) continue;
    msg_error(("Can't write the output file " + call.outputs[i]).c_str());
    status = kBatchOutputMissing;
  }
  if (status == kBatchOk && picture_failed) status = kBatchPictureMissing;
  return status;
}
