/*
 * Answers questions about the managed windows from memory, so that a lookup costs no round trip
 * unless a place has gone stale. Load fills the list and the map; PropertyChanged and
 * StructureChanged take the events and either read an entry again or mark it stale; the other
 * public methods answer from what is stored. The windows in clients_ and the keys of known_ are
 * the same set, and both are empty while listKnown_ is false.
 */
#include "platform/x11/windows/client_list_cache.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "platform/os_codes.h"
#include "platform/x11/windows/client_process.h"
#include "platform/x11/windows/window_geometry.h"

namespace platform::x11 {

// The connection and the request connection are borrowed and must outlive the cache; the atoms are
// copied.
ClientListCache::ClientListCache(Display* events, RequestConnection& requests, const Atoms& atoms)
    : display_(events), requests_(requests), atoms_(atoms) {}

// The properties that the class answer is read from: WM_CLASS, and for EVE's client's window
// whether it is owned or typed as anything but a normal window.
bool ClientListCache::AffectsClassName(Atom property) const {
    return property == XA_WM_CLASS || property == XA_WM_TRANSIENT_FOR || property == atoms_.netWmWindowType;
}

void ClientListCache::Load() {
    std::vector<Window> clients;
    listKnown_ = ReadClientList(display_, atoms_, clients);
    if (!listKnown_) {
        clients_.clear();
        known_.clear();
        return;
    }
    // Only the difference is read. With 10 and 11 known and a new list of 11 and 12, 10 is
    // dropped, 11 keeps its stored answers and 12 is watched and read.
    const std::unordered_set<Window> listed(clients.begin(), clients.end());
    for (auto known = known_.begin(); known != known_.end();) {
        known = listed.count(known->first) != 0 ? std::next(known) : known_.erase(known);
    }
    for (Window window : clients) {
        if (known_.count(window) == 0) {
            // Watched before it is read, so that no change falls between the two.
            XSelectInput(display_, window, PropertyChangeMask | StructureNotifyMask);
            Client& client = known_[window];
            client.processId = ReadWindowProcessId(display_, atoms_, window);
            client.processName = ReadProcessName(client.processId);
            // Comes after the process name, which ReadClass passes on to ReadClassName.
            ReadClass(window, client);
        }
    }
    clients_ = std::move(clients);
}

void ClientListCache::PropertyChanged(const XPropertyEvent& change) {
    // Root changes matter only for the list. A change on a window that is no longer listed finds
    // no entry and is ignored.
    if (change.window == DefaultRootWindow(display_)) {
        if (change.atom == atoms_.netClientList) {
            Load();
        }
    } else if (const auto known = known_.find(change.window); known != known_.end()) {
        if (AffectsClassName(change.atom)) {
            ReadClass(change.window, known->second);
        } else if (change.atom == atoms_.netFrameExtents) {
            known->second.placeKnown = false;
        }
    }
}

bool ClientListCache::Place(Window window, Rect& place) {
    const auto known = known_.find(window);
    if (known == known_.end()) {
        return false;
    }
    Client& client = known->second;
    // A failed read leaves placeKnown false, so the next call tries again.
    if (!client.placeKnown) {
        // A change after this read comes as an event on the events connection, which forgets it.
        client.placeKnown =
            requests_.With([&](Display* d) { return ReadOuterRect(d, atoms_, window, client.place); });
    }
    place = client.place;
    return client.placeKnown;
}

// Only marks the place stale. A window being dragged can send many such events, and they cost one
// read together, when Place is next asked.
void ClientListCache::StructureChanged(Window window) noexcept {
    if (const auto known = known_.find(window); known != known_.end()) {
        known->second.placeKnown = false;
    }
}

bool ClientListCache::Clients(std::vector<Window>& clients) const {
    // When the list is not known, the caller's vector is left as it was.
    if (listKnown_) {
        clients = clients_;
    }
    return listKnown_;
}

int ClientListCache::CopyClassName(Window window, char* buffer, int bufferSize) const noexcept {
    const auto known = known_.find(window);
    if (known == known_.end() || bufferSize <= 0) {
        return -1;
    }
    const std::string& name = known->second.className;
    // One byte is kept for the closing zero: "trade" with a bufferSize of 4 is copied as "tra" and
    // gives 3. A listed client without a class gives 0, not -1.
    const auto length = std::min<std::size_t>(name.size(), static_cast<std::size_t>(bufferSize - 1));
    std::memcpy(buffer, name.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

bool ClientListCache::ProcessId(Window window, std::uint32_t& process) const noexcept {
    const auto known = known_.find(window);
    if (known == known_.end()) {
        return false;
    }
    process = known->second.processId;
    return true;
}

void ClientListCache::ReadClass(Window window, Client& client) {
    // The same answer that GetClassNameA gives when it asks the server.
    char name[os::ClassNameBufferSize] = {};
    const int length =
        ReadClassName(display_, atoms_, window, client.processName, name, os::ClassNameBufferSize);
    client.className.assign(name, static_cast<std::size_t>(length));
}

}  // namespace platform::x11
