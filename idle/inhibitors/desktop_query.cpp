/*
 * Turns a question to a bus service into a list of holders that is kept between answers. The name
 * watch asks once the service has an owner, and the signal watches ask again after each change.
 * Ask only sends the call; the reply comes later to Take, which replaces the holders and reports a
 * change only if they differ.
 */
#include "idle/inhibitors/desktop_query.h"

namespace idle {

DesktopQuestion YesOrNoQuestion(const YesOrNo& asked) {
    DesktopQuestion question;
    question.service = asked.service;
    question.path = asked.path;
    question.interface = asked.interface;
    question.method = asked.method;
    if (asked.argument)
        question.arguments = [number = *asked.argument](sd_bus_message* call) {
            return sd_bus_message_append(call, "u", number) >= 0;
        };
    question.holders = [holder = asked.holder](sd_bus_message* reply) {
        // sd-bus writes a "b" as a whole int, so a C++ bool would be too small here.
        int yes = 0;
        if (sd_bus_message_read(reply, "b", &yes) < 0 || !yes) return std::vector<std::string>();
        return std::vector<std::string>{holder};
    };
    for (const std::string& member : asked.changes) question.changes.push_back({asked.interface, member});
    return question;
}

DesktopQuery::DesktopQuery(Bus& bus, std::string name, DesktopQuestion question, InhibitorChanged changed)
    : bus_(bus), name_(std::move(name)), question_(std::move(question)), changed_(std::move(changed)) {
    // CallAsync is given the address of this function, so it is a member and is set before the
    // first Ask can run.
    answered_ = [this](sd_bus_message* reply) { Take(reply); };
    for (const DesktopQuestion::Change& change : question_.changes)
        changes_.push_back(std::make_unique<SignalWatch>(bus_, question_.path.c_str(), change.interface.c_str(),
                                                         change.member.c_str(), [this](sd_bus_message*) { Ask(); }));
    owner_ = std::make_unique<NameWatch>(bus_, question_.service, [this](bool owned) {
        if (owned) {
            Ask();
        } else if (!holders_.empty()) {
            holders_.clear();  // a service that went away holds nothing
            if (changed_) changed_();
        }
    });
}

void DesktopQuery::Ask() {
    BusMessage call = NewCall(bus_, question_.service.c_str(), question_.path.c_str(), question_.interface.c_str(),
                              question_.method.c_str());
    if (!call || (question_.arguments && !question_.arguments(call.get()))) return;
    pending_ = CallAsync(bus_, call.get(), &answered_);
}

void DesktopQuery::Take(sd_bus_message* reply) {
    // Errors count as answers too; otherwise Settled would stay false for a service that refuses
    // the method.
    ++answers_;
    // An error (the service has no such method, say) holds nothing.
    std::vector<std::string> holders;
    if (!sd_bus_message_is_method_error(reply, nullptr)) holders = question_.holders(reply);
    if (holders == holders_) return;
    holders_ = std::move(holders);
    if (changed_) changed_();
}

}  // namespace idle
