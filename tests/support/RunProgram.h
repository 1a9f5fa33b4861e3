#pragma once
// Runs the game's binary as a child process and collects what it printed.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

struct ProgramResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

inline std::string ShellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline ProgramResult RunProgram(const std::string& binary, const std::vector<std::string>& args) {
    std::string command = ShellQuote(binary);
    for (const auto& a : args) command += " " + ShellQuote(a);
    command += " 2>&1";
    ProgramResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Runs `binary` through env(1), with the settings in `env` (e.g. {"-u", "DISPLAY"}) before it,
// silent, and with the leak list for programs that open a window (SDL keeps libdbus's buffers).
inline ProgramResult RunWindowedProgram(const std::string& binary, const std::vector<std::string>& args,
                                        std::vector<std::string> env = {}) {
    env.push_back(std::string("LSAN_OPTIONS=suppressions=") + VELMORA_SOURCE_DIR + "/tests/lsan.supp");
    env.push_back("VELMORA_AUDIO=silent");
    env.push_back(binary);
    env.insert(env.end(), args.begin(), args.end());
    return RunProgram("/usr/bin/env", env);
}

// Starts `binary` as a child process that runs on while the test goes on, its stdout and
// stderr into `outputFile`. The process id, or -1. The caller ends and reaps it (kill, waitpid).
inline pid_t StartProgram(const std::string& binary, const std::vector<std::string>& args,
                          const std::string& outputFile) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0) ::_exit(127);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
}
