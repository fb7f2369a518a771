// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the X-side benchmarks share: a connection that watches the root window
// for the program's top-level window, the launch of the program, and the
// timing of its drawing from the server's own Damage events.
//
// The harness never asks the program anything: every figure comes from the X
// server (map, damage) or from /proc. It starts no server: it connects to the
// one in DISPLAY, the private one the benchmark scripts run on
// (bench/x_server.sh, scripts/session.sh).
#pragma once

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

[[noreturn]] inline void fail(const char* message)
{
    std::fprintf(stderr, "bench: %s\n", message);
    std::exit(2);
}

// A field of /proc/PID/status or smaps_rollup, in kB, or -1.
inline long kilobytes(pid_t pid, const char* file, const std::string& field)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, field.size(), field) == 0 && line.size() > field.size() && line[field.size()] == ':')
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    }
    return -1;
}

// User plus system time of the process so far, in clock ticks.
inline long long cpuTicks(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name may hold blanks and parentheses: fields count from the last ')'.
    const std::size_t end = stat.rfind(')');
    if (end == std::string::npos)
        return -1;
    const char* p = stat.c_str() + end + 2;
    long long utime = 0, stime = 0;
    // state ppid pgrp session tty_nr tpgid flags minflt cminflt majflt cmajflt utime stime
    if (std::sscanf(p, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lld %lld", &utime, &stime) != 2)
        return -1;
    return utime + stime;
}

template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> Owned<Reply> own(Reply* reply)
{
    return Owned<Reply>(reply, &std::free);
}

// The sequence number of an event is 16 bits of the last request the server
// had processed from this client when it sent it.
inline bool sequenceAtOrAfter(std::uint16_t sequence, std::uint16_t mark)
{
    return static_cast<std::uint16_t>(sequence - mark) < 0x8000;
}

class Session {
public:
    Session()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            fail("cannot connect to the X server ($DISPLAY)");
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(m_connection, &xcb_damage_id);
        if (!damage || !damage->present)
            fail("the X server has no DAMAGE extension");
        m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        std::free(xcb_damage_query_version_reply(m_connection,
            xcb_damage_query_version(m_connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr));
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        if (auto error = own(xcb_request_check(
                m_connection, xcb_change_window_attributes_checked(m_connection, m_root, XCB_CW_EVENT_MASK, &mask))))
            fail("cannot watch the root window");
    }
    ~Session() { xcb_disconnect(m_connection); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    xcb_connection_t* connection() const { return m_connection; }
    xcb_window_t root() const { return m_root; }
    std::uint8_t damageEvent() const { return m_damageEvent; }

    // The next event, waiting at most until the deadline; null at the deadline.
    Owned<xcb_generic_event_t> next(Clock::time_point deadline)
    {
        for (;;) {
            if (auto event = own(xcb_poll_for_event(m_connection)))
                return event;
            if (xcb_connection_has_error(m_connection))
                fail("lost the X server");
            const double left = millisecondsBetween(Clock::now(), deadline);
            if (left <= 0)
                return own<xcb_generic_event_t>(nullptr);
            pollfd wait {xcb_get_file_descriptor(m_connection), POLLIN, 0};
            poll(&wait, 1, static_cast<int>(left) + 1);
        }
    }

    // The area of the window's next damage reported at or after the mark,
    // skipping every other event; nothing at the deadline.
    std::optional<xcb_rectangle_t> nextDamage(xcb_window_t window, std::uint16_t mark, Clock::time_point deadline)
    {
        for (;;) {
            auto event = next(deadline);
            if (!event)
                return std::nullopt;
            if ((event->response_type & 0x7f) != m_damageEvent)
                continue;
            const auto* notify = reinterpret_cast<const xcb_damage_notify_event_t*>(event.get());
            if (notify->drawable == window && sequenceAtOrAfter(notify->sequence, mark))
                return notify->area;
        }
    }

    // A request whose sequence number marks "from now on" in later events.
    std::uint16_t mark()
    {
        const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(m_connection);
        xcb_flush(m_connection);
        std::free(xcb_get_input_focus_reply(m_connection, cookie, nullptr));
        return static_cast<std::uint16_t>(cookie.sequence);
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    std::uint8_t m_damageEvent = 0;
};

inline pid_t launch(char** argv)
{
    const pid_t pid = fork();
    if (pid < 0)
        fail("fork failed");
    if (pid == 0) {
        execvp(argv[0], argv);
        std::perror(argv[0]);
        _exit(127);
    }
    return pid;
}

inline void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

// A program started and watched until its window first shows pixels.
struct Launched {
    pid_t pid = 0;
    xcb_window_t window = 0;
    Clock::time_point start;
    double mapMs = -1;
    double paintMs = -1;
};

// Starts the program and waits for its first top-level window to be mapped
// and drawn into. Damage is watched from the window's creation; the server's
// own damage of the map comes before the MapNotify reaches us, so a request
// sent on seeing MapNotify marks where the program's drawing starts.
inline Launched launchUntilPainted(Session& session, char** argv, double timeoutSeconds)
{
    Launched launched;
    launched.start = Clock::now();
    launched.pid = launch(argv);
    const Clock::time_point deadline
        = launched.start + std::chrono::milliseconds(static_cast<long>(timeoutSeconds * 1000));
    xcb_connection_t* c = session.connection();
    // Qt creates windows that are never mapped (the client leader, the
    // clipboard's), so the program's window is the first of its new
    // top-level windows to be mapped; each is watched from its creation.
    std::set<xcb_window_t> created;
    std::uint16_t mark = 0;
    while (launched.paintMs < 0) {
        auto event = session.next(deadline);
        if (!event) {
            int status = 0;
            if (waitpid(launched.pid, &status, WNOHANG) == launched.pid)
                fail("the program ended before it painted");
            if (Clock::now() >= deadline) {
                stop(launched.pid);
                fail("timed out before the first paint");
            }
            continue;
        }
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* notify = reinterpret_cast<xcb_create_notify_event_t*>(event.get());
            if (notify->parent == session.root() && !notify->override_redirect) {
                created.insert(notify->window);
                xcb_damage_create(c, xcb_generate_id(c), notify->window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                auto attributes
                    = own(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, notify->window), nullptr));
                if (attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED) {
                    stop(launched.pid);
                    fail("a window was mapped before it could be watched");
                }
            }
        } else if (type == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
            if (!launched.window && created.count(map->window)) {
                launched.window = map->window;
                launched.mapMs = millisecondsBetween(launched.start, Clock::now());
                mark = session.mark();
            }
        } else if (type == session.damageEvent()) {
            const auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(event.get());
            if (launched.window && notify->drawable == launched.window && sequenceAtOrAfter(notify->sequence, mark))
                launched.paintMs = millisecondsBetween(launched.start, Clock::now());
        }
    }
    return launched;
}

// Handles events until none has come for quietMs, or until the deadline.
// Returns whether it went quiet.
inline bool waitQuiet(Session& session, double quietMs, double atMostMs,
    const std::function<void(const xcb_generic_event_t&)>& handle = {})
{
    const Clock::time_point deadline = Clock::now() + std::chrono::microseconds(static_cast<long>(atMostMs * 1000));
    for (;;) {
        const Clock::time_point quietUntil
            = Clock::now() + std::chrono::microseconds(static_cast<long>(quietMs * 1000));
        auto event = session.next(std::min(quietUntil, deadline));
        if (!event)
            return quietUntil <= deadline;
        if (handle)
            handle(*event);
    }
}

// Where a window's client area stands on the screen.
inline xcb_translate_coordinates_reply_t origin(Session& session, xcb_window_t window)
{
    auto reply = own(xcb_translate_coordinates_reply(
        session.connection(), xcb_translate_coordinates(session.connection(), window, session.root(), 0, 0), nullptr));
    if (!reply)
        fail("cannot find where the window stands");
    return *reply;
}

// Pointer and keys as the user's, through XTEST.
class Input {
public:
    explicit Input(Session& session)
        : m_session(session)
    {
        xcb_connection_t* c = session.connection();
        const xcb_setup_t* setup = xcb_get_setup(c);
        m_firstKeycode = setup->min_keycode;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto mapping = own(xcb_get_keyboard_mapping_reply(
            c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<std::uint8_t>(count)), nullptr));
        if (!mapping)
            fail("cannot read the keyboard mapping");
        m_perKeycode = mapping->keysyms_per_keycode;
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
        m_keysyms.assign(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(mapping.get()));
        auto test = own(xcb_test_get_version_reply(c, xcb_test_get_version(c, 2, 2), nullptr));
        if (!test)
            fail("the X server has no XTEST extension");
    }

    void moveTo(int x, int y)
    {
        xcb_test_fake_input(m_session.connection(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_session.root(),
            static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
        xcb_flush(m_session.connection());
    }
    void button(bool press)
    {
        xcb_test_fake_input(m_session.connection(), press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME,
            XCB_NONE, 0, 0, 0);
        xcb_flush(m_session.connection());
    }
    // Keysyms as X names them: Latin-1 characters stand for themselves.
    void key(xcb_keysym_t keysym, bool press)
    {
        xcb_test_fake_input(m_session.connection(), press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode(keysym),
            XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(m_session.connection());
    }
    void tap(xcb_keysym_t keysym)
    {
        key(keysym, true);
        key(keysym, false);
    }
    void chord(xcb_keysym_t modifier, xcb_keysym_t keysym)
    {
        key(modifier, true);
        tap(keysym);
        key(modifier, false);
    }

    static constexpr xcb_keysym_t ControlL = 0xffe3;
    static constexpr xcb_keysym_t End = 0xff57;
    static constexpr xcb_keysym_t Home = 0xff50;

private:
    xcb_keycode_t keycode(xcb_keysym_t keysym) const
    {
        for (std::size_t i = 0; i < m_keysyms.size(); ++i) {
            if (m_keysyms[i] == keysym)
                return static_cast<xcb_keycode_t>(m_firstKeycode + i / m_perKeycode);
        }
        fail("a key the benchmark needs is not on the keyboard");
    }

    Session& m_session;
    xcb_keycode_t m_firstKeycode = 0;
    std::size_t m_perKeycode = 1;
    std::vector<xcb_keysym_t> m_keysyms;
};

} // namespace bench
