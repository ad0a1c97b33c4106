// Where files dropped onto the window go: beside the fields by their kind, onto a field into
// that field, the first of several deciding.
#include "packaging/drop_routing.h"

#include <gtest/gtest.h>
#include <optional>
#include <string_view>
#include <vector>

namespace exe_packer {
namespace {

constexpr std::size_t script = 0;
constexpr std::size_t icon = 1;
constexpr std::size_t output = 2;

struct beside_case {
    std::string_view path;
    bool is_directory;
    std::optional<std::size_t> row;
};

const std::vector<beside_case> beside_cases{
    {"/home/用户/app.py", false, script},
    {"C:\\Users\\用户\\tool.pyw", false, script},
    {"/srv/MAIN.PY", false, script},
    {"/srv/Main.Pyw", false, script},
    {"/art/a.ico", false, icon},
    {"/art/a.png", false, icon},
    {"/art/a.jpg", false, icon},
    {"/art/a.jpeg", false, icon},
    {"/art/a.bmp", false, icon},
    {"/art/a.gif", false, icon},
    {"D:\\ART\\LOGO.ICO", false, icon},
    {"/art/photo.JpEg", false, icon},
    {"/home/用户/导出", true, output},
    {"C:\\dist\\", true, output},
    // A directory is a directory whatever its name says.
    {"/src/lib.py", true, output},
    {"/src/icons.png", true, output},
    // Anything else is refused.
    {"/src/readme.txt", false, std::nullopt},
    {"/src/app.py.bak", false, std::nullopt},
    {"/src/app.pyc", false, std::nullopt},
    {"/src/app.pyx", false, std::nullopt},
    {"/src/app_py", false, std::nullopt},
    {"/src/py", false, std::nullopt},
    {"/art/a.svg", false, std::nullopt},
    {"/art/a.tiff", false, std::nullopt},
    {"/art/icojpg", false, std::nullopt},
    {"/bin/pyinstaller", false, std::nullopt},
    // A full-width dot is no dot.
    {"/src/app．py", false, std::nullopt},
};

TEST(drop_beside_the_fields, goes_to_the_field_whose_picker_offers_the_item) {
    for (const auto& [path, is_directory, row] : beside_cases) {
        SCOPED_TRACE(path);
        const std::vector<dropped_item> items{{path, is_directory}};
        EXPECT_EQ(row_for_item(items.front()), row);
        EXPECT_EQ(route_drop(items, std::nullopt), row);
    }
}

TEST(drop_onto_a_field, fills_that_field_with_the_item_whatever_it_is) {
    for (std::size_t row : {script, icon, output}) {
        for (const auto& [path, is_directory, ignored] : beside_cases) {
            SCOPED_TRACE(testing::Message() << row << " " << path);
            const std::vector<dropped_item> items{{path, is_directory}};
            EXPECT_EQ(route_drop(items, row), row);
        }
    }
    // Nothing is trimmed: a name that ends in a space is no script beside the fields, but
    // the field it is dropped onto takes it.
    const std::vector<dropped_item> odd{{" -h.py ", false}};
    EXPECT_FALSE(route_drop(odd, std::nullopt).has_value());
    EXPECT_EQ(route_drop(odd, icon), icon);
    // A row past the last is no field: the drop goes where it would beside the fields.
    const std::vector<dropped_item> script_item{{"/a/app.py", false}};
    EXPECT_EQ(route_drop(script_item, std::size_t{3}), script);
    EXPECT_FALSE(route_drop(odd, std::size_t{3}).has_value());
}

TEST(drop_of_several_items, is_decided_by_the_first) {
    const std::vector<dropped_item> script_first{
        {"/a/app.py", false}, {"/a/logo.ico", false}, {"/a/out", true}};
    EXPECT_EQ(route_drop(script_first, std::nullopt), script);
    EXPECT_EQ(route_drop(script_first, output), output);

    const std::vector<dropped_item> folder_first{{"/a/out", true}, {"/a/app.py", false}};
    EXPECT_EQ(route_drop(folder_first, std::nullopt), output);

    // A refused first item is not made up for by an accepted second one.
    const std::vector<dropped_item> text_first{{"/a/notes.txt", false}, {"/a/app.py", false}};
    EXPECT_FALSE(route_drop(text_first, std::nullopt).has_value());
    EXPECT_EQ(route_drop(text_first, script), script);
}

TEST(drop_of_nothing, is_refused_everywhere) {
    const std::vector<dropped_item> none;
    EXPECT_FALSE(route_drop(none, std::nullopt).has_value());
    EXPECT_FALSE(route_drop(none, script).has_value());
    // An item without a local path (a front end could not name it) takes no field.
    const std::vector<dropped_item> unnamed{{"", false}, {"/a/app.py", false}};
    EXPECT_FALSE(route_drop(unnamed, std::nullopt).has_value());
    EXPECT_FALSE(route_drop(unnamed, output).has_value());
}

} // namespace
} // namespace exe_packer
