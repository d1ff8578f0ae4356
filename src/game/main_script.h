#pragma once
// The game's one controller. It lives on the striker object "gola" and holds the whole
// state of the game: the match, the menus, the settings, the statistics, the camera and
// the computer opponent. Its fields are grouped by the subsystem that owns them; its
// member functions are defined in the subsystem folders (match/, shot/, opponent/, ui/,
// save/), so each file stays small.
//
// Process-wide values (turn, at-rest flag, statistics, sound flag, current screen, frame
// timing) are static members and keep their values for the life of the process.

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/app/engine.h"
#include "engine/core/math.h"
#include "engine/physics/raycast_hit.h"
#include "game/game_types.h"
#include "game/match/instant_replay.h"
#include "game/match/match_state.h"
#include "game/match/match_rules.h"
#include "game/ui/first_match_coach.h"

namespace engine {
enum class RigidbodyConstraints : std::uint32_t;
class AudioClip;
class AudioSource;
class Button;
class Camera;
class CanvasGroup;
class Collider;
class Image;
class InputField;
class MeshRenderer;
class RectTransform;
class Rigidbody;
class Slider;
class Text;
class Toggle;
struct Sprite;
}  // namespace engine

namespace game {

class notificationScript;
class messageBoxScript;
class musicPlayer;
class BoardSimulator;
class ExpertPlanner;
struct ExpertRequest;

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

class mainScript final : public engine::Behaviour, public MatchState {
 public:
  // --- Enumerations (values fixed; stored in saved data and reported in the dump) ---
  // GAME_MODE, MODE_TYPE, QUEEN_STATE and BALLS come with the match state.
  enum CONTROLS : std::int32_t { SET_POWER = 0, POWER_FLICK = 1, DRAG_CUE = 2 };
  enum GUIDE_TYPE : std::int32_t { NO = 0, MED = 1, FULL = 2, LONG = 3 };
  enum CAMERA_MODE : std::int32_t { MAIN_MENU = 0, NORMAL = 1 };

  // --- Named constants ---------------------------------------------------------------
  static constexpr int TOTAL_HOLES_COUNT = 4;
  static constexpr float BALL_STANDING_VEL = 0.1f;
  static constexpr float BALLS_DEFAULT_Y_POS = 3.6f;
  static constexpr float sCastRadiusSm = 0.48f;
  static constexpr float sCastRadiusStriker = 0.69f;
  static constexpr float strikerVerticalAnimTopVal = 0.8f;
  static constexpr int totalCueCount = 6;
  static constexpr float screenRefWidth = 480.0f;
  static constexpr float touchDeviderPlatformWise = 22.0f;
  static constexpr float CAMERA_Y_MIN = 35.0f;
  static constexpr float CAMERA_Y_MAX = 70.0f;
  static constexpr float CAMERA_DISTANCE_MIN = 10.0f;
  static constexpr float CAMERA_DISTANCE_MAX = 35.0f;
  static constexpr int kScreenCount = 19;

  mainScript();
  ~mainScript() override;

  // Engine hooks: the start-up routine, the frame routine, the physics-step routine and
  // the striker's contacts.
  void start() override;
  void update() override;
  // The frame routine's stages, in order (match/frame_loop.cpp).
  void frameStages();
  void fixedUpdate() override;
  void onTriggerEnter(const engine::TriggerEvent& event) override;
  void onTriggerExit(const engine::TriggerEvent& event) override;
  void onCollisionEnter(const engine::CollisionEvent& event) override;

  // Process-wide values back to their first-use defaults, as in a new process. Tests that
  // build several games in one process call it between games.
  static void resetProcessWideState();

  // ================================================================================
  // Match state (match/)
  // ================================================================================
  static inline mainScript* instance = nullptr;
  static inline TURN currentTurn = PLAYER_1;
  static inline bool ballIsStanding = false;

  // The rules' fields (gameMode, modeType, ballsAssignment, the pocketed counts, the
  // queen, the time-trial and challenge counters, gameWinner, bGameOver...) come with the
  // match state (match/match_state.h).
  int aiDifficulty = 1;
  std::array<std::string, 2> playerNames{};
  const std::array<std::string, 3> avatarNames{"Adam", "Kali", "Player"};
  // The names of the two start-up avatars: the stored names' defaults.
  std::array<std::string, 2> playerNamesAtStart{};
  bool firstBallTouched = false;
  bool collidedWithSide = false;
  bool tossDone = false;
  bool bGamePaused = false;
  bool scheduleGameCompleteAfterNotif = false;
  // Practice's UNDO: the board and the counts as they were before the last shot.
  struct PracticeUndoState {
    bool valid = false;
    std::array<bool, TOTAL_BALLS_COUNT> active{};
    std::array<Vector3, TOTAL_BALLS_COUNT> positions{};
    std::array<engine::Quaternion, TOTAL_BALLS_COUNT> rotations{};
    Vector3 striker{0.0f};
    // Every count and rule's bookkeeping (pockets, the queen, the score) as it stood.
    MatchState match{};
  };
  PracticeUndoState practiceUndoState{};
  // The last shot as it was drawn, and its replay while one is shown.
  ShotRecording shotRecording;
  ReplayView replayView;
  // REPLAY by the pause button, and the bar shown over the replay (its title and the
  // caption of its speed button).
  GameObject* replayBtnObj = nullptr;
  GameObject* replayBarObj = nullptr;
  engine::Text* replayTitleText = nullptr;
  engine::Text* replaySpeedText = nullptr;
  // The group of practice's UNDO and RE-RACK buttons, shown only in practice.
  GameObject* practiceButtonsObj = nullptr;

  // The match scoreboard (ui/scoreboard.cpp): a card per side, the solo figures, and the
  // coins flying from a pocket into their owner's tray.
  struct ScoreboardCard {
    GameObject* card = nullptr;
    GameObject* highlight = nullptr;
    engine::Image* avatar = nullptr;
    engine::Image* colourChip = nullptr;
    engine::RectTransform* tray = nullptr;
    engine::Text* name = nullptr;
    engine::Text* coins = nullptr;
    engine::Text* points = nullptr;
    engine::Text* queen = nullptr;
    engine::Text* turn = nullptr;
    engine::Text* foul = nullptr;
    engine::Text* gain = nullptr;
    // The words of this player's last foul, shown until the next strike (the strike count
    // it was made at), or empty.
    std::string foulText;
    int foulAtStrike = -1;
    // The "+n" over the tray: coins landed while it shows, and the seconds it has left.
    int gainCount = 0;
    float gainTimeLeft = 0.0f;
  };
  struct CoinFlight {
    engine::Image* image = nullptr;
    engine::RectTransform* rect = nullptr;
    // Where it left the board, in canvas units from the bottom-left corner.
    Vector2 from{0.0f};
    int card = -1;
    // Seconds since it left; below 0 the slot is free.
    float age = -1.0f;
  };
  std::array<ScoreboardCard, 2> scoreboardCards{};
  GameObject* scoreboardSoloPanel = nullptr;
  std::array<engine::Text*, 3> scoreboardSoloTexts{};
  std::array<CoinFlight, 3> coinFlights{};
  // The figures the scoreboard was last filled from; it is filled again when they change.
  std::array<int, 23> scoreboardShownKey{};
  std::array<std::string, 2> scoreboardShownNames{};
  bool scoreboardStale = true;
  // The first match's tips (ui/coaching.cpp): the card, its two texts, and the tip on it
  // now (-1: hidden), so the texts are written only when the tip changes.
  FirstMatchCoach firstMatchCoach{};
  GameObject* coachObj = nullptr;
  engine::Text* coachStepText = nullptr;
  engine::Text* coachText = nullptr;
  int coachShownStep = -1;
  int coachShownScheme = -1;
  int ballToBePlaced = 0;
  int coinsComingIndexAnim = 0;
  const Vector3 CUEBALL_START_POS{0.0f, 3.6f, -9.5f};
  // The whole seconds the time-trial clock text shows now, so the text is set only when
  // the second changes (never a new string per frame).
  int ttClockShownSeconds = std::numeric_limits<int>::min();
  // Whether registerOperations has filled the engine's tables for this controller.
  bool operationsRegistered = false;

  // Pieces, indexed by piece index 0 .. 18 (0 .. 8 white, 9 .. 17 black, 18 the queen).
  std::array<GameObject*, TOTAL_BALLS_COUNT> ballsArray{};
  std::array<engine::Rigidbody*, TOTAL_BALLS_COUNT> ballsRigidbodyArray{};
  std::array<GameObject*, TOTAL_BALLS_COUNT> ballsInnerMeshArray{};
  std::array<Vector3, TOTAL_BALLS_COUNT> ballPositions{};
  std::array<const engine::Sprite*, 4> guiBallsTex{};
  std::array<Vector3, TOTAL_HOLES_COUNT> holesTriggerPos{};

  // The striker: its own transform, body, collider, model and effects player.
  GameObject* cueBallObj = nullptr;
  engine::Rigidbody* cueBallRigidbody = nullptr;
  engine::Collider* cueBallCollider = nullptr;
  GameObject* cueBallMeshObj = nullptr;
  GameObject* cueBallMeshTrans = nullptr;
  GameObject* strikerParentTrans = nullptr;
  std::array<GameObject*, 10> strikerInGameMeshesArray{};

  // Scene objects found at start.
  GameObject* ballsParentTrans = nullptr;
  GameObject* rackRotateTouchTriggerObj = nullptr;
  GameObject* roomObj0 = nullptr;
  GameObject* roomObj1 = nullptr;
  GameObject* boundingBoxObj = nullptr;

  // Layer masks of the scene (bit i = layer i).
  std::uint32_t ballsLayerMask = 0;
  std::uint32_t ballLineLayerMask = 0;
  std::uint32_t tableSideLayerMask = 0;
  std::uint32_t golaTouchTriggerLayerMask = 0;
  std::uint32_t rackRotateTouchTriggerLayer = 0;
  std::uint32_t boundingBoxLayerMask = 0;
  std::uint32_t cueLayerMask = 0;

  // Frame timing on real time (menus and everything that runs during a pause).
  static inline float dtTimeAtLastFrame = 0.0f;
  static inline float dtTimeAtCurrentFrame = 0.0f;
  static inline float deltaTimeCustom = 0.0f;

  // Statistics and the time-trial best score (saved, see save/).
  static inline int startupCounter = 0;
  static inline int totalGamesWonSinglePlayer = 0;
  static inline int totalBallsPocketed = 0;
  // totalBallsPocketed as the store last gave it: what the session adds is the difference.
  static inline int totalBallsPocketedSaved = 0;
  static inline int totalTimePlayed = 0;
  static inline std::string totalTimeFormated;
  static inline int totalGamesPlayed = 0;
  static inline int ttBestScore = 0;
  static inline std::string pauseStatsText;

  // Settings that are process-wide.
  static inline bool soundEnabled = true;
  static inline bool roomEnabled = true;
  static inline float powderAmountVal = 0.0f;

  // Sound players and clips.
  static inline engine::AudioSource* audioComponent = nullptr;
  static inline GameObject* railHitAudioTransform = nullptr;
  static inline engine::AudioSource* railHitAudioComponent = nullptr;
  static inline std::array<const engine::AudioClip*, 2> ballsHitSound{};
  static inline const engine::AudioClip* railHitSound = nullptr;
  const engine::AudioClip* buttonClickSound = nullptr;
  std::array<const engine::AudioClip*, 2> cueballHitSounds{};
  std::array<const engine::AudioClip*, 2> ballPocketSounds{};
  const engine::AudioClip* gameWinSound = nullptr;
  // A pocketed coin landing in its owner's tray on the scoreboard.
  const engine::AudioClip* trayLandSound = nullptr;
  // The menu music's player (shell/music_player.h), or nullptr in a scene without music.
  musicPlayer* musicAudioSource = nullptr;

  // ================================================================================
  // Screens and menus (ui/)
  // ================================================================================
  static inline std::string curScreen = "MainMenu";
  static inline bool bAnimateGui = true;
  static inline float btnAnimValue = 1.0f;
  static inline float gameNamePos = 1.0f;

  std::map<std::string, int, std::less<>> screensNameArray;
  std::array<GameObject*, kScreenCount> screensObjArray{};
  static constexpr std::array<std::string_view, kScreenCount> screensNameStringsArray{
      "MainMenu",      "ModeTypeSelect", "EnterName", "EnterNameSolo", "SelectChallenge",
      "SelectAvatar",  "SelectStriker",  "SelectCue", "About",         "Settings",
      "SelectControl", "Stats",          "InGame",    "Pause",         "GameOver",
      "GameOverSolo",  "MessageBox",     "Help",      "Rules"};
  std::string prevScreen = "MainMenu";
  std::string screenToGoAfterMenuAnim = "null";
  std::string whatToDoAfterMenuAnim;
  float btnAnimTarget = 0.0f;
  float btnAnimVel = 0.0f;
  float btnAnimCompleteCheckVal = 0.0f;
  float gameNameTargetPos = 0.0f;
  float gameNameVel = 0.0f;
  float screenMul = 1.0f;
  Vector2 canvasSize{0.0f};
  bool iPadDevice = false;

  // Message box, notification banner and bottom blinking text.
  GameObject* notificationObj = nullptr;
  notificationScript* notificationComp = nullptr;
  GameObject* bottomBlinkingTextObj = nullptr;
  engine::Text* bottomBlinkingTextText = nullptr;
  bool scheduleAiModeBasedCallAfterNotif = false;

  // UI references found at start.
  GameObject* Fade = nullptr;
  GameObject* okBtnObj = nullptr;
  engine::RectTransform* okBtnParentRectTrans = nullptr;
  engine::RectTransform* leftSideBtnsParentRectTrans = nullptr;
  GameObject* powerValDisplayObj = nullptr;
  engine::Text* powerValDisplayText = nullptr;
  engine::RectTransform* powerMetersParentRectTrans = nullptr;
  GameObject* powerMeterSetPowerObj = nullptr;
  engine::Slider* setPowerSliderObj = nullptr;
  engine::Image* setPowerFillImgComp = nullptr;
  GameObject* guiBallDisplayObj = nullptr;
  engine::Image* guiBallDisplayImg = nullptr;
  engine::Text* guiScoreDisplayText = nullptr;
  engine::Text* guiScoreMultiplierText = nullptr;
  engine::Text* guiRightSideText = nullptr;
  engine::Text* guiRightSideTitleText = nullptr;
  std::array<engine::Image*, 6> ttBallsDisplayImgs{};
  GameObject* cameraRenderTextureUIObj = nullptr;

  // Setup screens.
  std::array<const engine::Sprite*, 3> avatarTexArray{};
  std::array<engine::Image*, 3> SelectAvatars{};
  static inline std::array<int, 2> chosenAvatar{0, 0};
  int avatarPlayerToChoose = 0;
  engine::Text* selectAvatarTitleText = nullptr;
  std::array<engine::InputField*, 2> enterNamePlayerTexts{};
  std::array<engine::Image*, 2> enterNameAvatars{};
  engine::InputField* enterSoloNamePlayerText = nullptr;
  engine::Image* enterSoloNameAvatarImg = nullptr;
  engine::Text* enterSoloNameTitle = nullptr;
  GameObject* enterNameBottomGroupParent = nullptr;
  GameObject* enterNameSkillGroup = nullptr;
  std::array<GameObject*, 4> AiBtns{};
  GameObject* aiLevelSelectedObjTrans = nullptr;
  std::array<GameObject*, 10> strikerEnterNameMeshesArray{};
  std::array<GameObject*, 10> strikerEnterNameSoloMeshesArray{};
  std::array<GameObject*, 10> selectStrikerBtnObjsTrans{};
  std::array<GameObject*, 10> selectStrikerMeshTrans{};
  GameObject* selectStrikerSelectedObjTrans = nullptr;
  std::array<GameObject*, TOTAL_CHALLENGE_LEVELS> chalSelLevelBtnsArray{};
  GameObject* chalSelLevelBtnsParentTrans = nullptr;
  engine::RectTransform* chalSelLevelBtnsParentRectTrans = nullptr;
  // "x of 30 cleared" on the level select.
  engine::Text* chalProgressText = nullptr;
  // Makes a copy of the level button template under the same strip, for level `index`
  // (the scene's way of duplicating its own objects); set by the content before start.
  std::function<GameObject&(const GameObject& levelButton, int index)> copyLevelButton;
  GameObject* indivisualControlBtnObj = nullptr;
  // The three scheme cards of "SelectControl" and the marker under the one chosen.
  std::array<GameObject*, 3> selControlBtnObjs{};
  GameObject* selControlSelectedObj = nullptr;
  // Whose cue each design of "SelectCue" is.
  std::array<engine::Text*, totalCueCount> selectCueOwnerTexts{};
  bool cameFromEnterNameToSettings = false;

  // Result screens.
  std::array<GameObject*, 2> gmOverAvatarObjs{};
  std::array<engine::Text*, 2> gmOverNameTexts{};
  GameObject* gmOverWinnerParentTrans = nullptr;
  engine::Text* gmOverRackText = nullptr;
  engine::Text* gmOverSoloScoreText = nullptr;
  engine::Text* gmOverSoloScoreBestText = nullptr;
  GameObject* gmOverSoloScoreParticleObj = nullptr;
  GameObject* gmOverSoloPlayAgainBtn = nullptr;
  GameObject* gmOverSoloNextLevelBtn = nullptr;

  // Settings, rules, pause.
  engine::Image* settingsGuideImg = nullptr;
  engine::Text* settingsGuideText = nullptr;
  // Under the guide's name: what that guide shows.
  engine::Text* settingsGuideHint = nullptr;
  // Coins marked by shape as well as colour (a ring on white, a dot on black), and the
  // text size in percent (100, 125 or 150); both stored (ui/accessibility_settings.cpp).
  bool coinPatternsOn = false;
  int textSizePercent = 100;
  engine::Text* settingsPatternsText = nullptr;
  engine::Text* settingsTextSizeText = nullptr;
  engine::Slider* settingsSensitivitySlider = nullptr;
  engine::Slider* settingsPowderAmountSlider = nullptr;
  engine::Slider* settingsMusicSlider = nullptr;
  engine::Toggle* settingsRoomToggle = nullptr;
  // The captions of each player's scheme and hand buttons on "Settings".
  std::array<engine::Text*, 2> settingsControlTexts{};
  std::array<engine::Text*, 2> settingsHandTexts{};
  // The status line of "Pause" and the six values of "Stats" (games played, games won,
  // pieces pocketed, time played, best time-trial score, starts of the game).
  engine::Text* pauseStatsTextComp = nullptr;
  std::array<engine::Text*, 6> statsValueTexts{};
  GameObject* rulesSelectedTabArrowTrans = nullptr;
  std::array<GameObject*, 4> rulesGroupaArray{};
  std::array<GameObject*, 4> rulesTabBtnsTransArray{};
  const std::array<std::string, 4> guideNames{"NO GUIDE", "TYPE 1", "TYPE 2", "TYPE 3"};
  const std::array<std::string, 4> guideHints{"No line: aim by eye", "A line to the board's edge",
                                              "Line and ring at the contact",
                                              "Ring and where both pieces go"};
  std::array<const engine::Sprite*, 4> guideSelectionTex{};
  const std::array<std::string, 3> controlNames{"SET POWER", "POWER FLICK", "HIT WITH CUE"};
  // The rule sets by RULE_SET, as the chooser, the pause screen and the rules show them.
  const std::array<std::string, 4> ruleSetNames{"CLASSIC", "OFFICIAL", "FREESTYLE", "NO QUEEN"};
  // The rule-set chooser's caption on the name screen, and the stroke timer's button.
  engine::Text* ruleSetChoiceText = nullptr;
  GameObject* strokeTimerChoiceObj = nullptr;
  engine::Text* strokeTimerChoiceText = nullptr;
  // The ring round the turn indicator that empties as the stroke timer runs, and the game
  // time the running timer started at (below 0: not running).
  engine::Image* strokeRingImg = nullptr;
  float strokeTimerStartedAt = -1.0f;
  std::array<const engine::Sprite*, 3> controlsTexArray{};

  // ================================================================================
  // Selections and settings (save/)
  // ================================================================================
  std::array<CONTROLS, 2> controlMode{SET_POWER, SET_POWER};
  std::array<HAND_MODE, 2> handMode{Right, Right};
  int selectedTable = 0;
  int selectedPattern = 0;
  std::array<int, 2> selectedCue{5, 4};
  int selectedStriker = 0;
  int cuePlayerToChoose = 0;
  float sensitivityValue = 1.0f;
  GUIDE_TYPE guideType = MED;
  bool userSelControlDone = false;
  int timeAlreadySaved = 0;

  // ================================================================================
  // Shot control and camera (shot/)
  // ================================================================================
  CAMERA_MODE cameraMode = NORMAL;
  CAMERA_MODE cameraPrevMode = NORMAL;
  float camDistance = 15.0f;
  float camParentRotValueY = 45.0f;
  float camParentRotTargetY = 50.0f;
  float camParentRotVelY = 0.0f;
  engine::Quaternion camParentRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool camCanRotate = true;
  bool camEasingActive = false;
  float cameraAnimSpeed = 0.0f;
  engine::Color camNormalAmbientColor{0.654902f, 0.654902f, 0.654902f, 1.0f};
  engine::Matrix4 perspective{1.0f};
  Vector3 camLocalPosVel{0.0f};
  Vector3 camLocalRotVel{0.0f};
  Vector3 camParentPosVel{0.0f};
  engine::Camera* mainCamera = nullptr;
  GameObject* cameraObjTransform = nullptr;
  GameObject* camParentObjMainMenuTransform = nullptr;
  GameObject* camParentObjInGame = nullptr;
  GameObject* camParentObjInGameTransform = nullptr;
  GameObject* cameraTopParentTransform = nullptr;
  GameObject* cameraAiParentTransform = nullptr;
  GameObject* cameraFreeViewParentObjTransform = nullptr;
  // The camera's projection blend: from src to dest over duration seconds of game time
  // from startTime; running until it has reached dest.
  struct ProjectionBlend {
    engine::Matrix4 src{1.0f};
    engine::Matrix4 dest{1.0f};
    float duration = 0.0f;
    float startTime = 0.0f;
    bool running = false;
    // Started from the camera's own projection towards the scene's own: nothing to blend,
    // and the board's framing keeps the projection as it follows the striker.
    bool ownToOwn = false;
  };
  ProjectionBlend projectionBlendState{};
  // The frame-stepped routine that advances every blend, started with the first.
  engine::RoutineHandle projectionBlend{};
  // The framing of the in-game view for the window's shape. The scene gives the board's
  // extent (the frame's outer half-size and the heights of its lowest and highest parts)
  // and, per orientation, the strips of the window (canvas units from the left, top,
  // right and bottom edges) the head-up display keeps; the camera's field of view and
  // lens shift are chosen so that the whole board, seen from the view a turn starts
  // with, fills the rest of the window.
  float boardViewHalfSize = 15.5f;
  float boardViewLowY = 3.0f;
  float boardViewHighY = 4.2f;
  engine::EdgeInsets boardViewLandscape{};
  engine::EdgeInsets boardViewPortrait{};
  // The viewport the current framing was made for, the tangent of half its vertical field
  // of view, and the free part of the window in normalised device units.
  int framedWidth = 0;
  int framedHeight = 0;
  float framedHalfTan = 0.0f;
  Vector2 framedLow{-1.0f};
  Vector2 framedHigh{1.0f};
  // Every frame: frames the board anew when the viewport has changed size, and shifts the
  // lens so the board stays in the free part wherever the in-game rig stands.
  void frameBoard();
  void frameMenuBoardUpright(float aspect);
  // The board's box in the tangent space of the view a turn starts with, from a rig at
  // `rig` turned by `yaw` degrees.
  void boardViewBox(const Vector3& rig, float yaw, Vector2& low, Vector2& high) const;

  // Touch aiming.
  float touchSpeed = 0.0f;
  Vector2 touchDataMove{0.0f};
  Vector2 touchDataZoom0{0.0f};
  Vector2 touchDataZoom1{0.0f};
  Vector2 inputValues{0.0f};
  Vector2 inputToRotValue{0.0f, 50.0f};
  Vector2 inputToRotTarget{0.0f, 50.0f};
  Vector2 inputToRotVel{0.0f};
  float cueRotValueX = 0.0f;
  float cueRotValueY = 0.0f;
  float cueRotTargetY = 0.0f;
  float cueRotVelY = 0.0f;
  float cueDistance = 0.0f;
  bool bRotatingRack = false;
  // Fingers whose touch began over the UI: they work its controls and never aim.
  std::array<int, engine::Input::kMaxTouches> uiTouchFingerIds{};
  int uiTouchCount = 0;

  // Power controls.
  float strikePowerVal = 0.0f;
  bool settingPowerNow = false;
  float controlPowerFlickSliderVal = 0.0f;
  float controlDragSliderVal = 0.0f;
  Vector2 controlDragTapStartPos{0.0f};
  bool controlDragDone = true;
  float controlDragShotStartTime = 0.0f;
  // The POWER FLICK group and its slider, handed over by the scene.
  GameObject* powerMeterPowerFlickObj = nullptr;
  engine::Slider* powerFlickSliderObj = nullptr;
  // The percentage the readout shows now, so its text is set only when it changes.
  int powerValShownPercent = -1;
  // Real time at which the readout that a power key brought up goes away; 0 when none.
  float keyPowerReadoutUntil = 0.0f;

  // The strike.
  float velocityOnHit = 0.0f;
  Vector3 aimColRingPosOnHit{0.0f};
  GameObject* firstTargetBallToHit = nullptr;
  float angleOnHit = 0.0f;
  bool checkFixedUpdateBallTouch = false;
  float cueBallToAimColRingDistanceOnHit = 0.0f;
  Vector3 cueBallPosOnHit{0.0f};
  Vector3 lastTargetVector{0.0f};
  Vector3 cueBallReboundVector{0.0f};
  const std::array<int, 4> breakForce8BallArray{9, 12, 14, 15};
  const std::array<int, 4>* breakForceArray = nullptr;
  // The striker held still by the opening break, and the constraints it had before.
  bool strikerHeld = false;
  engine::RigidbodyConstraints strikerHeldConstraints{};
  Vector3 cueSetPosAnimVel{0.0f};
  Vector3 cueSetPosRotAnimVel{0.0f};
  GameObject* cueParentObjTransform = nullptr;
  GameObject* cueObjectTransform = nullptr;
  GameObject* cueGroupTransform = nullptr;
  GameObject* cueSetPosTransform = nullptr;
  GameObject* cueSetPosHoldingParentTrans = nullptr;
  GameObject* cueSetPosHoldingRotatorTrans = nullptr;
  std::array<GameObject*, totalCueCount> cuesObjArray{};

  // Aiming guide.
  GameObject* guideMainLineTransform = nullptr;
  engine::MeshRenderer* guideMainLineRenderer = nullptr;
  GameObject* guideColRingTransform = nullptr;
  engine::MeshRenderer* guideColRingRenderer = nullptr;
  GameObject* guideDirStrikerTrans = nullptr;
  GameObject* guideDirStrikerScalerTrans = nullptr;
  GameObject* guideDirStrikerMesh = nullptr;
  GameObject* guideDirTargetTrans = nullptr;
  GameObject* guideDirTargetScalerTrans = nullptr;
  GameObject* guideDirTargetMesh = nullptr;
  engine::MeshRenderer* guideDirTargetRenderer = nullptr;
  GameObject* guideFullLineTransform = nullptr;
  engine::RaycastHit lineHit{};
  Vector3 guideColRingPosVec{0.0f};
  Vector3 guideReflectDirVec{0.0f};
  float guideTempAngle = 0.0f;

  // ================================================================================
  // Striker placement and the computer opponent (opponent/)
  // ================================================================================
  bool bBallInHand = false;
  bool strikerPlaceble = true;
  float strikerVerticalAnimTarget = 0.0f;
  float strikerVerticalAnimVel = 0.0f;
  Vector3 cueBallMeshAnimVel{0.0f};
  GameObject* golaErrorObj = nullptr;
  GameObject* golaErrorTrans = nullptr;
  float golaErrorScaleVal = 0.0f;
  GameObject* ballInHandIndicatorObj = nullptr;
  GameObject* ballInHandIndicatorTrans = nullptr;

  bool aiPlaying = false;
  float aiCueAnimValue = 0.0f;
  float aiHitForce = 0.0f;
  float aiTurningSpeed = 0.0f;
  int aiBallNum = 0;
  bool aisaHoleIsOnLeft = true;
  Vector3 aisaTargetToHoleDir{0.0f};
  int aisaTargetHole = 0;
  std::array<float, TOTAL_HOLES_COUNT> aiAllPossibleHoleAngles{};
  std::array<int, TOTAL_BALLS_COUNT> aiBestPossibleHoleNumPerBall{};
  std::array<float, TOTAL_BALLS_COUNT> aiBestPossibleHoleAnglePerBall{};
  float aiReboundTurningStartCueX = 0.0f;
  bool aiReboundTargetFound = false;
  int aiBallsPottedInThisTurn = 0;

  // The EXPERT strength (aiDifficulty 3) plans by playing candidate shots out on its own
  // copy of the board, on a worker thread; the plan is taken when the striker is placed.
  static constexpr int AI_EXPERT = 3;
  std::unique_ptr<ExpertPlanner> expertPlanner;
  bool expertPlanPlaced = false;
  // The aim has reached the plan; the shot choice's moment has come. Both start the cue.
  bool expertAimDone = false;
  bool expertChoiceDue = false;
  float expertPlanYaw = 0.0f;
  float expertPlanForce = 0.0f;
  float expertAimStep = 0.0f;  // degrees the aim turns per step towards the plan
  // The execution's error (degrees either way, share of the power either way): a weaker,
  // more human touch. Off for EXPERT.
  float expertAimNoise = 0.0f;
  float expertPowerNoise = 0.0f;

  // ================================================================================
  // Operations
  // ================================================================================

  // Start-up (match/startup.cpp, match/main_script.cpp).
  // The public operations by name (engine commands) and the methods scheduled by name
  // (engine scheduler). Run once, by the content when it attaches the controller, so an
  // input script can be checked against the table before the first frame; start() runs it
  // when nobody did.
  void registerOperations();
  void findGameObjects();
  // +1 or -1 with equal chance, from the game's random generator.
  [[nodiscard]] int getRandomOneOrMinusOne();

  // Frame routine and rest detection (match/frame_loop.cpp).
  // The time-trial countdown of the match frame; true when it ended the frame ("Time's Up!").
  [[nodiscard]] bool timeTrialClock();
  // Calls onBallStand once when the striker and every piece on the board rest.
  void restDetection();

  // Racking and match start (match/match_start.cpp).
  void setGameMode(int val);
  void setModeType(int val);
  // The rule set of the next two-sided match (0 .. 3, saved); other values are ignored.
  void setRuleSet(int val);
  // The next rule set in the chooser's order, after the last the first.
  void cycleRuleSet();
  // The chooser of the name screen shows the rule set in force.
  void showRuleSetChoice();
  // The score line of a rule set with points: shown during its matches, hidden otherwise.
  void showScoreLine();
  // The score line would lie under the second player's scoreboard card (a narrow
  // landscape window); the cards' points then say it alone (ui/scoreboard.cpp).
  [[nodiscard]] bool scoreLineCrowded() const;
  // Each player's points, as the score line and the pause screen show them.
  [[nodiscard]] std::string scoreLineText() const;
  // The next board of a series: a fresh rack, the breaker's striker on its baseline.
  void startNextBoard(TURN breaker);
  // The official stroke timer in seconds (0 off, 15, 30; saved); other values are ignored.
  void setStrokeTimer(int seconds);
  void cycleStrokeTimer();
  // Match frame: the stroke timer of a person's turn, its ring, and the turn it passes.
  void strokeTimerStage();
  void startNewGame();
  void startGame();
  void doToss();
  void gameStartAfterToss();
  void activateBalls(bool val);
  // A fresh rack within the same run: counts reset, all 19 pieces fly in again.
  void replaceAllBalls();
  // The kinematic flag of every piece on the board but piece `exception` (99: none).
  void setAllBallKinematic(bool val, int exception);
  // Starts challenge level val if it is unlocked; a locked level does nothing.
  void startChallengeLevel(int val);
  // Throws the piece meshes out around the board and releases them home one by one.
  void startCoinsFlyIn();
  void coinsComingStartAnimInvoke();
  // Puts the targets and obstacles of curChallengeLevel on the board.
  void layChallengeLevel();
  // The text of the time-trial clock, shown only when the whole second changes.
  void showTimeTrialClock(int remaining);

  // Turn resolution (match/turn_resolution.cpp).
  // The rules applied at rest: pockets, queen, fouls, turn change; runs once per rest.
  void onBallStand();
  // After a rest or a lost stroke: the striker to the baseline of the player to move (when
  // moveStriker), and the controls armed for a person or the computer's turn begun.
  void armNextTurn(bool moveStriker);
  // Puts piece index val back on the board at or near the centre.
  void returnPieceToBoard(int val);
  // What the rules decided, shown and done: banners, sprites, returned pieces, the turn
  // hand-over, the match end (match/apply_effects.cpp).
  void applyEffects(const rules::Effects& effects);
  // The six time-trial streak slots, all empty.
  void emptyStreakSlots();
  // The striker may be placed here (clear) or lies over a coin: the flag, the error
  // marker and the "Don't Touch The Coins" hint follow.
  void markStrikerPlacement(bool clear);
  // Whether the striker lies clear of every coin, with the flag, the error marker and
  // the hint set to match; run when a human's turn begins.
  bool refreshStrikerPlaceable();
  // The striker's spot in the middle of a player's baseline.
  [[nodiscard]] Vector3 baselineCentre(TURN player) const;
  // The turn indicator shows the coin of the player to move.
  void guiBallDisplay8BallInvoke();

  // The scoreboard (ui/scoreboard.cpp).
  void findScoreboard();
  // Match frame: the cards and figures follow the match state, the flights move on.
  void scoreboardStage();
  // Every card and figure filled from the match state as it stands.
  void refreshScoreboard();
  // The shot of `player` was a foul, told on the card in words until the next strike.
  void scoreboardFoul(TURN player, std::string_view words);
  // A coin (or the queen) just pocketed by `shooter` at `dropAt` sets off for its owner's
  // tray.
  void flyCoinToTray(int piece, TURN shooter, const Vector3& dropAt);
  void stepCoinFlights(float dt);

  // Practice's UNDO and RE-RACK (match/practice_undo.cpp).
  void registerPracticeOperations();
  // Kept by every practice launch, before the striker moves.
  void keepPracticeUndoState();
  void undoLastShot();
  void reRack();
  // The practice buttons shown while a practice run is live.
  void showPracticeButtons();

  // The instant replay (match/replay.cpp).
  void registerReplayOperations();
  // The models' poses now, as the recording keeps them.
  [[nodiscard]] ShotRecording::Sample replaySample() const;
  // A complete shot to show, the match at rest on screen and nothing else under way.
  [[nodiscard]] bool canReplay() const;
  // Asks for the last shot to be played back from the strike to its rest; the match
  // freezes under it from the end of this frame.
  void replayLastShot();
  // The end of a frame: the replay asked for starts, when it still can.
  void startRequestedReplay();
  // Half speed and full speed, also while the replay plays.
  void toggleReplaySpeed();
  void showReplaySpeed();
  // Puts the models, the camera and the clock back as the replay found them.
  void endReplay();
  // The models at the recording's poses `seconds` after the strike.
  void showReplayPoses(float seconds);
  // The camera at the chase view's place, looking where it looks.
  void placeReplayCamera();
  // Match frame while a replay plays: its time, the poses, the chase camera, its end.
  void replayStage();
  // Match frame: the R key and the REPLAY button's visibility.
  void replayControlsStage();
  // The first match's tips (ui/coaching.cpp).
  // Match frame: watches what the player does, finishes tips and shows the next one.
  void coachingStage();
  // Every tip shown again from the next shot a person may take (the help screen's button).
  void showCoachingAgain();
  // The tip card shown with tip `step` for this control scheme, or hidden (step -1).
  void showCoachStep(int step);

  // Settings for reading the board and the screens (ui/accessibility_settings.cpp).
  void onClickCoinPatterns();
  // 100 -> 125 -> 150 -> 100 percent.
  void onClickTextSize();
  // Any other value than 100, 125 or 150 is refused and changes nothing.
  void setTextSize(int percent);
  // The coins' marks and the canvas's text scale as the settings say.
  void applyReadingSettings();

  // Match end and solo modes (match/match_end.cpp).
  // The result screen, win sound, unlocks and statistics at the end of a match.
  void gameCompleteEvent();
  void playGameWinSoundInvoke();

  // Pocketing (match/pocketing.cpp).
  void holesTriggerOnEnter(int ballName);
  void holesSoundTriggerOnEnter();
  void updateScore(int val);
  // "x" and the multiplier in its shortest decimal form: x1, x1.5.
  [[nodiscard]] static std::string multiplierText(float multiplier);
  // The next time-trial or practice rack within the same run.
  void soloModesNextRack();
  void onClickPlayAgainBtn();
  [[nodiscard]] static std::string formatInGameTime(int curTime);

  // Sound (match/sound.cpp).
  void playSoundFX(const engine::AudioClip* clip, float vol);
  // One of the two coin-hit clips, louder the faster the hit.
  void playCoinHit(float speed);
  // The rail-hit player at the mover, when it is idle and the hit comes off the side.
  static void playRailHit(const GameObject& mover, const Vector3& velocity,
                          const Vector3& normal);

  // Shot control and camera (shot/).
  // Match frame: the drag-cue power scheme while the player pulls the cue.
  void powerMeterUpdateDragCue();
  // Match frame: one-finger aim input, two-finger zoom and the flick easing.
  void touchAimingStage();
  // Match frame: turning the whole rack by a swipe on its touch area.
  void rackTurningStage();
  // Match frame: turns the aim from the input and orients the cue and the camera rig.
  void aimingStage();
  // Match frame: the desktop's aim, power and strike keys (shot/desktop_keys.cpp).
  void desktopKeysStage();
  // The aim input of the one touch on the screen, by its phase.
  void singleTouchAim(const engine::Touch& touch);
  // Records the fingers that went down over the UI this frame and forgets lifted ones.
  void trackUiTouches();
  [[nodiscard]] bool touchStartedOverUi(int fingerId) const;
  // Match frame: predicts the first contact along the aim and draws the guide.
  void updateGuide();
  // Match frame: the striker model settling into place and the striker lift.
  void strikerMeshStage();
  // Every frame: the cue holder's easing and the camera following its rig.
  void cameraStage();
  // The cue holder gliding into its aiming pose or its rest pose, whichever holds it.
  void cueSetPosStage();
  // Eases the camera's local rotation back to its rig's orientation.
  void setCameraLocalRotSmooth(float timeVal);
  // Blends the main camera's projection from what it is now to targetMatrix over
  // duration seconds of game time, stopping a blend still running.
  void BlendToMatrix(const engine::Matrix4& targetMatrix, float duration);
  // Starts the frame-stepped blend from src to dest, replacing one still running; the
  // camera ends on dest.
  void LerpFromTo(const engine::Matrix4& src, const engine::Matrix4& dest, float duration);
  // One step of the blend at the game time now.
  void stepProjectionBlend();
  // Steps the blend once a frame, for the life of the scene.
  engine::Routine projectionBlendSteps();
  // Each of the 16 elements interpolated, time clamped to 0 .. 1.
  [[nodiscard]] static engine::Matrix4 MatrixLerp(const engine::Matrix4& from,
                                                  const engine::Matrix4& to, float time);
  // The power-control layout and scheme of the player to move.
  void switchControls();
  // Slides the power meter in (true) or out (false).
  void showPowerMeter(bool val);
  // The power controls' public operations, added to the engine's table by
  // registerOperations.
  void registerPowerControlOperations();
  void setInitialStrikePower();
  void showPowerValDisplay(bool val);
  // SET POWER: the slider's value, its press and release, the strike button.
  void setStrikePowerVal_SetPower(float val);
  void setPowerOnPointerDown();
  void setPowerOnPointerUp();
  void setPowerOnStrikeBtn();
  // POWER FLICK: the slider's value, its press and release; a press lost without a release
  // (the system took the touch) ends the gesture without a shot.
  void setStrikePowerVal_PowerFlick(float val);
  void powerFlickOnPointerDown();
  void powerFlickOnPointerUp();
  void powerFlickOnPointerLost();
  // Closes an open drag on the cue without a shot: power and pull back to 0.
  void cancelDragCueGesture();
  // Puts the cue rig in its aiming pose (true) or its rest pose (false).
  void toggleSelectedCue(bool val);
  // Points the aim and the camera up the board for the player to move.
  void resetCueAndCamDirection();
  void showGuideWithType(GUIDE_TYPE val);
  // Launches the striker along the aim and records the guide's contact prediction.
  void hitTheBall(float shotPower);
  // Releases the striker frozen by the opening break, with its rebound.
  void setCueBallNonKinematicInvoke();
  // Physics step: the aimed coin and the striker get their scripted velocities once the
  // striker nears the predicted contact (and the opening break spreads the pack).
  void scriptedFirstContact();
  void cameraSwitchMode(CAMERA_MODE val);

  // Striker placement and the computer opponent (opponent/).
  // Match frame: picking the striker up and putting it down by touching its base.
  void strikerPickUpStage();
  // Match frame: sliding the held striker along the baseline.
  void strikerDragStage();
  // Match frame: pulsing the placement-error marker.
  void golaErrorPulseStage();
  // Pins the striker to the baseline of the player to move, within 8.4 of the centre line.
  void limitBallInHand();
  // Ends placement and arms the shot controls.
  void onClickPlaceCueOkBtn();
  // Pushes a piece returned to the board clear of the pieces it overlaps.
  void checkBallPlacementCollision();
  // The computer's turn begins: placement, the shot choice and the cue follow by name.
  void aiStart();
  // Releases the computer's turn (at once, or when the banner showing has gone): the
  // placement after 0.5 s and the shot choice after 1.0 s, in CLASSIC only.
  void aiModeBasedCall();
  // Scheduled: the striker to a free spot of the computer's baseline.
  void aiPlaceBall();
  // Scheduled: the queen when one own coin is down and she is on the board, else a coin.
  void aiStepCueBallTarget();
  // The aim is final: the cue takes its pose and the back-swing starts after 1.1 s.
  void aiCueAnimStart();
  // Scheduled every 0.01 s: the cue's back-swing and stroke; strikes on the 50th step.
  void aiAnimateCue();
  // Ends the computer's turn where it stands: its pending steps are dropped, the striker
  // is not struck. For leaving a match in the middle of the computer's turn.
  void aiStopTurn();

  // The EXPERT strength (opponent/expert_turn.cpp).
  // A copy of this board for playing shots out, made from the scene as it stands.
  [[nodiscard]] std::unique_ptr<BoardSimulator> makeBoardSimulator();
  // What the search needs to plan the shot of the player to move, from the board at rest.
  [[nodiscard]] ExpertRequest expertRequest() const;
  // Starts the search on the worker thread.
  void aiExpertBegin();
  // The placement of the plan (waiting for the search when it still runs).
  void aiExpertPlace();
  // The shot choice's moment: the cue starts once the aim has turned to the plan.
  void aiExpertAim();
  // Scheduled every 0.01 s after the placement: the aim turns to the plan's yaw and takes
  // the plan's force; the cue starts when the shot choice's moment has come.
  void aiExpertTurnAimInvoke();

  // The computer's shot selection (opponent/shot_selection.cpp, opponent/shot_aiming.cpp).
  // Chooses among the computer's coins: aimed pot, direct hit or rebound search.
  void aiMainStep();
  // Tries the queen; falls back to a direct hit at her or to the coins.
  void aiTargetQueen();
  // The pot angle of piece aiBallNum into each pocket, 0 for a pocket behind another piece.
  void aiGetAllPossibleHoleAngles();
  // Fills aiAllPossibleHoleAngles for a target at targetPos (the study of one target).
  void aiStudyPockets(const Vector3& targetPos);
  // angleBetween(aim pivot - target, pocket h - target): 180 for a straight pot.
  [[nodiscard]] float aiPotAngle(const Vector3& targetPos, int h) const;
  // Starts an aimed pot of aiBallNum into pocket targetHole.
  void aiShoot(int targetHole);
  // Scheduled every 0.01 s: one step of the aimed pot's aim.
  void aiSetAngle();
  // A direct hit at aiBallNum, 1.5 degrees off its centre to a random side.
  void aiJustHitTargetBall();
  // Starts the sweep for a bank shot off a side that meets one of the computer's pieces.
  void aiReboundShot();
  // Scheduled every 0.01 s: one 0.8-degree step of the rebound search.
  void aiReboundTurningInvoke();
  // Turns the aim pivot, a pure yaw, to face target; cueRotValueX follows. Returns the yaw.
  float aiAimAt(const Vector3& target);
  // Turns the aim pivot to (0, cueRotValueX, 0).
  void aiApplyAimYaw();

  // Screen navigation (ui/screen_navigation.cpp, ui/back_button.cpp).
  void setupMenuSystem();
  void updateMenuSystem();
  void switchScreen(std::string_view targetScreen);
  void switchToPrevScreen();
  void doThisAfterAnim(std::string_view action);
  void gameNameIn();
  void gameNameOut();
  void backButtonFunctions();
  void playButtonClickSound();
  // A method name kept to be scheduled later (an answer of the message box, an action after
  // a screen animation) must be in the scheduler's table already: an unknown name is a
  // programmer error reported here, not when the answer comes.
  void requireSchedulable(std::string_view name) const;
  // A screen change or an action is waiting for the current screen to animate away.
  [[nodiscard]] bool screenChangePending() const;
  // The UI's buttons are held exactly while a screen change is pending.
  void holdUiWhileScreenChanges();
  // The panel of a screen, or nullptr for a name outside the table or a missing panel.
  [[nodiscard]] GameObject* screenPanel(std::string_view name) const;

  // Message box, notifications, bottom blinking text (ui/message_box.cpp,
  // ui/notifications.cpp).
  void messageBoxOk(std::string_view msg, std::string_view callback1);
  void messageBoxCancelYes(std::string_view msg, std::string_view callback1,
                           std::string_view callback2, const std::array<std::string, 2>& btnsText);
  void messageBoxOnYes();
  void messageBoxOnCancel();
  void askResetStats();
  void askRestartGame();
  void askQuitGame();
  void askResetGame();
  void callbackRestart();
  void callbackQuit();
  void callbackCloseGame();
  void showNotification(std::string_view msg, float timeout);
  void onNotificationComplete();
  void showBottomBlinkingText(std::string_view val);
  void hideBottomBlinkingText();

  // Setup screens (ui/setup_screens.cpp).
  void findUIObjectsAndComponents();
  // Builds the thirty challenge level buttons from the first one.
  void challengeLevSelectInit();
  void addLevelButtonListener(GameObject* btn, int val);
  // Hides the lock of every level up to curChallengeLevel, lights the stars each cleared
  // level earned and counts the cleared levels.
  void refreshChalLevelSelectUI();
  // The strip's x that keeps the highest unlocked level in view.
  [[nodiscard]] static float chalLevelStripX(int level);
  void goToChallengeSelect();
  void goToSelectAvatar(int val);
  void onAvatarSelected(int val);
  void onAiLevelSelected(int val);
  void goToStrikerSelect();
  void onStrikerSelected(int val);
  void onClickSelControlBtns(int val);
  void onClickSelControlContinue();
  void goToIndivisualControlSelection();

  // Settings, rules, pause (ui/settings_screen.cpp, ui/pause.cpp).
  void setupSettings();
  void activateSelectedRoom();
  void setMenuMusicVol();
  void goToSettings();
  void switchSettingsGroup(int val);
  void onClickControlSelection(int val);
  void onClickHandModeSelect(int val);
  void onClickGuideSelection();
  void onRoomEnabledToggle(bool val);
  void onSoundEnabledToggle(bool val);
  void onMusicSliderValueChange(float val);
  void onSensitivitySliderValueChange(float val);
  void onPowderAmountSliderValueChange(float val);
  // The captions of the settings that show as words (guide, schemes, hands).
  void showSettingsCaptions();
  // What a screen shows is filled in as its panel comes up: the statistics, the scheme in
  // use on the scheme choice, whose cue is whose.
  void onScreenShown(std::string_view screen);
  // Shows rules page val and moves the tab marker under its tab.
  void switchRulesGroup(int val);
  void pauseGameFunction();
  void pauseUnpauseGame();
  void quitToMainMenu();

  // Saved data (save/saved_data.cpp).
  void loadSavedData();
  void savePlayersData();
  void saveSelectedCue();
  void saveTotalTime();
  void saveTotalBalls();
  void saveSettings();
  [[nodiscard]] static std::string formatTime(int curTime);
  void callbackResetStats();
  void callbackResetGame();

  // ================================================================================
  // App shell (shell/)
  // Asks the ad manager for a full-screen ad; nothing when there is none.
  void ShowInt();
  // The scene that plays the game afresh after all data has been reset.
  static constexpr const char* kReloadScene = "LoadingScene";

  // The game's engine: the one the striker's scene belongs to.
  [[nodiscard]] engine::Engine& eng() const { return engine(); }
  [[nodiscard]] engine::Store& store() const { return engine().store(); }
};

}  // namespace game
