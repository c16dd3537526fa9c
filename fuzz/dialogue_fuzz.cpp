// Runs whole dialogues on arbitrary input and checks what every run must
// hold: it ends, its output opens with the first prompt and closes with the
// closing line, no element beyond A[20,20] is asked for, and its status is
// one of the defined ones. The first two bytes choose how the rest arrives
// (the size of each read, and how much arrives at each wait); the same bytes
// read in one piece must give the same output and status.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dialogue.h"

namespace {

void require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "dialogue_fuzz: %s\n", what);
    std::abort();
  }
}

// Hands out `text` at most `chunk` bytes a read; `step` more bytes arrive
// each time a read waits, and nothing beyond what has arrived is available.
class ArrivingSource final : public ByteSource {
 public:
  ArrivingSource(std::string_view text, std::size_t chunk, std::size_t step)
      : text_(text), chunk_(chunk), step_(step), arrived_(std::min(step, text.size())) {}

  SourceRead read(unsigned char* into, std::size_t size, bool wait) override {
    if (offset_ == arrived_ && wait) {
      arrived_ += std::min(step_, text_.size() - arrived_);
    }
    if (offset_ == arrived_) {
      return {arrived_ == text_.size() ? SourceStatus::kEnd : SourceStatus::kNothingYet};
    }
    const std::size_t count = std::min({size, chunk_, arrived_ - offset_});
    std::copy_n(text_.data() + offset_, count, into);
    offset_ += count;
    return {SourceStatus::kBytes, count};
  }

  void give_back(std::size_t count) override { offset_ -= count; }

 private:
  std::string_view text_;
  std::size_t chunk_;
  std::size_t step_;
  std::size_t arrived_;
  std::size_t offset_ = 0;
};

struct Run {
  std::string out;
  std::string err;
  ExitStatus status;
};

Run run(ByteSource& in) {
  char* out_text = nullptr;
  char* err_text = nullptr;
  std::size_t out_size = 0;
  std::size_t err_size = 0;
  std::FILE* out = open_memstream(&out_text, &out_size);
  std::FILE* err = open_memstream(&err_text, &err_size);
  require(out != nullptr && err != nullptr, "cannot open streams");
  const ExitStatus status = run_dialogue(in, out, err);
  std::fclose(out);
  std::fclose(err);
  Run result{std::string(out_text, out_size), std::string(err_text, err_size), status};
  std::free(out_text);
  std::free(err_text);
  return result;
}

// Whether a line of `diagnostics` describes a reply that was not cleanly a
// number, or numbers left after the matrix; a line about a value beyond
// single precision names an element too, but describes no such problem.
bool tells_of_an_input_problem(std::string_view diagnostics) {
  while (!diagnostics.empty()) {
    const std::size_t end = std::min(diagnostics.find('\n'), diagnostics.size());
    const std::string_view line = diagnostics.substr(0, end);
    // "matinv: A[i,j]: ..." names a reply; "matinv: A[i,j] = ..." opens a
    // line about A's pivots with its cause.
    const std::size_t bracket = line.find(']');
    const bool names_a_reply = line.starts_with("matinv: A[") &&
                               bracket != std::string_view::npos &&
                               line.substr(bracket + 1).starts_with(":");
    if ((names_a_reply || line.starts_with("matinv: the dimension")) &&
        line.find(" is beyond single precision (") == std::string_view::npos) {
      return true;
    }
    // Numbers after A's last element: the dimension may be wrong.
    if (line.starts_with("matinv: ") && line.ends_with(", may be wrong")) {
      return true;
    }
    diagnostics.remove_prefix(std::min(end + 1, diagnostics.size()));
  }
  return false;
}

void check(const Run& run) {
  const std::string_view output = run.out;
  const std::string_view diagnostics = run.err;
  require(run.status == ExitStatus::kCompleted || run.status == ExitStatus::kSingular ||
              run.status == ExitStatus::kInputProblem,
          "undefined exit status");
  require(output.starts_with("Enter the dimension of matrix : "), "first prompt missing");
  require(output.ends_with("###### end of inverse matrix ######"), "closing line missing");
  require(output.find("A[21,") == std::string_view::npos &&
              output.find(",21]") == std::string_view::npos,
          "element beyond A[20,20] asked for");
  // Each way of saying that no inverse was computed, or that A has none.
  const bool said_no_inverse =
      diagnostics.find(" has no inverse") != std::string_view::npos ||
      diagnostics.find("single precision cannot compute it") != std::string_view::npos ||
      diagnostics.find("single precision cannot invert A") != std::string_view::npos;
  require(run.status != ExitStatus::kSingular || said_no_inverse, "status 1 without its message");
  require(run.status != ExitStatus::kCompleted || !said_no_inverse,
          "no-inverse message with status 0");
  require((run.status == ExitStatus::kInputProblem) == tells_of_an_input_problem(diagnostics),
          "status and input-problem message disagree");
  require(diagnostics.empty() || diagnostics.ends_with('\n'), "diagnostic without line feed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) {
    return 0;
  }
  const std::size_t chunk = 1 + data[0] % 32;
  const std::size_t step = 1 + data[1];
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

  ArrivingSource arriving(text, chunk, step);
  const Run cut = run(arriving);
  check(cut);
  ArrivingSource whole(text, SIZE_MAX, SIZE_MAX);
  const Run at_once = run(whole);
  require(cut.out == at_once.out, "the output depends on how the input arrives");
  require(cut.status == at_once.status, "the status depends on how the input arrives");
  return 0;
}
