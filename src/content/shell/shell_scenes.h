#pragma once
// The scene list of the game: "SplashScene", which loads the game behind its animation,
// "LoadingScene", met when the game is played afresh after a reset, and "GameScene", the
// board and its nineteen screens with the house ads over them.

namespace engine {
class Engine;
}  // namespace engine

namespace content {

inline constexpr const char* kSplashScene = "SplashScene";
inline constexpr const char* kLoadingScene = "LoadingScene";
inline constexpr const char* kGameScene = "GameScene";

// Adds the three scenes to engine's scene list. The game scene's build is split into
// steps, so a background load shows real progress.
void addShellScenes(engine::Engine& engine);

}  // namespace content
