#pragma once
// The framework's core UI service: knows the pop-up templates and the canvas that
// receives pop-ups through the scene's CoreUIInterface, and opens the information
// pop-up. Its operations are virtual so the service locator can forward to it
// without linking the pop-up code.
#include <functional>
#include <string>

namespace engine {
class Canvas;
class SceneObject;
}  // namespace engine

namespace PLCore::UI {

class CoreUI {
 public:
  // Supplies the authored templates and the canvas (CoreUIInterface in the scene).
  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    virtual engine::SceneObject* GetInfoPopUp() = 0;
    virtual engine::SceneObject* GetForceConnectionPopUp() = 0;
    virtual engine::Canvas* GetCanvas() = 0;
  };

  CoreUI() = default;
  virtual ~CoreUI() = default;
  CoreUI(const CoreUI&) = delete;
  CoreUI& operator=(const CoreUI&) = delete;

  virtual void Initialise(IDelegate* del) { m_delegate = del; }
  // Opens the information pop-up (nothing without a delegate); an empty override
  // keeps the template's body text.
  virtual void ShowInfoPopUp(std::function<void()> closedCallback, const std::string& overrideBodyText);
  // The delegate's canvas, or null without a delegate.
  virtual engine::Canvas* GetCanvas() const { return m_delegate ? m_delegate->GetCanvas() : nullptr; }
  IDelegate* GetDelegate() const { return m_delegate; }

 protected:
  IDelegate* m_delegate = nullptr;
};

}  // namespace PLCore::UI
