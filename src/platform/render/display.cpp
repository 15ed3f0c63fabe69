/*
 * Opens the SDL window with its OpenGL ES context, feeds its events to `Input` and shows finished
 * frames. Opening tries the desktop first and then falls back to drawing offscreen, and only on
 * success hooks reading, drawing, presenting and closing into the engine's phases. The window, the
 * context and the desktop flag are shared by all the functions, and having a context is what
 * counts as open. Positions are turned from the window's top-left origin into screen pixels
 * counted from the bottom left.
 */
#include "platform/render/display.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/render/gpu.h"
#include "platform/render/screen.h"

// Last, because it brings X11's macros with it.
#include <SDL_syswm.h>

namespace quorlen {
namespace {

SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
bool onDesktop = false;
std::string title = "Quorlen";
// What the screen's size was when the window was last made to match it.
Vector2 appliedSize;

// Null lets SDL choose the driver. The attributes must be set before the window is made, because
// they decide its pixel format. A window without a context counts as failure.
bool TryOpen(const char* driver) {
  if (SDL_VideoInit(driver) != 0) return false;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  // The window needs no depth buffer: views are drawn elsewhere and only the finished picture is
  // copied into it.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
    SDL_GL_SetAttribute(channel, 8);
  window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Screen::Width(),
                            Screen::Height(), SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
  context = window ? SDL_GL_CreateContext(window) : nullptr;
  return context != nullptr;
}

// Graphics drivers hold memory for the life of the process. Unloading them would orphan it, and a leak checker could
// not tell that from our own leaks.
void KeepLibrariesLoaded() {
  std::vector<std::string> paths;
  const auto list = [](dl_phdr_info* library, size_t, void* found) {
    static_cast<std::vector<std::string>*>(found)->emplace_back(library->dlpi_name);
    return 0;
  };
  // The names are gathered first and the libraries reopened afterwards, so that the loader is not
  // entered while it is walking its own list.
  dl_iterate_phdr(list, &paths);
  // RTLD_NOLOAD opens only what is loaded already, and RTLD_NODELETE then keeps it in memory
  // whatever is closed later.
  for (const std::string& path : paths) dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

void Close() {
  // Must come first, since deleting the context and quitting SDL may unload the driver. `Open`
  // also calls this after a failure, when the window or the context may still be null.
  KeepLibrariesLoaded();
  SDL_GL_DeleteContext(std::exchange(context, nullptr));
  SDL_DestroyWindow(std::exchange(window, nullptr));
  SDL_VideoQuit();
  SDL_Quit();
}

// A variable that is set but empty counts as not set.
bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// From a share of the window's size, counted from its top left.
Vector2 ScreenPoint(Vector2 share) { return Vector2(share.x, 1 - share.y) * Screen::Size(); }

Vector2 PointerPoint(int x, int y) {
  int width = 1, height = 1;
  SDL_GetWindowSize(window, &width, &height);
  // The half aims at the middle of the pixel. In a 400 by 300 window showing an 800 by 600 screen,
  // the pointer at (100, 0) gives the shares 100.5 / 400 and 0.5 / 300, and so the point (201,
  // 599).
  return ScreenPoint((Vector2(x, y) + 0.5f) / Vector2(width, height));
}

void ReportKey(SDL_Keycode code, bool down) {
  constexpr std::pair<SDL_Keycode, Key> kKeys[] = {{SDLK_UP, Key::Up},           {SDLK_DOWN, Key::Down},
                                                   {SDLK_RIGHT, Key::Right},     {SDLK_LEFT, Key::Left},
                                                   {SDLK_KP_ENTER, Key::Return}, {SDLK_AC_BACK, Key::Escape}};
  // SDL's codes below 128 are the ASCII characters, and `Key` is taken to use the same numbers.
  // Others go through the table, where keypad Enter acts as Return and the back key as Escape; a
  // key in neither is dropped.
  if (code > 0 && code < 128) return Input::ReportKey(static_cast<Key>(code), down);
  for (const auto& [known, key] : kKeys) {
    if (code == known) Input::ReportKey(key, down);
  }
}

void ReportButton(const SDL_MouseButtonEvent& event) {
  // The place in this list is the number reported: left 0, right 1, middle 2. SDL numbers them in
  // another order. Any other button is not found and is reported as 3.
  constexpr int kButtons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
  // The position goes first, so that the press is seen where it happened even if no motion event
  // came before it.
  Input::ReportMouseMove(PointerPoint(event.x, event.y));
  Input::ReportMouseButton(static_cast<int>(std::ranges::find(kButtons, event.button) - kButtons), event.state);
}

void Handle(const SDL_WindowEvent& event) {
  if (event.event == SDL_WINDOWEVENT_RESIZED) {
    // Keeps the screen within the sizes a bitmap may have; a window dragged to 9000 pixels wide
    // gives a screen of 8192. At least 1 also keeps the aspect from dividing by zero.
    Screen::SetSize(std::clamp(event.data1, 1, Bitmap::kMaxSide), std::clamp(event.data2, 1, Bitmap::kMaxSide));
    // Records that window and screen agree, or `Present` would take this for a change by the
    // program and resize the window again.
    appliedSize = Screen::Size();
  } else if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED || event.event == SDL_WINDOWEVENT_FOCUS_LOST) {
    Engine::SetFocused(event.event == SDL_WINDOWEVENT_FOCUS_GAINED);
  }
}

void Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      return Application::Quit();
    case SDL_WINDOWEVENT:
      return Handle(event.window);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return ReportKey(event.key.keysym.sym, event.key.state);
    case SDL_MOUSEMOTION:
      return Input::ReportMouseMove(PointerPoint(event.motion.x, event.motion.y));
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return ReportButton(event.button);
    case SDL_MOUSEWHEEL:
      return Input::ReportScroll({event.wheel.preciseX, event.wheel.preciseY});
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      // The mask keeps the low 31 bits of SDL's 64-bit id, so the number is never negative. Finger
      // positions come as shares of the window already and need no division by its size.
      return Input::ReportTouch(static_cast<int>(event.tfinger.fingerId & INT32_MAX),
                                ScreenPoint({event.tfinger.x, event.tfinger.y}), event.type != SDL_FINGERUP);
  }
}

void ReadEvents() {
  for (SDL_Event event; SDL_PollEvent(&event);) Handle(event);
}

void Present() {
  // Offscreen there is no buffer to swap, so this waits for the drawing to finish instead.
  if (!onDesktop) return glFinish();
  // The exchange returns the old size and stores the new one, so a change made by the program
  // resizes the window once: the next frame finds the two equal.
  if (std::exchange(appliedSize, Screen::Size()) != Screen::Size())
    SDL_SetWindowSize(window, Screen::Width(), Screen::Height());
  int width = 0, height = 0;
  // Asked for in pixels, which may differ from the window's size in desktop units.
  SDL_GL_GetDrawableSize(window, &width, &height);
  Gpu::CopyScreenToWindow(width, height);
  SDL_GL_SwapWindow(window);
}

}  // namespace

void Display::Open(bool offscreen) {
  if (IsOpen()) throw InvalidOperationError("the display is open already");
  // The hints must be set before SDL starts. They leave signals to the process, stop touches from
  // arriving a second time as mouse events, and let the click that focuses the window count as a
  // click too.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (!offscreen && (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY"))) {
    // SDL may itself settle on its offscreen driver. The context is then kept and the second
    // attempt below is skipped, but nothing is treated as a desktop.
    onDesktop = TryOpen(nullptr) && std::string_view(SDL_GetCurrentVideoDriver()) != "offscreen";
    if (!onDesktop) Log::Warning("No window can be shown, so drawing goes on offscreen.");
  }
  if (!IsOpen() && !TryOpen("offscreen")) {
    // Copied before `Close`, whose own SDL calls could replace the message.
    const std::string problem = SDL_GetError();
    Close();
    throw IoError(fmt::format("cannot draw with OpenGL ES 3.0: {}", problem));
  }
  appliedSize = Screen::Size();
  if (onDesktop) {
    SDL_GL_SetSwapInterval(1);
    Engine::On(Phase::Input).Add(&ReadEvents);
  }
  // Hooked up only once a context exists, so a failed `Open` leaves nothing behind in the engine's
  // phases.
  Engine::On(Phase::Draw).Add(&DrawQueue::DrawFrame);
  Engine::On(Phase::Present).Add(&Present);
  Engine::On(Phase::Release).Add(&Close);
}

bool Display::IsOpen() { return context != nullptr; }

const std::string& Display::Title() { return title; }

void Display::SetTitle(std::string text) {
  title = std::move(text);
  if (window) SDL_SetWindowTitle(window, title.c_str());
}

int64_t Display::WindowHandle() {
  if (!window) return 0;
  SDL_SysWMinfo system{};
  // SDL reads the version from the structure to know its layout, so it must be filled in before
  // the call.
  SDL_VERSION(&system.version);
  const bool onX11 = SDL_GetWindowWMInfo(window, &system) && system.subsystem == SDL_SYSWM_X11;
  return onX11 ? static_cast<int64_t>(system.info.x11.window) : SDL_GetWindowID(window);
}

bool Display::ShowMessage(const std::string& caption, const std::string& text) {
  return onDesktop && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), window) == 0;
}

Bitmap Display::Capture() {
  RenderTexture* drawn = Gpu::LastScreenTarget();
  if (!drawn) return Bitmap(Screen::Width(), Screen::Height(), {0, 0, 0, 255});
  Bitmap picture = drawn->ReadPixels();
  // Blending can leave any alpha in the target, so each pixel is made opaque.
  std::for_each_n(picture.Pixels(), picture.Width() * picture.Height(), [](Color32& pixel) { pixel.a = 255; });
  return picture;
}

int Display::DrawCalls() { return Gpu::drawCalls; }

}  // namespace quorlen
