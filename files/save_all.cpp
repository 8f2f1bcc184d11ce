// The files of one command, prepared together and committed together.
#include <vector>

#include "files/safe_save.h"

namespace ducton {

// Three passes: every regular file written and synced to a temporary; then the direct targets,
// which cannot be taken back, only once nothing can fail before them; then the renames. A rename
// failing after another has been done is the one way some files can be replaced and not others,
// and it needs the folder to change under the command.
std::vector<SaveFailure> SaveAll(const std::vector<SaveFile>& files, FileKinds kinds) {
  std::vector<SaveStream> streams(files.size());
  std::vector<SaveFailure> failures;
  std::vector<bool> direct(files.size());
  const auto check = [&](std::size_t i, const SaveResult& result) {
    if (!result.ok()) failures.push_back({i, result});
    return result.ok();
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!check(i, streams[i].Open(files[i].path, kinds))) continue;
    direct[i] = streams[i].IsDirect();
    if (direct[i]) continue;
    if (check(i, streams[i].Write(files[i].bytes))) check(i, streams[i].Sync());
  }
  for (int pass = 0; pass < 2 && failures.empty(); ++pass) {
    for (std::size_t i = 0; i < files.size(); ++i) {
      if (direct[i] != (pass == 0)) continue;
      if (direct[i] && !check(i, streams[i].Write(files[i].bytes))) continue;
      check(i, streams[i].Commit());
    }
  }
  return failures;  // the streams not committed remove their temporaries
}

}  // namespace ducton
