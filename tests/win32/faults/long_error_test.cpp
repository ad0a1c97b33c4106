// A tool that writes 256 MiB to its standard error and fails: the failure box holds all of it,
// in order, and the window lives on. EXE_PACKER_REPORT_MIB asks for another size.
#include "fault_fixture.h"
#include "platform/text_conversion.h"

namespace exe_packer::win32::testing {
namespace {

constexpr int block_lines = 16 * 1024;

// How many MiB the tool writes: EXE_PACKER_REPORT_MIB, or 256.
int block_copies() {
    const auto asked = variable(L"EXE_PACKER_REPORT_MIB");
    return asked ? std::stoi(*asked) : 256;
}

// One MiB of numbered 64-byte lines (CR LF ends); the tool writes it block_copies times.
std::string report_block() {
    std::string block;
    block.reserve(std::size_t{block_lines} * 64);
    for (int line = 0; line < block_lines; ++line) {
        std::string text = "INFO: line " + std::to_string(line) + " of the report ";
        text.resize(62, '.');
        block += text + "\r\n";
    }
    return block;
}

class long_error : public fault_fixture {};

TEST_F(long_error, shows_all_of_a_huge_report) {
    const int copies = block_copies();
    ASSERT_GT(copies, 0);
    const std::string block = report_block();
    ASSERT_EQ(block.size(), 1024u * 1024u);
    tool_.write_to_standard_error(block, copies);
    const scoped_variable exit{L"STAND_IN_EXIT", L"1"};
    tool_.put_first_on_search_path();
    const field_texts typed{L"big.py", L"", L"dist"};
    fill_fields(typed);

    const auto boxes = press_start();

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, L"错误");
    EXPECT_TRUE(boxes[0].scrolling);
    // The scrolling box shows CR LF line ends, as the tool wrote them.
    const std::wstring headline = L"打包失败！\r\n";
    const std::wstring expected_block = to_utf16(block);
    const std::wstring& shown_text = boxes[0].text;
    ASSERT_EQ(shown_text.size(),
              headline.size() + expected_block.size() * static_cast<std::size_t>(copies));
    ASSERT_TRUE(shown_text.starts_with(headline));
    for (int copy = 0; copy < copies; ++copy) {
        const std::wstring_view got =
            std::wstring_view(shown_text)
                .substr(headline.size() + copy * expected_block.size(), expected_block.size());
        ASSERT_TRUE(got == expected_block) << "block " << copy << " differs";
    }
    EXPECT_TRUE(IsWindowEnabled(window().root));
    EXPECT_EQ(shown_fields(), typed);
}

} // namespace
} // namespace exe_packer::win32::testing
