// A build takes from seconds to minutes, and the user works elsewhere meanwhile: when the tool
// ends while the window is not the active one, the window asks for attention (the window
// manager marks it, the task bar highlights it) until the user brings it to the front. No
// text, no sound.
#pragma once

class QWidget;

namespace exe_packer::qt {

// Asks for attention on root's behalf when it goes out of scope, if root is not active then:
// at the end of a child run, before its result box is shown.
class attention_when_done {
public:
    explicit attention_when_done(QWidget& root) : root_(root) {}
    attention_when_done(const attention_when_done&) = delete;
    attention_when_done& operator=(const attention_when_done&) = delete;
    ~attention_when_done();

private:
    QWidget& root_;
};

} // namespace exe_packer::qt
