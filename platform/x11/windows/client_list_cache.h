#pragma once

// The managed top-level windows and the class name of each, as the events read so far leave
// them. The engine lists the windows and reads every one's class on each switch request and each
// status tick; asked of the server, that is one round trip for the list and one per window, all
// on the GUI thread. This cache reads them when they change instead: the event connection watches
// the root's _NET_CLIENT_LIST and the properties of each client that its class answer is read
// from, and reads again what a change names. The name of each client's process, which tells
// EVE's clients apart (game_client_class.h), and its id are read once, when the client is first listed: a
// window keeps its process. Each client's place (GetWindowPlace's rectangle, which numbering by place
// reads for every game window on every switch) is read when first asked and kept until the
// client's own structure events say it moved, changed size or was mapped, unmapped or reparented
// (window managers send a synthetic ConfigureNotify when they move a frame), or its frame extents
// change.
//
// Without a window manager that keeps _NET_CLIENT_LIST the list is not known here, and the
// caller asks the server as before.
//
// Threading model: used on the event (GUI) thread only; other threads always ask the server. The
// list, the classes and the processes are read on the events connection, only while its events are
// drained (in order with the changes they answer: a client is watched before it is read); a place
// is read when asked, at any moment of the thread, so on the request connection.

#include <X11/Xlib.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/x11/request_connection.h"
#include "platform/x11/windows/ewmh.h"

namespace platform::x11 {

class ClientListCache {
public:
    ClientListCache(Display* events, RequestConnection& requests, const Atoms& atoms);
    ClientListCache(const ClientListCache&) = delete;
    ClientListCache& operator=(const ClientListCache&) = delete;

    // Reads the list and every client's class, and starts watching them. The root's property
    // changes must already be selected on the connection.
    void Load();
    // Reads again whatever the change on the event connection makes stale.
    void PropertyChanged(const XPropertyEvent& change);

    // The clients in the window manager's order; false when the list is not known.
    bool Clients(std::vector<Window>& clients) const;
    // The class name of a listed client, copied as GetClassNameA would; -1 when not known.
    int CopyClassName(Window window, char* buffer, int bufferSize) const noexcept;
    // The process of a listed client (0 when neither the server nor the window tells); false when
    // the window is not listed.
    bool ProcessId(Window window, std::uint32_t& process) const noexcept;
    // The place of a listed client, as ReadOuterRect reads it; false when the window is not listed
    // or its place cannot be read.
    bool Place(Window window, Rect& place);
    // A structure event (configure, map, unmap, reparent, gravity) that names `window`: a listed
    // client's place is read again when next asked.
    void StructureChanged(Window window) noexcept;

private:
    bool AffectsClassName(Atom property) const;
    struct Client {
        std::uint32_t processId = 0;
        std::string processName;
        std::string className;
        bool placeKnown = false;
        Rect place;
    };

    void ReadClass(Window window, Client& client);

    Display* display_;
    RequestConnection& requests_;
    Atoms atoms_;
    bool listKnown_ = false;
    std::vector<Window> clients_;
    std::unordered_map<Window, Client> known_;
};

}  // namespace platform::x11
