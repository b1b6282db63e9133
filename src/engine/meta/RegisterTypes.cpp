/*
 * Describes the engine's events, vectors, geometry, colours and device classes to the type
 * registry, through which Lua and saved data reach them. RegisterBaseTypes runs one function per
 * group, and each chains calls on the builder that Register returns. What the vector types have in
 * common is written once in templates, and colours share the arithmetic part. The order of the
 * Saved calls is part of the data format: Type::Fill matches unnamed table entries to saved fields
 * by position, so moving a call changes what a table such as {1, 2} means.
 */
#include "engine/meta/RegisterTypes.h"

#include "engine/base/Application.h"
#include "engine/base/Color.h"
#include "engine/base/Preferences.h"
#include "engine/base/Screen.h"
#include "engine/base/Strings.h"
#include "engine/base/Time.h"
#include "engine/meta/TypeBuilder.h"

namespace Engine {
namespace {

// Empty text marks the first number, which gets the opening bracket; later ones get a comma
// instead. An empty list would come out as a lone closing bracket, so callers must pass at least
// one number.
std::string Tuple(std::initializer_list<float> numbers) {
    std::string text;
    for (const float number : numbers) text += (text.empty() ? "(" : ", ") + FloatToText(number);
    return text + ")";
}

// Lua hands an operator its operands in the order they are written, so scaling needs one overload
// with the number second and one with it first. The overloads of __mul are told apart by how well
// the arguments fit their parameters.
template <class V>
void DescribeArithmetic(TypeBuilder<V>& type) {
    type.Static("__add", [](V a, V b) { return a + b; })
        .Static("__sub", [](V a, V b) { return a - b; })
        .Static("__mul", [](V a, V b) { return a * b; })
        .Static("__mul", [](V a, float factor) { return a * factor; })
        .Static("__mul", [](float factor, V a) { return a * factor; })
        .Static("Lerp", [](V a, V b, float t) { return Lerp(a, b, t); });
}

// Returns the builder so that the caller can add what depends on the dimension. Since x and y are
// saved here first, a z or w added afterwards takes position 3 or 4 in a table.
template <class V>
TypeBuilder<V> RegisterVector(std::string_view name) {
    TypeBuilder<V> type = Register<V>(name);
    DescribeArithmetic(type);
    // Lua passes the operand of a unary minus twice, and a method refuses more arguments than it
    // has parameters, so __unm takes a second one and ignores it.
    return type.Saved("x", &V::x)
        .Saved("y", &V::y)
        .Constant("zero", V(0))
        .Constant("one", V(1))
        .Property("magnitude", [](V v) { return glm::length(v); })
        .Static("__div", [](V a, float divisor) { return a / divisor; })
        .Static("__unm", [](V a, V) { return -a; })
        .Static("Dot", [](V a, V b) { return glm::dot(a, b); })
        .Static("Distance", [](V a, V b) { return glm::distance(a, b); });
}

void RegisterVectors() {
    // The defaults belong to the last parameters and replace arguments that are left out or nil,
    // so Vector2(5) gives (5, 0). Converting from a Vector3 drops its z.
    RegisterVector<Vector2>("Engine.Vector2")
        .Constructor<float, float>({0, 0})
        .ConvertsFrom([](Vector3 v) { return Vector2(v); })
        .Property("normalized", [](Vector2 v) { return Normalized(v); })
        .Method("ToString", [](Vector2 v) {
            return Tuple({v.x, v.y});
        });
    // A Vector2 converts with z set to 0, so (1, 2) becomes (1, 2, 0).
    RegisterVector<Vector3>("Engine.Vector3")
        .Saved("z", &Vector3::z)
        .Constructor<float, float, float>({0, 0, 0})
        .ConvertsFrom([](Vector2 v) { return Vector3(v, 0); })
        .Property("normalized", [](Vector3 v) { return Normalized(v); })
        .Static("Cross", [](Vector3 a, Vector3 b) { return glm::cross(a, b); })
        .Method("ToString", [](Vector3 v) {
            return Tuple({v.x, v.y, v.z});
        });
    RegisterVector<Vector4>("Engine.Vector4")
        .Saved("z", &Vector4::z)
        .Saved("w", &Vector4::w)
        .Constructor<float, float, float, float>({0, 0, 0, 0})
        .Method("ToString", [](Vector4 v) {
            return Tuple({v.x, v.y, v.z, v.w});
        });
}

void RegisterGeometry() {
    // Scripts and saved data put w last, while the C++ constructor takes it first, hence the
    // reordering in the factory. With no arguments the defaults give x, y and z of 0 and w of 1,
    // which is no rotation.
    Register<Quaternion>("Engine.Quaternion")
        .Saved("x", &Quaternion::x)
        .Saved("y", &Quaternion::y)
        .Saved("z", &Quaternion::z)
        .Saved("w", &Quaternion::w)
        .Factory([](float x, float y, float z, float w) { return Quaternion(w, x, y, z); }, {0, 0, 0, 1})
        .Constant("identity", Quaternion())
        .Property("eulerAngles", &ToEuler)
        .Static("Euler",
                [](float x, float y, float z) {
                    return FromEuler({x, y, z});
                })
        .Static("__mul", [](Quaternion a, Quaternion b) { return a * b; })
        .Static("__mul", [](Quaternion a, Vector3 v) { return a * v; })
        .Method("ToString", [](Quaternion q) {
            return Tuple({q.x, q.y, q.z, q.w});
        });
    Register<Rect>("Engine.Rect")
        .Saved("x", &Rect::x)
        .Saved("y", &Rect::y)
        .Saved("width", &Rect::width)
        .Saved("height", &Rect::height)
        .Factory(
            [](float x, float y, float w, float h) {
                return Rect{x, y, w, h};
            },
            {0, 0, 0, 0})
        .Property("size", &Rect::size)
        .Property("center", &Rect::center)
        .Method("Contains", &Rect::Contains)
        .Method("ToString", [](Rect r) {
            return Tuple({r.x, r.y, r.width, r.height});
        });
    // The factory scales the direction to unit length, so a ray made with direction (0, 0, 2)
    // holds (0, 0, 1).
    Register<Ray>("Engine.Ray")
        .Saved("origin", &Ray::origin)
        .Saved("direction", &Ray::direction)
        .Factory([](Vector3 origin, Vector3 direction) {
            return Ray{origin, Normalized(direction)};
        })
        .Method("GetPoint", &Ray::GetPoint);
}

// Serves both as a factory and as a conversion, so a bad string fails with the same message either
// way. It throws a plain Error, not a CastError, so Run passes it on without adding a member's
// label.
Color ParseColor(const std::string& text) {
    const std::optional<Color> color = Color::FromHtml(text);
    if (!color) throw Error("\"{}\" is not a colour", text);
    return *color;
}

void RegisterColor() {
    TypeBuilder<Color> type = Register<Color>("Engine.Color");
    DescribeArithmetic(type);
    // One string argument fits both factories by count, since the numeric one has defaults for all
    // four parameters; the argument's type then decides. Leaving out the last number gives an
    // alpha of 1.
    type.Saved("r", &Color::r)
        .Saved("g", &Color::g)
        .Saved("b", &Color::b)
        .Saved("a", &Color::a)
        .Factory(
            [](float r, float g, float b, float a) {
                return Color{r, g, b, a};
            },
            {0, 0, 0, 1})
        .Factory(&ParseColor)
        .ConvertsFrom(&ParseColor)
        .Constant("white", Color::white())
        .Constant("black", Color::black())
        .Constant("clear", Color::clear())
        .Method("ToString", [](Color c) { return "#" + c.ToHex(); });
}

void RegisterEvents() {
    // The event's signature does the converting between Lua values and C++ listeners, so it must
    // be set before these methods are called. RemoveListener passes on a bare pointer; the
    // listener that toListener returned lives until that call has ended.
    Register<EventListeners>("Engine.Event")
        .Hidden()
        .Method("AddListener", [](EventListeners& self, const Value& f) { self.Add(self.signature->toListener(f)); })
        .Method("RemoveListener",
                [](EventListeners& self, const Value& f) { self.Remove(self.signature->toListener(f).get()); })
        .Method("Invoke", [](EventListeners& self, Arguments arguments) { self.signature->invoke(self, arguments); });
}

void RegisterDevice() {
    RegisterEnum<RuntimePlatform>("Engine.RuntimePlatform", {{"OSXEditor", RuntimePlatform::OSXEditor},
                                                             {"OSXPlayer", RuntimePlatform::OSXPlayer},
                                                             {"WindowsPlayer", RuntimePlatform::WindowsPlayer},
                                                             {"WindowsEditor", RuntimePlatform::WindowsEditor},
                                                             {"IPhonePlayer", RuntimePlatform::IPhonePlayer},
                                                             {"Android", RuntimePlatform::Android}});
    // Adding const to the first two fields makes their pointers read-only, so nothing can be
    // assigned through them, while targetFrameRate stays writable. Quit passes 0 when called
    // without an argument.
    Register<Application>("Engine.Application")
        .StaticField("platform", &std::as_const(Application::platform))
        .StaticField("persistentDataPath", &std::as_const(Application::persistentDataPath))
        .StaticField("targetFrameRate", &Application::targetFrameRate)
        .Static("Quit", &Application::Quit, {0});
    Register<Screen>("Engine.Screen")
        .StaticProperty("width", &Screen::width)
        .StaticProperty("height", &Screen::height)
        .StaticProperty("safeArea", &Screen::safeArea);
    Register<Time>("Engine.Time")
        .StaticProperty("time", &Time::time)
        .StaticProperty("deltaTime", &Time::deltaTime)
        .StaticProperty("frameCount", &Time::frameCount)
        .StaticProperty("timeScale", &Time::timeScale, &Time::SetTimeScale);
    Register<Preferences>("Engine.Preferences").Static("GetString", &Preferences::GetString, {""});
}

}  // namespace

// Must run only once, because registering a name or a class a second time throws.
void RegisterBaseTypes() {
    Register<Object>("Engine.Object");
    RegisterEvents();
    RegisterVectors();
    RegisterGeometry();
    RegisterColor();
    RegisterDevice();
}

}  // namespace Engine
