#include "tools/batch_outputs.h"

#include "files/safe_save.h"

namespace ducton {

std::string OutputName(const std::string& path) {
  return path == "-" ? "to standard output" : "'" + path + "'";
}

std::string CannotWrite(const std::string& what, const std::string& path,
                        const std::string& reason) {
  return "cannot write " + what + " " + OutputName(path) + ": " + reason;
}

std::string WriteOutputs(const std::vector<BatchOutput>& outputs) {
  std::vector<SaveFile> files;
  for (const BatchOutput& o : outputs) files.push_back({o.path, o.bytes});
  const std::vector<SaveFailure> failures = SaveAll(files, FileKinds::Any);
  std::string message;
  for (const SaveFailure& f : failures) {
    const BatchOutput& o = outputs[f.index];
    if (!message.empty()) message += "; ";
    message += CannotWrite(o.what, o.path, f.result.error);
  }
  if (!failures.empty() && failures.size() < outputs.size()) {
    message += "; no other file was replaced";
  }
  return message;
}

}  // namespace ducton
