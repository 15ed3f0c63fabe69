/*
 * Publishes the logging classes to the reflection registry, mostly under `Framework.Logger` names.
 * The `TypeModule` constant passes its registry to two helper functions, then adds the console
 * behaviour itself. Small adapters turn the loosely typed `Value` and `Varargs` arguments into the
 * strings and value lists that the C++ loggers take. Each interface is added before the class that
 * names it as its base.
 */
#include "core/logger/log_console.h"
#include "core/logger/log_manager.h"
#include "core/logger/logger.h"
#include "core/logger/logger_helper.h"
#include "platform/reflect/type.h"

namespace quorlen {
namespace {

// The level is a template parameter, so each adapter is an ordinary static function whose address
// can be given to `Method` at compile time.
template <ILogger::Level level>
struct LevelMethods {
  // The message becomes text before the logger is called, so a costly `ToString` is paid for
  // whatever the logger does with the level.
  static void Write(ILogger& logger, const Value& message) { logger.Write(level, message.ToString()); }
  static void WriteException(ILogger& logger, const Value& message, const Value& exception) {
    logger.WriteException(level, message.ToString(), exception.ToString());
  }
  // The arguments arrive either as one ready list, here, or one by one, in `WriteEach`. Both end
  // in the same `WriteFormat` call.
  static void WriteList(ILogger& logger, std::string_view format, const std::vector<Value>& args) {
    logger.WriteFormat(level, format, args);
  }
  static void WriteEach(ILogger& logger, std::string_view format, const Varargs& args) {
    logger.WriteFormat(level, format, args.values);
  }

  // Gives each name two overloads. For "Warn" these are Warn(message), Warn(message, exception),
  // WarnFormat(format, list) and WarnFormat(format, arguments...). The word `template` is needed
  // because the first call's result depends on `level`.
  static void Describe(Type<ILogger>& type, const std::string& name) {
    type.Method<&Write>(name).template Method<&WriteException>(name);
    type.Method<&WriteList>(name + "Format").template Method<&WriteEach>(name + "Format");
  }
};

void DescribeNamedLoggers(Types& types) {
  Type<ILogger> logger = types.Add<ILogger>("Framework.Logger.ILogger");
  LevelMethods<ILogger::Level::Debug>::Describe(logger, "Debug");
  LevelMethods<ILogger::Level::Info>::Describe(logger, "Info");
  LevelMethods<ILogger::Level::Warn>::Describe(logger, "Warn");
  LevelMethods<ILogger::Level::Error>::Describe(logger, "Error");
  LevelMethods<ILogger::Level::Fatal>::Describe(logger, "Fatal");
  // This name has no `Framework.Logger` prefix, unlike the other types here, so a lookup has to
  // use the bare name.
  types.Add<ConsoleLogger, ILogger>("ConsoleLogger")
      .Constructor<std::string>()
      .Constant("DEBUG", ConsoleLogger::DEBUG)
      .Constant("INFO", ConsoleLogger::INFO)
      .Constant("WARN", ConsoleLogger::WARN)
      .Constant("ERROR", ConsoleLogger::ERROR)
      .Constant("FATAL", ConsoleLogger::FATAL)
      .Property<&ConsoleLogger::Name>("Name")
      .Method<[](const ConsoleLogger& self, const Value& message, std::string_view level) {
        return self.Format(message.ToString(), level);
      }>("Format");

  // A type is looked up by its full name, so passing a type and passing that name as a string ask
  // for the same logger.
  types.Add<ILogManager>("Framework.Logger.ILogManager")
      .Property<&ILogManager::GlobalLogger>("GlobalLogger")
      .Method<[](ILogManager& self, const std::string& name) { return self.GetLogger(name); }>("GetLogger")
      .Method<[](ILogManager& self, const TypeInfo& type) { return self.GetLogger(type.fullName); }>("GetLogger");
  types.Add<LogManager, ILogManager>("Framework.Logger.LogManager")
      .Constructor<>()
      .Method<&LogManager::Dispose>("Dispose");

  types.Add<LoggerConst>("Framework.Logger.LoggerConst")
      .Constant("IsDebugEnabled", LoggerConst::IsDebugEnabled)
      .Constant("IsInfoEnabled", LoggerConst::IsInfoEnabled)
      .Constant("IsWarnEnabled", LoggerConst::IsWarnEnabled)
      .Constant("IsErrorEnabled", LoggerConst::IsErrorEnabled)
      .Constant("IsFatalEnabled", LoggerConst::IsFatalEnabled);
}

// One adapter serves every reporting function that takes a text and a value list. The values are
// handed on unformatted, so placing them in the text is left to `report`.
template <auto report>
void WithArguments(const Value& s, const Varargs& p) {
  report(s.ToString(), p.values);
}

// Both chains list their `ToMainThread` methods after `AnyThread()`, so the place of a new member
// in the chain matters.
void DescribeCollector(Types& types) {
  using Kind = LoggerHelper::LOG_TYPE;
  // `LogToMainThread` is static. The second overload takes an instance and ignores it, so the call
  // also works on an object.
  types.Add<LoggerHelper, Behaviour>("Framework.Logger.LoggerHelper")
      .Property<&LoggerHelper::Instance>("Instance")
      .Method<&LoggerHelper::Startup>("Startup")
      .Method<&LoggerHelper::Dispose>("Dispose")
      .Method<&LoggerHelper::DestroySelf>("DestroySelf")
      .AnyThread()
      .Method<&LoggerHelper::LogToMainThread>("LogToMainThread")
      .Method<[](LoggerHelper&, Kind type, std::string msg) { LoggerHelper::LogToMainThread(type, std::move(msg)); }>(
          "LogToMainThread");
  types.AddEnum<Kind>("Framework.Logger.LoggerHelper.LOG_TYPE", {{"LOG", Kind::LOG}, {"LOG_ERR", Kind::LOG_ERR}});

  types.Add<Logger>("Framework.Logger.Logger")
      .Property<&Logger::ClientVerstion>("ClientVerstion")
      .Property<&Logger::LoginUid>("LoginUid")
      .Property<&Logger::LocalIP>("LocalIP")
      .Property<&Logger::PlatName>("PlatName")
      .Property<&Logger::SceneName>("SceneName")
      .Property<&Logger::DEBUG_BUILD_VER>("DEBUG_BUILD_VER")
      .Property<&Logger::PlatChannel>("PlatChannel")
      .Method<&WithArguments<&Logger::LogError>>("LogError")
      .Method<&Logger::LogStackTrace>("LogStackTrace")
      .Method<&Logger::AddError>("AddError", Defaults(""))
      .Method<&Logger::CheckReportError>("CheckReportError")
      .Method<[](bool condition, const Value& s, const Varargs& p) {
        // The text is built even when the condition holds, because arguments are evaluated before
        // the call.
        Logger::Assert(condition, s.ToString(), p.values);
      }>("Assert")
      .AnyThread()
      .Property<&Logger::UseTime>("UseTime")
      .Property<&Logger::UseMemory>("UseMemory")
      .Method<&WithArguments<&Logger::LogErrorToMainThread>>("LogErrorToMainThread")
      .Method<&WithArguments<&Logger::Log>>("Log")
      .Method<&WithArguments<&Logger::LogToMainThread>>("LogToMainThread")
      .Method<&Logger::Watch>("Watch");
}

const TypeModule kTypes([](Types& types) {
  DescribeNamedLoggers(types);
  DescribeCollector(types);
  types.Add<LogConsole, Behaviour>("Framework.Logger.LogConsole");
});

}  // namespace
}  // namespace quorlen
