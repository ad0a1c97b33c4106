// Watching paint events from the outside, without touching the widgets: the first paint of a
// window that matches a test, and the paints of one widget.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace exe_packer::bench {

// Calls back once, from the event loop just after the first paint of a top-level window that
// matches (so that the frame has been drawn and handed to the window system), with that window
// and the time of the call.
class first_paint_watch final : public QObject {
public:
    using matcher = std::function<bool(const QWidget& window)>;
    using callback = std::function<void(QWidget& window, std::int64_t painted_ns)>;

    first_paint_watch(matcher matches, callback then);
    ~first_paint_watch() override;
    first_paint_watch(const first_paint_watch&) = delete;
    first_paint_watch& operator=(const first_paint_watch&) = delete;

    // Watches for the next matching window.
    void rearm() { fired_ = false; }

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    matcher matches_;
    callback then_;
    bool fired_ = false;
};

// Counts the paint events that one widget receives.
class paint_counter final : public QObject {
public:
    explicit paint_counter(QWidget& widget);
    ~paint_counter() override;
    paint_counter(const paint_counter&) = delete;
    paint_counter& operator=(const paint_counter&) = delete;

    int paints() const { return paints_; }

    // Runs the event loop until the widget has been painted again; returns the nanoseconds
    // that took, or -1 when no paint came within the limit.
    std::int64_t wait_for_paint(int limit_ms);

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    QPointer<QWidget> widget_;
    int paints_ = 0;
};

} // namespace exe_packer::bench
