// Each row of the contract table once more, with the real stand-in tool behind the core: the
// stand-in is started with the core's argument vector and the row's settings (as a front end
// would set them), both of its pipes are drained, and its end becomes the run result. So the
// settings helper is proven to make the stand-in do what each row says.
#include "contract_cases.h"
#include "contract_run.h"
#include "packaging/start_packing.h"
#include "packaging/text_decoding.h"
#include "posix_test_environment.h"
#include "scripted_host.h"
#include "unique_fd.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ; // NOLINT: POSIX declares it for the program to declare

namespace exe_packer {
namespace {

using contract::tool_case;

// Must be called straight after the failing call, before anything else can overwrite errno.
[[noreturn]] void fail_with_errno(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

using exe_packer::testing::unique_fd;

struct pipe_ends {
    unique_fd read;
    unique_fd write;
};

pipe_ends make_pipe() {
    std::array<int, 2> ends{};
    // Close-on-exec keeps the original pipe ends out of the started program; only the copies made
    // by dup2 for its standard streams survive there.
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
        fail_with_errno("pipe2");
    }
    return {unique_fd(ends[0]), unique_fd(ends[1])};
}

// The inherited environment without any stand-in setting, then the row's.
std::vector<std::string>
environment_for(const std::vector<contract::environment_setting>& settings) {
    std::vector<std::string> entries;
    entries.reserve(settings.size() + 64);
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const std::string_view name = text.substr(0, text.find('='));
        // Settings inherited from the shell that runs the tests are left out, so a row sees its
        // own and no others, and no name appears twice.
        if (std::find(contract::stand_in_variables.begin(), contract::stand_in_variables.end(),
                      name) == contract::stand_in_variables.end()) {
            entries.emplace_back(text);
        }
    }
    for (const auto& setting : settings) {
        entries.push_back(setting.assignment());
    }
    return entries;
}

// The pointers lead into texts, which must outlive them and stay unchanged meanwhile. The null at
// the end is how posix_spawn finds the end of the list.
std::vector<char*> pointers_to(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (auto& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Reads both pipes until both are closed; standard output is dropped as a front end drops it.
std::string drain(unique_fd& standard_error, unique_fd& standard_output) {
    std::string report;
    std::array<char, std::size_t{64} * 1024> buffer{};
    // Both pipes are served in one loop because a child that fills the pipe nobody reads would
    // block, and reading the other to its end would then never finish.
    while (standard_error.get() >= 0 || standard_output.get() >= 0) {
        // poll skips a negative descriptor and reports no events for it, so a closed pipe can keep
        // its place and the indexes stay fixed.
        std::array<pollfd, 2> watched{
            {{standard_error.get(), POLLIN, 0}, {standard_output.get(), POLLIN, 0}}};
        if (::poll(watched.data(), watched.size(), -1) < 0 && errno != EINTR) {
            fail_with_errno("poll");
        }
        for (std::size_t index = 0; index < watched.size(); ++index) {
            // Any event leads to a read, not just POLLIN: a hang-up may come alone, and the read
            // that returns 0 is what closes the pipe.
            if (watched[index].fd < 0 || watched[index].revents == 0) {
                continue;
            }
            unique_fd& pipe = index == 0 ? standard_error : standard_output;
            const ssize_t got = ::read(pipe.get(), buffer.data(), buffer.size());
            if (got > 0 && index == 0) {
                // Zero bytes mean that the writers are gone, and an error other than an
                // interruption ends the pipe too. An interrupted read is tried again in the next
                // round.
                report.append(buffer.data(), static_cast<std::size_t>(got));
            } else if (got == 0 || (got < 0 && errno != EINTR)) {
                pipe.reset();
            }
        }
    }
    return report;
}

// The stand-in started with cmd and the row's settings, as a front end would start the tool.
run_result run_stand_in(const tool_case& row, const contract::stand_in_files& files,
                        const std::vector<std::string>& cmd) {
    std::vector<std::string> arguments = cmd;
    std::vector<std::string> environment =
        environment_for(contract::stand_in_settings(row.tool, files));
    pipe_ends standard_error = make_pipe();
    pipe_ends standard_output = make_pipe();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, standard_output.write.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, standard_error.write.get(), STDERR_FILENO);
    pid_t child = 0;
    const std::string program = EXE_PACKER_STAND_IN_DIR "/pyinstaller";
    const int spawned =
        ::posix_spawn(&child, program.c_str(), &actions, nullptr, pointers_to(arguments).data(),
                      pointers_to(environment).data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw std::system_error(spawned, std::generic_category(), "posix_spawn");
    }
    standard_error.write.reset();
    standard_output.write.reset();

    std::string report = drain(standard_error.read, standard_output.read);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            fail_with_errno("waitpid");
        }
    }
    return {WIFEXITED(status), WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status),
            decode_tool_output(std::move(report), core_testing::decoder_for(row.where))};
}

class stand_in_row : public ::testing::TestWithParam<tool_case> {};

TEST_P(stand_in_row, ends_in_the_rows_box) {
    const tool_case& row = GetParam();
    const core_testing::scratch_directory scratch;
    const contract::stand_in_files files =
        contract::stand_in_files_in(scratch.path().string() + "/");
    for (const contract::file_to_write& input : contract::stand_in_inputs(row.tool, files)) {
        std::ofstream(input.path, std::ios::binary) << input.bytes;
    }

    core_testing::scripted_host host;
    host.fields = contract::tool_case_fields();
    host.run = [&](const std::vector<std::string>& cmd) { return run_stand_in(row, files, cmd); };
    core_testing::press_start_button(host);
    EXPECT_EQ(host.runs.size(), 1U);
    EXPECT_TRUE(host.opened.empty());
    ASSERT_EQ(host.boxes.size(), 1U);
    EXPECT_EQ(host.boxes[0].kind, row.expected.kind);
    EXPECT_EQ(host.boxes[0].title, row.expected.title);
    EXPECT_EQ(host.boxes[0].message, row.expected.message);
    EXPECT_EQ(host.boxes[0].buttons, row.expected.buttons);
}

INSTANTIATE_TEST_SUITE_P(contract, stand_in_row, ::testing::ValuesIn(contract::tool_cases()),
                         [](const auto& info) { return core_testing::test_name(info.param.name); });

} // namespace
} // namespace exe_packer
