#include "platform/device/java_bridge.h"

#include <dlfcn.h>
#include <jni.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/base/threads.h"
#include "platform/engine/application.h"
#include "platform/engine/scene_object.h"
#include "platform/script/value.h"

namespace quorlen {
namespace {

// The one thread on which Java is called. It is not the main thread, because a Java VM cuts the stack of each thread
// that enters it down to its own size. Like the VM, which cannot be unloaded, it lasts until the process ends.
class JavaThread {
 public:
  static JavaThread& Instance() {
    static JavaThread& thread = *new JavaThread;
    return thread;
  }

  // Waits for `work`, and raises its error.
  void Run(Action work) {
    std::unique_lock lock(_lock);
    if (_exited) throw InvalidOperationError("the Java runtime has exited");
    _work = std::move(work);
    _changed.notify_all();
    _changed.wait(lock, [this] { return !_work || _exited; });
    if (_error) std::rethrow_exception(std::exchange(_error, nullptr));
  }

  // Java's `System.exit`. Returning would end the process under the frame loop's feet, so the game quits instead.
  static void JNICALL OnExit(jint status) {
    MainThread::Post([status] { Application::ForceQuit(status); });
    JavaThread& self = Instance();
    {
      const std::lock_guard lock(self._lock);
      self._exited = true;
    }
    self._changed.notify_all();
    while (true) pause();
  }

 private:
  JavaThread() { std::thread(&JavaThread::Serve, this).detach(); }

  void Serve() {
    std::unique_lock lock(_lock);
    while (true) {
      _changed.wait(lock, [this] { return static_cast<bool>(_work); });
      std::exception_ptr error;
      lock.unlock();
      try {
        _work();
      } catch (const std::exception&) {
        error = std::current_exception();
      }
      lock.lock();
      _error = std::move(error);
      _work = nullptr;
      _changed.notify_all();
    }
  }

  std::mutex _lock;
  std::condition_variable _changed;
  Action _work;
  std::exception_ptr _error;
  bool _exited = false;
};

// A stretch of JNI calls. The references made during it end with it, and a Java exception leaves it as an error.
class JavaScope {
 public:
  explicit JavaScope(JNIEnv& env) : _env(env) {
    if (_env.PushLocalFrame(64) != JNI_OK) Check();
  }
  JavaScope(const JavaScope&) = delete;
  ~JavaScope() { _env.PopLocalFrame(nullptr); }

  void Check() {
    const jthrowable thrown = _env.ExceptionOccurred();
    if (!thrown) return;
    _env.ExceptionClear();
    const jobject text = _env.CallObjectMethod(thrown, MethodOf(thrown, "toString", "()Ljava/lang/String;"));
    const bool described = !_env.ExceptionCheck();
    _env.ExceptionClear();
    throw Error(described ? Text(text) : "a Java exception");
  }
  template <class T>
  T Checked(T result) {
    Check();
    return result;
  }

  jclass Class(const std::string& name) { return Checked(_env.FindClass(ReplaceAll(name, ".", "/").c_str())); }
  jobject Get(jobject object, const char* getter, const char* signature, auto... arguments) {
    return Checked(_env.CallObjectMethod(object, MethodOf(object, getter, signature), arguments...));
  }
  // Of a class or a method.
  std::string NameOf(jobject object) { return Text(Get(object, "getName", "()Ljava/lang/String;")); }
  bool IsStatic(jobject method) {
    constexpr jint kStatic = 0x8;
    return Checked(_env.CallIntMethod(method, MethodOf(method, "getModifiers", "()I"))) & kStatic;
  }
  std::vector<jobject> Elements(jobject array) {
    const auto objects = static_cast<jobjectArray>(array);
    std::vector<jobject> elements(_env.GetArrayLength(objects));
    for (jsize i = 0; jobject & element : elements) element = _env.GetObjectArrayElement(objects, i++);
    return elements;
  }

  // Texts cross as bytes: JNI's own string functions do not speak true UTF-8.
  jobject String(const std::string& text) {
    const auto size = static_cast<jsize>(text.size());
    const jbyteArray bytes = Checked(_env.NewByteArray(size));
    _env.SetByteArrayRegion(bytes, 0, size, reinterpret_cast<const jbyte*>(text.data()));
    const jclass type = Class("java.lang.String");
    const jmethodID construct = _env.GetMethodID(type, "<init>", "([BLjava/lang/String;)V");
    return Checked(_env.NewObject(type, construct, bytes, _env.NewStringUTF("UTF-8")));
  }
  std::string Text(jobject string) {
    if (!string) return {};
    const auto bytes =
        static_cast<jbyteArray>(Get(string, "getBytes", "(Ljava/lang/String;)[B", _env.NewStringUTF("UTF-8")));
    std::string text(_env.GetArrayLength(bytes), '\0');
    _env.GetByteArrayRegion(bytes, 0, static_cast<jsize>(text.size()), reinterpret_cast<jbyte*>(text.data()));
    return text;
  }

  // None when a parameter of that type does not take the value. With `widen`, a number also fits a wider type.
  std::optional<jvalue> Convert(const JavaValue& value, jobject type, bool widen) {
    const std::string name = NameOf(type);
    const auto isA = [&](const char* base) { return _env.IsAssignableFrom(static_cast<jclass>(type), Class(base)); };
    if (std::holds_alternative<std::monostate>(value) && isA("java.lang.Object")) return jvalue{.l = nullptr};
    if (const auto* text = std::get_if<std::string>(&value)) {
      if (name == "java.lang.String" || (widen && name == "java.lang.Object")) return jvalue{.l = String(*text)};
    } else if (const auto* flag = std::get_if<bool>(&value)) {
      if (name == "boolean") return jvalue{.z = *flag};
    } else if (const auto* integer = std::get_if<int32_t>(&value)) {
      if (name == "int") return jvalue{.i = *integer};
      if (widen && name == "long") return jvalue{.j = *integer};
      if (widen && name == "double") return jvalue{.d = static_cast<double>(*integer)};
    } else if (const auto* wide = std::get_if<int64_t>(&value)) {
      if (name == "long") return jvalue{.j = *wide};
    } else if (const auto* real = std::get_if<double>(&value)) {
      if (name == "double") return jvalue{.d = *real};
    }
    return std::nullopt;
  }

  // None when the method does not take these arguments.
  std::optional<JavaValue> TryCall(jclass owner, jobject method, const std::vector<JavaValue>& arguments, bool widen) {
    const std::vector<jobject> types = Elements(Get(method, "getParameterTypes", "()[Ljava/lang/Class;"));
    if (types.size() != arguments.size()) return std::nullopt;
    std::vector<jvalue> values;
    for (size_t i = 0; i < types.size(); ++i) {
      const std::optional<jvalue> value = Convert(arguments[i], types[i], widen);
      if (!value) return std::nullopt;
      values.push_back(*value);
    }
    const jmethodID id = Checked(_env.FromReflectedMethod(method));
    const std::string result = NameOf(Get(method, "getReturnType", "()Ljava/lang/Class;"));
    if (result == "boolean") return Checked(_env.CallStaticBooleanMethodA(owner, id, values.data())) != JNI_FALSE;
    if (result == "java.lang.String") {
      const jobject text = Checked(_env.CallStaticObjectMethodA(owner, id, values.data()));
      return text ? JavaValue(Text(text)) : JavaValue();
    }
    _env.CallStaticVoidMethodA(owner, id, values.data());
    return Checked(JavaValue());
  }

 private:
  jmethodID MethodOf(jobject object, const char* name, const char* signature) {
    return _env.GetMethodID(_env.GetObjectClass(object), name, signature);
  }

  JNIEnv& _env;
};

void JNICALL SendMessage(JNIEnv* env, jclass, jstring objectName, jstring message, jstring text) {
  LogErrors([&] {
    JavaScope java(*env);
    JavaBridge::PostMessage(java.Text(objectName), java.Text(message), java.Text(text));
  });
}

// A null has no type to put in a signature, so methods are found by reflection.
JavaValue CallByName(JNIEnv& env, const std::string& className, const std::string& name,
                     const std::vector<JavaValue>& arguments) {
  JavaScope java(env);
  const jclass owner = java.Class(className);
  const std::vector<jobject> methods = java.Elements(java.Get(owner, "getMethods", "()[Ljava/lang/reflect/Method;"));
  for (const bool widen : {false, true}) {
    for (const jobject method : methods) {
      JavaScope candidate(env);
      if (candidate.NameOf(method) != name || !candidate.IsStatic(method)) continue;
      if (std::optional<JavaValue> result = candidate.TryCall(owner, method, arguments, widen)) return *result;
    }
  }
  throw Error(fmt::format("no public static method of that name takes these {} arguments", arguments.size()));
}

class JavaVm final : public JavaBridge {
 public:
  JavaVm(const std::string& javaHome, const std::string& classPath) {
    const std::string path = JoinPath(javaHome, "lib/server/libjvm.so");
    void* library = dlopen(path.c_str(), RTLD_NOW);
    const auto create = library ? reinterpret_cast<Create>(dlsym(library, "JNI_CreateJavaVM")) : nullptr;
    if (!create) throw IoError(fmt::format("the Java runtime cannot be loaded: {}", dlerror()));
    JavaThread::Instance().Run([&] {
      Start(create, classPath);
      ConnectReplies();
    });
  }

  JavaValue CallStatic(const std::string& className, const std::string& method,
                       const std::vector<JavaValue>& arguments) override {
    JavaValue result;
    try {
      JavaThread::Instance().Run([&] { result = CallByName(*_env, className, method, arguments); });
    } catch (const Error& error) {
      throw Error(fmt::format("Java {}.{}: {}", className, method, error.what()));
    }
    return result;
  }

 private:
  using Create = decltype(&JNI_CreateJavaVM);

  void Start(Create create, const std::string& classPath) {
    // "-Xrs" leaves SIGINT and SIGTERM to the game.
    std::string texts[] = {"exit", "-Djava.class.path=" + classPath, "-Xrs", "-XX:-UsePerfData", "-XX:+UseSerialGC"};
    std::vector<JavaVMOption> options;
    for (std::string& text : texts) options.push_back({text.data(), nullptr});
    options.front().extraInfo = reinterpret_cast<void*>(&JavaThread::OnExit);
    JavaVMInitArgs settings{JNI_VERSION_1_8, static_cast<jint>(options.size()), options.data(), JNI_FALSE};
    JavaVM* vm = nullptr;
    const jint status = create(&vm, reinterpret_cast<void**>(&_env), &settings);
    if (status != JNI_OK) throw Error(fmt::format("the Java runtime did not start (status {})", status));
  }

  void ConnectReplies() {
    char name[] = "sendMessage", signature[] = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
    const JNINativeMethod native{name, signature, reinterpret_cast<void*>(&SendMessage)};
    try {
      JavaScope java(*_env);
      java.Checked(_env->RegisterNatives(java.Class("quorlen.Host"), &native, 1));
    } catch (const Error& error) {
      Log::Warning("Java cannot answer the game: {}", error.what());
    }
  }

  JNIEnv* _env = nullptr;  // of the Java thread
};

// Of several top-level objects of that name, the newest: a second start of a channel makes its adapter anew under the
// same name, and the answers are for the one that now asks. Anything else is found as `Find` finds it.
Ref<SceneObject> Receiver(const std::string& objectName) {
  const std::vector<Ref<SceneObject>> roots = SceneObject::Roots();
  const auto newest = std::ranges::find_if(roots.rbegin(), roots.rend(), [&](const Ref<SceneObject>& root) {
    return root->Name() == objectName && root->IsActiveInHierarchy() && !root->IsHidden();
  });
  return newest != roots.rend() ? *newest : SceneObject::Find(objectName);
}

}  // namespace

std::shared_ptr<JavaBridge> JavaBridge::StartVm(const std::string& javaHome, const std::string& classPath) {
  return std::make_shared<JavaVm>(javaHome, classPath);
}

void JavaBridge::PostMessage(std::string objectName, std::string message, std::string text) {
  MainThread::Post([objectName = std::move(objectName), message = std::move(message), text = std::move(text)] {
    const Ref<SceneObject> receiver = Receiver(objectName);
    // The text stays out of the log: it may be a login.
    if (!receiver || !receiver->SendMessage(message, text)) {
      Log::Error("the message {} from Java has no receiver on an object named {}", message, objectName);
    }
  });
}

}  // namespace quorlen
