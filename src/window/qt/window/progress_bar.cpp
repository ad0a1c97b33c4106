#include "window/progress_bar.h"

#include "packaging/status_text.h"
#include "platform/text_conversion.h"

#include <algorithm>
#include <cmath>

namespace exe_packer::qt {

progress_bar::progress_bar(QWidget* parent) : QProgressBar(parent) {
    setObjectName(QStringLiteral("progress_bar"));
    setRange(0, full);
    setValue(0);
    setTextVisible(false);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void progress_bar::start() {
    setValue(0);
    name_value();
    show();
}

void progress_bar::show_fraction(double fraction) {
    const int value = std::clamp(static_cast<int>(std::floor(fraction * full)), 0, full - 1);
    if (value > this->value()) {
        setValue(value);
        name_value();
    }
}

void progress_bar::stop() {
    hide();
    setValue(0);
}

void progress_bar::name_value() {
    setAccessibleName(from_utf8(progress_text(value() * 100 / full)));
}

} // namespace exe_packer::qt
