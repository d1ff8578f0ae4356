// What the rules decided, made visible: the words of each message, the streak sprites,
// the score texts, returned pieces, the turn hand-over and the match end.

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/main_script.h"

namespace game {

// Carries out a list of rule effects one by one, in list order, by calling the controller's own
// methods for messages, scores, pieces and turns. The time-trial clock, for one, hands its list
// here. Effects carry little data: running values such as the score, multiplier and board points
// are read from the controller as they stand at that moment. The effect's piece field changes
// meaning with the kind: a piece to return, a board number or a streak slot. One case also looks
// through the whole list, so its result depends on what else was decided.
void mainScript::applyEffects(const rules::Effects& effects) {
  using rules::EffectKind;
  using rules::Message;
  for (const rules::Effect& effect : effects) {
    switch (effect.kind) {
      case EffectKind::ShowMessage:
        switch (effect.message) {
          case Message::QueenNeedsCover:
            showNotification("Queen needs cover.", 3.0f);
            break;
          case Message::QueenCovered:
            showNotification("Queen covered by " + playerNames[std::size_t(effect.player)], 3.0f);
            break;
          case Message::StrikerPocketed:
            showNotification("FOUL!\nStriker Pocketed", 3.0f);
            // The foul is booked on currentTurn, not on effect.player, so currentTurn must still
            // name the player who fouled.
            if (modeType != SOLO) scoreboardFoul(currentTurn, "FOUL: STRIKER POCKETED");
            break;
          case Message::GameCompleted:
            showNotification("Game Completed", 3.0f);
            break;
          case Message::TimesUp:
            showNotification("Time's Up!", 3.0f);
            break;
          case Message::QueenTooEarly:
            showNotification("The queen needs an own coin first.", 3.0f);
            break;
        }
        break;
      case EffectKind::PointsChanged:
        showScoreLine();
        break;
      case EffectKind::BoardEnd: {
        engine::EventLog& log = eng().eventLog();
        // The record is built only while logging is on, and commit closes what begin opened.
        if (log.enabled()) {
          engine::JsonWriter& out = log.begin("boardEnd");
          out.field("winner", int(effect.player));
          out.key("boardPoints").beginArray().value(boardPoints[0]).value(boardPoints[1]);
          out.endArray();
          out.key("matchPoints").beginArray().value(matchPoints[0]).value(matchPoints[1]);
          out.endArray();
          out.field("boardNumber", int(effect.piece));
          log.commit();
        }
        // A board that ends the match is told by the match's end.
        if (effects.contains(EffectKind::MatchEndAfterMessage)) break;
        // With piece 2 and 7 board points for the winner, this reads "<name> wins board 2 (+7)".
        showNotification(playerNames[std::size_t(effect.player)] + " wins board " +
                             std::to_string(int(effect.piece)) + " (+" +
                             std::to_string(boardPoints[std::size_t(effect.player)]) + ")",
                         3.0f);
        }
        break;
      case EffectKind::MatchEndAfterMessage:
        // Only raises a flag, where MatchEndNow calls gameCompleteEvent at once.
        scheduleGameCompleteAfterNotif = true;
        break;
      case EffectKind::MatchEndNow:
        gameCompleteEvent();
        break;
      case EffectKind::ReturnPiece:
        returnPieceToBoard(effect.piece);
        break;
      case EffectKind::TurnPassed:
        // The computer's turn has no banner and no layout of its own.
        if (modeType == SINGLE_PLAYER && TURN(effect.player) == PLAYER_2) {
          // This path resets the count of coins potted in the turn and skips switchControls.
          aiBallsPottedInThisTurn = 0;
        } else {
          showNotification(playerNames[std::size_t(effect.player)] + " to Play", 3.0f);
          switchControls();
        }
        break;
      case EffectKind::ScoreChanged:
        updateScore(scoreValue);
        break;
      case EffectKind::MultiplierChanged:
        if (guiScoreMultiplierText != nullptr) {
          guiScoreMultiplierText->setText(multiplierText(ttScoreMultiplier));
        }
        break;
      case EffectKind::StreakSlotFilled:
        // Here piece is the slot index and sprite the texture index; an empty slot pointer is
        // skipped.
        if (engine::Image* slot = ttBallsDisplayImgs[std::size_t(effect.piece)]) {
          slot->sprite = guiBallsTex[std::size_t(effect.sprite)];
        }
        break;
      case EffectKind::StreakSlotsEmptied:
        emptyStreakSlots();
        break;
      case EffectKind::PracticeRackCleared:
        // The handlers are passed by name; "soloModesNextRack" is the method that NextSoloRack
        // calls without asking.
        messageBoxCancelYes("YOU COMPLETED THE PRACTICE RACK.\nDO YOU WANT TO PLAY AGAIN?",
                            "callbackQuit", "soloModesNextRack", {"NO", "YES"});
        break;
      case EffectKind::NextSoloRack:
        soloModesNextRack();
        break;
      case EffectKind::NextBoard:
        startNextBoard(TURN(effect.player));
        break;
    }
  }
}

// Puts texture 3 in each existing slot, undoing what StreakSlotFilled set.
void mainScript::emptyStreakSlots() {
  for (engine::Image* slot : ttBallsDisplayImgs) {
    if (slot != nullptr) slot->sprite = guiBallsTex[3];
  }
}

}  // namespace game
