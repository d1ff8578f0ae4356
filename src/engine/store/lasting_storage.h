#pragma once
// Where the data directory lasts. On the desktop a file is lasting once written and
// synced. In a browser the directory lives in memory, loaded from the page's IndexedDB
// before the game starts; each change must be copied back there, which the page does in
// the background, one copy at a time, with a change made during a copy copied after it.

namespace engine {

// Asks for the data directory to be copied to lasting storage now. Returns at once;
// nothing to do on the desktop.
void persistDataDir();

}  // namespace engine
