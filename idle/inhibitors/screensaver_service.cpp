/*
 * Serves org.freedesktop.ScreenSaver on the bus itself, so that applications can hold the show off
 * where no desktop owns that name. Inhibit stores an entry under a new cookie and UnInhibit
 * removes it. Each calling bus name has one track for as long as it holds a cookie, so a caller
 * that leaves without UnInhibit loses all its entries. Every such change is reported through
 * changed_.
 */
#include "idle/inhibitors/screensaver_service.h"

namespace idle {
namespace {

constexpr const char* kService = "org.freedesktop.ScreenSaver";
constexpr const char* kPaths[] = {"/ScreenSaver", "/org/freedesktop/ScreenSaver"};

// What a caller said of itself, as one short line.
std::string Shown(const char* text) {
    std::string shown;
    // Stops at 80 bytes and turns control characters into spaces; a null gives an empty text. The
    // cast matters where char is signed: without it the bytes of non-ASCII letters would be
    // negative and become spaces too.
    for (const char* c = text ? text : ""; *c && shown.size() < 80; ++c)
        shown += static_cast<unsigned char>(*c) < 0x20 ? ' ' : *c;
    return shown;
}

}  // namespace

// sd-bus checks each call's signature against these, and answers a wrong
// one with InvalidArgs itself.
static const sd_bus_vtable kScreenSaverVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Inhibit", "ss", "u", &ScreenSaverService::OnInhibit, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("UnInhibit", "u", "", &ScreenSaverService::OnUnInhibit, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

ScreenSaverService::ScreenSaverService(Bus& bus, InhibitorChanged changed) : bus_(bus), changed_(std::move(changed)) {
    // The same methods are served at both paths, with the shared held_ and callers_ behind them.
    // The objects are added before the name is requested, so they are there when the first call
    // comes.
    for (const char* path : kPaths) {
        sd_bus_slot* slot = nullptr;
        if (sd_bus_add_object_vtable(bus_.get(), &slot, path, kService, kScreenSaverVtable, this) >= 0)
            objects_.emplace_back(slot);
    }
    // Never queued, never taking it from a desktop that has it.
    sd_bus_slot* slot = nullptr;
    if (sd_bus_request_name_async(bus_.get(), &slot, kService, 0, &ScreenSaverService::OnNameAnswer, this) >= 0)
        name_request_.reset(slot);
}

ScreenSaverService::~ScreenSaverService() {
    // Only a name that was really obtained is given back. No callback is passed, since this object
    // is gone by the time an answer could come.
    if (served_) sd_bus_release_name_async(bus_.get(), nullptr, kService, nullptr, nullptr);
}

std::string ScreenSaverService::Name() const { return kService; }

std::vector<std::string> ScreenSaverService::Holders() const {
    std::vector<std::string> holders;
    for (const auto& [cookie, held] : held_)
        holders.push_back(held.application.empty() ? held.reason : held.application + ": " + held.reason);
    return holders;
}

int ScreenSaverService::OnNameAnswer(sd_bus_message* reply, void* self, sd_bus_error*) {
    auto* service = static_cast<ScreenSaverService*>(self);
    std::uint32_t result = 0;
    // Any other result, such as 3 when the name already has an owner, leaves served_ false.
    service->served_ = !sd_bus_message_is_method_error(reply, nullptr) &&
                       sd_bus_message_read(reply, "u", &result) >= 0 && result == 1;  // primary owner
    return 0;
}

int ScreenSaverService::OnInhibit(sd_bus_message* call, void* self, sd_bus_error*) {
    auto* service = static_cast<ScreenSaverService*>(self);
    const char *application = nullptr, *reason = nullptr;
    // A negative return makes sd-bus answer the call with that error.
    if (const int read = sd_bus_message_read(call, "ss", &application, &reason); read < 0) return read;
    const char* sender = sd_bus_message_get_sender(call);
    if (!sender) return sd_bus_reply_method_errorf(call, SD_BUS_ERROR_ACCESS_DENIED, "a caller with no name");
    // A caller's second Inhibit reuses its track, so callers_ has one entry per bus name however
    // many cookies it holds.
    auto caller = service->callers_.find(sender);
    if (caller == service->callers_.end()) {
        sd_bus_track* track = nullptr;
        if (sd_bus_track_new(service->bus_.get(), &track, &ScreenSaverService::OnCallerGone, service) < 0)
            return sd_bus_reply_method_errorf(call, SD_BUS_ERROR_NO_MEMORY, "cannot follow the caller");
        // Owns the track from here on, so the error return below does not leak it.
        BusTrack kept(track);
        // Fails for a caller that has left the bus already.
        if (sd_bus_track_add_name(track, sender) < 0)
            return sd_bus_reply_method_errorf(call, SD_BUS_ERROR_NAME_HAS_NO_OWNER, "the caller has left the bus");
        caller = service->callers_.emplace(sender, Caller{std::move(kept)}).first;
    }
    const std::uint32_t cookie = service->next_cookie_++;
    service->held_[cookie] = Held{sender, Shown(application), Shown(reason)};
    const int replied = sd_bus_reply_method_return(call, "u", cookie);
    if (service->changed_) service->changed_();
    return replied;
}

int ScreenSaverService::OnUnInhibit(sd_bus_message* call, void* self, sd_bus_error*) {
    auto* service = static_cast<ScreenSaverService*>(self);
    std::uint32_t cookie = 0;
    if (const int read = sd_bus_message_read(call, "u", &cookie); read < 0) return read;
    const char* sender = sd_bus_message_get_sender(call);
    const auto held = service->held_.find(cookie);
    // The cookie alone is not enough: it must have been given to this same sender. Another
    // caller's cookie gets the same error as an unknown one.
    if (held == service->held_.end() || !sender || held->second.caller != sender)
        return sd_bus_reply_method_errorf(call, SD_BUS_ERROR_INVALID_ARGS, "no inhibitor of yours has cookie %u",
                                          cookie);
    service->held_.erase(held);
    // The track stays while the caller holds anything else. With cookies 4 and 5, releasing 4
    // keeps it and releasing 5 then drops it.
    bool more = false;
    for (const auto& [other, kept] : service->held_) more = more || kept.caller == sender;
    if (!more) service->callers_.erase(sender);
    const int replied = sd_bus_reply_method_return(call, "");
    if (service->changed_) service->changed_();
    return replied;
}

int ScreenSaverService::OnCallerGone(sd_bus_track* track, void* self) {
    auto* service = static_cast<ScreenSaverService*>(self);
    // sd-bus hands over only the track, so its caller is found by comparing pointers.
    for (const auto& [name, caller] : service->callers_) {
        if (caller.track.get() != track) continue;
        service->DropCaller(name);
        // DropCaller has erased the entry this loop stands on, so going on would use an invalid
        // iterator.
        break;
    }
    return 0;
}

void ScreenSaverService::DropCaller(const std::string& caller) {
    const std::string gone = caller;  // `caller` may live in the map entry erased below
    // Removes all the caller's cookies at once, so the change is reported once, after both maps
    // agree again.
    std::erase_if(held_, [&](const auto& entry) { return entry.second.caller == gone; });
    callers_.erase(gone);
    if (changed_) changed_();
}

}  // namespace idle
