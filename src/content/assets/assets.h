#pragma once
// Everything the game draws or plays that is made by its own code: include this one
// header for the whole catalogue.
//
// Every generator is a pure function: no files, no clock, no global random state, and
// the same call gives the same pixels or samples on every run. Nothing is cached here;
// the caller owns what it asks for and keeps it as long as it likes.

#include "content/assets/avatars.h"
#include "content/assets/board_texture.h"
#include "content/assets/music.h"
#include "content/assets/piece_textures.h"
#include "content/assets/room_textures.h"
#include "content/assets/sounds.h"
#include "content/assets/ui_sprites.h"
