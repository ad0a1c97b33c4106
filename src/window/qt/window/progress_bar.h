// The slim bar at the end of the status row: the part of the build done, while a build runs,
// and hidden at rest so that the window looks as it does without it. It never goes back during
// a run. A screen reader reads the same part as its name and as its value.
#pragma once

#include <QProgressBar>

namespace exe_packer::qt {

class progress_bar final : public QProgressBar {
    Q_OBJECT

public:
    // The value's steps from empty to full.
    static constexpr int full = 1000;

    explicit progress_bar(QWidget* parent);

    // A build starts: shown, empty.
    void start();
    // fraction: build_progress::fraction(), from 0 to below 1; a smaller one than shown is
    // ignored.
    void show_fraction(double fraction);
    // At rest: hidden.
    void stop();

private:
    void name_value();
};

} // namespace exe_packer::qt
