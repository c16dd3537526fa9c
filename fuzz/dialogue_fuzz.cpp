// Runs whole dialogues on arbitrary input and checks what every run must
// hold: it ends, its output opens with the first prompt and closes with the
// closing line, no element beyond A[20,20] is asked for, and its status is
// one of the defined ones.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "dialogue.h"

namespace {

void require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "dialogue_fuzz: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // fmemopen refuses an empty buffer; /dev/null is empty input too.
  std::FILE* in = size == 0 ? std::fopen("/dev/null", "r")
                            : fmemopen(const_cast<std::uint8_t*>(data), size, "r");
  char* out_text = nullptr;
  char* err_text = nullptr;
  std::size_t out_size = 0;
  std::size_t err_size = 0;
  std::FILE* out = open_memstream(&out_text, &out_size);
  std::FILE* err = open_memstream(&err_text, &err_size);
  require(in != nullptr && out != nullptr && err != nullptr, "cannot open streams");

  const ExitStatus status = run_dialogue(in, out, err);
  std::fclose(in);
  std::fclose(out);
  std::fclose(err);

  const std::string_view output(out_text, out_size);
  const std::string_view diagnostics(err_text, err_size);
  require(status == ExitStatus::kCompleted || status == ExitStatus::kSingular ||
              status == ExitStatus::kInputProblem,
          "undefined exit status");
  require(output.starts_with("Enter the dimension of matrix : "), "first prompt missing");
  require(output.ends_with("###### end of inverse matrix ######"), "closing line missing");
  require(output.find("A[21,") == std::string_view::npos &&
              output.find(",21]") == std::string_view::npos,
          "element beyond A[20,20] asked for");
  const bool said_singular =
      diagnostics.find("matinv: matrix A is singular") != std::string_view::npos;
  require(status != ExitStatus::kSingular || said_singular, "singular status without its message");
  require(status != ExitStatus::kCompleted || !said_singular, "singular message with status 0");
  const bool told_input_problem =
      diagnostics.find("matinv: A[") != std::string_view::npos ||
      diagnostics.find("matinv: the dimension") != std::string_view::npos;
  require((status == ExitStatus::kInputProblem) == told_input_problem,
          "status and input-problem message disagree");
  require(diagnostics.empty() || diagnostics.ends_with('\n'), "diagnostic without line feed");
  std::free(out_text);
  std::free(err_text);
  return 0;
}
