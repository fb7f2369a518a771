// Starts one program and reports, from the X server's own events, how long it
// took to map its first top-level window and to put the first pixels into it,
// and how much memory the process held by then.
//
//   first_paint [--timeout SECONDS] PROGRAM [ARGUMENTS...]
//
// Prints one line: map_ms=... paint_ms=... hwm_kb=... private_kb=... dirty_kb=...
// The root window is watched before the program starts, so no event is
// missed; a Damage object on every new top-level window reports its first
// drawing (see below for the damage the server reports by itself on a map).
// The program is ended once it has painted.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A field of /proc/PID/status or smaps_rollup, in kB, or -1.
long kilobytes(const std::string& path, const std::string& field)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, field.size(), field) == 0 && line.size() > field.size() && line[field.size()] == ':')
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    }
    return -1;
}

[[noreturn]] void fail(const char* message)
{
    std::fprintf(stderr, "first_paint: %s\n", message);
    std::exit(2);
}

pid_t launch(char** argv)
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

void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

} // namespace

int main(int argc, char** argv)
{
    double timeoutSeconds = 20;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--timeout") == 0) {
        timeoutSeconds = std::atof(argv[2]);
        first = 3;
    }
    if (first >= argc)
        fail("usage: first_paint [--timeout SECONDS] PROGRAM [ARGUMENTS...]");

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        fail("cannot connect to the X server ($DISPLAY)");
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damage || !damage->present)
        fail("the X server has no DAMAGE extension");
    std::free(xcb_damage_query_version_reply(
        connection, xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr));

    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_void_cookie_t selected = xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask);
    if (xcb_generic_error_t* error = xcb_request_check(connection, selected)) {
        std::free(error);
        fail("cannot watch the root window");
    }

    const Clock::time_point start = Clock::now();
    const pid_t pid = launch(argv + first);

    std::set<xcb_window_t> mappedAwaitingExposure; // mapped, the server's own damage not yet seen
    std::set<xcb_window_t> painting; // mapped, any further damage is the program's
    double mapMs = -1;
    double paintMs = -1;
    const int fd = xcb_get_file_descriptor(connection);
    while (paintMs < 0) {
        const double left = timeoutSeconds * 1000 - millisecondsSince(start);
        if (left <= 0) {
            stop(pid);
            fail("timed out before the first paint");
        }
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_poll_for_event(connection), &std::free);
        if (!event) {
            if (xcb_connection_has_error(connection))
                fail("lost the X server");
            pollfd wait {fd, POLLIN, 0};
            poll(&wait, 1, static_cast<int>(left) + 1);
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid)
                fail("the program ended before it painted");
            continue;
        }
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            // Watch every new top-level window from its creation: its first
            // drawing can follow the map at once.
            const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event.get());
            if (created->parent == root) {
                xcb_damage_create(
                    connection, xcb_generate_id(connection), created->window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                // Mapped already, the server's own damage of the map was missed
                // and the program's first drawing would be taken for it.
                std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
                    xcb_get_window_attributes_reply(
                        connection, xcb_get_window_attributes(connection, created->window), nullptr),
                    &std::free);
                if (attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED) {
                    stop(pid);
                    fail("a window was mapped before it could be watched");
                }
            }
        } else if (type == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
            if (map->event == root && !map->override_redirect) {
                mappedAwaitingExposure.insert(map->window);
                if (mapMs < 0)
                    mapMs = millisecondsSince(start);
            }
        } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
            // The server itself reports the whole window as damaged while it
            // maps it, in one batch of rectangles right after the MapNotify
            // (the last without the "more" bit). Only what follows is drawing.
            const auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(event.get());
            constexpr std::uint8_t more = 0x80;
            if (mappedAwaitingExposure.count(notify->drawable)) {
                if (!(notify->level & more)) {
                    mappedAwaitingExposure.erase(notify->drawable);
                    painting.insert(notify->drawable);
                }
            } else if (painting.count(notify->drawable)) {
                paintMs = millisecondsSince(start);
            }
        }
    }

    // Memory once the window shows: the peak resident set, and the pages that
    // belong to this process alone (shared libraries count only where written).
    const std::string proc = "/proc/" + std::to_string(pid) + "/";
    const long hwm = kilobytes(proc + "status", "VmHWM");
    // A clean library page counts as private only while no other process maps
    // it, so the dirty part alone is the figure that other programs on the
    // machine cannot move.
    const long dirtyKb = kilobytes(proc + "smaps_rollup", "Private_Dirty");
    const long privateKb = kilobytes(proc + "smaps_rollup", "Private_Clean") + dirtyKb;
    stop(pid);
    xcb_disconnect(connection);

    std::printf(
        "map_ms=%.2f paint_ms=%.2f hwm_kb=%ld private_kb=%ld dirty_kb=%ld\n", mapMs, paintMs, hwm, privateKb, dirtyKb);
    return 0;
}
