// Drives matinv.exe through pipes made by CreatePipe, as a Windows program
// that waits for each prompt before it answers: the first prompt must
// arrive before anything is written, and each later one before its answer.
// Usage: windows_pipe_driver PATH_OF_MATINV_EXE. Exits 0 when every dialogue
// ran to its end with the status and the text expected, 1 otherwise.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr DWORD kPromptTimeoutMs = 20000;

struct Step {
  const char* prompt;
  std::string reply;
};

struct Dialogue {
  const char* name;
  std::vector<Step> steps;
  DWORD status;
  std::string shown;  // text the program must have written, or empty
};

// The path as Windows takes it: wine runs this program with a Unix path.
std::string windows_path(std::string path) {
  if (!path.empty() && path[0] == '/') {
    path = "Z:" + path;
  }
  for (char& c : path) {
    c = c == '/' ? '\\' : c;
  }
  return path;
}

// Reads from `from` into `output` until it holds `text` after `start`, or
// the time runs out. Returns where the text ends, or npos.
std::size_t await(HANDLE from, std::string& output, std::size_t start, const std::string& text) {
  const ULONGLONG deadline = GetTickCount64() + kPromptTimeoutMs;
  for (;;) {
    const std::size_t found = output.find(text, start);
    if (found != std::string::npos) {
      return found + text.size();
    }
    DWORD available = 0;
    if (PeekNamedPipe(from, nullptr, 0, nullptr, &available, nullptr) == 0) {
      return std::string::npos;  // the program closed its output
    }
    if (available == 0) {
      if (GetTickCount64() > deadline) {
        return std::string::npos;
      }
      Sleep(5);
      continue;
    }
    char buffer[4096];
    DWORD got = 0;
    if (ReadFile(from, buffer, sizeof buffer, &got, nullptr) == 0) {
      return std::string::npos;
    }
    output.append(buffer, got);
  }
}

// Reads what is left in `from` once the program has ended.
void read_rest(HANDLE from, std::string& output) {
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(from, buffer, sizeof buffer, &got, nullptr) != 0 && got > 0) {
    output.append(buffer, got);
  }
}

int fail(const Dialogue& dialogue, const std::string& what, const std::string& output) {
  std::fprintf(stderr, "windows_pipe_driver: %s: %s; the program wrote:\n%s\n", dialogue.name,
               what.c_str(), output.c_str());
  return 1;
}

// Runs one dialogue with the program at `path`; returns 0 when it went as
// expected.
int converse(const std::string& path, const Dialogue& dialogue) {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE child_in = nullptr;
  HANDLE to_child = nullptr;
  HANDLE from_child = nullptr;
  HANDLE child_out = nullptr;
  if (CreatePipe(&child_in, &to_child, &inherited, 0) == 0 ||
      CreatePipe(&from_child, &child_out, &inherited, 0) == 0) {
    return fail(dialogue, "CreatePipe failed", "");
  }
  SetHandleInformation(to_child, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(from_child, HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = child_in;
  startup.hStdOutput = child_out;
  startup.hStdError = child_out;
  PROCESS_INFORMATION process{};
  std::string command = windows_path(path);
  command.insert(0, 1, '"').push_back('"');
  if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                     &process) == 0) {
    return fail(dialogue, "CreateProcess failed", "");
  }
  CloseHandle(child_in);
  CloseHandle(child_out);

  std::string output;
  std::size_t read_up_to = 0;
  for (const Step& step : dialogue.steps) {
    read_up_to = await(from_child, output, read_up_to, step.prompt);
    if (read_up_to == std::string::npos) {
      TerminateProcess(process.hProcess, 1);
      return fail(dialogue, std::string("no \"") + step.prompt + "\" before its answer", output);
    }
    DWORD written = 0;
    WriteFile(to_child, step.reply.data(), static_cast<DWORD>(step.reply.size()), &written,
              nullptr);
  }
  CloseHandle(to_child);
  if (WaitForSingleObject(process.hProcess, kPromptTimeoutMs) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 1);
    return fail(dialogue, "the program did not end after the closing line", output);
  }
  read_rest(from_child, output);
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  if (status != dialogue.status) {
    return fail(dialogue, "the program ended with status " + std::to_string(status), output);
  }
  if (output.find(dialogue.shown) == std::string::npos) {
    return fail(dialogue, "no \"" + dialogue.shown + "\"", output);
  }
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: windows_pipe_driver PATH_OF_MATINV_EXE\n");
    return 1;
  }
  const char* dimension = "Enter the dimension of matrix : ";
  const char* closing = "###### end of inverse matrix ######";
  const std::vector<Dialogue> dialogues = {
      {"one reply a line",
       {{dimension, "2\n"},
        {"A[1,1] = ", "4\n"},
        {"A[1,2] = ", "7\n"},
        {"A[2,1] = ", "2\n"},
        {"A[2,2] = ", "6\n"},
        {closing, "\n"}},
       0,
       ""},
      // Nothing after nan is looked at before the next prompt.
      {"nan, then nothing",
       {{dimension, "2\n"}, {"A[1,1] = ", "nan"}, {"A[1,2] = ", " 7\n2 6\n"}, {closing, "\n"}},
       0,
       ""},
      // A pipe is read in binary mode: 0x1A is a byte like any other, not
      // the end of the input, and CR a white space.
      {"Ctrl-Z within a reply",
       {{dimension, "1\r\n"}, {"A[1,1] = ", std::string("5\x1a\r\n")}, {closing, "\r\n"}},
       3,
       "matinv: A[1,1]: \"5\\x1a\" is not a number (\\x1a is Ctrl-Z, 0x1A, which ends a file "
       "typed at a Windows console: press Enter before it, or delete it); took 5"},
  };
  int failures = 0;
  for (const Dialogue& dialogue : dialogues) {
    failures += converse(argv[1], dialogue);
  }
  if (failures == 0) {
    std::printf("windows_pipe_driver: every prompt arrived before its answer\n");
  }
  return failures == 0 ? 0 : 1;
}
