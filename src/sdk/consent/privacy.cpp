/*
 * Runs the consent panel: clicks on the links in its text open one of two documents, agreeing
 * hides the panel and stores the choice, and refusing quits.
 */
#include "sdk/consent/privacy.h"

#include "core/app/packet_load_setting.h"
#include "platform/device/programs.h"
#include "platform/engine/application.h"
#include "platform/engine/preferences.h"

namespace quorlen {
namespace {

// The two parts are joined as they are, so the path brings its own leading slash.
void OpenDocument(const char* path) { OpenUrl(PacketLoadSetting::Packaged().ConsentTextUrl + path); }

}  // namespace

void Privacy::Created() {
  if (!lineText) return Log::Error("The consent panel \"{}\" has no lineText", Name());
  // The handler captures this, so the subscription must not outlive the panel; Destroyed resets
  // it.
  _linkClicks = lineText->onLinkClick.Subscribe([this](const std::string&, int id) { OnClick(id); });
}

void Privacy::OnClick(int id) const {
  if (id == 1) OnClickOpenURLYonghu();
  if (id == 2) OnClickOpenYinsi();
}

void Privacy::OnClickOpenURLYonghu() const { OpenDocument("/privacy/yonghuxieyi.txt"); }

void Privacy::OnClickOpenYinsi() const { OpenDocument("/privacy/yinsizhengce.txt"); }

void Privacy::OnClickAgree() {
  Owner().SetActive(false);
  Preferences::SetInt("Privacy", 1);
}

void Privacy::OnClickNo() const { Application::Quit(); }

}  // namespace quorlen
