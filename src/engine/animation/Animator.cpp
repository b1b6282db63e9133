/*
 * Plays one state at a time of a shared controller. Enter makes a state current, and Advance then
 * moves its time on, applies the bound properties, sends the events that were passed and goes on
 * to the state that follows. Setters and messages can call back into Play or disable the animator
 * midway. Entering or leaving a state changes m_visit, so a method that is still running can tell
 * that its state is over and stop.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimatorController.h"
#include "engine/animation/BoundProperty.h"
#include "engine/animation/TimeSpan.h"
#include "engine/base/Log.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"

namespace Engine {

void Animator::Describe(TypeBuilder<Animator>& type) {
    type.Saved("controller", &Animator::controller, &Animator::SetController)
        .Saved("speed", &Animator::speed)
        .Property("stateName", &Animator::stateName)
        .Method("Play", Overload<std::string_view, float>(&Animator::Play), {0})
        .Method("Play", Overload<int, float>(&Animator::Play), {0})
        .Method("Play", Overload<std::string_view, int, float>(&Animator::Play))
        .Method("Play", Overload<int, int, float>(&Animator::Play));
}

int Animator::StringToHash(std::string_view name) {
    // FNV-1a
    uint32_t hash = 2166136261u;
    // The cast keeps bytes above 127 from being sign-extended where char is signed. An empty name
    // gives -2128831035.
    for (const char byte : name) hash = (hash ^ static_cast<uint8_t>(byte)) * 16777619u;
    return static_cast<int>(hash);
}

AnimatorController* Animator::controller() const { return m_controller.Get(); }

void Animator::SetController(AnimatorController* controller) {
    // Leaves the old state first, since m_state points into the old controller's states and
    // OnEnable picks a default only when there is none.
    OnDisable();
    m_controller = controller;
    if (isActiveAndEnabled()) OnEnable();
}

std::string Animator::stateName() const { return m_controller && m_state ? m_state->name : ""; }

float Animator::normalizedTime() const {
    if (!m_controller || !m_state) return 0;
    // A loop of length 2 at time 5 gives 2.5. Without a length there is nothing to divide by, so
    // only the end counts.
    if (m_length > 0) return static_cast<float>(m_time / m_length);
    return m_ended ? 1 : 0;
}

template <class Match>
const AnimatorState* Animator::FindState(Match match) const {
    if (!m_controller) return nullptr;
    const auto found = std::ranges::find_if(controller()->states, match);
    return found == controller()->states.end() ? nullptr : &*found;
}

bool Animator::KnowsLayer(int layer) const {
    if (layer == -1 || layer == 0) return true;
    Log::Warning("The animator of \"{}\" has no layer {}", name(), layer);
    return false;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    if (const auto* state = FindState([&](const AnimatorState& each) { return each.name == stateName; }))
        Enter(*state, normalizedTime);
    else
        Log::Warning("The animator of \"{}\" has no state \"{}\"", name(), stateName);
}

void Animator::Play(int stateHash, float normalizedTime) {
    if (const auto* state = FindState([&](const AnimatorState& each) { return StringToHash(each.name) == stateHash; }))
        Enter(*state, normalizedTime);
    else
        Log::Warning("The animator of \"{}\" has no state with the hash {}", name(), stateHash);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (KnowsLayer(layer)) Play(stateName, normalizedTime);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    if (KnowsLayer(layer)) Play(stateHash, normalizedTime);
}

void Animator::SetTrigger(std::string_view name) {
    // Removing the name first moves it to the end, where FollowTrigger prefers it: setting a, b, a
    // leaves b, a.
    ResetTrigger(name);
    if (!name.empty()) m_triggers.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) { std::erase(m_triggers, name); }

void Animator::OnEnable() {
    Playback::OnEnable();
    // A state that Play entered while the animator was disabled is kept instead of giving way to
    // the default.
    if (!m_controller || m_state) return;
    // A default state that is named but missing is worth the warning that `Play` gives.
    if (!controller()->defaultState.empty())
        Play(controller()->defaultState);
    else if (const AnimatorState* first = controller()->DefaultState())
        Enter(*first, 0);
}

void Animator::OnDisable() {
    m_state = nullptr;
    m_bindings.reset();
    m_triggers.clear();
    ++m_visit;
}

void Animator::Advance(float seconds) {
    if (!m_triggers.empty()) FollowTrigger();
    if (!m_controller || !m_state || m_ended) return;
    const AnimatorState& state = *m_state;
    // A negative or undefined speed stands still.
    const double step = Clamp(seconds * speed * state.speed, 0.0f, std::numeric_limits<float>::max());
    // Standing still, there is work only if the events at time 0 are due or nothing is bound yet,
    // as after Play on a disabled animator.
    if (step == 0 && !m_atStart && m_bindings) return;

    const TimeSpan played{std::exchange(m_atStart, false) ? TimeSpan::BeforeStart : m_time, m_time + step};
    const uint32_t visit = m_visit;
    m_time = played.to;
    m_ended = !state.loop && step > 0 && Time::Reached(m_time, m_length);
    if (m_ended) m_time = m_length;
    Show();
    if (visit == m_visit) SendEvents(played);
    // The next state starts at 0 without the time left over: length 1, time 0.9 and a step of 0.3
    // drop 0.2.
    if (visit == m_visit && m_ended && !state.next.empty()) Play(state.next);
}

void Animator::Enter(const AnimatorState& state, float normalizedTime) {
    if (std::exchange(m_state, &state) != &state) m_bindings.reset();
    m_length = state.Length();
    m_time = Clamp01(normalizedTime) * m_length;
    m_atStart = m_time == 0;
    m_ended = false;
    // Must come before Show, which remembers the new number and stops when a setter enters yet
    // another state.
    ++m_visit;
    if (isActiveAndEnabled()) Show();
}

void Animator::FollowTrigger() {
    const AnimatorState* target = nullptr;
    // Takes the whole list, so triggers that lead nowhere are dropped too. If several lead to a
    // state, the one set last wins.
    for (const std::string& trigger : std::exchange(m_triggers, {})) {
        if (const auto* state = FindState([&](const AnimatorState& each) { return each.trigger == trigger; })) {
            target = state;
        }
    }
    if (target && target != m_state) Enter(*target, 0);
}

std::shared_ptr<const Animator::Bindings> Animator::Bind() const {
    const AnimatorState& state = *m_state;
    const auto bindings = std::make_shared<Bindings>();
    if (!state.clip) return bindings;
    for (const PropertyTrack& track : state.clip->tracks) {
        // A track that cannot be bound is logged and left out, and the others still play.
        try {
            bindings->emplace_back(track, transform());
        } catch (const Error& error) {
            Log::Error("State \"{}\" of the animator of \"{}\": {}", state.name, name(), error.what());
        }
    }
    return bindings;
}

void Animator::Show() {
    const uint32_t visit = m_visit;
    const auto time = static_cast<float>(ShownTime());
    // The local pointer keeps the list alive when a setter enters another state and m_bindings is
    // reset during the loop.
    const std::shared_ptr<const Bindings> bindings = m_bindings ? m_bindings : Bind();
    if (visit == m_visit) m_bindings = bindings;
    for (size_t i = 0; i < bindings->size() && visit == m_visit; ++i) (*bindings)[i].Apply(time);
}

double Animator::ShownTime() const {
    if (!m_state->loop || !(m_length > 0) || m_time <= m_length) return m_time;
    // The end of every lap shows the clip's end, as the end of the first does.
    const double lapped = std::fmod(m_time, m_length);
    // With a length of 2, time 5 shows 1, while time 4 has no remainder and shows 2.
    return lapped > 0 ? lapped : m_length;
}

void Animator::SendEvents(const TimeSpan& played) {
    const AnimatorState& state = *m_state;
    // Nothing changes a clip once it has been read, and its memory outlives the frame even if a message unloads it.
    const AnimationClip* clip = state.clip.Get();
    if (!clip) return;
    const std::vector<AnimationEvent>& events = clip->events;
    const uint32_t visit = m_visit;
    played.ForEachLap(m_length, state.loop, [&](const TimeSpan& lap) {
        for (const AnimationEvent& event : events) {
            // Once a message has entered another state, the remaining events of this one are
            // skipped without an error.
            if (visit != m_visit || !lap.Passes(event.time) || sceneObject().SendMessage(event.message)) continue;
            Log::Error("Nothing on \"{}\" receives the animation event \"{}\"", name(), event.message);
        }
    });
}

}  // namespace Engine
