/*
 * Lets the engine call Java through JNI, and Java call back. `Java::Start` makes the machine and
 * takes the classes that the rest relies on, so it comes before any call. A call on a `JavaObject`
 * or a `JavaClass` goes through `CallMember`: reflection picks the overload that fits the
 * arguments, the pick is cached, the arguments are packed, and a Java exception comes out as an
 * `Error`. Calls from Java may come on any thread. They are converted there and queued in `Mail`,
 * and `Java::DeliverMessages` runs them on the thread that calls it.
 */
#include "engine/host/Java.h"

#include <dlfcn.h>
#include <jni.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "engine/meta/Convert.h"
#include "engine/meta/Type.h"
#include "engine/world/Component.h"
#include "engine/world/SceneObject.h"

namespace Engine {

namespace {

using CreateVm = jint (*)(JavaVM**, void**, void*);

/// What Java threads hand to the main thread.
struct Mail {
    // Guards `items`. `Java::DeliverMessages` takes it directly to empty the queue in one go.
    std::mutex lock;
    std::deque<std::function<void()>> items;

    void Post(std::function<void()> item) {
        const std::scoped_lock hold(lock);
        items.push_back(std::move(item));
    }
};

// Apart from the rest, and with nothing to destroy, so that references held by statics can still ask for it while
// the process exits. The machine itself is never destroyed.
constinit JavaVM* theVm = nullptr;

// The state shared by the whole file. The class and type references are written by `TakeClasses`
// during the start and only read after that, so threads read them without a lock; the mail has its
// own mutex.
struct Machine {
    // Global references to the classes that conversions and lookups need, made once at start.
    jclass stringClass = nullptr, integerClass = nullptr, floatClass = nullptr, booleanClass = nullptr;
    jclass classClass = nullptr, methodClass = nullptr, constructorClass = nullptr, throwableClass = nullptr;
    jclass handlerClass = nullptr;
    // The class objects of the primitives `int`, `float` and `boolean`. Reflection reports these
    // for parameters declared as primitives, and they differ from the box classes above:
    // `int.class` is not `Integer.class`.
    jobject intType = nullptr, floatType = nullptr, booleanType = nullptr;
    Mail mail;
    // The pointers own nothing. `JavaProxy::Create` enters a proxy and its destructor removes it,
    // so an entry points to a living proxy.
    std::map<int64_t, JavaProxy*> proxies;  // main thread only
    // Counts up and gives no number twice, so a late call for a proxy that is gone cannot reach a
    // newer one.
    int64_t nextProxy = 1;
};

Machine& TheMachine() {
    static Machine machine;
    return machine;
}

// An environment is valid on one thread only, so it is asked for at each use and not stored across
// threads. A thread that Java does not know yet is attached at its first use, and `GetEnv` then
// succeeds for it.
JNIEnv* Env() {
    JavaVM* vm = theVm;
    if (!vm) throw Error("there is no Java machine");
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_10) == JNI_EDETACHED) {
        if (vm->AttachCurrentThreadAsDaemon(&env, nullptr) != JNI_OK) throw Error("cannot attach a thread to Java");
    }
    return static_cast<JNIEnv*>(env);
}

/// Every local reference made while it lives is released when it ends.
class LocalFrame {
public:
    // The capacity is the number of local references that Java promises room for.
    explicit LocalFrame(JNIEnv* env, jint capacity = 16) : m_env(env) {
        if (env->PushLocalFrame(capacity) != 0) throw Error("Java is out of memory");
    }
    // Null means that no reference is carried over to the outer frame. A result must therefore be
    // converted or made global before the frame ends.
    ~LocalFrame() { m_env->PopLocalFrame(nullptr); }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    JNIEnv* m_env;
};

// Copies UTF-16 units, since JNI's own UTF-8 functions use a modified form that writes a character
// beyond U+FFFF as two surrogates of three bytes each. `text` must not be null; `TextOf` takes one
// that may be.
std::string FromJava(JNIEnv* env, jstring text) {
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return ToUtf8(units);
}

jstring ToJava(JNIEnv* env, const std::string& text) {
    const std::u16string units = ToUtf16(text);
    // The length is passed along, so a zero character inside the text does not cut it short. The
    // result is a local reference.
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

/// Turns a pending Java exception into an Error that carries its message.
void ThrowPending(JNIEnv* env) {
    if (!env->ExceptionCheck()) return;
    // The order matters: the exception is fetched first, because clearing drops it, and cleared
    // before `toString` is called, because JNI forbids most calls while one is pending.
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    const jmethodID toString = env->GetMethodID(TheMachine().throwableClass, "toString", "()Ljava/lang/String;");
    auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
    env->DeleteLocalRef(thrown);
    // `toString` can itself throw or return null. That second exception is cleared too, so that
    // none is left pending for the next JNI call when the Error leaves.
    if (env->ExceptionCheck() || !text) {
        env->ExceptionClear();
        throw Error("Java threw an exception that cannot be told");
    }
    const std::string message = FromJava(env, text);
    env->DeleteLocalRef(text);
    throw Error("Java: {}", message);
}

/// A result of a call into Java, once it is known that the call threw nothing.
template <class T>
T Checked(JNIEnv* env, T result) {
    // The argument is evaluated before this body runs, so the call into Java is over by the time
    // of the check.
    ThrowPending(env);
    return result;
}

jclass LocalClass(JNIEnv* env, const char* name) {
    jclass found = env->FindClass(name);
    ThrowPending(env);
    return found;
}

jclass GlobalClass(JNIEnv* env, const char* name) {
    // A local reference ends with its frame and holds on one thread only. The global one serves
    // all threads and keeps the class loaded, which in turn keeps its method ids valid.
    return static_cast<jclass>(env->NewGlobalRef(LocalClass(env, name)));
}

jobject PrimitiveType(JNIEnv* env, const char* box) {
    jclass boxed = LocalClass(env, box);
    // `FindClass` cannot look up a primitive, but its box class has it in the static field `TYPE`:
    // `java/lang/Integer` leads to `int`.
    jobject type = env->GetStaticObjectField(boxed, env->GetStaticFieldID(boxed, "TYPE", "Ljava/lang/Class;"));
    ThrowPending(env);
    return env->NewGlobalRef(type);
}

// Gives the dotted form, such as `java.lang.String`, the keyword for a primitive, such as `int`,
// and a form such as `[I` for an array. `ResultLetter` compares against these spellings.
std::string ClassName(JNIEnv* env, jclass type) {
    const jmethodID getName = env->GetMethodID(TheMachine().classClass, "getName", "()Ljava/lang/String;");
    auto name = static_cast<jstring>(env->CallObjectMethod(type, getName));
    ThrowPending(env);
    return FromJava(env, name);
}

// ---- finding methods by name and argument types

enum class Member { Static, Instance, Constructor };

/// The result type of a found method, by its JNI letter.
struct Found {
    jmethodID id = nullptr;
    // Besides the JNI letters there is 's', which `ResultLetter` gives for a `String`.
    char result = 'V';
};

// The case numbers follow the order of the alternatives in `JavaValue`: null, text, integer,
// float, boolean, object. `MemberKey` indexes its tags by the same order, so a change there must
// be made in both places.
bool Accepts(JNIEnv* env, jobject parameter, const JavaValue& argument) {
    const Machine& machine = TheMachine();
    const auto isPrimitive = [&] {
        return Checked(env,
                       env->CallBooleanMethod(parameter, env->GetMethodID(machine.classClass, "isPrimitive", "()Z")));
    };
    switch (argument.index()) {
        // Null fits any reference type but no primitive.
        case 0: return !isPrimitive();
        // A text also fits a wider parameter, such as `CharSequence` or `Object`.
        case 1: return env->IsAssignableFrom(machine.stringClass, static_cast<jclass>(parameter));
        // Numbers and booleans must match exactly. An integer fits `int`, but neither `long` nor
        // `float` nor the box `Integer`.
        case 2: return env->IsSameObject(parameter, machine.intType);
        case 3: return env->IsSameObject(parameter, machine.floatType);
        case 4: return env->IsSameObject(parameter, machine.booleanType);
        default: {
            const auto& object = std::get<std::shared_ptr<JavaObject>>(argument);
            // An empty pointer counts as null. Otherwise the object's class at run time decides,
            // so an object of a subclass fits a parameter of its base class.
            return !object ? !isPrimitive()
                           : env->IsInstanceOf(static_cast<jobject>(object->handle()), static_cast<jclass>(parameter));
        }
    }
}

// `memberClass` must be the class of `member`, `Method` or `Constructor`, because the method id is
// looked up in it.
jobjectArray ParameterTypes(JNIEnv* env, jobject member, jclass memberClass) {
    const jmethodID getTypes = env->GetMethodID(memberClass, "getParameterTypes", "()[Ljava/lang/Class;");
    auto types = static_cast<jobjectArray>(env->CallObjectMethod(member, getTypes));
    ThrowPending(env);
    return types;
}

bool ParametersAccept(JNIEnv* env, jobjectArray types, JavaArguments arguments) {
    // A varargs method has a single array parameter in its place here, so its extra arguments are
    // not spread: `String.format` with a format and two values, three arguments in all, does not
    // fit.
    if (env->GetArrayLength(types) != static_cast<jsize>(arguments.size())) return false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        jobject type = env->GetObjectArrayElement(types, static_cast<jsize>(i));
        const bool accepted = Accepts(env, type, arguments[i]);
        env->DeleteLocalRef(type);
        if (!accepted) return false;
    }
    return true;
}

/// Whether each parameter of `narrow` could be passed where `wide` has its own: `narrow` is at least as specific.
bool NoWiderThan(JNIEnv* env, jobjectArray narrow, jobjectArray wide) {
    // The two lists have the same length, since both have passed `ParametersAccept` for the same
    // arguments.
    const jsize count = env->GetArrayLength(narrow);
    for (jsize i = 0; i < count; ++i) {
        const LocalFrame frame(env);
        auto own = static_cast<jclass>(env->GetObjectArrayElement(narrow, i));
        auto other = static_cast<jclass>(env->GetObjectArrayElement(wide, i));
        // The test is whether `own` can be cast to `other`: true for `String` to `Object`, false
        // the other way round. A primitive passes only against itself.
        if (!env->IsAssignableFrom(own, other)) return false;
    }
    return true;
}

/// A global reference, released when this ends.
class GlobalRef {
public:
    explicit GlobalRef(JNIEnv* env) : m_env(env) {}
    ~GlobalRef() { Reset(nullptr); }
    GlobalRef(const GlobalRef&) = delete;
    GlobalRef& operator=(const GlobalRef&) = delete;

    void Reset(jobject local) {
        // The old reference is deleted first, so `local` must not be the reference held here.
        if (m_ref) m_env->DeleteGlobalRef(m_ref);
        m_ref = local ? m_env->NewGlobalRef(local) : nullptr;
    }
    jobject get() const { return m_ref; }

private:
    JNIEnv* m_env;
    jobject m_ref = nullptr;
};

// Reduces the declared result type to the letter by which `Invoke` picks the JNI function and
// `ResultFits` judges the method. It leaves local references in the caller's frame.
char ResultLetter(JNIEnv* env, jobject method) {
    const Machine& machine = TheMachine();
    auto type = Checked(env, env->CallObjectMethod(method, env->GetMethodID(machine.methodClass, "getReturnType",
                                                                            "()Ljava/lang/Class;")));
    const std::string name = ClassName(env, static_cast<jclass>(type));
    static const std::map<std::string, char> primitives{{"void", 'V'},    {"int", 'I'},   {"float", 'F'},
                                                        {"boolean", 'Z'}, {"long", 'J'},  {"double", 'D'},
                                                        {"byte", 'B'},    {"short", 'S'}, {"char", 'C'}};
    const auto primitive = primitives.find(name);
    if (primitive != primitives.end()) return primitive->second;
    // A `String` gets a letter of its own so that `CallString` can ask for nothing else. All other
    // classes, and arrays too, are plain objects.
    return name == "java.lang.String" ? 's' : 'L';
}

// A caller that wants nothing takes any result, and one that wants an object takes a text as well.
// The other kinds match exactly: with 'I' wanted, a method that returns `long`, 'J', is passed
// over.
bool ResultFits(char wanted, char result) {
    if (wanted == 'V') return true;
    if (wanted == 'L') return result == 'L' || result == 's';
    return wanted == result;
}

/// The public constructors, or methods, of the class (inherited ones too), as local references of the caller's frame.
jobjectArray PublicMembers(JNIEnv* env, jclass owner, bool constructor) {
    const jmethodID list =
        env->GetMethodID(TheMachine().classClass, constructor ? "getConstructors" : "getMethods",
                         constructor ? "()[Ljava/lang/reflect/Constructor;" : "()[Ljava/lang/reflect/Method;");
    auto members = static_cast<jobjectArray>(env->CallObjectMethod(owner, list));
    ThrowPending(env);
    return members;
}

/// Whether a method has the name, and is static exactly when a static one is sought.
bool IsNamedMethod(JNIEnv* env, jobject method, const std::string& name, Member kind) {
    const Machine& machine = TheMachine();
    const jmethodID getName = env->GetMethodID(machine.methodClass, "getName", "()Ljava/lang/String;");
    const jmethodID getModifiers = env->GetMethodID(machine.methodClass, "getModifiers", "()I");
    // The bit of `Modifier.STATIC`. A `public static` method has the modifiers 1 + 8 = 9, and 9 &
    // 8 is not zero.
    constexpr jint staticModifier = 8;
    // The name is compared first, so the modifiers are asked for only when it matches.
    if (FromJava(env, static_cast<jstring>(Checked(env, env->CallObjectMethod(method, getName)))) != name) return false;
    const bool isStatic = (Checked(env, env->CallIntMethod(method, getModifiers)) & staticModifier) != 0;
    return isStatic == (kind == Member::Static);
}

/// Searches the public members of the class (inherited ones too) for one that takes these arguments.
Found SearchMember(JNIEnv* env, jclass owner, const std::string& name, Member kind, JavaArguments arguments,
                   char wanted) {
    // Holds the list of members during the search. The references of the single rounds go into
    // frames of their own.
    const LocalFrame frame(env, 64);
    const bool constructor = kind == Member::Constructor;
    jclass memberClass = constructor ? TheMachine().constructorClass : TheMachine().methodClass;
    const jobjectArray members = PublicMembers(env, owner, constructor);
    const jsize count = env->GetArrayLength(members);
    Found best;
    // Global, because the parameter types of the best member so far must outlive the frame of the
    // round that found them.
    GlobalRef bestTypes(env);
    for (jsize i = 0; i < count; ++i) {
        // Ends with each round, `continue` included, so the number of live references does not
        // grow with the number of members.
        const LocalFrame each(env);
        jobject member = env->GetObjectArrayElement(members, i);
        if (!constructor && !IsNamedMethod(env, member, name, kind)) continue;
        auto types = ParameterTypes(env, member, memberClass);
        if (!ParametersAccept(env, types, arguments)) continue;
        // A constructor has no result type to look at: `NewObjectA` itself gives back the object.
        // The 'V' here meets the 'V' that `JavaObject::New` asks for.
        const char result = constructor ? 'V' : ResultLetter(env, member);
        if (!ResultFits(wanted, result)) continue;
        // As Java chooses among overloads: the narrowest parameters win. Of two that neither is narrower than, such
        // as (String, Object) and (Object, String) for two texts, or the same twice, the first found stays.
        if (best.id) {
            const auto bestSoFar = static_cast<jobjectArray>(bestTypes.get());
            // Only a strictly narrower member replaces the best. For a text, with (Object) as the
            // best and (String) at hand, the first test finds String no wider and the second finds
            // Object wider, so (String) is taken. In the other order the first test already fails.
            // Two equal lists pass the first test and are stopped by the second.
            if (!NoWiderThan(env, types, bestSoFar) || NoWiderThan(env, bestSoFar, types)) continue;
        }
        // This JNI call takes constructors too. The id stays valid while the class is loaded,
        // although `member` is released at the end of the round.
        best = {env->FromReflectedMethod(member), result};
        bestTypes.Reset(types);
    }
    if (best.id) return best;
    throw Error("Java has no {} {}({} arguments) that fits", constructor ? "constructor of" : "method",
                constructor ? ClassName(env, owner) : name, arguments.size());
}

/// The arguments as JNI takes them. Texts become local references of the caller's frame.
std::vector<jvalue> Pack(JNIEnv* env, JavaArguments arguments) {
    std::vector<jvalue> packed(arguments.size());
    for (size_t i = 0; i < arguments.size(); ++i) {
        const JavaValue& argument = arguments[i];
        // A `jvalue` is a union without a tag, and Java reads the part that the parameter's type
        // names. The part written here is the right one because `Accepts` judged the parameters by
        // the same alternatives.
        jvalue& value = packed[i];
        if (const auto* text = std::get_if<std::string>(&argument))
            value.l = ToJava(env, *text);
        else if (const auto* integer = std::get_if<int32_t>(&argument))
            value.i = *integer;
        else if (const auto* number = std::get_if<float>(&argument))
            value.f = *number;
        else if (const auto* flag = std::get_if<bool>(&argument))
            value.z = *flag ? JNI_TRUE : JNI_FALSE;
        else if (const auto* object = std::get_if<std::shared_ptr<JavaObject>>(&argument))
            value.l = *object ? static_cast<jobject>((*object)->handle()) : nullptr;
        else
            value.l = nullptr;
    }
    return packed;
}

/// What a call gave back, before it is converted.
struct Raw {
    // Only integers and objects are kept. A result of another kind gets this far only when the
    // caller wanted 'V', and is dropped.
    jint integer = 0;
    jobject object = nullptr;
};

// Calls the method and turns an exception from it into an Error. A returned object is a local
// reference of the caller's frame.
Raw Invoke(JNIEnv* env, jobject receiver, jclass owner, const Found& found, const jvalue* arguments) {
    Raw raw;
    // A null receiver is the mark of a static call. `CallMember` uses the same rule for the
    // search, so the id and the JNI function agree.
    const bool isStatic = receiver == nullptr;
    // JNI has one function for each result type, and the wrong one is undefined behaviour. A
    // method is therefore called by its own kind even when the result is not wanted.
    switch (found.result) {
        case 'V':
            isStatic ? env->CallStaticVoidMethodA(owner, found.id, arguments)
                     : env->CallVoidMethodA(receiver, found.id, arguments);
            break;
        case 'I':
            raw.integer = isStatic ? env->CallStaticIntMethodA(owner, found.id, arguments)
                                   : env->CallIntMethodA(receiver, found.id, arguments);
            break;
        case 'L':
        case 's':
            raw.object = isStatic ? env->CallStaticObjectMethodA(owner, found.id, arguments)
                                  : env->CallObjectMethodA(receiver, found.id, arguments);
            break;
        case 'Z':
            isStatic ? env->CallStaticBooleanMethodA(owner, found.id, arguments)
                     : env->CallBooleanMethodA(receiver, found.id, arguments);
            break;
        case 'F':
            isStatic ? env->CallStaticFloatMethodA(owner, found.id, arguments)
                     : env->CallFloatMethodA(receiver, found.id, arguments);
            break;
        case 'D':
            isStatic ? env->CallStaticDoubleMethodA(owner, found.id, arguments)
                     : env->CallDoubleMethodA(receiver, found.id, arguments);
            break;
        case 'J':
            isStatic ? env->CallStaticLongMethodA(owner, found.id, arguments)
                     : env->CallLongMethodA(receiver, found.id, arguments);
            break;
        case 'B':
            isStatic ? env->CallStaticByteMethodA(owner, found.id, arguments)
                     : env->CallByteMethodA(receiver, found.id, arguments);
            break;
        case 'S':
            isStatic ? env->CallStaticShortMethodA(owner, found.id, arguments)
                     : env->CallShortMethodA(receiver, found.id, arguments);
            break;
        // Only 'C' is left of the letters that `ResultLetter` gives.
        default:
            isStatic ? env->CallStaticCharMethodA(owner, found.id, arguments)
                     : env->CallCharMethodA(receiver, found.id, arguments);
            break;
    }
    ThrowPending(env);
    return raw;
}

// Tries the home named by `JAVA_HOME` first and the system's default JDK second, and returns the
// first library that exists.
std::filesystem::path JvmLibrary() {
    namespace fs = std::filesystem;
    const auto inHome = [](const fs::path& home) { return home / "lib" / "server" / "libjvm.so"; };
    std::vector<fs::path> candidates;
    // A variable that is set but empty counts as not set.
    if (const char* home = std::getenv("JAVA_HOME"); home && *home) candidates.push_back(inHome(home));
    // Debian points this link at the default JDK.
    std::error_code ignored;
    // With an error code, `canonical` does not throw when the link is missing but returns an empty
    // path, which is then left out.
    if (const fs::path debian = fs::canonical("/usr/lib/jvm/default-java", ignored); !debian.empty())
        candidates.push_back(inHome(debian));
    for (const fs::path& candidate : candidates) {
        if (fs::exists(candidate, ignored)) return candidate;
    }
    throw Error("no Java machine found: set JAVA_HOME to a JDK");
}

/// The call that makes a machine. The machine cannot be unloaded, so its library stays open for the life of the
/// process.
CreateVm LoadMachine() {
    const std::filesystem::path library = JvmLibrary();
    // Resolving at once makes a missing symbol fail here and not in a later call. The global flag
    // offers the machine's symbols to libraries that are loaded after it.
    void* opened = dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!opened) throw Error("cannot load {}: {}", library.string(), dlerror());
    const auto create = reinterpret_cast<CreateVm>(dlsym(opened, "JNI_CreateJavaVM"));
    if (!create) throw Error("{} is no Java machine", library.string());
    return create;
}

std::vector<std::string> MachineOptions(const std::string& classPath, const std::vector<std::string>& options) {
    std::vector<std::string> texts{"-Djava.class.path=" + classPath,
                                   // The player handles its own signals, and quits in order on them.
                                   "-Xrs"};
    texts.insert(texts.end(), options.begin(), options.end());
    return texts;
}

void Post(JNIEnv* env, jstring jobjectName, jstring jmethod, jstring jargument);

// Runs on whatever Java thread made the call, so it touches no scene object and leaves the work to
// the mail.
void JNICALL SendMessage(JNIEnv* env, jclass, jstring object, jstring method, jstring argument) {
    Post(env, object, method, argument);
}

JavaValue FromJavaValue(JNIEnv* env, jobject value);
void RunProxyCall(int64_t id, const std::string& method, std::vector<JavaValue> arguments);

// Bound to the handler class's `post`. It returns nothing and does not wait, so Java goes on
// before the handler has run and gets no answer from it.
void JNICALL ProxyCall(JNIEnv* env, jclass, jlong id, jstring jmethod, jobjectArray jarguments) {
    // An exception must not leave a native method that Java called.
    try {
        std::string method = FromJava(env, jmethod);
        std::vector<JavaValue> arguments;
        const jsize count = env->GetArrayLength(jarguments);
        for (jsize i = 0; i < count; ++i) {
            jobject value = env->GetObjectArrayElement(jarguments, i);
            // Converted at once, on the calling thread: local references hold only there and end
            // with this native call. Objects that are not turned into plain values are kept by
            // global references.
            arguments.push_back(FromJavaValue(env, value));
            // Released in each round, so that a long argument list does not pile up references.
            env->DeleteLocalRef(value);
        }
        // Carries the id and not the proxy, because the table of proxies belongs to the main
        // thread and the proxy may be gone by the time this runs. `mutable` lets the arguments be
        // moved out, which is sound because an item runs once.
        TheMachine().mail.Post([id, method = std::move(method), arguments = std::move(arguments)]() mutable {
            RunProxyCall(id, method, std::move(arguments));
        });
    } catch (const std::exception& error) {
        Log::Error("a call from Java was lost: {}", error.what());
    }
}

void RegisterNative(JNIEnv* env, jclass owner, const char* name, const char* signature, void* function) {
    const JNINativeMethod method{const_cast<char*>(name), const_cast<char*>(signature), function};
    // Binds by address, so the functions need no exported names and can stay in this unnamed
    // namespace. A name or signature that the Java class lacks leaves an exception, which becomes
    // an Error.
    if (env->RegisterNatives(owner, &method, 1) != 0) ThrowPending(env);
}

void TakeClasses(JNIEnv* env, Machine& machine) {
    machine.stringClass = GlobalClass(env, "java/lang/String");
    machine.integerClass = GlobalClass(env, "java/lang/Integer");
    machine.floatClass = GlobalClass(env, "java/lang/Float");
    machine.booleanClass = GlobalClass(env, "java/lang/Boolean");
    machine.classClass = GlobalClass(env, "java/lang/Class");
    machine.methodClass = GlobalClass(env, "java/lang/reflect/Method");
    machine.constructorClass = GlobalClass(env, "java/lang/reflect/Constructor");
    machine.throwableClass = GlobalClass(env, "java/lang/Throwable");
    machine.intType = PrimitiveType(env, "java/lang/Integer");
    machine.floatType = PrimitiveType(env, "java/lang/Float");
    machine.booleanType = PrimitiveType(env, "java/lang/Boolean");
    machine.handlerClass = GlobalClass(env, "xframework/NativeHandler");
    // Needed only for the registration, so a local reference is enough. The handler class is kept
    // globally because `JavaProxy::Create` calls it later.
    jclass player = LocalClass(env, "xframework/Player");
    // The signature must agree with the parameters of `SendMessage` after the environment and the
    // class: three strings, no result.
    RegisterNative(env, player, "sendMessage", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                   reinterpret_cast<void*>(&SendMessage));
    // The same rule holds here: `J` is the `jlong` id, followed by the string and the object array
    // of `ProxyCall`.
    RegisterNative(env, machine.handlerClass, "post", "(JLjava/lang/String;[Ljava/lang/Object;)V",
                   reinterpret_cast<void*>(&ProxyCall));
}

/// The component's method of this name that takes one text, if it has one.
const Method* TextMethod(const Component& component, std::string_view name) {
    for (const Method* method : TypeOf(component).FindMethods(name).methods) {
        // Overloads are passed over until one fits, so a method of the same name that takes two
        // parameters does not hide one that takes a text.
        if (method->parameters.size() != 1) continue;
        const Shape* parameter = method->parameters.front();
        // Shapes are compared by address. An optional text is accepted too.
        if (parameter == &ShapeOf<std::string> || parameter == &ShapeOf<std::optional<std::string>>) return method;
    }
    return nullptr;
}

// Runs from `Java::DeliverMessages`, where scene objects may be used. Each component that has a
// fitting method gets the message, not just the first.
void Deliver(const std::string& objectName, const std::string& methodName, const std::optional<std::string>& text) {
    SceneObject* object = SceneObject::Find(objectName);
    if (!object) {
        Log::Warning("a message from Java found no object \"{}\"", objectName);
        return;
    }
    // A null from Java becomes an empty `Value`, which is not the same as an empty text.
    const Value argument = text ? Value(*text) : Value();
    bool received = false;
    for (Component* component : object->GetComponents<Component>()) {
        const Method* method = TextMethod(*component, methodName);
        // Looked at in each round, because the method of an earlier component may have ended this
        // one.
        if (!method || !component->IsAlive()) continue;
        // Set before the call, so a method that throws still counts as having received the message
        // and no second warning follows.
        received = true;
        // Guarded one by one, so that an exception in one component does not keep the message from
        // the next.
        Guarded([&] {
            FirstResult ignored;
            method->thunk(*method, Receiver(*component), Arguments(&argument, 1), ignored);
        });
    }
    if (!received) Log::Warning("\"{}\" has no method {} that takes one string", objectName, methodName);
}

void Post(JNIEnv* env, jstring jobjectName, jstring jmethod, jstring jargument) {
    try {
        // Thrown inside the `try`, so it ends in the log below and does not leave the native
        // method that Java called.
        if (!jobjectName || !jmethod) throw Error("the object and the method must be named");
        std::string objectName = FromJava(env, jobjectName);
        std::string method = FromJava(env, jmethod);
        std::optional<std::string> argument;
        if (jargument) argument = FromJava(env, jargument);
        // Only copies of the texts go into the item. The Java strings themselves end with the
        // native call.
        TheMachine().mail.Post([objectName = std::move(objectName), method = std::move(method),
                                argument = std::move(argument)] { Deliver(objectName, method, argument); });
    } catch (const std::exception& error) {
        Log::Error("a message from Java was lost: {}", error.what());
    }
}

}  // namespace

/// The way in to the private parts of the classes of this folder.
struct JavaAccess {
    static std::shared_ptr<JavaObject> Hold(JNIEnv* env, jobject local) {
        if (!local) return nullptr;
        // Made with `new` because the constructor is private and `std::make_shared` could not
        // reach it. The global reference is what lets the object outlive the caller's frame; the
        // destructor of `JavaObject` gives it back.
        return std::shared_ptr<JavaObject>(new JavaObject(env->NewGlobalRef(local)));
    }
    static std::shared_ptr<JavaClass> HoldClass(JNIEnv* env, jclass local, std::string name) {
        return std::shared_ptr<JavaClass>(new JavaClass(env->NewGlobalRef(local), std::move(name)));
    }
    static JavaProxy* MakeProxy(int64_t id, JavaProxy::Handler handler) {
        return new JavaProxy(id, std::move(handler));
    }
    static const JavaProxy::Handler& HandlerOf(const JavaProxy& proxy) { return proxy.m_handler; }
    static const std::string& ClassNameOf(JNIEnv* env, const JavaObject& object) {
        // Asked of Java once and then kept in the object, where an empty name means that it has
        // not been asked yet. An object's class does not change, so the name stays right.
        if (object.m_className.empty()) {
            const LocalFrame frame(env);
            object.m_className = ClassName(env, env->GetObjectClass(static_cast<jobject>(object.m_handle)));
        }
        return object.m_className;
    }
};

namespace {

/// What a member is looked up by: its class, kind, name, the kinds of the arguments (an object's by its class) and
/// the kind of result wanted.
std::string MemberKey(JNIEnv* env, const std::string& owner, const std::string& name, Member kind,
                      JavaArguments arguments, char wanted) {
    // Static calls of `max` in `java.lang.Math` with two integers and an integer wanted give the
    // class name, a zero character and `0max(II)I`. The zero keeps the class apart from what
    // follows, and the wanted result is part of the key because it can change which overload is
    // chosen.
    std::string key = owner + '\0' + static_cast<char>('0' + static_cast<int>(kind)) + name + '(';
    for (const JavaValue& argument : arguments) {
        static constexpr const char* tags = "NsIFZ";
        if (argument.index() < 5) {
            key += tags[argument.index()];
        } else if (const auto& object = std::get<std::shared_ptr<JavaObject>>(argument)) {
            // The semicolon ends the class name, so that two objects in a row cannot run together
            // into another key.
            key += 'L' + JavaAccess::ClassNameOf(env, *object) + ';';
        } else {
            // An empty object pointer shares the tag of null, just as `Accepts` treats the two
            // alike.
            key += 'N';
        }
    }
    return key + ')' + wanted;
}

/// Reflection is slow, so what it found is kept for the life of the machine, with the class that it is in.
Found FindMember(JNIEnv* env, jclass owner, const std::string& ownerName, const std::string& name, Member kind,
                 JavaArguments arguments, char wanted) {
    static std::mutex lock;
    static std::map<std::string, Found> found;
    const std::string key = MemberKey(env, ownerName, name, kind, arguments, wanted);
    {
        // The mutex covers the lookup and the insertion, but not the search between them, so a
        // slow search does not hold up other threads.
        const std::scoped_lock hold(lock);
        if (const auto known = found.find(key); known != found.end()) return known->second;
    }
    // A search that finds nothing throws and leaves no entry, so the next such call searches
    // again.
    const Found member = SearchMember(env, owner, name, kind, arguments, wanted);
    const std::scoped_lock hold(lock);
    // Two threads may have searched for the same key. `emplace` keeps the entry that came first,
    // and both return that one.
    return found.emplace(key, member).first->second;
}

void RunProxyCall(int64_t id, const std::string& method, std::vector<JavaValue> arguments) {
    const auto& proxies = TheMachine().proxies;
    const auto proxy = proxies.find(id);
    // The proxy's owner is gone, and with it whatever the call was meant for.
    if (proxy == proxies.end()) return;
    // A copy, since the handler may end its own proxy.
    const JavaProxy::Handler handler = JavaAccess::HandlerOf(*proxy->second);
    // A proxy may have an empty handler; its calls are then dropped.
    if (handler) handler(method, std::move(arguments));
}

// Turns a text and the boxes `Integer`, `Float` and `Boolean` into plain values. Anything else, a
// `Long` or an array for instance, stays a Java object behind a global reference.
JavaValue FromJavaValue(JNIEnv* env, jobject value) {
    const Machine& machine = TheMachine();
    if (!value) return {};
    if (env->IsInstanceOf(value, machine.stringClass)) return FromJava(env, static_cast<jstring>(value));
    if (env->IsInstanceOf(value, machine.integerClass))
        return Checked(env, env->CallIntMethod(value, env->GetMethodID(machine.integerClass, "intValue", "()I")));
    if (env->IsInstanceOf(value, machine.floatClass))
        return Checked(env, env->CallFloatMethod(value, env->GetMethodID(machine.floatClass, "floatValue", "()F")));
    // The comparison makes a real `bool` of JNI's `jboolean`, which is an unsigned byte, so that
    // the variant takes its boolean alternative.
    if (env->IsInstanceOf(value, machine.booleanClass))
        return Checked(env, env->CallBooleanMethod(value,
                                                   env->GetMethodID(machine.booleanClass, "booleanValue", "()Z"))) != 0;
    return JavaAccess::Hold(env, value);
}

// Keeps a null text apart from an empty one, and keeps null away from `FromJava`. The object must
// be a `String`, which holds for the result of a call that wanted 's'.
std::optional<std::string> TextOf(JNIEnv* env, jobject text) {
    if (!text) return std::nullopt;
    return FromJava(env, static_cast<jstring>(text));
}

/// One call of a method of `owner` (on `receiver`, or static when that is null), found for these arguments.
Raw CallMember(JNIEnv* env, const std::string& ownerName, jobject receiver, jclass owner, const std::string& method,
               JavaArguments arguments, char wanted) {
    // The receiver alone decides whether a static or an instance method is sought. The caller must
    // have a `LocalFrame` open, since the packed texts and a returned object are local references.
    const Found found =
        FindMember(env, owner, ownerName, method, receiver ? Member::Instance : Member::Static, arguments, wanted);
    const std::vector<jvalue> packed = Pack(env, arguments);
    return Invoke(env, receiver, owner, found, packed.data());
}

}  // namespace

// ---- Java

void Java::Start(const std::string& classPath, const std::vector<std::string>& options) {
    Machine& machine = TheMachine();
    // Checked before anything is loaded, as `theVm` is the one sign that a machine runs.
    if (theVm) throw Error("the Java machine runs already");
    const CreateVm create = LoadMachine();
    std::vector<std::string> texts = MachineOptions(classPath, options);
    std::vector<JavaVMOption> vmOptions;
    vmOptions.reserve(texts.size());
    // The options point into the strings of `texts`, so that vector must stay alive and unchanged
    // until the machine has been made.
    for (std::string& text : texts) vmOptions.push_back({text.data(), nullptr});
    JavaVMInitArgs arguments{};
    arguments.version = JNI_VERSION_10;
    arguments.nOptions = static_cast<jint>(vmOptions.size());
    arguments.options = vmOptions.data();
    // An option that the machine does not know makes the start fail and is not skipped.
    arguments.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    if (create(&theVm, reinterpret_cast<void**>(&env), &arguments) != JNI_OK) {
        // Set back to null, because `Env`, `JavaClass::Find` and others take any other value for a
        // running machine.
        theVm = nullptr;
        throw Error("the Java machine did not start");
    }
    // This thread is not inside a native method called by Java, so nothing but a frame would
    // release the local references made here.
    const LocalFrame frame(env, 32);
    TakeClasses(env, machine);
}

void Java::DeliverMessages() {
    Machine& machine = TheMachine();
    if (!theVm) return;
    std::deque<std::function<void()>> items;
    {
        const std::scoped_lock hold(machine.mail.lock);
        // The queue is emptied under the mutex, but the items run without it. An item may call
        // Java, which may post again, and that would block on a mutex held here. What is posted
        // meanwhile waits for the next call.
        items.swap(machine.mail.items);
    }
    // Guarded singly, so an item that throws does not take the later ones with it.
    for (const auto& item : items) Guarded(item);
}

// ---- JavaObject

std::shared_ptr<JavaObject> JavaObject::New(const std::string& className, JavaArguments arguments) {
    const std::shared_ptr<JavaClass> type = JavaClass::Find(className);
    if (!type) throw Error("Java has no class {}", className);
    JNIEnv* env = Env();
    const LocalFrame frame(env);
    // The class reference belongs to `type`, which lives to the end of the method and so through
    // the construction.
    const auto owner = static_cast<jclass>(type->handle());
    // Constructors are not searched by name, so the class name given a second time serves only the
    // key.
    const Found found = FindMember(env, owner, className, className, Member::Constructor, arguments, 'V');
    const std::vector<jvalue> packed = Pack(env, arguments);
    jobject made = env->NewObjectA(owner, found.id, packed.data());
    ThrowPending(env);
    // Made global while the frame still lives; `made` itself ends with it.
    return JavaAccess::Hold(env, made);
}

JavaObject::~JavaObject() {
    // Without a machine there is no reference to give back, and `Env` would throw.
    if (!theVm) return;
    // The last pointer may go on any thread, and `Env` throws when that thread cannot be attached.
    // Nothing may leave a destructor, so the error is logged.
    try {
        Env()->DeleteGlobalRef(static_cast<jobject>(m_handle));
    } catch (const std::exception& error) {
        Log::Error("a Java reference was not released: {}", error.what());
    }
}

namespace {

// The class at run time, so methods that a subclass adds are found as well. The result is a local
// reference and needs the caller's frame.
jclass ClassOf(JNIEnv* env, const JavaObject& object) {
    return env->GetObjectClass(static_cast<jobject>(object.handle()));
}

}  // namespace

void JavaObject::Call(const std::string& method, JavaArguments arguments) const {
    JNIEnv* env = Env();
    const LocalFrame frame(env);
    // With 'V' wanted, a method that returns something can be called too, and its result is
    // dropped.
    CallMember(env, JavaAccess::ClassNameOf(env, *this), static_cast<jobject>(m_handle), ClassOf(env, *this), method,
               arguments, 'V');
}

std::shared_ptr<JavaObject> JavaObject::CallObject(const std::string& method, JavaArguments arguments) const {
    JNIEnv* env = Env();
    const LocalFrame frame(env);
    // Also finds methods declared to return `String`; the text then comes back as an object.
    const Raw raw = CallMember(env, JavaAccess::ClassNameOf(env, *this), static_cast<jobject>(m_handle),
                               ClassOf(env, *this), method, arguments, 'L');
    return JavaAccess::Hold(env, raw.object);
}

int32_t JavaObject::CallInt(const std::string& method, JavaArguments arguments) const {
    JNIEnv* env = Env();
    const LocalFrame frame(env);
    // Finds only methods declared to return `int`. One that returns `long` or the box `Integer`
    // ends in an Error.
    return CallMember(env, JavaAccess::ClassNameOf(env, *this), static_cast<jobject>(m_handle), ClassOf(env, *this),
                      method, arguments, 'I')
        .integer;
}

std::optional<std::string> JavaObject::CallString(const std::string& method, JavaArguments arguments) const {
    JNIEnv* env = Env();
    const LocalFrame frame(env);
    // The declared result must be `String`; a method declared as `Object` is not found even if it
    // returns a text. The conversion is done before the frame ends.
    return TextOf(env, CallMember(env, JavaAccess::ClassNameOf(env, *this), static_cast<jobject>(m_handle),
                                  ClassOf(env, *this), method, arguments, 's')
                           .object);
}

float JavaObject::GetFloat(const std::string& field) const {
    JNIEnv* env = Env();
    const LocalFrame frame(env);
    // The field's type must be exactly `float`. JNI looks through the base classes too, and a
    // field that is missing or of another type raises an exception, which becomes an Error.
    const jfieldID id = env->GetFieldID(ClassOf(env, *this), field.c_str(), "F");
    ThrowPending(env);
    return env->GetFloatField(static_cast<jobject>(m_handle), id);
}

void JavaObject::SetInt(const std::string& field, int32_t value) const {
    JNIEnv* env = Env();
    const LocalFrame frame(env);
    // As in `GetFloat`, the type must match exactly, here `int`. The check has to come before the
    // id is used, since a failed lookup gives null.
    const jfieldID id = env->GetFieldID(ClassOf(env, *this), field.c_str(), "I");
    ThrowPending(env);
    env->SetIntField(static_cast<jobject>(m_handle), id, value);
}

// ---- JavaClass

std::shared_ptr<JavaClass> JavaClass::Find(const std::string& name) {
    // Without a machine there are no classes, so the answer is the same as for a missing class and
    // no Error is thrown.
    if (!theVm) return nullptr;
    JNIEnv* env = Env();
    const LocalFrame frame(env);
    std::string slashed = name;
    // JNI wants slashes between packages: `java.util.Map$Entry` becomes `java/util/Map$Entry`. The
    // `$` of a nested class must already be in the name.
    std::ranges::replace(slashed, '.', '/');
    jclass found = env->FindClass(slashed.c_str());
    if (env->ExceptionCheck()) {
        // A missing class is an answer here, not a failure.
        env->ExceptionClear();
        return nullptr;
    }
    // The name is kept as it was given, for it serves as the owner's part of the cache key.
    return JavaAccess::HoldClass(env, found, name);
}

void JavaClass::CallStatic(const std::string& method, JavaArguments arguments) const {
    JNIEnv* env = Env();
    const LocalFrame frame(env);
    // The null receiver asks for a static method; an instance method of the same name is not
    // considered.
    CallMember(env, m_name, nullptr, static_cast<jclass>(handle()), method, arguments, 'V');
}

std::shared_ptr<JavaObject> JavaClass::CallStaticObject(const std::string& method, JavaArguments arguments) const {
    JNIEnv* env = Env();
    const LocalFrame frame(env);
    // `Hold` runs before the frame ends, and turns a null result into an empty pointer.
    return JavaAccess::Hold(
        env, CallMember(env, m_name, nullptr, static_cast<jclass>(handle()), method, arguments, 'L').object);
}

int32_t JavaClass::CallStaticInt(const std::string& method, JavaArguments arguments) const {
    JNIEnv* env = Env();
    const LocalFrame frame(env);
    return CallMember(env, m_name, nullptr, static_cast<jclass>(handle()), method, arguments, 'I').integer;
}

std::optional<std::string> JavaClass::CallStaticString(const std::string& method, JavaArguments arguments) const {
    JNIEnv* env = Env();
    const LocalFrame frame(env);
    // Null from Java gives an empty optional, as in `JavaObject::CallString`.
    return TextOf(env, CallMember(env, m_name, nullptr, static_cast<jclass>(handle()), method, arguments, 's').object);
}

std::shared_ptr<JavaObject> JavaClass::GetStaticObject(const std::string& field) const {
    JNIEnv* env = Env();
    const LocalFrame frame(env);
    const auto owner = static_cast<jclass>(handle());
    // The field's declared type is looked up, so that any object field can be read.
    jobject reflected = env->CallObjectMethod(
        owner, env->GetMethodID(TheMachine().classClass, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;"),
        ToJava(env, field));
    // `getField` sees public fields only, inherited ones included. For any other name it throws,
    // and that ends here as an Error.
    ThrowPending(env);
    const jfieldID id = env->FromReflectedField(reflected);
    ThrowPending(env);
    // The id came from reflection, but the value is read through JNI with the class as the owner,
    // so the field must be static and hold an object.
    return JavaAccess::Hold(env, env->GetStaticObjectField(owner, id));
}

// ---- JavaProxy

std::unique_ptr<JavaProxy> JavaProxy::Create(const std::string& interfaceName, Handler handler) {
    const std::shared_ptr<JavaClass> face = JavaClass::Find(interfaceName);
    if (!face) throw Error("Java has no interface {}", interfaceName);
    Machine& machine = TheMachine();
    const int64_t id = machine.nextProxy++;
    // Owned from the start. If a later step throws, the destructor erases an id that is not in the
    // table yet, which does nothing.
    std::unique_ptr<JavaProxy> proxy(JavaAccess::MakeProxy(id, std::move(handler)));
    JNIEnv* env = Env();
    const LocalFrame frame(env);
    const jmethodID make =
        env->GetStaticMethodID(machine.handlerClass, "make", "(Ljava/lang/Class;J)Ljava/lang/Object;");
    // The id goes to Java with the handler and comes back as the first argument of `ProxyCall`.
    // The call takes C variadic arguments, which are not converted to the parameter's type, hence
    // the cast to the `jlong` that `J` stands for.
    jobject made = env->CallStaticObjectMethod(machine.handlerClass, make, face->handle(), static_cast<jlong>(id));
    ThrowPending(env);
    proxy->m_object = JavaAccess::Hold(env, made);
    // Entered last, after the steps that can throw. A call that Java makes earlier is not lost by
    // this, since it waits in the mail until the main thread delivers it.
    machine.proxies.emplace(id, proxy.get());
    return proxy;
}

// From here on, calls still queued for this id find no entry and are dropped by `RunProxyCall`.
// The table has no lock, so a proxy must end on the main thread.
JavaProxy::~JavaProxy() { TheMachine().proxies.erase(m_id); }

}  // namespace Engine
