#pragma once
// Shows a non-negative whole number as a row of digit sprites, one child object per digit.
// Children are reused across numbers; only the difference in length is added or removed (the
// leftmost goes first). T is the per-digit display component.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "motion/NumberFormat.h"
#include "motion/SpriteList.h"

template <typename T>
class SpriteNo : public engine::Behaviour {
 public:
  enum class LayoutType : int { Center = 0, Left = 1, Right = 2 };

  // Authored.
  SpriteListPtr m_spriteList;
  engine::ColorF _color{1, 1, 1, 1};
  LayoutType _layoutType = LayoutType::Center;
  float _textSpan = 1.0f;

  void SetNo(int no) {
    if (no < 0) {
      engine::log::Error("{0}は0以上にする必要があります", no);
      return;
    }
    SetText(std::to_string(no), false);
  }
  // Only formats that write digits alone belong here.
  void SetNo(int no, std::string_view textFormat) {
    SetText(FormatWholeNumber(no, textFormat), false);
  }
  void ChangeColor(const engine::ColorF& color) {
    _color = color;
    UpdateSprites();
  }
  void ChangeLayout(LayoutType layoutType) {
    _layoutType = layoutType;
    UpdatePositions();
  }
  void ChangeSpan(float span) {
    _textSpan = span;
    UpdatePositions();
  }

  int Length() const { return static_cast<int>(_componentList.size()); }
  const std::string& Text() const { return _text; }
  // The digit components, left to right.
  const std::vector<engine::Ref<T>>& Components() const { return _componentList; }

 protected:
  // A new digit's object before T is added (UI digits need a rect transform).
  virtual void PrepareDigitObject(engine::SceneObject&) {}
  virtual void InitComponent(T& component) = 0;
  virtual void UpdateComponent(T& component, const engine::SpritePtr& sprite,
                               const engine::ColorF& color) = 0;

  void InitComponents() {
    for (const engine::Ref<T>& c : _componentList)
      if (T* t = c.Get()) InitComponent(*t);
  }

 private:
  void SetText(std::string text, bool isForcibly) {
    if (text == _text && !isForcibly) return;
    _text = std::move(text);
    const size_t wanted = _text.size();
    while (_componentList.size() > wanted) {
      T* first = _componentList.front().Get();
      _componentList.erase(_componentList.begin());
      if (!first) continue;
      // Hidden now, gone at the end of the frame.
      first->Owner().SetActive(false);
      GetWorld().Destroy(&first->Owner());
    }
    while (_componentList.size() < wanted) {
      engine::SceneObject* obj =
          GetWorld().CreateObject(std::to_string(_componentList.size()), &GetTransform());
      PrepareDigitObject(*obj);
      T* t = obj->AddComponent<T>();
      _componentList.emplace_back(t);
      InitComponent(*t);
    }
    UpdateSprites();
    UpdatePositions();
  }

  void UpdateSprites() {
    for (size_t i = 0; i < _componentList.size(); ++i) {
      T* t = _componentList[i].Get();
      if (!t) continue;
      // Anything but a decimal digit shows no sprite.
      const char ch = i < _text.size() ? _text[i] : ' ';
      const int digit = ch >= '0' && ch <= '9' ? ch - '0' : -1;
      UpdateComponent(*t, m_spriteList ? m_spriteList->GetSprite(digit) : nullptr, _color);
    }
  }

  void UpdatePositions() {
    const int n = static_cast<int>(_text.size());
    for (int i = 0; i < static_cast<int>(_componentList.size()); ++i) {
      T* t = _componentList[i].Get();
      if (!t) continue;
      float x = 0.0f;
      switch (_layoutType) {
        case LayoutType::Center:
          x = (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * _textSpan;
          break;
        case LayoutType::Left:
          x = static_cast<float>(i) * _textSpan;
          break;
        case LayoutType::Right:
          x = static_cast<float>(i - n + 1) * _textSpan;
          break;
      }
      t->GetTransform().SetLocalPosition({x, 0.0f, 0.0f});
    }
  }

  std::string _text;
  std::vector<engine::Ref<T>> _componentList;
};
