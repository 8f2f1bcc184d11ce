/*
 * Checks that files are read whole or not at all. LoadFileBytes and ReadFileBytes take a bound in
 * bytes and must leave the caller's buffer as it was when they refuse, so the tests put a marker
 * text there first. The sources range from plain files to directories, devices, FIFOs and links,
 * and the tests delete the files they make in the test folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "files/file_read.h"
#include "files/job_file.h"
#include "files/speaker_database.h"
#include "files/wdr_import.h"

namespace ducton {
namespace {

std::string TempPath(const std::string& name) { return ::testing::TempDir() + "/" + name; }

void WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  // Inside a helper this ends only the helper; the calling test goes on.
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

TEST(FileRead, AFileUpToTheBoundIsReadWholeAndALargerOneIsRefused) {
  const std::string path = TempPath("ducton_bound.bin");
  struct Case {
    std::size_t size, bound;
    bool read;
  };
  // The bound itself is still allowed and one byte more is not: 10 of 10 passes, 11 of 10 fails. A
  // size of 0 is a success with an empty result, not a failure.
  for (const Case& c :
       {Case{0, 0, true}, Case{10, 10, true}, Case{11, 10, false}, Case{65536, 65536, true},
        Case{65537, 65536, false}, Case{200000, 65536, false}, Case{200000, 200000, true}}) {
    const std::string bytes(c.size, 'b');
    WriteFile(path, bytes);
    std::string back = "kept";
    EXPECT_EQ(LoadFileBytes(path, c.bound, back), c.read) << c.size << " bytes, bound " << c.bound;
    EXPECT_EQ(back, c.read ? bytes : std::string("kept"));
  }
  std::remove(path.c_str());
}

TEST(FileRead, EndlessSourcesEndAtTheBound) {
  std::string back = "kept";
  // This device never reports an end, so the call returns only if the reader limits what it takes
  // in.
  EXPECT_FALSE(LoadFileBytes("/dev/zero", kJobFileMaxBytes, back));
  EXPECT_EQ(back, "kept");

  const std::string fifo = TempPath("ducton_fifo");
  // mkfifo fails if the name exists, so a leftover of a broken-off run goes first.
  std::remove(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::signal(SIGPIPE, SIG_IGN);  // the writer learns of the reader's end from write's error
  // Opening a FIFO waits for the other end, so the writer needs a thread of its own beside the
  // reader.
  std::thread writer([&] {
    std::FILE* f = std::fopen(fifo.c_str(), "wb");
    if (!f) return;
    const std::string chunk(4096, 'f');
    while (std::fwrite(chunk.data(), 1, chunk.size(), f) == chunk.size()) {
    }
    std::fclose(f);
  });
  EXPECT_FALSE(LoadFileBytes(fifo, kWdrFileMaxBytes, back));
  // Returns only once the reader has closed its end, which makes the writer's fwrite fall short. A
  // reader that kept it open would hang the test here.
  writer.join();
  EXPECT_EQ(back, "kept");
  std::remove(fifo.c_str());
}

TEST(FileRead, EachFormatAllowsItsLargestFileWithRoomToSpare) {
  EXPECT_GE(kJobFileMaxBytes, 16 * WriteJobText(StartupDesign(), {}).size());
  EXPECT_GE(kSpeakerDatabaseMaxFileBytes, kSpeakerDatabaseBytes);
  EXPECT_LE(kSpeakerDatabaseMaxFileBytes, 4 * kSpeakerDatabaseBytes);
  EXPECT_GE(kWdrFileMaxBytes, 16u * 1024u);
}

TEST(WdrImportFile, ALargerFileIsRefusedLikeOneThatCannotBeRead) {
  const std::string path = TempPath("ducton_large.wdr");
  // The padding alone is as long as the bound, so the text before it puts the file over. Its Fs=33
  // must not reach the record.
  WriteFile(path, "[Driver]\nFs=33\n" + std::string(kWdrFileMaxBytes, ';'));
  SpeakerRecord r;
  r.values[2] = 7.0;
  struct Case {
    std::string source, reason;
  };
  for (const Case& c :
       {Case{path, "file too large"}, Case{"/dev/zero", "zero is not a regular file"}}) {
    const WdrImportResult result = ImportWdrFile(c.source, r);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "Cannot read the file " + c.source + ": " + c.reason);
    EXPECT_EQ(r.values[2], 7.0);
  }
  std::remove(path.c_str());
}

TEST(FileRead, ARefusalSaysWhyAndKeepsTheOldBytes) {
  const std::string big = TempPath("ducton_reason.bin");
  WriteFile(big, std::string(100, 'x'));
  struct Case {
    std::string path;
    ReadOutcome outcome;
    std::string error;
  };
  const Case cases[] = {
      {TempPath("ducton_missing.bin"), ReadOutcome::CannotOpen, "No such file or directory"},
      {::testing::TempDir(), ReadOutcome::CannotOpen, "Is a directory"},
      {big, ReadOutcome::CannotOpen, "file too large"},
  };
  for (const Case& c : cases) {
    std::string bytes = "old";
    const ReadResult r = ReadFileBytes(c.path, 10, bytes);
    EXPECT_EQ(r.outcome, c.outcome) << c.path;
    EXPECT_EQ(r.error, c.error) << c.path;
    EXPECT_EQ(bytes, "old") << c.path;
  }
  std::remove(big.c_str());
}

// The windows' read: a FIFO without a writer is refused at once instead of waiting for one,
// and so is a device; a link to a regular file is read.
TEST(FileRead, RegularOnlyRefusesWhatIsNotARegularFileWithoutWaiting) {
  const std::string fifo = TempPath("ducton_reader.dcn"), file = TempPath("ducton_plain.dcn");
  const std::string link = TempPath("ducton_link.dcn");
  std::remove(fifo.c_str());
  std::remove(link.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  WriteFile(file, "DCN");
  ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
  struct Case {
    std::string path, error;
  };
  // The message names only the last part of the path. Without the check on the kind of file,
  // /dev/null would read as an empty file.
  for (const Case& c : {Case{fifo, "ducton_reader.dcn is not a regular file"},
                        Case{"/dev/null", "null is not a regular file"}, Case{link, ""}}) {
    std::string bytes = "old";
    const ReadResult r = ReadFileBytes(c.path, 10, bytes, FileKinds::RegularOnly);
    EXPECT_EQ(r.error, c.error) << c.path;
    EXPECT_EQ(bytes, c.error.empty() ? "DCN" : "old") << c.path;
  }
  for (const std::string& path : {fifo, file, link}) std::remove(path.c_str());
}

}  // namespace
}  // namespace ducton
