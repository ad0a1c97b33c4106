// A build takes from seconds to minutes, and the user works elsewhere meanwhile: when the tool
// ends while the window is not in the foreground, its task bar button and caption flash until
// the user brings it to the front. No text, no sound.
#pragma once

#include <windows.h>

namespace exe_packer::win32 {

// Flashes root when it goes out of scope, if root is not the foreground window then: at the
// end of a child run, before its result box is shown.
class attention_when_done {
public:
    explicit attention_when_done(HWND root) : root_(root) {}
    attention_when_done(const attention_when_done&) = delete;
    attention_when_done& operator=(const attention_when_done&) = delete;
    ~attention_when_done();

private:
    HWND root_;
};

} // namespace exe_packer::win32
