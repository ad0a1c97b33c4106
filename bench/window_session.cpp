#include "window_session.h"

#include "measure.h"
#include "packing_window.h"
#include "paint_watch.h"
#include "window_finder.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <stdexcept>

namespace exe_packer::bench {

window_session::window_session() : root_(std::make_unique<qt::packing_window>()) {
    root_->show();
    if (!QTest::qWaitForWindowExposed(root_.get())) {
        throw std::runtime_error("the main window was never exposed");
    }
    start_ = root_->findChild<QPushButton*>(QStringLiteral("start_button"));
    if (start_ == nullptr) {
        throw std::runtime_error("the main window has no start button");
    }
}

window_session::~window_session() = default;

void window_session::set_fields(const QString& py_file, const QString& icon_file,
                                const QString& output_dir) {
    const std::pair<const char*, const QString*> fields[] = {{"py_file_entry", &py_file},
                                                             {"icon_file_entry", &icon_file},
                                                             {"output_dir_entry", &output_dir}};
    for (const auto& [name, text] : fields) {
        auto* entry = root_->findChild<QLineEdit*>(QString::fromLatin1(name));
        if (entry == nullptr) {
            // Entries earlier in the list have already been changed when this throws.
            throw std::runtime_error(std::string("the main window has no ") + name);
        }
        entry->setText(*text);
    }
}

std::int64_t window_session::press(const std::function<void(QWidget& box)>& on_box) {
    std::int64_t painted = -1;
    first_paint_watch watch(
        [](const QWidget& window) { return window.objectName() == QLatin1String("message_box"); },
        [&](QWidget& box, std::int64_t painted_ns) {
            painted = painted_ns;
            if (on_box) {
                on_box(box);
            }
            qt::testing::dismiss_box(box);
        });
    const std::int64_t pressed = now_ns();
    QTest::mouseClick(start_, Qt::LeftButton);
    // The run goes on in the event loop after the press; its box comes from there.
    constexpr int longest_run_ms = 30 * 60 * 1000;
    if (!QTest::qWaitFor([&painted] { return painted >= 0; }, longest_run_ms)) {
        throw std::runtime_error("the run ended without a painted box");
    }
    return painted - pressed;
}

} // namespace exe_packer::bench
