// Another X client beside the window under test, for the window suites on Xvfb:
//
//   x_peer drop --result FILE [--hover STOP_FILE [--shot FILE.ppm]] [--text TEXT] X,Y... [--
//   URI...]
//     The program a user drags files from: moves the pointer to each root position in turn and
//     drags the URIs (text/uri-list) or the text (text/plain) over whatever XDND-aware window is
//     there, by the XDND protocol, showing the accept or refuse cursor the target's answer asks
//     for. At the last position it drops when the target accepts, and leaves when it refuses.
//     With --hover it stays over the last position until STOP_FILE exists, then leaves; --shot
//     writes the screen with the pointer as it is shown there first (binary PPM).
//     FILE gets one line per answer, "status ACCEPT ACTION", then "dropped ACCEPTED ACTION",
//     "left" or "timeout".
//
//   x_peer attention --ready FILE --until-mapped TITLE --result FILE
//     The part of a window manager that marks a window as wanting attention: every request to
//     add _NET_WM_STATE_DEMANDS_ATTENTION to a window's state is carried out on that window's
//     _NET_WM_STATE. FILE gets "attention WINDOW TITLE" per request seen before a window titled
//     TITLE (the result box) was mapped, then "end".
//
// Each FILE is written whole (renamed into place), so that a reader never sees half of it.
// Nothing waits longer than 20 s: past that the peer reports "timeout" and ends.
#include <X11/Xatom.h>
#include <X11/Xcursor/Xcursor.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using steady = std::chrono::steady_clock;

// Each wait counts its own 20 s from its start: every answer to a position, the answer to a drop,
// the hover and the attention loop. A drop over several positions can therefore run longer than 20
// s in all.
constexpr auto longest_wait = 20s;
// The highest protocol version offered; enter() lowers it to the target's own when that is
// smaller.
constexpr int xdnd_version = 5;

struct display_closer {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using display_ptr = std::unique_ptr<Display, display_closer>;

// For memory that Xlib hands out, which must go back through XFree. unique_ptr skips the deleter
// for null, so an empty result needs no check.
struct x_free {
    void operator()(void* data) const { XFree(data); }
};

// Ends the process with status 2, apart from the 1 of a timeout. std::exit does not unwind the
// callers' locals, so no destructor of theirs runs and no result file is written here.
[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "x_peer: %s\n", why.c_str());
    std::exit(2);
}

bool file_exists(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0;
}

void write_whole(const std::string& path, const std::string& text) {
    // The partial file lies beside the final one, so the rename stays within one directory and
    // replaces the old file in one step.
    const std::string partial = path + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing here brings a write error to light; the stream's destructor would swallow it.
        // The block closes the file before it is renamed.
        if (!out.flush()) {
            fail("cannot write " + partial);
        }
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        fail("cannot rename " + partial);
    }
}

std::string hex(unsigned long value) {
    std::ostringstream out;
    out << "0x" << std::hex << value;
    return out.str();
}

class x_connection {
public:
    // A null name makes Xlib take the display from the DISPLAY environment variable.
    x_connection() : display_(XOpenDisplay(nullptr)) {
        if (!display_) {
            fail("no X display");
        }
    }

    [[nodiscard]] Display* get() const { return display_.get(); }
    [[nodiscard]] Window root() const { return DefaultRootWindow(display_.get()); }
    // False creates an atom the server does not know yet, so asking for a name no other client has
    // used still gives a usable atom.
    Atom atom(const char* name) const { return XInternAtom(display_.get(), name, False); }

    [[nodiscard]] std::string atom_name(Atom atom) const {
        // None is no atom, and asking the server for its name would be a protocol error. A target
        // that names no action is thus reported as "none".
        if (atom == None) {
            return "none";
        }
        const std::unique_ptr<char, x_free> name(XGetAtomName(display_.get(), atom));
        return name ? std::string(name.get()) : std::string("?");
    }

    // The next event, or nothing once deadline has passed; with poll_files set, also nothing
    // after 20 ms, so that the caller can look at a file.
    std::optional<XEvent> next_event(steady::time_point deadline, bool poll_files = false) {
        for (;;) {
            // XPending comes before the poll for two reasons: it sends the requests still
            // buffered, and it finds events Xlib has already read from the socket, which poll()
            // would not report.
            if (XPending(display_.get()) > 0) {
                XEvent event{};
                XNextEvent(display_.get(), &event);
                return event;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady::now());
            // The rest is cut to whole milliseconds, so 0.4 ms left counts as 0 and ends the wait.
            // Events already queued are still handed out after the deadline, since they are looked
            // at first.
            if (left <= 0ms) {
                return std::nullopt;
            }
            pollfd connection{ConnectionNumber(display_.get()), POLLIN, 0};
            const int wait = poll_files ? 20 : static_cast<int>(left.count());
            // Without poll_files a poll that runs out goes round once more and ends at the
            // deadline check above. A readable socket also goes round, because the bytes may not
            // make up an event.
            if (poll(&connection, 1, wait) == 0 && poll_files) {
                return std::nullopt;
            }
        }
    }

private:
    display_ptr display_;
};

// The first 32-bit item of a property, whatever its type. Gives nothing when the property is
// missing, empty or of another format.
std::optional<long> cardinal_property(const x_connection& x, Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* raw = nullptr;
    if (XGetWindowProperty(x.get(), window, property, 0, 1, False, AnyPropertyType, &type, &format,
                           &count, &after, &raw) != Success) {
        return std::nullopt;
    }
    const std::unique_ptr<unsigned char, x_free> data(raw);
    if (format != 32 || count == 0) {
        return std::nullopt;
    }
    // Xlib delivers format 32 items as an array of long, even where long has 64 bits, so the data
    // must be read as long and not as a 32-bit type.
    return *reinterpret_cast<const long*>(data.get());
}

// The XDND-aware window at a root position: the top-most mapped window there, or the first
// window below it, that has XdndAware.
std::optional<Window> aware_window_at(const x_connection& x, int root_x, int root_y) {
    const Atom aware = x.atom("XdndAware");
    Window parent = x.root();
    // Each round goes one level down, from the root to the window under the point and then to its
    // child there. A window manager's frame without XdndAware is passed through this way to the
    // program's window inside it.
    for (;;) {
        Window root_return = 0;
        Window parent_return = 0;
        Window* raw_children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(x.get(), parent, &root_return, &parent_return, &raw_children, &count)) {
            return std::nullopt;
        }
        const std::unique_ptr<Window, x_free> children(raw_children);
        std::optional<Window> under;
        // XQueryTree lists children from the bottom of the stack to the top, so counting down
        // meets the top-most first. The search ends at the first hit: windows covered by it are
        // not tried.
        for (unsigned int index = count; index-- > 0 && !under;) {
            XWindowAttributes attributes{};
            if (!XGetWindowAttributes(x.get(), raw_children[index], &attributes) ||
                attributes.map_state != IsViewable) {
                continue;
            }
            int left = 0;
            int top = 0;
            Window ignored = 0;
            // The position in the attributes is relative to the parent; the point is in root
            // coordinates, so the window's origin is translated to the root before the two are
            // compared.
            XTranslateCoordinates(x.get(), raw_children[index], x.root(), 0, 0, &left, &top,
                                  &ignored);
            // Right and bottom edges are exclusive: a window at 100 with width 50 covers 100 to
            // 149.
            if (root_x >= left && root_x < left + attributes.width && root_y >= top &&
                root_y < top + attributes.height) {
                under = raw_children[index];
            }
        }
        // Nothing lies under the point at this level: either the bare root or the innermost window
        // was reached without meeting XdndAware.
        if (!under) {
            return std::nullopt;
        }
        // Only the presence of the property counts here; enter() reads its value, the version.
        if (cardinal_property(x, *under, aware)) {
            return under;
        }
        parent = *under;
    }
}

// A server timestamp, from a property change on window.
Time server_time(x_connection& x, Window window) {
    const Atom stamp = x.atom("_X_PEER_TIME");
    // The mask must be set before the property changes, or the PropertyNotify that carries the
    // time would not be sent to this client.
    XSelectInput(x.get(), window, PropertyChangeMask);
    // Replacing the property with no bytes at all still raises PropertyNotify, so no data is
    // needed.
    XChangeProperty(x.get(), window, stamp, XA_STRING, 8, PropModeReplace, nullptr, 0);
    const auto deadline = steady::now() + longest_wait;
    while (const auto event = x.next_event(deadline)) {
        if (event->type == PropertyNotify && event->xproperty.atom == stamp) {
            return event->xproperty.time;
        }
    }
    fail("no timestamp");
}

struct point {
    int x;
    int y;
};

// "120,45" gives {120, 45}. Only a missing comma is an error; atoi turns text that is not a number
// into 0.
point parse_point(const std::string& text) {
    const auto comma = text.find(',');
    if (comma == std::string::npos) {
        fail("not a position: " + text);
    }
    return {std::atoi(text.substr(0, comma).c_str()), std::atoi(text.substr(comma + 1).c_str())};
}

// What is dragged: the types offered and the bytes of each.
struct drag_data {
    // Kept in the order in which enter() and the TARGETS reply announce them.
    std::vector<std::pair<Atom, std::string>> offers;

    // The pointer leads into offers and holds only as long as offers is not changed. Null means
    // the type is not offered, and handle() then refuses the request.
    [[nodiscard]] const std::string* bytes_for(Atom type) const {
        for (const auto& [offered, bytes] : offers) {
            if (offered == type) {
                return &bytes;
            }
        }
        return nullptr;
    }
};

// The pointer as a drag shows it: the theme's copy or no-drop cursor.
class drag_cursor {
public:
    explicit drag_cursor(const x_connection& x) : x_(x) {
        // A cursor the theme lacks comes back as None, which is why the destructor checks before
        // freeing.
        accept_ = XcursorLibraryLoadCursor(x.get(), "dnd-copy");
        refuse_ = XcursorLibraryLoadCursor(x.get(), "dnd-no-drop");
    }
    drag_cursor(const drag_cursor&) = delete;
    drag_cursor& operator=(const drag_cursor&) = delete;
    ~drag_cursor() {
        for (Cursor cursor : {accept_, refuse_}) {
            if (cursor != None) {
                XFreeCursor(x_.get(), cursor);
            }
        }
    }

    // The cursor of an active pointer grab replaces the one each window sets, so it shows over the
    // target too. The first call takes the grab and later ones only change its cursor.
    void show(bool accepted, Time time) const {
        const Cursor cursor = accepted ? accept_ : refuse_;
        if (grabbed_) {
            XChangeActivePointerGrab(x_.get(), ButtonReleaseMask, cursor, time);
        } else {
            // When the grab is refused, for instance because another client holds the pointer,
            // grabbed_ stays false and the next call tries again.
            grabbed_ = XGrabPointer(x_.get(), x_.root(), False, ButtonReleaseMask, GrabModeAsync,
                                    GrabModeAsync, None, cursor, time) == GrabSuccess;
        }
        XFlush(x_.get());
    }

private:
    // Held by reference: the connection must outlive the cursors, as the destructor frees them
    // through it.
    const x_connection& x_;
    Cursor accept_ = None;
    Cursor refuse_ = None;
    mutable bool grabbed_ = false;
};

// XDestroyImage frees the pixel data along with the structure; XFree would release the structure
// alone.
struct image_destroyer {
    void operator()(XImage* image) const { XDestroyImage(image); }
};

// The screen as shown, pointer included, as a binary PPM.
void write_screenshot(const x_connection& x, const std::string& path) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(x.get(), x.root(), &attributes);
    // The server leaves the pointer out of what XGetImage returns, so it is painted on further
    // down.
    const std::unique_ptr<XImage, image_destroyer> image(
        XGetImage(x.get(), x.root(), 0, 0, static_cast<unsigned>(attributes.width),
                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap));
    if (!image) {
        fail("cannot read the screen");
    }
    const int width = attributes.width;
    const int height = attributes.height;
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x_index = 0; x_index < width; ++x_index) {
            const unsigned long pixel = XGetPixel(image.get(), x_index, y);
            // Three bytes per pixel, row after row without padding, as PPM wants them: in a
            // picture 100 wide, x 5 of row 2 starts at byte (2 * 100 + 5) * 3 = 615.
            unsigned char* out = &rgb[(static_cast<std::size_t>(y) * width + x_index) * 3];
            // Red is taken from bits 16 to 23, green from 8 to 15 and blue from 0 to 7: 0x3366cc
            // gives 0x33, 0x66, 0xcc.
            out[0] = static_cast<unsigned char>((pixel >> 16) & 0xff);
            out[1] = static_cast<unsigned char>((pixel >> 8) & 0xff);
            out[2] = static_cast<unsigned char>(pixel & 0xff);
        }
    }
    int event_base = 0;
    int error_base = 0;
    // Without the XFixes extension the picture is still written, only without the pointer.
    if (XFixesQueryExtension(x.get(), &event_base, &error_base)) {
        const std::unique_ptr<XFixesCursorImage, x_free> cursor(XFixesGetCursorImage(x.get()));
        if (cursor) {
            for (int cy = 0; cy < cursor->height; ++cy) {
                for (int cx = 0; cx < cursor->width; ++cx) {
                    // The cursor's position is that of its hot spot, so the image starts that much
                    // further left and up: with the pointer at 100 and a hot spot of 8, column 0
                    // lands on 92.
                    const int sx = cursor->x - cursor->xhot + cx;
                    const int sy = cursor->y - cursor->yhot + cy;
                    // A cursor near an edge hangs over it; the pixels outside would index past the
                    // picture.
                    if (sx < 0 || sy < 0 || sx >= width || sy >= height) {
                        continue;
                    }
                    // Premultiplied ARGB over the screen.
                    const auto argb = static_cast<unsigned long>(
                        cursor->pixels[static_cast<std::size_t>(cy) * cursor->width + cx]);
                    const unsigned alpha = (argb >> 24) & 0xff;
                    unsigned char* out = &rgb[(static_cast<std::size_t>(sy) * width + sx) * 3];
                    for (int channel = 0; channel < 3; ++channel) {
                        const unsigned source = (argb >> (16 - 8 * channel)) & 0xff;
                        // The source is already multiplied by its alpha, so only the screen's part
                        // is scaled: source 64, alpha 128 and screen 200 give 64 + 200 * 127 / 255
                        // = 163. Alpha 0 with source 0 leaves the screen as it was.
                        out[channel] =
                            static_cast<unsigned char>(source + out[channel] * (255 - alpha) / 255);
                    }
                }
            }
        }
    }
    // Written in place, not renamed into place. run_drop() writes the ".hovering" file only after
    // this returns, so a reader that waits for that file finds the picture finished.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "P6\n" << width << ' ' << height << "\n255\n";
    out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
}

// One drag from start to end. Call move_to() for each position, then either release(), or
// hover_until() followed by leave(). The object owns the drag selection while it lives, and the
// connection must outlive it.
class xdnd_source {
public:
    xdnd_source(x_connection& x, drag_data data) : x_(x), data_(std::move(data)), cursor_(x) {
        // The window is never mapped. It stands for the source in every message, owns the
        // selection and receives the target's answers.
        window_ = XCreateSimpleWindow(x.get(), x.root(), -10, -10, 1, 1, 0, 0, 0);
        // One server time serves the whole drag: the selection, the pointer grab, each position
        // and the drop all carry it.
        time_ = server_time(x, window_);
        XSetSelectionOwner(x.get(), atom("XdndSelection"), window_, time_);
        // The server ignores a request for ownership without an error when its time does not fit,
        // so the owner is read back to be sure.
        if (XGetSelectionOwner(x.get(), atom("XdndSelection")) != window_) {
            fail("cannot own the drag selection");
        }
    }
    xdnd_source(const xdnd_source&) = delete;
    xdnd_source& operator=(const xdnd_source&) = delete;
    ~xdnd_source() {
        // The grab has to go, or the pointer would stay with this client. Destroying the window
        // then gives up the selection, and the cursors are freed after this body, when cursor_ is
        // destroyed.
        XUngrabPointer(x_.get(), CurrentTime);
        XDestroyWindow(x_.get(), window_);
        XFlush(x_.get());
    }

    // Moves to where and waits for the answer of the window there. False on no answer.
    bool move_to(point where, std::string& report) {
        // With the root as destination the coordinates are absolute, not an offset from where the
        // pointer is.
        XWarpPointer(x_.get(), None, x_.root(), 0, 0, 0, 0, where.x, where.y);
        const std::optional<Window> under = aware_window_at(x_, where.x, where.y);
        // The same window again gets no second XdndEnter, only a new position. On a change the
        // order matters: leave() writes to the old target_, so it runs before the assignment, and
        // enter() needs the new one.
        if (under != target_) {
            leave();
            target_ = under;
            if (target_) {
                enter();
            }
        }
        // With no aware window there is nobody to wait for: the answer is made up here as a
        // refusal and counts as one, hence true.
        if (!target_) {
            accepted_ = false;
            cursor_.show(false, time_);
            report += "status 0 none\n";
            return true;
        }
        // Both coordinates share one item, x in the upper 16 bits and y in the lower: 300,200
        // becomes 300 * 65536 + 200 = 19661000. The mask keeps a negative y from running into x.
        send(atom("XdndPosition"),
             {0, (static_cast<long>(where.x) << 16) | (where.y & 0xffff), static_cast<long>(time_),
              static_cast<long>(atom("XdndActionCopy"))});
        const auto answer = wait_for(atom("XdndStatus"));
        if (!answer) {
            return false;
        }
        // Bit 0 of the second item says whether the target would take a drop here; the last item
        // is the action it chose, which goes into the report by name.
        accepted_ = (answer->data.l[1] & 1) != 0;
        cursor_.show(accepted_, time_);
        report += "status " + std::to_string(accepted_ ? 1 : 0) + ' ' +
                  x_.atom_name(static_cast<Atom>(answer->data.l[4])) + '\n';
        return true;
    }

    // Drops where the pointer is when the target accepts, and leaves when it does not.
    void release(std::string& report) {
        // Without a target leave() does nothing, so a last position over the bare root is reported
        // as "left" too.
        if (!target_ || !accepted_) {
            leave();
            report += "left\n";
            return;
        }
        send(atom("XdndDrop"), {0, static_cast<long>(time_), 0, 0});
        // The target fetches the data between the drop and its XdndFinished; wait_for() serves
        // those requests through handle() meanwhile.
        const auto finished = wait_for(atom("XdndFinished"));
        // The drop ends the drag whether or not an answer came, so the target is forgotten and no
        // XdndLeave can follow.
        target_.reset();
        if (!finished) {
            report += "timeout\n";
            return;
        }
        report += "dropped " + std::to_string(finished->data.l[1] & 1) + ' ' +
                  x_.atom_name(static_cast<Atom>(finished->data.l[2])) + '\n';
    }

    // Keeps answering the target until stop_file exists.
    void hover_until(const std::string& stop_file) {
        const auto deadline = steady::now() + longest_wait;
        while (!file_exists(stop_file) && steady::now() < deadline) {
            // The wait returns after about 20 ms without events so that the file is looked at
            // again. Events are still handled, so the target can read the data while the pointer
            // rests over it.
            if (const auto event = x_.next_event(deadline, true)) {
                handle(*event);
            }
        }
    }

    void leave() {
        if (target_) {
            send(atom("XdndLeave"), {0, 0, 0, 0});
            // Forgetting the target makes a second call harmless and makes the next move_to()
            // enter anew.
            target_.reset();
        }
    }

private:
    Atom atom(const char* name) const { return x_.atom(name); }

    void enter() {
        // The lower of both versions is spoken. The property is read again here and may be gone by
        // now, which counts as 0.
        const auto version = std::min<long>(
            xdnd_version, cardinal_property(x_, *target_, atom("XdndAware")).value_or(0));
        std::vector<long> types;
        for (const auto& offer : data_.offers) {
            types.push_back(static_cast<long>(offer.first));
        }
        // The message has room for three types. Two offers travel in it with a 0 behind them; with
        // five, bit 0 is set and XdndTypeList carries all five. The list is written before the
        // message, so the target finds it on arrival.
        const bool listed = types.size() > 3;
        if (listed) {
            XChangeProperty(x_.get(), window_, atom("XdndTypeList"), XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(types.data()),
                            static_cast<int>(types.size()));
        }
        // Only after the full list has been written, as this cuts longer lists to three and fills
        // shorter ones with 0, which means no type.
        types.resize(3, 0);
        // The version sits in the top byte: version 5 gives 0x05000000, and 0x05000001 when there
        // is a type list.
        send(atom("XdndEnter"), {(version << 24) | (listed ? 1 : 0), types[0], types[1], types[2]});
    }

    // Needs a target_. The first item of each message is the source window, so rest fills items 1
    // to 4.
    void send(Atom type, std::array<long, 4> rest) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = *target_;
        event.xclient.message_type = type;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(window_);
        for (std::size_t index = 0; index < rest.size(); ++index) {
            event.xclient.data.l[index + 1] = rest[index];
        }
        // With an empty event mask the event goes to the client that created the window, whatever
        // events it has selected.
        XSendEvent(x_.get(), *target_, False, NoEventMask, &event);
        XFlush(x_.get());
    }

    std::optional<XClientMessageEvent> wait_for(Atom type) {
        const auto deadline = steady::now() + longest_wait;
        while (const auto event = x_.next_event(deadline)) {
            if (event->type == ClientMessage && event->xclient.message_type == type) {
                return event->xclient;
            }
            // Other events are not lost while waiting: requests for the data are answered here.
            // Without this a target that reads the data before it answers would wait for this
            // client while this client waits for it.
            handle(*event);
        }
        return std::nullopt;
    }

    // The target asks for the dragged data, or for the list of its types.
    void handle(const XEvent& event) {
        if (event.type != SelectionRequest) {
            return;
        }
        const XSelectionRequestEvent& request = event.xselectionrequest;
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.time = request.time;
        // None tells the requestor that it was refused. It stays so unless one of the branches
        // below has stored data.
        reply.xselection.property = None;
        // Older clients may leave the property out; by convention the target's name then serves as
        // the property.
        const Atom property = request.property != None ? request.property : request.target;
        if (request.target == atom("TARGETS")) {
            std::vector<long> types{static_cast<long>(atom("TARGETS"))};
            for (const auto& offer : data_.offers) {
                types.push_back(static_cast<long>(offer.first));
            }
            XChangeProperty(x_.get(), request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(types.data()),
                            static_cast<int>(types.size()));
            reply.xselection.property = property;
        } else if (const std::string* bytes = data_.bytes_for(request.target)) {
            XChangeProperty(x_.get(), request.requestor, property, request.target, 8,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(bytes->data()),
                            static_cast<int>(bytes->size()));
            reply.xselection.property = property;
        }
        // Sent after the property has been written, since the requestor reads it as soon as this
        // arrives.
        XSendEvent(x_.get(), request.requestor, False, NoEventMask, &reply);
        XFlush(x_.get());
    }

    x_connection& x_;
    drag_data data_;
    drag_cursor cursor_;
    Window window_ = 0;
    Time time_ = CurrentTime;
    // The window that has had XdndEnter and neither XdndLeave nor XdndDrop since; empty when the
    // drag is over no aware window.
    std::optional<Window> target_;
    // The last answer, which decides in release() between a drop and a leave.
    bool accepted_ = false;
};

int run_drop(std::vector<std::string> arguments) {
    std::string result_file;
    std::string stop_file;
    std::string shot_file;
    std::optional<std::string> text;
    std::vector<point> path;
    std::vector<std::string> uris;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        // Takes the argument after the current one and moves index onto it, so the loop does not
        // read it again as an option or position.
        const auto value = [&]() -> std::string {
            if (index + 1 >= arguments.size()) {
                fail(argument + " needs a value");
            }
            return arguments[++index];
        };
        if (argument == "--result") {
            result_file = value();
        } else if (argument == "--hover") {
            stop_file = value();
        } else if (argument == "--shot") {
            shot_file = value();
        } else if (argument == "--text") {
            text = value();
        } else if (argument == "--") {
            // All that follows "--" is a URI, even when it starts with dashes.
            uris.assign(arguments.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                        arguments.end());
            break;
        } else {
            // An unknown option ends up here as well and fails for want of a comma.
            path.push_back(parse_point(argument));
        }
    }
    if (result_file.empty() || path.empty()) {
        fail("usage: x_peer drop --result FILE [--hover STOP_FILE [--shot FILE]] X,Y... -- URI...");
    }

    x_connection x;
    drag_data data;
    // Text wins: URIs given beside it are not offered. The same bytes go out under two type names,
    // for targets that know only one of them.
    if (text) {
        data.offers.emplace_back(x.atom("text/plain;charset=utf-8"), *text);
        data.offers.emplace_back(x.atom("UTF8_STRING"), *text);
    } else {
        std::string list;
        for (const std::string& uri : uris) {
            // Every URI ends in CR LF, the last one too, as text/uri-list asks.
            list += uri + "\r\n";
        }
        data.offers.emplace_back(x.atom("text/uri-list"), list);
    }

    std::string report;
    {
        // The block ends the source before the final result is written, so the pointer grab has
        // been given up and its window destroyed by requests sent before a reader sees the file.
        xdnd_source source(x, std::move(data));
        for (const point where : path) {
            if (!source.move_to(where, report)) {
                report += "timeout\n";
                write_whole(result_file, report);
                return 1;
            }
        }
        if (!stop_file.empty()) {
            if (!shot_file.empty()) {
                // Waits until the server has carried out the cursor change, so the picture shows
                // the cursor of the last answer.
                XSync(x.get(), False);
                write_screenshot(x, shot_file);
            }
            // Tells the caller that the pointer now rests over the target and the picture is done.
            // The final result has its own name and comes after the hover.
            write_whole(result_file + ".hovering", report);
            source.hover_until(stop_file);
            source.leave();
            report += "left\n";
        } else {
            source.release(report);
        }
    }
    write_whole(result_file, report);
    return 0;
}

// The window's title, as the window manager shows it.
std::string title_of(const x_connection& x, Window window) {
    // _NET_WM_NAME comes first; WM_NAME is the fallback when that is missing, empty or not made of
    // bytes.
    for (const char* name : {"_NET_WM_NAME", "WM_NAME"}) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* raw = nullptr;
        // The length counts units of four bytes, so up to 4096 bytes of title are read and a
        // longer one is cut.
        if (XGetWindowProperty(x.get(), window, x.atom(name), 0, 1024, False, AnyPropertyType,
                               &type, &format, &count, &after, &raw) != Success) {
            continue;
        }
        const std::unique_ptr<unsigned char, x_free> data(raw);
        if (format == 8 && count > 0) {
            return {reinterpret_cast<const char*>(data.get()), count};
        }
    }
    return {};
}

// Adds state to window's _NET_WM_STATE, as a window manager does when asked.
void add_state(const x_connection& x, Window window, Atom state) {
    const Atom property = x.atom("_NET_WM_STATE");
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* raw = nullptr;
    std::vector<long> states;
    if (XGetWindowProperty(x.get(), window, property, 0, 64, False, XA_ATOM, &type, &format, &count,
                           &after, &raw) == Success) {
        const std::unique_ptr<unsigned char, x_free> data(raw);
        if (format == 32) {
            const auto* atoms = reinterpret_cast<const long*>(data.get());
            states.assign(atoms, atoms + count);
        }
    }
    // A state that is already there is left alone: no duplicate entry, and no property change for
    // others to see.
    for (const long present : states) {
        if (static_cast<Atom>(present) == state) {
            return;
        }
    }
    states.push_back(static_cast<long>(state));
    // The property is replaced as a whole, so states holds what was read with the new one at its
    // end.
    XChangeProperty(x.get(), window, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(states.data()),
                    static_cast<int>(states.size()));
    XFlush(x.get());
}

int run_attention(const std::vector<std::string>& arguments) {
    std::string ready_file;
    std::string until_title;
    std::string result_file;
    // Options come in pairs. An unknown pair is skipped and a last option without a value is not
    // looked at; the check below catches what is missing through that.
    for (std::size_t index = 0; index + 1 < arguments.size(); index += 2) {
        if (arguments[index] == "--ready") {
            ready_file = arguments[index + 1];
        } else if (arguments[index] == "--until-mapped") {
            until_title = arguments[index + 1];
        } else if (arguments[index] == "--result") {
            result_file = arguments[index + 1];
        }
    }
    if (ready_file.empty() || until_title.empty() || result_file.empty()) {
        fail("usage: x_peer attention --ready FILE --until-mapped TITLE --result FILE");
    }
    x_connection x;
    const Atom net_wm_state = x.atom("_NET_WM_STATE");
    const Atom demands_attention = x.atom("_NET_WM_STATE_DEMANDS_ATTENTION");
    constexpr long net_wm_state_add = 1;
    // Toolkits send the request with either mask: Qt with StructureNotify, Wine with
    // SubstructureNotify. Substructure redirection stays free, for a real window manager.
    XSelectInput(x.get(), x.root(), StructureNotifyMask | SubstructureNotifyMask);
    // The event mask must be in force at the server before the ready file appears. Otherwise the
    // caller could start its program and the first requests would pass unseen.
    XSync(x.get(), False);
    write_whole(ready_file, "ready\n");

    std::string report;
    const auto deadline = steady::now() + longest_wait;
    while (const auto event = x.next_event(deadline)) {
        // The server keeps each client's requests in order: whatever the program asked before
        // it mapped the window of that title has been seen by then.
        if (event->type == MapNotify && title_of(x, event->xmap.window) == until_title) {
            write_whole(result_file, report + "end\n");
            return 0;
        }
        // The first item says what to do with the states, 1 being add; requests to remove or
        // toggle are passed over.
        if (event->type != ClientMessage || event->xclient.message_type != net_wm_state ||
            event->xclient.data.l[0] != net_wm_state_add) {
            continue;
        }
        // One request can name two states, in items 1 and 2, so the wanted one may be in either.
        for (const int index : {1, 2}) {
            if (static_cast<Atom>(event->xclient.data.l[index]) == demands_attention) {
                add_state(x, event->xclient.window, demands_attention);
                report += "attention " + hex(event->xclient.window) + ' ' +
                          title_of(x, event->xclient.window) + '\n';
            }
        }
    }
    // The title never showed up in time. The requests seen so far are still reported, and status 1
    // marks the timeout.
    write_whole(result_file, report + "timeout\n");
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (!arguments.empty() && arguments.front() == "drop") {
        // The mode word is taken off, so both functions see only their own options.
        return run_drop({arguments.begin() + 1, arguments.end()});
    }
    if (!arguments.empty() && arguments.front() == "attention") {
        return run_attention({arguments.begin() + 1, arguments.end()});
    }
    std::fprintf(stderr, "usage: x_peer drop ... | x_peer attention ...\n");
    return 2;
}
