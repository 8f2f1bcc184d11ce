/*
 * Words the batch tool's file errors, finds two options that would write one file, and hands a
 * command's outputs to the safe save in a single call.
 */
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

std::string SharedOutputFile(const std::vector<OutputFileName>& files) {
  std::vector<std::string> identities;
  for (const OutputFileName& f : files) identities.push_back(SavedFileIdentity(f.path));
  // Each pair is compared once with j before i, so the message names the options in list order; an
  // empty identity matches nothing.
  for (std::size_t i = 0; i < files.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (identities[i].empty() || identities[i] != identities[j]) continue;
      return "options " + files[j].option + " and " + files[i].option + " both name '" +
             files[i].path + "': each output needs a file of its own";
    }
  }
  return {};
}

std::string WriteOutputs(const std::vector<BatchOutput>& outputs) {
  std::vector<SaveFile> files;
  for (const BatchOutput& o : outputs) files.push_back({o.path, o.bytes});
  const std::vector<SaveFailure> failures = SaveAll(files, FileKinds::Any);
  std::string message;
  for (const SaveFailure& f : failures) {
    // The save list is built one for one from outputs, so a failure's index finds its output here.
    const BatchOutput& o = outputs[f.index];
    if (!message.empty()) message += "; ";
    message += CannotWrite(o.what, o.path, f.result.error);
  }
  // One failure among three adds this note; when all three fail there is no other file to speak
  // of.
  if (!failures.empty() && failures.size() < outputs.size()) {
    message += "; no other file was replaced";
  }
  return message;
}

}  // namespace ducton
