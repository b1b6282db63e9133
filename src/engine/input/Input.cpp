/*
 * Queues pointer actions and wheel turns as they are posted and turns them into the touches,
 * hover, pointer and wheel values that the getters read. Update is the one place that changes
 * those values: it ages the touches of the last frame, applies the queue, then takes over the
 * wheel sum. An action that would hide a phase of its finger stays queued for a later Update.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/base/Error.h"
#include "engine/base/Time.h"

namespace Engine {
namespace {

using Kind = PointerAction::Kind;

struct State {
    std::vector<Touch> touches;
    std::vector<PointerAction> posted;
    std::optional<Vector2> hover;
    Vector2 pointer;
    float wheel = 0;
    float postedWheel = 0;
};

State& state() {
    static Immortal<State> state;
    return *state;
}

// An ended touch has had its frame and goes, which frees its finger for a new Down. The rest
// become Stationary, since Apply holds actions back while a touch is still Began.
void AgeTouches() {
    std::erase_if(state().touches, [](const Touch& touch) { return !touch.isDown(); });
    for (Touch& touch : state().touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {};
        // MoveTouch leaves this alone, so a touch that moves shows the time since its previous
        // change: begun at 2.0 and moved at 2.5, it shows 0.5.
        touch.deltaTime = static_cast<float>(Time::unscaledTime() - touch.changedAt);
    }
}

void MoveTouch(Touch& touch, Vector2 position) {
    if (position == touch.position) return;
    touch.deltaPosition += position - touch.position;
    touch.position = position;
    touch.phase = TouchPhase::Moved;
    touch.changedAt = Time::unscaledTime();
}

/// False when the action has to wait for the next frame, so that no beginning and no end goes unseen.
bool Apply(const PointerAction& action) {
    std::vector<Touch>& touches = state().touches;
    if (action.kind == Kind::Leave) {
        state().hover.reset();
        return true;
    }
    const auto touch = std::ranges::find(touches, action.fingerId, &Touch::fingerId);
    if (touch != touches.end()) {
        // A Down for a finger that is already down passes here and only moves it.
        if (touch->phase == TouchPhase::Began || !touch->isDown()) return false;
        const bool ends = action.kind == Kind::Up || action.kind == Kind::Cancel;
        if (ends && touch->phase == TouchPhase::Moved) return false;
        MoveTouch(*touch, action.position);
        if (ends) touch->phase = action.kind == Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
    } else if (action.kind == Kind::Down) {
        touches.push_back(
            {action.fingerId, TouchPhase::Began, action.position, {}, Time::unscaledDeltaTime(), Time::unscaledTime()});
        state().hover.reset();
    } else if (action.kind == Kind::Move) {
        state().hover = action.position;
    }
    state().pointer = action.position;
    return true;
}

/// Once one of a finger's actions waits, those after it wait too.
void ApplyPosted() {
    std::vector<PointerAction>& posted = state().posted;
    auto waitingEnd = posted.begin();
    for (const PointerAction& action : posted) {
        const bool behind =
            std::ranges::find(posted.begin(), waitingEnd, action.fingerId, &PointerAction::fingerId) != waitingEnd;
        // Waiting actions are packed to the front in their order. After Down and Up of finger 0
        // and Down of finger 1, the Up waits because its touch is Began, while finger 1 goes down.
        if (behind || !Apply(action)) *waitingEnd++ = action;
    }
    posted.erase(waitingEnd, posted.end());
}

}  // namespace

const std::vector<Touch>& Input::touches() { return state().touches; }

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) throw Error("there is no touch {} among {}", index, touchCount());
    return touches()[index];
}

std::optional<Vector2> Input::hoverPosition() { return state().hover; }

Vector2 Input::pointerPosition() { return state().pointer; }

float Input::wheelDelta() { return state().wheel; }

void Input::Post(const PointerAction& action) { state().posted.push_back(action); }

void Input::PostWheel(float notches, Vector2 position) {
    state().postedWheel += notches;
    Post({Kind::Move, position});
}

void Input::Update() {
    AgeTouches();
    ApplyPosted();
    state().wheel = std::exchange(state().postedWheel, 0.0f);
}

}  // namespace Engine
