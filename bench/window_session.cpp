#include "window_session.h"

#include "measure.h"
#include "packing_window.h"
#include "paint_watch.h"
#include "window_finder.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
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
            throw std::runtime_error(std::string("the main window has no ") + name);
        }
        entry->setText(*text);
    }
}

std::int64_t window_session::press(const std::function<void(QWidget& box)>& on_box) {
    std::int64_t painted = -1;
    QEventLoop until_box;
    first_paint_watch watch(
        [](const QWidget& window) { return window.objectName() == QLatin1String("message_box"); },
        [&](QWidget& box, std::int64_t painted_ns) {
            painted = painted_ns;
            if (on_box) {
                on_box(box);
            }
            qt::testing::dismiss_box(box);
            until_box.quit();
        });
    // A run that never shows its box: the benchmark reports it rather than waiting for ever.
    QTimer give_up;
    give_up.setSingleShot(true);
    QObject::connect(&give_up, &QTimer::timeout, &until_box, &QEventLoop::quit);
    const std::int64_t pressed = now_ns();
    QTest::mouseClick(start_, Qt::LeftButton);
    // The press returns once the tool has started; the run and its box follow in the event
    // loop.
    if (painted < 0) {
        give_up.start(std::chrono::minutes(10));
        until_box.exec();
    }
    if (painted < 0) {
        throw std::runtime_error("the run ended without a painted box");
    }
    return painted - pressed;
}

} // namespace exe_packer::bench
