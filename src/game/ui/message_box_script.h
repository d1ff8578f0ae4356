#pragma once
// The modal message box: the request (process-wide, overwritten by the next request) and
// the component on the "MessageBox" panel that shows it each time the panel is shown.

#include <array>
#include <cstdint>
#include <string>

#include "engine/scene/component.h"
#include "game/game_types.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class messageBoxScript final : public engine::Behaviour {
 public:
  static constexpr int kCancel = 0;
  static constexpr int kYes = 1;
  static constexpr int kOk = 2;

  // The request, written by mainScript::messageBoxOk and messageBoxCancelYes.
  static inline std::string msgText;
  // The controller method run by OK or CANCEL; empty: none.
  static inline std::string msgConfirmCallback1;
  // The controller method run by YES; empty: none.
  static inline std::string msgConfirmCallback2;
  static inline MESSAGE_TYPE messageType = OK;
  static inline std::array<std::string, 2> msgBtnsText{"CANCEL", "YES"};

  // The request's start values, as in a new process.
  static void resetRequest();

  // Parts of the panel, set by the content; any of them may be missing.
  engine::Text* messageTextComp = nullptr;
  std::array<engine::GameObject*, 3> Btns{};       // CANCEL, YES, OK
  std::array<engine::GameObject*, 3> BtnGroups{};  // the group shown and hidden with each

  // Each time the panel has become active (it was not active in the previous frame, or it
  // was switched off and on since the last frame): buttons, captions and text from the
  // request.
  void update() override;
  void showRequest();

 private:
  std::int64_t lastUpdateFrame = -2;
  std::uint32_t lastPoseVersion = 0;
};

}  // namespace game
