/*
 * Observes paint events through Qt event filters that return false, so the events travel on to
 * their widgets. The first-paint watch filters the whole application and reports through a
 * zero-delay timer, while the counter filters one widget and waits by pumping events until its
 * count changes.
 */
#include "paint_watch.h"

#include "measure.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

namespace exe_packer::bench {

first_paint_watch::first_paint_watch(matcher matches, callback then)
    : matches_(std::move(matches)), then_(std::move(then)) {
    QCoreApplication::instance()->installEventFilter(this);
}

first_paint_watch::~first_paint_watch() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool first_paint_watch::eventFilter(QObject* target, QEvent* event) {
    if (fired_ || event->type() != QEvent::Paint) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(target);
    if (widget == nullptr || !matches_(*widget->window())) {
        return false;
    }
    // Set before the callback is queued, so later paints cannot queue a second one until rearm()
    // is called.
    fired_ = true;
    // Queued behind the rest of this paint and its flush.
    QPointer<QWidget> window = widget->window();
    // With this as the timer's context, destroying the watch drops a pending callback; the
    // QPointer covers a window destroyed in the meantime.
    QTimer::singleShot(0, this, [this, window] {
        if (window) {
            then_(*window, now_ns());
        }
    });
    return false;
}

paint_counter::paint_counter(QWidget& widget) : widget_(&widget) {
    widget.installEventFilter(this);
}

paint_counter::~paint_counter() {
    if (widget_) {
        widget_->removeEventFilter(this);
    }
}

bool paint_counter::eventFilter(QObject* target, QEvent* event) {
    if (target == widget_ && event->type() == QEvent::Paint) {
        ++paints_;
    }
    return false;
}

std::int64_t paint_counter::wait_for_paint(int limit_ms) {
    const int before = paints_;
    const std::int64_t start = now_ns();
    QElapsedTimer waited;
    waited.start();
    while (paints_ == before) {
        if (waited.elapsed() > limit_ms) {
            return -1;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return now_ns() - start;
}

} // namespace exe_packer::bench
