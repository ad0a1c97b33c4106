// Every text a label held, as the program's event loop saw it: the label's text is read before
// each event the application handles, so that a text the program set and replaced in two
// different events is seen even when it was never painted (as when a run ends at once).
#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QStringList>

namespace exe_packer::qt::testing {

class text_history final : public QObject {
public:
    // From now until the history goes; the label's text now is the first.
    explicit text_history(QLabel& label);
    text_history(const text_history&) = delete;
    text_history& operator=(const text_history&) = delete;
    text_history(text_history&&) = delete;
    text_history& operator=(text_history&&) = delete;
    ~text_history() override;

    // Each text once, in the order they came; the text now last.
    [[nodiscard]] QStringList texts();

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    void take();

    QPointer<QLabel> label_;
    QStringList texts_;
};

} // namespace exe_packer::qt::testing
