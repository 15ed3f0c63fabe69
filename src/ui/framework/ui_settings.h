#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/engine/asset.h"

namespace quorlen {

// A window's descriptor.
class IUIFormInfo {
 public:
  virtual ~IUIFormInfo() = default;

  // An index into the root's layers.
  virtual int Layer() const = 0;
  // A closed window is never unloaded.
  virtual bool DontDestroy() const = 0;
  // The sibling window to open against, and how far from it; -1 for "not set".
  virtual const std::string& RelativeName() const = 0;
  virtual int RelativeSibling() const = 0;
};

class UIFormInfoAsset : public Asset, public IUIFormInfo {
 public:
  int Layer() const override { return _layer; }
  bool DontDestroy() const override { return _dontDestroy; }
  const std::string& RelativeName() const override { return _relativeName; }
  int RelativeSibling() const override { return _relativeSibling; }

  static void Describe(Type<UIFormInfoAsset>& type);

 private:
  int _layer = 0;
  std::string _relativeName;
  int _relativeSibling = -1;
  bool _dontDestroy = false;
};

class IUISettings {
 public:
  virtual ~IUISettings() = default;

  // Bottom first.
  virtual const std::vector<std::string>& UILayerNames() const = 0;
  // The reference resolution, for the scripts.
  virtual std::array<int, 2> PixelSize() const = 0;
  // For a window that has no descriptor of its own.
  virtual Ref<IUIFormInfo> DefaultFormInfo() const = 0;
  // The unload sweep's period, in seconds of game time.
  virtual float UnLoadCheckCycle() const = 0;
};

class UISettingsInfo : public Asset, public IUISettings {
 public:
  const std::vector<std::string>& UILayerNames() const override { return _uiLayerNames; }
  std::array<int, 2> PixelSize() const override { return _pixelSize; }
  Ref<IUIFormInfo> DefaultFormInfo() const override { return _defaultFormInfo; }
  float UnLoadCheckCycle() const override { return _unloadCheckCycle; }

  static void Describe(Type<UISettingsInfo>& type);

 private:
  std::vector<std::string> _uiLayerNames{"[BOTTOM]", "[DEFAULT]", "[SYSTEM]", "[TOPMOST]"};
  std::array<int, 2> _pixelSize{1920, 1080};
  Ref<UIFormInfoAsset> _defaultFormInfo;
  float _unloadCheckCycle = 6;
};

}  // namespace quorlen
