// The page around the game: where its saved data lasts, the prompt that unlocks audio,
// and what the page can read of the game. Runs before the game's own code starts.

// The data directory lives in memory while the page is open and lasts in the browser's
// IndexedDB: it is loaded before the game opens its store, and written back after every
// change the store makes and whenever the page is hidden.
const carromDataDir = "/carrom-data";
Module.arguments = ["--data-dir", carromDataDir];
Module.canvas = document.getElementById("canvas");
Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  FS.mkdirTree(carromDataDir);
  FS.mount(IDBFS, {}, carromDataDir);
  addRunDependency("carrom-data");
  FS.syncfs(true, (error) => {
    // Without IndexedDB (a private window may refuse it) the game still runs; the store
    // then starts from defaults as on a first visit.
    if (error) console.warn("carrom: saved data could not be loaded:", error);
    removeRunDependency("carrom-data");
  });
});

// One copy at a time; a change made while one runs is copied right after it.
let carromSyncing = false;
let carromSyncAgain = false;
Module.carromPersist = () => {
  if (carromSyncing) {
    carromSyncAgain = true;
    return;
  }
  carromSyncing = true;
  FS.syncfs(false, (error) => {
    carromSyncing = false;
    if (error) console.warn("carrom: saved data could not be written:", error);
    if (carromSyncAgain) {
      carromSyncAgain = false;
      Module.carromPersist();
    }
  });
};
// Whether every change so far has reached IndexedDB.
Module.carromPersisted = () => !carromSyncing && !carromSyncAgain;
document.addEventListener("visibilitychange", () => {
  if (document.visibilityState === "hidden") Module.carromPersist();
});
window.addEventListener("pagehide", () => Module.carromPersist());

// The canvas is the whole page: no scrolling, no pinch or double-tap zoom, no menus.
for (const type of ["touchmove", "gesturestart", "gesturechange", "dblclick", "contextmenu"]) {
  document.addEventListener(type, (event) => event.preventDefault(), { passive: false });
}

// Phones start audio only from a tap: the first one anywhere resumes it and goes no
// further. The main menu is drawn behind the prompt from the first frame on.
const carromStart = document.getElementById("start");
const carromUnlockAudio = (event) => {
  event.preventDefault();
  const context = Module.SDL2 && Module.SDL2.audioContext;
  if (context && context.state !== "running") context.resume();
  carromStart.hidden = true;
};
carromStart.addEventListener("touchend", carromUnlockAudio, { passive: false });
carromStart.addEventListener("click", carromUnlockAudio);

Module.carromFirstFrame = () => {
  Module.carromFirstFrameMs = performance.now();
  carromStart.classList.add("ready");
};

// Frame times of the recent frames (the game's own work and the spacing of frames).
Module.carromFrameTimes = () => JSON.parse(Module.ccall("carrom_frame_times", "string"));
Module.carromFrameTimesReset = () => Module.ccall("carrom_frame_times_reset", null);
// The test build also shows the game's state and lets a test open a link as the game does.
Module.carromState = () => JSON.parse(Module.ccall("carrom_state", "string"));
Module.carromUiRect = (path) => JSON.parse(Module.ccall("carrom_ui_rect", "string", ["string"], [path]));
Module.carromScreenPoint = (x, y, z) =>
  JSON.parse(Module.ccall("carrom_screen_point", "string", ["number", "number", "number"], [x, y, z]));
Module.carromOpenUrl = (url) => Module.ccall("carrom_open_url", "number", ["string"], [url]) === 1;

Module.onAbort = (what) => {
  const problem = document.getElementById("problem");
  problem.textContent = "The game stopped: " + what + ". Reload the page to play again.";
  problem.hidden = false;
};
