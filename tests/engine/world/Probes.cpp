/*
 * Keeps one journal for the whole process, to which probes, clocks and tests add entries stamped
 * with the current frame. A test takes it out whole, either as plain texts or as a timeline
 * grouped by frame. Both ways empty it, so a test that needs only later events takes the journal
 * once after its setup.
 */
#include "Probes.h"

#include "engine/base/Time.h"
#include "engine/meta/TypeBuilder.h"

using namespace Engine;

namespace Probes {
namespace {

struct Entry {
    int64_t frame;
    std::string text;
};

std::vector<Entry>& Journal() {
    static Immortal<std::vector<Entry>> journal;
    return *journal;
}

}  // namespace

void Note(std::string entry) { Journal().push_back({Time::frameCount(), std::move(entry)}); }

std::vector<std::string> TakeJournal() {
    std::vector<std::string> texts;
    for (Entry& entry : std::exchange(Journal(), {})) texts.push_back(std::move(entry.text));
    return texts;
}

std::string TakeTimeline() {
    std::string timeline;
    // No frame counts as -1, so the first entry gets its frame number even when it was noted in
    // frame 0.
    int64_t frame = -1;
    for (const Entry& entry : std::exchange(Journal(), {})) {
        if (entry.frame != frame) timeline += fmt::format("{}{}:", timeline.empty() ? "" : " | ", entry.frame);
        timeline += " " + entry.text;
        frame = entry.frame;
    }
    return timeline;
}

void Probe::Describe(TypeBuilder<Probe>& type) {
    type.Field("hook", &Probe::hook)
        .Static("Take", &TakeJournal)
        .Method("Ping",
                [](Probe& self, int n) {
                    Note(fmt::format("{} Ping {}", self.name(), n));
                    self.hook("Ping");
                })
        .Method("Fail", [](Probe& self) { throw Error("{} refuses", self.name()); });
}

void Probe::Notice(const std::string& callback) {
    // The note comes before the hook, so whatever the hook causes is journalled after it.
    Note(name() + " " + callback);
    hook(callback);
}

void Clock::Update() {
    Note("Update");
    onUpdate();
}

void Linker::Describe(TypeBuilder<Linker>& type) {
    type.Saved("inner", &Linker::inner)
        .Saved("outer", &Linker::outer)
        .Saved("probe", &Linker::probe)
        .Saved("many", &Linker::many)
        .Saved("count", &Linker::count)
        .ReadOnly("sawOwnChild", &Linker::sawOwnChild);
}

// Stays false when `inner` is null or lies elsewhere.
void Linker::Awake() { sawOwnChild = inner && inner->transform().IsChildOf(transform()); }

}  // namespace Probes
